#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "ui/kit/ZLVViewShadow.h"

class ZLVView;

// The look of the search screen's cards beyond the screens' fonts and colours (ZLVScreenStyle). No
// state; main thread, as the views.
class ZLVSearchStyle {
public:
    // The light shadow under every card of the results and under the group footers.
    static void addCardShadow(ZLVView& view) {
        ZLVViewShadow::addShadow(view, ZLVColor::black(), 2.0, {0.0, 1.0}, 0.1);
    }

    ZLVSearchStyle() = delete;
};
