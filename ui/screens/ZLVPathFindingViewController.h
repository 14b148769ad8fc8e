#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/screens/ZLVPathFindingEventsListener.h"

#include <memory>

class ZLVDrawerViewController;
class ZLVMapViewMarker;
class ZLVPathFindingFooterViewController;
class ZLVPathSession;
class ZLVView;

// The guidance screen of the map widget: the route header at the top (when asked for) and the footer in
// a drawer at the bottom, over the map, which its view lets touches through to. This version holds what
// the widget relies on: the destination, the path session, the header (a plain child) and the footer,
// and the screen's listener set (held weakly). Main thread only.
class ZLVPathFindingViewController : public ZLVViewController {
public:
    ZLVPathFindingViewController(std::shared_ptr<ZLVMapViewMarker> destination,
                                 std::shared_ptr<ZLVPathSession> pathSession, bool showsRouteHeader);

    const std::shared_ptr<ZLVMapViewMarker>& destination() const { return _destination; }
    const std::shared_ptr<ZLVPathSession>& pathSession() const { return _pathSession; }
    // None without the route header.
    const std::shared_ptr<ZLVViewController>& headerViewController() const { return _headerViewController; }
    const std::shared_ptr<ZLVPathFindingFooterViewController>& footerViewController() const {
        return _footerViewController;
    }
    // The footer's drawer, none before the screen is installed.
    const std::shared_ptr<ZLVDrawerViewController>& footerDrawer() const { return _footerDrawer; }

    static constexpr double kHeaderHeight = 120.0;

    // Makes the screen a child of `parent` with its view filling `containerView`, shows the header at
    // the top and puts the footer into a new drawer on this screen that slides in from closed and
    // cannot be dragged.
    void installInParent(ZLVViewController& parent, ZLVView& containerView);
    // The header leaves this screen; nothing without one.
    void removeHeader();
    const std::shared_ptr<ZLVListenerManager<ZLVPathFindingEventsListener>>& listenerManager() const {
        return _listenerManager;
    }
    void addListener(std::shared_ptr<ZLVPathFindingEventsListener> listener) {
        _listenerManager->addListener(std::move(listener));
    }
    void removeListener(std::shared_ptr<ZLVPathFindingEventsListener> listener) {
        _listenerManager->removeListener(std::move(listener));
    }

private:
    const std::shared_ptr<ZLVMapViewMarker> _destination;
    const std::shared_ptr<ZLVPathSession> _pathSession;
    std::shared_ptr<ZLVViewController> _headerViewController;
    const std::shared_ptr<ZLVPathFindingFooterViewController> _footerViewController;
    std::shared_ptr<ZLVDrawerViewController> _footerDrawer;
    const std::shared_ptr<ZLVListenerManager<ZLVPathFindingEventsListener>> _listenerManager =
        ZLVListenerManager<ZLVPathFindingEventsListener>::create();
};
