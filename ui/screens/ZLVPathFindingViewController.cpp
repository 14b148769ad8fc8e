/*
 * Carries a route and a session state to the guidance header and footer, and turns the footer's
 * button into listener calls. The constructor fills both children directly; later updates are
 * stored on the caller's thread and shown by blocks on the main queue. addToMapWidget mounts the
 * screen and finds or creates the footer's drawer. A tap comes back from the footer as a delegate
 * call and is judged by the stored state.
 */
#include "ui/screens/ZLVPathFindingViewController.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathSessionState.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVPathZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/map/ZLVMapViewMarker.h"
#include "ui/screens/ZLVPathFindingFooterViewController.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVHitThroughView.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

// The children are built from the members _destination and _pathSession, because the parameters
// have been moved from by then. This relies on the class declaring those two before the child
// controllers, since members are initialised in declaration order.
ZLVPathFindingViewController::ZLVPathFindingViewController(std::shared_ptr<ZLVMapViewMarker> destination,
                                                           std::shared_ptr<ZLVPathSession> pathSession,
                                                           bool isRouteHeaderViewEnabled)
    : _destination(std::move(destination)), _pathSession(std::move(pathSession)),
      _headerViewController(isRouteHeaderViewEnabled ? std::make_shared<ZLVPathFindingHeaderViewController>(
                                                           _destination, _pathSession)
                                                     : nullptr),
      _footerViewController(std::make_shared<ZLVPathFindingFooterViewController>(_destination)) {
    _path.set(_pathSession ? _pathSession->currentPath() : nullptr);
    const auto path = _path.get();
    if (_headerViewController) {
        _headerViewController->setPath(path);
        _headerViewController->refresh();
    }
    _footerViewController->setPath(path);
    _footerViewController->updateArrivalLine(path);
}

std::shared_ptr<ZLVPathFindingViewController> ZLVPathFindingViewController::self() {
    return std::static_pointer_cast<ZLVPathFindingViewController>(shared_from_this());
}

// The drawer is not kept in a member but found through the footer's parent. A footer with no
// parent, or with a parent of another kind, fails the cast and gives null.
std::shared_ptr<ZLVDrawerViewController> ZLVPathFindingViewController::footerDrawer() const {
    const auto parent = dynamic_cast<ZLVDrawerViewController*>(_footerViewController->parentViewController());
    return parent ? std::static_pointer_cast<ZLVDrawerViewController>(parent->shared_from_this()) : nullptr;
}

void ZLVPathFindingViewController::loadView() {
    setView(std::make_shared<ZLVHitThroughView>());
    // The footer's button comes here; set now, as the constructor cannot hand out a weak pointer to itself.
    _footerViewController->setDelegate(std::weak_ptr<ZLVPathFindingFooterViewControllerDelegate>(self()));
}

void ZLVPathFindingViewController::viewDidLayoutSubviews() {
    ZLVViewController::viewDidLayoutSubviews();
    for (const auto& child : childViewControllers()) {
        if (child->isViewLoaded()) {
            child->view()->setNeedsLayout();
        }
    }
}

void ZLVPathFindingViewController::addToMapWidget(ZLVMapWidgetViewController& widget) {
    const auto screenView = view();
    screenView->setTranslatesAutoresizingMaskIntoConstraints(false);
    widget.addChildViewController(self());
    widget.containerView()->addSubview(screenView);
    // The screen view must already be in the container here, as the constraints are made against
    // its superview; empty insets make it fill that view.
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*screenView, {}, false);
    didMoveToParentViewController(&widget);

    if (_headerViewController) {
        _headerViewController->show(*this, true);
    }
    // A footer that already sits in a drawer keeps it, so a second call does not wrap it again.
    if (const auto drawer = footerDrawer()) {
        drawer->setIsDraggingEnabled(false);
        return;
    }
    const auto drawer = std::make_shared<ZLVDrawerViewController>();
    drawer->embedChild(_footerViewController);
    drawer->setIsDraggingEnabled(false);
    // Animated: the drawer starts closed and slides up to the footer's height when it appears.
    drawer->addToParent(*this, true);
}

void ZLVPathFindingViewController::updatePath(const std::shared_ptr<ZLVPath>& path) {
    const auto stored = _path.get();
    // Routes with equal travel time and the same directions count as the same: going from 300 to
    // 300 just stores the new route, from 300 to 290 also refreshes the children. If either route
    // is null there is nothing to compare and the children are refreshed, which is how a cleared
    // route reaches them.
    if (stored && path) {
        const bool same = stored->isEqual(*path) || (stored->travelTime() == path->travelTime() &&
                                                     ZLVPathZelvor::hasSameDirections(*stored, path.get()));
        if (same) {
            _path.set(path);
            return;
        }
    }
    ZLVDispatchAsyncOnMainQueue(
        [weak = std::weak_ptr(self()), header = _headerViewController, footer = _footerViewController, path] {
            // The lock just tests that the screen still exists; the block itself keeps the header
            // and footer alive.
            if (!weak.lock()) {
                return;
            }
            if (header) {
                header->setPath(path);
                header->refresh();
            }
            footer->setPath(path);
            footer->updateArrivalLine(path);
        });
    // Stored without waiting for the block, so path() can return the new route before the children
    // show it.
    _path.set(path);
}

void ZLVPathFindingViewController::updatePathSessionState(ZLVPathSessionState state) {
    _pathSessionState.set(state);
    applyPathSessionStateToChildren(state);
}

void ZLVPathFindingViewController::applyPathSessionStateToChildren(ZLVPathSessionState state) {
    ZLVDispatchAsyncOnMainQueue([header = _headerViewController, footer = _footerViewController, state] {
        footer->applyPathSessionState(state);
        if (header) {
            header->applyPathSessionState(state);
        }
    });
}

void ZLVPathFindingViewController::footerViewControllerDidTapClose(
    ZLVPathFindingFooterViewController& footer) {
    (void)footer;
    // Read at the tap, not in the block, so a state change in between cannot turn a cancel into a
    // close. While no state is set the comparison is false, which means cancel.
    const bool arrived = _pathSessionState.get() == ZLVPathSessionStateArrived;
    ZLVDispatchAsyncOnMainQueue(
        [weak = std::weak_ptr(self()), listeners = std::weak_ptr(_listenerManager), arrived] {
            const auto screen = weak.lock();
            const auto manager = listeners.lock();
            if (!screen || !manager) {
                return;
            }
            manager->notifyListeners([screen, arrived](ZLVPathFindingEventsListener& listener) {
                if (arrived) {
                    listener.pathFindingDidTapClose(*screen);
                } else {
                    listener.pathFindingDidTapCancel(*screen);
                }
            });
        });
}
