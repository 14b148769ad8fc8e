#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/screens/ZLVRouteSummaryEventsListener.h"
#include "ui/widget/ZLVDrawerViewControllerChildProtocol.h"

#include <memory>

class ZLVPath;
class ZLVPoi;
class ZLVPoiLocationDetailsView;

// The summary of a route to a point of interest, shown in a drawer of the map widget. This version holds
// what the widget relies on: the destination and the route, the location details with the action
// button ("Navigate"), and the screen's listener set (held weakly). Main thread only.
class ZLVRouteSummaryViewController : public ZLVViewController, public ZLVDrawerViewControllerChildProtocol {
public:
    // The summary's height, collapsed and expanded alike.
    static constexpr double kDrawerContentHeight = 150.0;

    ZLVRouteSummaryViewController(std::shared_ptr<ZLVPoi> destination, std::shared_ptr<ZLVPath> path);

    const std::shared_ptr<ZLVPoi>& destination() const { return _destination; }
    const std::shared_ptr<ZLVPath>& path() const { return _path; }
    const std::shared_ptr<ZLVPoiLocationDetailsView>& locationDetailsView() const {
        return _locationDetailsView;
    }
    const std::shared_ptr<ZLVListenerManager<ZLVRouteSummaryEventsListener>>& listenerManager() const {
        return _listenerManager;
    }
    void addListener(std::shared_ptr<ZLVRouteSummaryEventsListener> listener) {
        _listenerManager->addListener(std::move(listener));
    }
    void removeListener(std::shared_ptr<ZLVRouteSummaryEventsListener> listener) {
        _listenerManager->removeListener(std::move(listener));
    }

    void viewDidLoad() override;

    std::optional<double> drawerContentHeight(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;

private:
    const std::shared_ptr<ZLVPoi> _destination;
    const std::shared_ptr<ZLVPath> _path;
    const std::shared_ptr<ZLVPoiLocationDetailsView> _locationDetailsView;
    const std::shared_ptr<ZLVListenerManager<ZLVRouteSummaryEventsListener>> _listenerManager =
        ZLVListenerManager<ZLVRouteSummaryEventsListener>::create();
};
