#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/resources/ZLVFont.h"
#include "ui/categories/ZLVColorZelvor.h"

#include <string>

// The fonts and colours of the screens (search, point-of-interest details, path finding, route summary):
// a font of the resource bundle, falling back to a system font while that one is not registered, and
// the palette written as six hexadecimal digits. No state; main thread, as the views.
class ZLVScreenStyle {
public:
    // The system font of the same size as the fallback.
    static ZLVFont font(const std::string& name, double size) {
        return font(name, size, ZLVFont::systemFontOfSize(size));
    }
    static ZLVFont font(const std::string& name, double size, const ZLVFont& fallback) {
        return ZLVFont::fontWithName(name, size).value_or(fallback);
    }
    // Opaque; black for digits that are no colour (the palette's are all valid).
    static ZLVColor color(const std::string& hex) {
        return ZLVColorZelvor::colorWithHexString(hex).value_or(ZLVColor::black());
    }

    ZLVScreenStyle() = delete;
};
