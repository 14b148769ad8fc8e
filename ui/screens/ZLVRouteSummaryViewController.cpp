#include "ui/screens/ZLVRouteSummaryViewController.h"

#include "api/model/ZLVPath.h"
#include "api/model/ZLVPoi.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

ZLVRouteSummaryViewController::ZLVRouteSummaryViewController(std::shared_ptr<ZLVPoi> destination,
                                                             std::shared_ptr<ZLVPath> path)
    : _destination(std::move(destination)), _path(std::move(path)),
      _locationDetailsView(std::make_shared<ZLVPoiLocationDetailsView>(
          ZLVPoiLocationDetailsActionButtonStyle::navigate, true)) {}

void ZLVRouteSummaryViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::white());
    view()->addSubview(_locationDetailsView);
}

std::optional<double> ZLVRouteSummaryViewController::drawerContentHeight(ZLVDrawerViewController& drawer,
                                                                         ZLVDrawerState state) {
    (void)drawer;
    (void)state;
    return kDrawerContentHeight;
}

// The map's controls ride on the drawer in every state.
std::set<int64_t> ZLVRouteSummaryViewController::visibleComponentTypes(ZLVDrawerViewController& drawer,
                                                                       ZLVDrawerState state) {
    (void)drawer;
    (void)state;
    return ZLVAllMapWidgetComponentTypeSet();
}
