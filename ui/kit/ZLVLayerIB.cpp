/*
 * Passes the border colour straight between caller and layer, an absent one included, and keeps no
 * state.
 */
#include "ui/kit/ZLVLayerIB.h"

#include "platform/ui/layers/ZLVLayer.h"

std::optional<ZLVColor> ZLVLayerIB::borderUIColor(const ZLVLayer& layer) {
    return layer.borderColor();
}

void ZLVLayerIB::setBorderUIColor(ZLVLayer& layer, std::optional<ZLVColor> color) {
    layer.setBorderColor(color);
}
