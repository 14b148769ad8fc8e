#pragma once

#include "platform/ui/graphics/ZLVColor.h"

#include <optional>

class ZLVLayer;

// A layer's border colour as a view colour, so that interface files can set it as a plain attribute
// (the layer itself keeps a graphics colour). Main thread only, as the layers.
class ZLVLayerIB {
public:
    static std::optional<ZLVColor> borderUIColor(const ZLVLayer& layer);
    static void setBorderUIColor(ZLVLayer& layer, std::optional<ZLVColor> color);

    ZLVLayerIB() = delete;
};
