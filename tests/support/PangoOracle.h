#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/ui/resources/ZLVFont.h"

// Pango's own layout of a text, made apart from the toolkit's text layout, for the sizes the tests
// expect: a font map and context of its own, unhinted metrics (as texts are set for pictures of any
// scale), the font by its Pango description ("DejaVu Sans Bold 17px"). Sizes in points, rounded up
// to whole points as the toolkit reports them. The test program links pangocairo.
struct PangoOracle {
    // A font map and context of the oracle's own, unhinted, glyphs at unrounded positions.
    struct Context {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* context = pango_font_map_create_context(map);

        Context() {
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
            pango_context_set_round_glyph_positions(context, FALSE);
        }
        ~Context() {
            g_object_unref(context);
            g_object_unref(map);
        }
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;
    };

    struct Measure {
        double width = 0.0;
        double height = 0.0;
        int lines = 0;
        bool ellipsized = false;
        double lineHeight = 0.0; // the first line's, unrounded
    };

    // The Pango description of a toolkit font, as the toolkit's texts are set: the system fonts in
    // DejaVu Sans, a registered font in its family with DejaVu Sans behind, each at its name's weight.
    static std::string description(const ZLVFont& font) {
        const auto dash = font.name.rfind('-');
        const std::string style = dash == std::string::npos ? "" : font.name.substr(dash + 1);
        std::string family = font.isSystemFont() ? "DejaVu Sans" : font.name.substr(0, dash) + ",DejaVu Sans";
        const std::string weight = style == "Bold"       ? " Bold"
                                   : style == "Semibold" ? " Semi-Bold"
                                   : style == "Medium"   ? " Medium"
                                                         : "";
        char size[32];
        std::snprintf(size, sizeof size, " %gpx", font.pointSize);
        return family + weight + size;
    }

    // `width` <= 0: no width (one line per paragraph); `lines` > 0 ellipsizes after that many (with
    // `ellipsize` other than none).
    static Measure measure(const std::string& text, const std::string& font, double width = 0.0,
                           PangoWrapMode wrap = PANGO_WRAP_WORD_CHAR,
                           PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE) {
        const Context own;
        PangoLayout* layout = pango_layout_new(own.context);
        pango_layout_set_text(layout, text.c_str(), -1);
        PangoFontDescription* description = pango_font_description_from_string(font.c_str());
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        if (width > 0.0) {
            pango_layout_set_width(layout, static_cast<int>(std::lround(width * PANGO_SCALE)));
            pango_layout_set_wrap(layout, wrap);
            if (ellipsize != PANGO_ELLIPSIZE_NONE) {
                pango_layout_set_ellipsize(layout, ellipsize);
                pango_layout_set_height(layout, 0); // one line for the whole text
            }
        }
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        PangoRectangle line;
        pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &line);
        Measure measure;
        measure.width = std::ceil(static_cast<double>(logical.width) / PANGO_SCALE);
        measure.height = std::ceil(static_cast<double>(logical.height) / PANGO_SCALE);
        measure.lines = pango_layout_get_line_count(layout);
        measure.ellipsized = pango_layout_is_ellipsized(layout) != FALSE;
        measure.lineHeight = static_cast<double>(line.height) / PANGO_SCALE;
        g_object_unref(layout);
        return measure;
    }
};
