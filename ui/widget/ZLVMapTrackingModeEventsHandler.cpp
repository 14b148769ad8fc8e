/*
 * Turns location, path-finding, gesture and button events into a tracking mode for the widget.
 * Each location or path-finding event first sets which modes a tap may cycle through, then asks
 * the widget for a mode; the resulting change comes back through handleMapTrackingModeChange,
 * which updates the button and may show a toast. The mode itself lives in the widget, while this
 * class keeps the location flag, the available modes and the pause timer. When the user moves the
 * map during path tracking, the mode stays and following is suspended until the timer fires or the
 * mode changes.
 */
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"

#include "api/model/ZLVCalculatedLocation.h"
#include "platform/application/ZLVApplicationInfo.h"
#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/kit/ZLVToastContainerView.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewCamera.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVLocationEventsHandler.h"
#include "ui/widget/ZLVMapTrackingModeButton.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <algorithm>

namespace {

// The order is the order in which taps step through the modes. noTracking is in neither list, so
// tapping cannot switch tracking off while a list is set.
const std::vector<ZLVMapTrackingMode> kLocationModes = {ZLVMapTrackingMode::locationTracking,
                                                        ZLVMapTrackingMode::locationTrackingWithRotation};
const std::vector<ZLVMapTrackingMode> kPathFindingModes = {ZLVMapTrackingMode::locationTracking,
                                                           ZLVMapTrackingMode::locationTrackingWithRotation,
                                                           ZLVMapTrackingMode::pathTracking};

// Location availability matters for noTracking alone: the same mode shows as noTracking with a
// location and as notAvailable without one.
ZLVMapTrackingModeButtonState stateForMode(ZLVMapTrackingMode mode, bool isLocationAvailable) {
    switch (mode) {
    case ZLVMapTrackingMode::noTracking:
        return isLocationAvailable ? ZLVMapTrackingModeButtonState::noTracking
                                   : ZLVMapTrackingModeButtonState::notAvailable;
    case ZLVMapTrackingMode::locationTracking:
        return ZLVMapTrackingModeButtonState::locationTracking;
    case ZLVMapTrackingMode::locationTrackingWithRotation:
        return ZLVMapTrackingModeButtonState::locationTrackingWithRotation;
    case ZLVMapTrackingMode::pathTracking:
        return ZLVMapTrackingModeButtonState::pathTracking;
    }
    return ZLVMapTrackingModeButtonState::notAvailable;
}

bool isUITesting() {
    const auto arguments = ZLVApplicationInfo::shared().launchArguments();
    return std::ranges::find(arguments, std::string("--ui-testing")) != arguments.end();
}

// A toast only over a rendered map, and only where the map is the main view.
bool toastFits(const ZLVMapWidgetViewController& widget) {
    const auto layout = widget.layoutState().value();
    return widget.mapViewController()->mapView()->isMapFullyRendered() &&
           (layout == ZLVMapWidgetLayoutState::Case::base ||
            layout == ZLVMapWidgetLayoutState::Case::pathFinding);
}

// Camera and location handler are switched together, so that both stop following during a pause
// and both start again after it. Either may be absent.
void setLevelTrackingEnabled(const ZLVMapWidgetViewController& widget, bool enabled) {
    if (const auto& camera = widget.mapViewController()->camera()) {
        camera->setTrackingEnabled(enabled);
    }
    if (const auto& handler = widget.locationEventsHandler()) {
        handler->setLevelTrackingEnabled(enabled);
    }
}

} // namespace

ZLVMapTrackingModeEventsHandler::~ZLVMapTrackingModeEventsHandler() {
    if (_pathFindingTrackingTimer) {
        _pathFindingTrackingTimer->cancel();
    }
}

bool ZLVMapTrackingModeEventsHandler::isPathTrackingPaused() const {
    // The timer doubles as the paused flag, so whatever ends a pause must also reset the pointer,
    // not just cancel the timer.
    return _pathFindingTrackingTimer != nullptr;
}

ZLVMapTrackingMode ZLVMapTrackingModeEventsHandler::currentMapTrackingMode() const {
    const auto widget = mapWidget();
    return widget ? widget->mapTrackingMode() : ZLVMapTrackingMode::noTracking;
}

void ZLVMapTrackingModeEventsHandler::setCurrentMapTrackingMode(ZLVMapTrackingMode mode) {
    if (const auto widget = mapWidget()) {
        widget->setMapTrackingMode(mode);
    }
}

// --- Events

void ZLVMapTrackingModeEventsHandler::handleUserLocationDetected() {
    _isLocationAvailable = true;
    _availableTrackingModes = kLocationModes;
    setCurrentMapTrackingMode(ZLVMapTrackingMode::locationTracking);
}

// The location is known but not followed: the mode is noTracking, yet a tap can start
// locationTracking, the first available mode.
void ZLVMapTrackingModeEventsHandler::handleUserLocationDetectedOutsideOfBuilding() {
    _isLocationAvailable = true;
    _availableTrackingModes = kLocationModes;
    setCurrentMapTrackingMode(ZLVMapTrackingMode::noTracking);
    const auto widget = mapWidget();
    if (widget && widget->mapTrackingModeButton()) {
        // Set directly, because the mode may have been noTracking already and then no change
        // reports back; the button would go on showing notAvailable.
        widget->mapTrackingModeButton()->setCurrentState(
            stateForMode(currentMapTrackingMode(), _isLocationAvailable));
    }
}

void ZLVMapTrackingModeEventsHandler::handleUserLocationLost() {
    // Cleared before the mode is set, since the change handler reads this flag to choose between
    // the noTracking and notAvailable faces.
    _isLocationAvailable = false;
    _availableTrackingModes.clear();
    // Has to be read before the next line sets noTracking, or it would be true every time.
    const bool wasNoTracking = currentMapTrackingMode() == ZLVMapTrackingMode::noTracking;
    setCurrentMapTrackingMode(ZLVMapTrackingMode::noTracking);
    // Already without tracking no mode change reports back: the button still needs to say that there is
    // no location to centre on.
    const auto widget = mapWidget();
    if (wasNoTracking && widget && widget->mapTrackingModeButton()) {
        widget->mapTrackingModeButton()->setCurrentState(ZLVMapTrackingModeButtonState::notAvailable);
    }
}

void ZLVMapTrackingModeEventsHandler::handlePathFindingStarted() {
    // pathTracking is last in this list, so the first tap after the start wraps round to
    // locationTracking, and two more taps lead back to pathTracking.
    _availableTrackingModes = kPathFindingModes;
    setCurrentMapTrackingMode(ZLVMapTrackingMode::pathTracking);
}

void ZLVMapTrackingModeEventsHandler::handlePathFindingStopped() {
    // The location may have been lost while path finding ran, so the flag decides whether there is
    // a mode to fall back to.
    if (_isLocationAvailable) {
        _availableTrackingModes = kLocationModes;
        setCurrentMapTrackingMode(ZLVMapTrackingMode::locationTracking);
    } else {
        _availableTrackingModes.clear();
        setCurrentMapTrackingMode(ZLVMapTrackingMode::noTracking);
    }
}

// In pathTracking the mode is kept and following only pauses; in the other modes tracking ends.
// Each further pan or level change during a pause starts the full pause time anew.
void ZLVMapTrackingModeEventsHandler::userTookOverMap() {
    if (currentMapTrackingMode() == ZLVMapTrackingMode::pathTracking) {
        pausePathTracking();
    } else {
        setCurrentMapTrackingMode(ZLVMapTrackingMode::noTracking);
    }
}

void ZLVMapTrackingModeEventsHandler::handleMapLevelChangeByUser() {
    userTookOverMap();
}

void ZLVMapTrackingModeEventsHandler::mapDidReceiveSignificantPanGesture(ZLVMapViewController& map) {
    (void)map;
    userTookOverMap();
}

void ZLVMapTrackingModeEventsHandler::handleHighlightPoi() {
    setCurrentMapTrackingMode(ZLVMapTrackingMode::noTracking);
}

void ZLVMapTrackingModeEventsHandler::handlePoiHighlighted() {
    setCurrentMapTrackingMode(ZLVMapTrackingMode::noTracking);
}

void ZLVMapTrackingModeEventsHandler::handleMapTrackingModeChange(ZLVMapTrackingMode mode) {
    (void)mode;
    const auto widget = mapWidget();
    // Built from the widget's present mode, not from the argument, so toast and button agree with
    // what the widget holds now.
    const auto state = stateForMode(currentMapTrackingMode(), _isLocationAvailable);
    if (widget && _shouldShowToastMessageOnModeChange && toastFits(*widget)) {
        widget->componentContainerView()->toastContainerView()->showToast(
            ZLVMapTrackingModeButtonStates::localizedDescription(state), true,
            isUITesting() ? kUITestingToastSeconds : kToastSeconds);
    }
    if (widget && widget->mapTrackingModeButton()) {
        widget->mapTrackingModeButton()->setCurrentState(state);
    }
    // A mode change ends a running pause early; with no pause running this does nothing.
    resumePathTracking();
}

void ZLVMapTrackingModeEventsHandler::mapTrackingModeButtonDidTap(ZLVMapTrackingModeButton& button) {
    (void)button;
    const auto widget = mapWidget();
    // Without a location the tap explains the problem in a popup and leaves the mode alone, even
    // during path finding.
    if (!_isLocationAvailable) {
        if (widget) {
            const auto popup = std::make_shared<ZLVPopupView>();
            popup->setConfiguration(ZLVPredefinedPopup::locationProblemPopup());
            popup->show(*widget, true);
        }
        return;
    }
    // Next and current mode are both taken before anything is changed, as the steps below compare
    // them.
    const auto next = nextMode();
    const auto current = currentMapTrackingMode();
    if (widget && next != ZLVMapTrackingMode::noTracking) {
        widget->mapViewController()->setShouldAutoSwitchToLocationTracking(true);
    }
    // Only the step from noTracking scrolls to the user, and only when a location is at hand; the
    // mode is set afterwards in either case.
    if (widget && next == ZLVMapTrackingMode::locationTracking && current == ZLVMapTrackingMode::noTracking) {
        const auto& locationHandler = widget->locationEventsHandler();
        if (locationHandler && locationHandler->currentUserLocation()) {
            widget->mapViewController()->scrollToLocation(locationHandler->currentUserLocation(), true);
        }
    }
    if (next == ZLVMapTrackingMode::pathTracking && current == ZLVMapTrackingMode::pathTracking) {
        resumePathTracking();
    }
    setCurrentMapTrackingMode(next);
}

// --- Steps

ZLVMapTrackingMode ZLVMapTrackingModeEventsHandler::nextMode() const {
    if (_availableTrackingModes.empty()) {
        return ZLVMapTrackingMode::noTracking;
    }
    // A mode outside the list, such as noTracking, starts at the front. With the location modes,
    // taps from noTracking give locationTracking, then locationTrackingWithRotation, then
    // locationTracking again.
    const auto found = std::ranges::find(_availableTrackingModes, currentMapTrackingMode());
    if (found == _availableTrackingModes.end()) {
        return _availableTrackingModes.front();
    }
    const auto next = std::next(found);
    return next == _availableTrackingModes.end() ? _availableTrackingModes.front() : *next;
}

// Stops following first, then replaces any older timer, so that an earlier pause cannot end the
// new one too soon.
void ZLVMapTrackingModeEventsHandler::pausePathTracking() {
    if (const auto widget = mapWidget()) {
        setLevelTrackingEnabled(*widget, false);
    }
    if (_pathFindingTrackingTimer) {
        _pathFindingTrackingTimer->cancel();
        _pathFindingTrackingTimer.reset();
    }
    // Held weakly, so a waiting timer does not keep the handler alive.
    const auto weak = std::weak_ptr<ZLVMapTrackingModeEventsHandler>(
        std::static_pointer_cast<ZLVMapTrackingModeEventsHandler>(weak_from_this().lock()));
    _pathFindingTrackingTimer = ZLVUIClock::after(kPathTrackingPauseSeconds, [weak] {
        if (const auto self = weak.lock()) {
            self->resumePathTracking();
        }
    });
    // Calls resumeFollowing directly, because resumePathTracking returns at once when there is no
    // timer and would leave following switched off.
    if (!_pathFindingTrackingTimer) {
        // Without a main loop no time passes: no pause.
        resumeFollowing();
    }
}

void ZLVMapTrackingModeEventsHandler::resumePathTracking() {
    // This guard lets the timer, a mode change and a tap all call here freely: whichever comes
    // first ends the pause, and later calls find nothing to do.
    if (!_pathFindingTrackingTimer) {
        return;
    }
    _pathFindingTrackingTimer->cancel();
    // Reset before following resumes, so the handler no longer counts as paused while the level is
    // being set, and a call back into here stops at the guard.
    _pathFindingTrackingTimer.reset();
    resumeFollowing();
}

void ZLVMapTrackingModeEventsHandler::resumeFollowing() {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    // Brings the map back to the user's level before tracking is switched on again, as the user
    // may have chosen another one during the pause. With no location, or one without a level, the
    // shown level stays.
    if (const auto& locationHandler = widget->locationEventsHandler()) {
        const auto& location = locationHandler->currentUserLocation();
        if (location && location->level()) {
            widget->mapViewController()->setLevel(location->level(), false);
        }
    }
    setLevelTrackingEnabled(*widget, true);
}
