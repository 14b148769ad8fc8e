/*
 * Takes a path session's notifications on the caller's thread and turns them into blocks on the
 * main queue, where the map, the path-finding screen and the tracking-mode handler are updated.
 * Routes pass the atomic switch before they are posted; states are posted whatever the switch says
 * and end in applyState. Starting and stopping set the switch first and do the rest in a posted
 * block of the same kind. A null route is the common way to clear the map.
 */
#include "ui/screens/ZLVPathEventsHandler.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathSessionState.h"
#include "api/model/ZLVPoi.h"
#include "ui/kit/ZLVViewControllerPopup.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathFindingEventsHandler.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

// Needs the handler to be owned by a shared pointer already, so it cannot be called from a
// constructor. The cast is there because shared_from_this yields a base type.
std::weak_ptr<ZLVPathEventsHandler> ZLVPathEventsHandler::weakSelf() {
    return std::static_pointer_cast<ZLVPathEventsHandler>(shared_from_this());
}

void ZLVPathEventsHandler::showPathOnMap(const std::shared_ptr<ZLVPath>& path) {
    if (const auto widget = mapWidget()) {
        // Setting the route draws it for the displayed level.
        widget->mapViewController()->setCurrentPath(path);
    }
}

void ZLVPathEventsHandler::startHandlingPathSession(const std::shared_ptr<ZLVPathSession>& session) {
    _pathSession.set(session);
    // On before the block below adds the listener, so the first route the session sends is not
    // dropped.
    _shouldHandlePathUpdates.store(true);
    ZLVDispatchAsyncOnMainQueue([weak = weakSelf(), session] {
        const auto self = weak.lock();
        // A null session is stored like any other but ends here: nothing is drawn and nothing is
        // listened to.
        if (!self || !session) {
            return;
        }
        const auto path = session->currentPath();
        self->showPathOnMap(path);
        if (const auto widget = self->mapWidget()) {
            if (const auto& screen = widget->pathFindingViewController()) {
                screen->updatePath(path);
            }
        }
        session->addListener(self);
    });
}

void ZLVPathEventsHandler::stopHandlingPathSession() {
    const auto session = _pathSession.get();
    if (!session) {
        return;
    }
    // Off before the block is posted: a route calculated in between would otherwise be queued
    // behind the block and drawn again on the cleared map.
    _shouldHandlePathUpdates.store(false);
    ZLVDispatchAsyncOnMainQueue([weak = weakSelf(), session] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // The handler leaves the listeners before the abort, so the block shows the aborted state
        // itself instead of waiting for a notification.
        session->removeListener(self);
        session->abort();
        const auto widget = self->mapWidget();
        // Checked only after the abort, so the session ends even when the widget is already gone.
        if (!widget) {
            return;
        }
        if (const auto& screen = widget->pathFindingViewController()) {
            screen->setPathSessionState(ZLVPathSessionStateAborted);
            screen->applyPathSessionStateToChildren(ZLVPathSessionStateAborted);
        }
        self->showPathOnMap(nullptr);
        if (const auto& tracking = widget->mapTrackingModeEventsHandler()) {
            tracking->handlePathFindingStopped();
        }
    });
}

bool ZLVPathEventsHandler::respondsTo(Operation operation) const {
    return operation != Operation::PathSessionCalculatedLiveDirection;
}

void ZLVPathEventsHandler::onPathSessionCalculatedPath(const std::shared_ptr<ZLVPathSession>& session,
                                                       const std::shared_ptr<ZLVPath>& path) {
    (void)session;
    // Tested when the route arrives and not again in the block. A route posted just before an
    // arrival is still drawn, and the arrival's own block, posted later, takes it off.
    if (!_shouldHandlePathUpdates.load()) {
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weak = weakSelf(), path] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        self->showPathOnMap(path);
        if (const auto widget = self->mapWidget()) {
            if (const auto& screen = widget->pathFindingViewController()) {
                screen->updatePath(path);
            }
        }
    });
}

void ZLVPathEventsHandler::onPathSessionUpdatedState(const std::shared_ptr<ZLVPathSession>& session,
                                                     ZLVPathSessionState state) {
    (void)session;
    // At once on this queue, so that a route the session sends after its end is ignored.
    if (state == ZLVPathSessionStateArrived || state == ZLVPathSessionStateAborted) {
        _shouldHandlePathUpdates.store(false);
    }
    ZLVDispatchAsyncOnMainQueue([weak = weakSelf(), state] {
        if (const auto self = weak.lock()) {
            self->applyState(state);
        }
    });
}

void ZLVPathEventsHandler::applyState(ZLVPathSessionState state) {
    const auto widget = mapWidget();
    // handleFailure relies on this check and uses the widget without one of its own.
    if (!widget) {
        return;
    }
    // Looks the screen up when called, not when the lambda is made, because handleFailure may have
    // removed it by then.
    const auto tellScreen = [&widget, state] {
        if (const auto& screen = widget->pathFindingViewController()) {
            screen->updatePathSessionState(state);
        }
    };
    switch (state) {
    case ZLVPathSessionStateActive:
        if (const auto& tracking = widget->mapTrackingModeEventsHandler()) {
            tracking->handlePathFindingStarted();
        }
        tellScreen();
        break;
    case ZLVPathSessionStateArrived:
    case ZLVPathSessionStateAborted:
        showPathOnMap(nullptr);
        if (const auto& tracking = widget->mapTrackingModeEventsHandler()) {
            tracking->handlePathFindingStopped();
        }
        tellScreen();
        break;
    case ZLVPathSessionStateFailed:
        handleFailure();
        tellScreen();
        break;
    // These states, and values not listed, change nothing on the widget, and the screen is not
    // told of them.
    case ZLVPathSessionStateNew:
    case ZLVPathSessionStateFading:
    default:
        break;
    }
}

void ZLVPathEventsHandler::handleFailure() {
    const auto widget = mapWidget();
    const auto& screen = widget->pathFindingViewController();
    const auto marker =
        screen ? std::dynamic_pointer_cast<ZLVFeatureMapViewMarker>(screen->destination()) : nullptr;
    // A missing screen, another kind of marker or a feature that is not a POI all give null here
    // and lead to the search.
    if (const auto poi = marker ? std::dynamic_pointer_cast<ZLVPoi>(marker->feature()) : nullptr) {
        widget->presentPoiDetails(poi, true);
        widget->setPreferredSearchViewControllerDrawerState(ZLVDrawerState::collapsed);
    } else {
        ZLVPathFindingEventsHandler::returnToSearch(*widget);
    }
    ZLVViewControllerPopup::showPredefinedPopup(*widget, ZLVPredefinedPopup::noPathError);
}
