/*
 * Runs a repeating timer whose checkMarker() asks distanceToMarker() for a distance, then either
 * calls updateMarker() and fades the sign in, or hides it. Both hooks are virtual; with the base
 * versions a check goes no further than hideMarker(). placeMarker() is there for derived classes:
 * it makes the sign once and afterwards moves that same sign. The sign's isAnimating flag tells
 * whether it is turning, and the move action's key whether it is moving.
 */
#include "ar/view/ZLVARMarkerController.h"

#include <cmath>
#include <cstdio>

#include "ar/view/ZLVARMarker.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/scene/ZLVSceneAction.h"

ZLVARMarkerController::~ZLVARMarkerController() {
    if (_monitoringTimer) {
        _monitoringTimer->invalidate();
    }
}

void ZLVARMarkerController::startMonitoring() {
    // Done before the loop is looked up, so a restart does not leave two timers running and a
    // start without a loop leaves none.
    if (_monitoringTimer) {
        _monitoringTimer->invalidate();
        _monitoringTimer = nullptr;
    }
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_LOG_ERROR("AR marker controller: no main loop is installed, the sign is not checked");
        return;
    }
    // A strong pointer here would let the timer keep its own controller alive, and the destructor
    // that ends the timer would not run.
    _monitoringTimer = loop->scheduleTimer(kMonitoringInterval, true, [weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock()) {
            self->checkMarker();
        }
    });
    _monitoringTimer->fire();
}

void ZLVARMarkerController::stopMonitoring(bool removeMarker) {
    if (_monitoringTimer) {
        _monitoringTimer->invalidate();
        _monitoringTimer = nullptr;
    }
    // The route is dropped in either case. A sign that is kept stays in the scene, still turning
    // if it was, and a later placeMarker() moves it.
    _path = nullptr;
    if (removeMarker && _marker) {
        stopRotation(*_marker);
        _marker->removeActionForKey(kMoveActionKey);
        _marker->removeFromParentNode();
        _marker = nullptr;
    }
}

std::optional<float> ZLVARMarkerController::distanceToMarker() {
    return std::nullopt;
}

void ZLVARMarkerController::checkMarker() {
    const auto distance = distanceToMarker();
    if (!distance) {
        hideMarker();
        return;
    }
    const bool near = isNear(*distance, _markerStandardDistance);
    if (near) {
        updateMarker();
        // updateMarker() may leave the controller without a sign, as the base version does.
        if (_marker) {
            _marker->appear();
        }
    } else {
        hideMarker();
    }
    report(distanceReport(near, *distance));
}

void ZLVARMarkerController::report(const std::string& line) {
    if (const auto delegate = _debugDelegate.lock()) {
        delegate->markerControllerDidReport(*this, line);
    }
}

std::string ZLVARMarkerController::distanceReport(bool near, float distance) {
    if (!std::isfinite(distance)) {
        return "NO(?m)";
    }
    // The largest finite float prints 39 digits, so 64 characters also hold a sign and the
    // terminator. The value is truncated first because %.0f alone rounds: 9.8 is to give 9, not
    // 10.
    char digits[64];
    // Adding 0 shows a distance truncated to -0 as 0.
    std::snprintf(digits, sizeof digits, "%.0f", std::trunc(static_cast<double>(distance)) + 0.0);
    return std::string(near ? "YES(" : "NO(") + digits + "m)";
}

bool ZLVARMarkerController::isNear(float distance, double threshold) {
    // The threshold itself counts as near: 30 m is within 30.
    return std::isfinite(distance) && static_cast<double>(distance) <= threshold;
}

void ZLVARMarkerController::hideMarker() {
    if (_marker) {
        _marker->disappear();
        stopRotation(*_marker);
    }
}

void ZLVARMarkerController::placeMarker(const ZLVSceneVector3& place, const MarkerMaker& make) {
    const bool added = !_marker;
    if (added) {
        _marker = make(place);
    } else if (!(_marker->hasActionForKey(kMoveActionKey) && _moveTarget == place)) {
        // A move to the same place goes on; a new one starts from where the sign is now.
        _moveTarget = place;
        // Read once and captured by value, so each step works from a fixed start: from x 2 to x 6,
        // half a second in, progress is 0.5 and x is 4.
        const ZLVSceneVector3 from = _marker->getPosition();
        _marker->runAction(
            ZLVSceneAction::customAction(kMoveSeconds,
                                         [from, place](ZLVSceneNode& node, double elapsed) {
                                             const auto progress = static_cast<float>(elapsed / kMoveSeconds);
                                             node.setPosition(from + (place - from) * progress);
                                         }),
            kMoveActionKey);
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->placeNodeOnFloor(_marker);
    }
    startRotation(*_marker);
    report(added ? "Add" : "Update");
}

void ZLVARMarkerController::startRotation(ZLVARMarker& marker) {
    // placeMarker() calls this on every placement; the flag keeps a running turn from being
    // started over.
    if (marker.isAnimating()) {
        return;
    }
    marker.runAction(ZLVSceneAction::repeatForever(
                         ZLVSceneAction::rotateBy({0.0F, kRotationRadians, 0.0F}, kRotationSeconds)),
                     ZLVARObject::kRotationActionKey);
    marker.setIsAnimating(true);
}

void ZLVARMarkerController::stopRotation(ZLVARMarker& marker) {
    if (marker.isAnimating()) {
        marker.removeActionForKey(ZLVARObject::kRotationActionKey);
        marker.setIsAnimating(false);
    }
}
