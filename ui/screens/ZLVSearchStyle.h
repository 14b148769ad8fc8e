#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/resources/ZLVFont.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVViewShadow.h"

#include <string>

class ZLVView;

// The look shared by the search bar, the result cells and the footers: the screens' fonts, falling
// back to the system font of the same size while a font is not registered, and the palette written
// as six hexadecimal digits. No state; main thread, as the views.
class ZLVSearchStyle {
public:
    static ZLVFont font(const std::string& name, double size) {
        return ZLVFont::fontWithName(name, size).value_or(ZLVFont::systemFontOfSize(size));
    }
    // Opaque; black for digits that are no colour (the palette's are all valid).
    static ZLVColor color(const std::string& hex) {
        return ZLVColorZelvor::colorWithHexString(hex).value_or(ZLVColor::black());
    }

    // The light shadow under every card of the results and under the group footers.
    static void addCardShadow(ZLVView& view) {
        ZLVViewShadow::addShadow(view, ZLVColor::black(), 2.0, {0.0, 1.0}, 0.1);
    }

    ZLVSearchStyle() = delete;
};
