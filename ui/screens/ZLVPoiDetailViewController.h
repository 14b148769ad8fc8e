#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/screens/ZLVPoiDetailsEventsListener.h"
#include "ui/screens/ZLVPoiLocationDetailsActionButtonStyle.h"
#include "ui/widget/ZLVDrawerViewControllerChildProtocol.h"

#include <memory>

class ZLVPoi;
class ZLVPoiLocationDetailsView;

// The details of one point of interest, shown in a drawer of the map widget. This version holds what the
// widget relies on: the point of interest, its location details with the action button, and the
// screen's listeners (held weakly; adding and removing go through the main queue, at once on the main
// thread). Main thread only.
class ZLVPoiDetailViewController : public ZLVViewController, public ZLVDrawerViewControllerChildProtocol {
public:
    // The location details' height, collapsed and expanded alike.
    static constexpr double kDrawerContentHeight = 150.0;

    ZLVPoiDetailViewController(std::shared_ptr<ZLVPoi> poi,
                               ZLVPoiLocationDetailsActionButtonStyle actionButtonStyle,
                               bool isActionButtonVisible);

    const std::shared_ptr<ZLVPoi>& poi() const { return _poi; }
    const std::shared_ptr<ZLVPoiLocationDetailsView>& locationDetailsView() const {
        return _locationDetailsView;
    }

    void addListener(std::shared_ptr<ZLVPoiDetailsEventsListener> listener) {
        _listenerManager->addListener(std::move(listener));
    }
    void removeListener(std::shared_ptr<ZLVPoiDetailsEventsListener> listener) {
        _listenerManager->removeListener(std::move(listener));
    }
    const std::shared_ptr<ZLVListenerManager<ZLVPoiDetailsEventsListener>>& listenerManager() const {
        return _listenerManager;
    }

    void viewDidLoad() override;

    std::optional<double> drawerContentHeight(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;

private:
    const std::shared_ptr<ZLVPoi> _poi;
    const std::shared_ptr<ZLVPoiLocationDetailsView> _locationDetailsView;
    const std::shared_ptr<ZLVListenerManager<ZLVPoiDetailsEventsListener>> _listenerManager =
        ZLVListenerManager<ZLVPoiDetailsEventsListener>::create();
};
