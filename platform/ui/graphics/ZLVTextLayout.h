#pragma once

#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/graphics/ZLVSize.h"
#include "platform/ui/graphics/ZLVTextAlignment.h"
#include "platform/ui/resources/ZLVFont.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

struct _cairo;

// How the toolkit sets texts: one layout, by Pango, for everything that measures or draws a text
// (labels, buttons' titles, text fields and views, the snapshots' texts), so that what is measured is
// what is drawn. Sizes are points, one point a pixel of the snapshots.
//
// Fonts: the system fonts ("System", "System-Medium", "System-Semibold", "System-Bold") are DejaVu Sans
// of the weight their name says; a registered font ("Quicksand-Bold") is its family, followed by DejaVu
// Sans where the machine lacks it, at the weight of its name's last part.
//
// A text is laid out at a width (none: each paragraph on one line) in lines broken by word or by
// character, up to a number of lines; what does not fit is cut off, or shortened with an ellipsis at the
// head, in the middle or at the tail of the last line. A text that may shrink is set at the largest
// font scale, down to a minimum, at which it fits without being cut.
//
// A layout is made once for the same text, fonts, width and options: the last kCacheEntries are kept.
// Safe from any thread (one lock around Pango, which is not).
class ZLVTextLayout {
public:
    static constexpr double kNoWidth = std::numeric_limits<double>::infinity();
    static constexpr size_t kCacheEntries = 512;

    enum class LineBreak { byWord, byCharacter, clip, truncateHead, truncateMiddle, truncateTail };

    struct Options {
        double width = kNoWidth; // the width the lines are broken at
        size_t maximumLines = 0; // 0: as many as the text needs
        LineBreak lineBreak = LineBreak::byWord;
        // Below 1: the fonts shrink, not below this share of their size, until the text fits its lines
        // uncut.
        double minimumScale = 1.0;

        friend bool operator==(const Options&, const Options&) = default;
    };

    // What a text takes: its lines' extent (the widest line by the lines' height), rounded up to whole
    // points; the baselines of its first and last lines below its top.
    struct Metrics {
        ZLVSize size{0.0, 0.0};
        size_t lineCount = 0;
        double firstBaseline = 0.0;
        double lastBaseline = 0.0;
        double scale = 1.0;      // the share of their sizes the fonts are set at
        bool truncated = false;  // lines or characters are left out (an ellipsis in the truncating modes)
        bool ellipsized = false; // the last line shown ends (or begins) with an ellipsis
    };

    // How a text is shown where its runs say nothing.
    struct Style {
        ZLVFont font = ZLVFont::systemFontOfSize(17.0);
        ZLVColor color = ZLVColor::black();
        ZLVTextAlignment alignment = ZLVTextAlignment::natural;
    };

    struct CacheStatistics {
        uint64_t layouts = 0; // texts laid out by Pango
        uint64_t hits = 0;    // measures answered from the cache
        size_t entries = 0;
    };

    static Metrics measure(const ZLVAttributedString& text, const ZLVFont& font, const Options& options);
    static Metrics measure(const std::string& text, const ZLVFont& font, const Options& options);
    // The text's lines in `box`, centred vertically, each aligned between the box's edges; lines below
    // the box's bottom are left out (the last one shown is then cut or truncated as `options` say).
    static void draw(_cairo* context, const ZLVAttributedString& text, const Style& style,
                     const Options& options, const ZLVRect& box);

    static CacheStatistics cacheStatistics();
    // Drops every layout and Pango's fonts: before a program frees fontconfig's and Cairo's caches.
    static void releaseResources();
};
