#include "ui/kit/ZLVViewShadow.h"

#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVScreen.h"
#include "platform/ui/views/ZLVView.h"

void ZLVViewShadow::addShadow(ZLVView& view, ZLVColor color, double radius, ZLVSize offset, double opacity) {
    ZLVLayer& layer = *view.layer();
    layer.setShadowRadius(radius);
    layer.setShadowColor(color);
    layer.setShadowOffset(offset);
    layer.setShadowOpacity(opacity);
    layer.setShouldRasterize(true);
    layer.setRasterizationScale(ZLVScreen::mainScreen().scale());
    view.setClipsToBounds(false);
}
