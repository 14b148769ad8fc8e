#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/graphics/ZLVPoint.h"

// A snapshot's PNG read back with Cairo (the test program links Cairo): its size and its pixels as
// 0xAARRGGBB, premultiplied as Cairo keeps them (opaque pixels are plain). The caches of Cairo and the
// fonts are freed at the program's end by support/TextCaches.cpp.
struct SnapshotPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // The pixel holding `point`; 0 outside the picture.
    uint32_t at(ZLVPoint point) const {
        const double x = std::floor(point.x);
        const double y = std::floor(point.y);
        if (!(x >= 0 && y >= 0 && x < width && y < height)) {
            return 0;
        }
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }

    // Empty (no pixels) when the file is no PNG Cairo reads.
    static SnapshotPicture read(const std::string& file) {
        SnapshotPicture picture;
        cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(surface);
            picture.width = cairo_image_surface_get_width(surface);
            picture.height = cairo_image_surface_get_height(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            for (int y = 0; y < picture.height; ++y) {
                const auto* row =
                    reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
                picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
            }
        }
        cairo_surface_destroy(surface);
        return picture;
    }

    static uint32_t opaque(uint8_t red, uint8_t green, uint8_t blue) {
        return 0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
    }
};
