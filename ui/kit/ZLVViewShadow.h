#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVSize.h"

class ZLVView;

// The shadow every card and floating button of the screens casts: set on the view's layer, which is
// rasterised at the main screen's scale (the shadow is then drawn once, not per frame); the view stops
// clipping to its bounds, which would cut the shadow off. Main thread only.
class ZLVViewShadow {
public:
    // Radius and offset in points; opacity from 0 to 1.
    static void addShadow(ZLVView& view, ZLVColor color, double radius, ZLVSize offset, double opacity);

    ZLVViewShadow() = delete;
};
