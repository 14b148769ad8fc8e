#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/map/Atomic.h"
#include "ui/screens/ZLVPathFindingEventsListener.h"
#include "ui/screens/ZLVPathFindingFooterViewControllerDelegate.h"

#include <memory>
#include <optional>

class ZLVDrawerViewController;
class ZLVMapViewMarker;
class ZLVMapWidgetViewController;
class ZLVPath;
class ZLVPathFindingFooterViewController;
class ZLVPathFindingHeaderViewController;
class ZLVPathSession;
enum ZLVPathSessionState : int64_t;

// The guidance screen of the map widget: a layer over the map (touches outside its children reach the
// map) with the route header at the top (when the widget's configuration asks for it) and the footer in
// a drawer that cannot be dragged at the bottom. It keeps the last route and session state and hands
// them to both children; its button becomes a close after arrival and a cancel in every other state.
//
// Threads: updatePath and updatePathSessionState may be called on any thread (the session's queue);
// the route and the state sit in atomic boxes and every view change and listener call is posted to the
// main queue. Everything else on the main thread.
class ZLVPathFindingViewController : public ZLVViewController,
                                     public ZLVPathFindingFooterViewControllerDelegate {
public:
    ZLVPathFindingViewController(std::shared_ptr<ZLVMapViewMarker> destination,
                                 std::shared_ptr<ZLVPathSession> pathSession, bool isRouteHeaderViewEnabled);

    const std::shared_ptr<ZLVMapViewMarker>& destination() const { return _destination; }
    const std::shared_ptr<ZLVPathSession>& pathSession() const { return _pathSession; }
    std::shared_ptr<ZLVPath> path() const { return _path.get(); }
    std::optional<ZLVPathSessionState> pathSessionState() const { return _pathSessionState.get(); }
    // Stores the state only; updatePathSessionState also shows it.
    void setPathSessionState(std::optional<ZLVPathSessionState> state) { _pathSessionState.set(state); }
    // None without the route header.
    const std::shared_ptr<ZLVPathFindingHeaderViewController>& headerViewController() const {
        return _headerViewController;
    }
    const std::shared_ptr<ZLVPathFindingFooterViewController>& footerViewController() const {
        return _footerViewController;
    }
    // The footer's drawer; none before addToMapWidget.
    std::shared_ptr<ZLVDrawerViewController> footerDrawer() const;
    const std::shared_ptr<ZLVListenerManager<ZLVPathFindingEventsListener>>& listenerManager() const {
        return _listenerManager;
    }
    void addListener(std::shared_ptr<ZLVPathFindingEventsListener> listener) {
        _listenerManager->addListener(std::move(listener));
    }
    void removeListener(std::shared_ptr<ZLVPathFindingEventsListener> listener) {
        _listenerManager->removeListener(std::move(listener));
    }

    // Makes the screen the widget's child filling its container view, shows the header and puts the
    // footer into a drawer of its own (sliding in from closed, not draggable).
    void addToMapWidget(ZLVMapWidgetViewController& widget);
    // Refreshes the children only when the route's travel time or directions changed; always stores it.
    void updatePath(const std::shared_ptr<ZLVPath>& path);
    // Stores the state and shows it in the footer, then the header.
    void updatePathSessionState(ZLVPathSessionState state);
    // Posts the footer's and the header's look of `state` to the main queue, in that order.
    void applyPathSessionStateToChildren(ZLVPathSessionState state);

    void loadView() override;
    void viewDidLayoutSubviews() override;
    ZLVStatusBarStyle preferredStatusBarStyle() const override { return ZLVStatusBarStyle::lightContent; }
    void footerViewControllerDidTapClose(ZLVPathFindingFooterViewController& footer) override;

private:
    std::shared_ptr<ZLVPathFindingViewController> self();

    const std::shared_ptr<ZLVMapViewMarker> _destination;
    const std::shared_ptr<ZLVPathSession> _pathSession;
    Atomic<std::shared_ptr<ZLVPath>> _path{nullptr};
    Atomic<std::optional<ZLVPathSessionState>> _pathSessionState{std::nullopt};
    const std::shared_ptr<ZLVListenerManager<ZLVPathFindingEventsListener>> _listenerManager =
        ZLVListenerManager<ZLVPathFindingEventsListener>::create();
    std::shared_ptr<ZLVPathFindingHeaderViewController> _headerViewController;
    const std::shared_ptr<ZLVPathFindingFooterViewController> _footerViewController;
};
