#include "ui/screens/ZLVPathFindingFooterViewController.h"

#include "platform/ui/views/ZLVView.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

void ZLVPathFindingFooterViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::white());
}

std::optional<double> ZLVPathFindingFooterViewController::drawerContentHeight(ZLVDrawerViewController& drawer,
                                                                              ZLVDrawerState state) {
    (void)drawer;
    (void)state;
    return kDrawerContentHeight;
}

std::set<int64_t> ZLVPathFindingFooterViewController::visibleComponentTypes(ZLVDrawerViewController& drawer,
                                                                            ZLVDrawerState state) {
    (void)drawer;
    (void)state;
    return ZLVAllMapWidgetComponentTypeSet();
}
