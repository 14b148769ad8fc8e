#include "ui/screens/ZLVPoiDetailViewController.h"

#include "api/model/ZLVPoi.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

ZLVPoiDetailViewController::ZLVPoiDetailViewController(
    std::shared_ptr<ZLVPoi> poi, ZLVPoiLocationDetailsActionButtonStyle actionButtonStyle,
    bool isActionButtonVisible)
    : _poi(std::move(poi)), _locationDetailsView(std::make_shared<ZLVPoiLocationDetailsView>(
                                actionButtonStyle, isActionButtonVisible)) {}

void ZLVPoiDetailViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::white());
    view()->addSubview(_locationDetailsView);
}

std::optional<double> ZLVPoiDetailViewController::drawerContentHeight(ZLVDrawerViewController& drawer,
                                                                      ZLVDrawerState state) {
    (void)drawer;
    (void)state;
    return kDrawerContentHeight;
}

// The map's controls ride on the drawer in every state.
std::set<int64_t> ZLVPoiDetailViewController::visibleComponentTypes(ZLVDrawerViewController& drawer,
                                                                    ZLVDrawerState state) {
    (void)drawer;
    (void)state;
    return ZLVAllMapWidgetComponentTypeSet();
}
