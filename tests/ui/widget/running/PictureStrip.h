#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Snapshots side by side in one PNG, for people to look at (never compared with anything): each frame
// scaled by `scale`, left to right in the given order, with its caption in a band below it. The frames are
// PNG files (ZLVSnapshotCanvas's); read back with Cairo, which the program links. False when a frame cannot
// be read or the strip cannot be written.
struct PictureStripFrame {
    std::string file;
    std::string caption;
};

inline bool writePictureStrip(const std::vector<PictureStripFrame>& frames, double scale,
                              const std::string& file) {
    constexpr double kCaptionHeight = 28.0;
    constexpr double kGap = 8.0;
    std::vector<cairo_surface_t*> pictures;
    bool readable = !frames.empty();
    double width = 0.0;
    double height = 0.0;
    for (const auto& frame : frames) {
        cairo_surface_t* picture = cairo_image_surface_create_from_png(frame.file.c_str());
        pictures.push_back(picture);
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            readable = false;
            continue;
        }
        width += std::ceil(cairo_image_surface_get_width(picture) * scale) + kGap;
        height = std::max(height, std::ceil(cairo_image_surface_get_height(picture) * scale));
    }
    bool written = false;
    if (readable) {
        cairo_surface_t* strip = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(width - kGap), static_cast<int>(height + kCaptionHeight));
        cairo_t* context = cairo_create(strip);
        cairo_set_source_rgb(context, 1.0, 1.0, 1.0);
        cairo_paint(context);
        cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(context, 13.0);
        double left = 0.0;
        for (size_t i = 0; i < frames.size(); ++i) {
            cairo_save(context);
            cairo_translate(context, left, 0.0);
            cairo_scale(context, scale, scale);
            cairo_set_source_surface(context, pictures[i], 0.0, 0.0);
            cairo_paint(context);
            cairo_restore(context);
            cairo_set_source_rgb(context, 0.1, 0.1, 0.11);
            cairo_move_to(context, left + 4.0, height + kCaptionHeight - 9.0);
            cairo_show_text(context, frames[i].caption.c_str());
            left += std::ceil(cairo_image_surface_get_width(pictures[i]) * scale) + kGap;
        }
        cairo_destroy(context);
        written = cairo_surface_write_to_png(strip, file.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(strip);
    }
    for (cairo_surface_t* picture : pictures) {
        cairo_surface_destroy(picture);
    }
    return written;
}
