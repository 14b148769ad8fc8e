/*
 * Makes the four corners, each as a function-local static built at its first call. They last until
 * the program ends, so a returned reference can be kept, and the language guarantees that each is
 * built once even if first calls race. Later calls return the same object.
 */
#include "ui/widget/ZLVMapWidgetComponentPlacement.h"

using Vertical = ZLVMapWidgetComponentVerticalPlacement;
using Horizontal = ZLVMapWidgetComponentHorizontalPlacement;

const ZLVMapWidgetComponentPlacement& ZLVMapWidgetComponentPlacement::topLeading() {
    static const ZLVMapWidgetComponentPlacement placement(Vertical::top, Horizontal::leading);
    return placement;
}

const ZLVMapWidgetComponentPlacement& ZLVMapWidgetComponentPlacement::topTrailing() {
    static const ZLVMapWidgetComponentPlacement placement(Vertical::top, Horizontal::trailing);
    return placement;
}

const ZLVMapWidgetComponentPlacement& ZLVMapWidgetComponentPlacement::bottomLeading() {
    static const ZLVMapWidgetComponentPlacement placement(Vertical::bottom, Horizontal::leading);
    return placement;
}

const ZLVMapWidgetComponentPlacement& ZLVMapWidgetComponentPlacement::bottomTrailing() {
    static const ZLVMapWidgetComponentPlacement placement(Vertical::bottom, Horizontal::trailing);
    return placement;
}
