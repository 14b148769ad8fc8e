/*
 * Measures the route and shows or hides the destination sign by its length. A check takes the
 * length, compares it with the configured distance, then places the sign or hides it, and reports
 * the result. Arrival comes separately, from the AR controller, and ends the checks.
 */
#include "ar/view/ZLVARDestinationMarkerController.h"

#include <utility>

#include "api/ZLVMainQueueDispatch.h"
#include "api/Zelvor.h"
#include "ar/api/ZLVARController.h"
#include "ar/view/ZLVARDestinationMarker.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"

ZLVARDestinationMarkerController::ZLVARDestinationMarkerController(
    std::shared_ptr<ZLVARPathConfiguration> configuration,
    std::shared_ptr<ZLVARControllerInterface> arController)
    : _configuration(std::move(configuration)), _arController(std::move(arController)) {}

void ZLVARDestinationMarkerController::startMonitoring() {
    // The fallback is not stored, so each start looks it up again; with neither controller,
    // monitoring still starts but hears nothing of an arrival.
    std::shared_ptr<ZLVARControllerInterface> arController = _arController;
    if (!arController) {
        arController = Zelvor::shared()->arController();
    }
    if (arController) {
        // The object must already be owned by a shared pointer here, or shared_from_this throws.
        arController->addListener(
            std::static_pointer_cast<ZLVARDestinationMarkerController>(shared_from_this()));
    }
    ZLVARMarkerController::startMonitoring();
}

std::optional<float> ZLVARDestinationMarkerController::distanceToMarker() {
    if (!path()) {
        return std::nullopt;
    }
    const auto nodes = path()->nodes();
    float length = 0.0F;
    // Follows the route, not the straight line to its end: legs of 3 m and 4 m give 7.
    for (size_t i = 1; i < nodes.size(); ++i) {
        length += ZLVARViewNode::distanceBetween(*nodes[i - 1], *nodes[i]);
    }
    return length;
}

void ZLVARDestinationMarkerController::checkMarker() {
    const auto distance = distanceToMarker();
    if (!distance) {
        return;
    }
    const bool near = isNear(*distance, _configuration->destinationDrawDistance());
    if (near) {
        updateMarker();
        // There may be no sign yet: updateMarker returns without placing one when the route is
        // empty or ends on another level.
        if (marker()) {
            marker()->appear();
        }
    } else {
        hideMarker();
    }
    report(distanceReport(near, *distance));
}

void ZLVARDestinationMarkerController::updateMarker() {
    if (!path()) {
        return;
    }
    const auto nodes = path()->nodes();
    if (nodes.empty()) {
        return;
    }
    if (nodes.front()->level() != nodes.back()->level()) {
        report("Not same level");
        return;
    }
    const auto last = nodes.back()->position();
    // The node's height is dropped: a last node at (2, 1.4, -6) puts the sign at (2, 0, -6).
    placeMarker({last.x, 0.0F, last.z},
                [](const ZLVSceneVector3& place) { return ZLVARDestinationMarker::make(place); });
}

bool ZLVARDestinationMarkerController::respondsTo(Operation operation) const {
    return operation == Operation::ARControllerUpdatedPathSessionState;
}

void ZLVARDestinationMarkerController::onARControllerUpdatedPathSessionState(ZLVPathSessionState state) {
    if (state != ZLVPathSessionStateArrived) {
        return;
    }
    ZLVDispatchAsyncOnMainQueue([weakSelf = weak_from_this()] {
        const auto self = std::static_pointer_cast<ZLVARDestinationMarkerController>(weakSelf.lock());
        if (!self) {
            return;
        }
        // Stopped before the delegate is told, so that no later tick changes the sign. A repeated
        // arrival finds no timer but still reaches the delegate.
        if (self->_monitoringTimer) {
            self->_monitoringTimer->invalidate();
            self->_monitoringTimer = nullptr;
        }
        // With or without a sign placed: arrival always shows the destination card.
        if (const auto delegate = self->delegate()) {
            delegate->markerControllerReachedDestination(*self);
        }
    });
}
