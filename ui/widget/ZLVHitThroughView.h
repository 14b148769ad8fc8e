#pragma once

#include "platform/ui/views/ZLVView.h"

// A view that lets touches through its own empty area: a hit on the view itself answers none, so the
// touch goes on to whatever lies beneath (the map under the widget's floating controls); a hit on one
// of its subviews is answered as usual. Main thread only.
class ZLVHitThroughView : public ZLVView {
public:
    using ZLVView::ZLVView;

    ZLVView* hitTest(ZLVPoint point) override;
};
