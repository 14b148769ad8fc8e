#include "ui/widget/ZLVHitThroughView.h"

ZLVView* ZLVHitThroughView::hitTest(ZLVPoint point) {
    ZLVView* hit = ZLVView::hitTest(point);
    return hit == this ? nullptr : hit;
}
