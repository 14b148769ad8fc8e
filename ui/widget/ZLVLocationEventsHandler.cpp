/*
 * Carries calculated locations from the library's queues to the map widget on the main thread. A
 * nested listener object, not the handler, is registered with the managers; it posts each location
 * to the main queue, where handleLocationUpdate runs the four steps. The steps share
 * _currentUserLocation, which still holds the previous location while they run, and the pin step
 * also keeps the coordinate and heading it handed on last. Changes of the map's level or tracking
 * mode run some of the steps again with the stored location.
 */
#include "ui/widget/ZLVLocationEventsHandler.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVMainQueueDispatch.h"
#include "api/ZLVPositionManagerConfiguration.h"
#include "api/ZLVPositionManagerDelegate.h"
#include "api/Zelvor.h"
#include "api/ZelvorStateChangeListener.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "platform/location/ZLVLocationFix.h"
#include "platform/map/ZLVBaseMapView.h"
#include "ui/map/ZLV3DUserAnnotationView.h"
#include "ui/map/ZLVCalculatedLocationMap.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <mutex>
#include <numbers>
#include <utility>

namespace {

constexpr double kFadingPinAlpha = 0.5;

// Gate of the tracking-mode and pin steps. The level and level-selector steps ask isValid()
// instead, so the two pairs can judge one location differently.
bool counts(const std::shared_ptr<ZLVCalculatedLocation>& location) {
    return location && location->isGeoValid() && location->state() != ZLVCalculatedLocationStateLost;
}

// Two absent objects are equal too.
template <typename Model>
bool sameModel(const std::shared_ptr<Model>& first, const std::shared_ptr<Model>& second) {
    if (!first || !second) {
        return !first && !second;
    }
    return *first == *second;
}

// The outdoor facility has no levels to match the displayed one.
bool isOutdoorFacility(const ZLVLevel& level) {
    const auto manager = Zelvor::shared()->configurationManager();
    const auto configuration = manager ? manager->globalConfiguration() : nullptr;
    const auto position = configuration ? configuration->positionManagerConfiguration() : nullptr;
    const auto building = level.building();
    return position && building &&
           position->outdoorFacilityInternalIdentifier() == building->internalIdentifier();
}

} // namespace

// What the entry object and the position manager hold (weakly) for the handler. It registers with the
// position manager itself, on whichever thread asks, and never takes the handler there: a handler taken
// on the entry object's queue could be released there, off the main thread.
class ZLVLocationEventsHandler::LibraryListener : public ZelvorStateChangeListener,
                                                  public ZLVPositionManagerDelegate,
                                                  public std::enable_shared_from_this<LibraryListener> {
public:
    explicit LibraryListener(std::weak_ptr<ZLVLocationEventsHandler> handler)
        : _handler(std::move(handler)) {}

    bool respondsTo(Operation operation) const override { return operation == Operation::CalculatedLocation; }
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) override {
        ZLVDispatchAsyncOnMainQueue([handler = _handler, location] {
            if (const auto strong = handler.lock()) {
                strong->handleLocationUpdate(location);
            }
        });
    }
    void zelvorStateDidChangeTo(ZelvorState state) override {
        if (state == ZelvorStateRunning) {
            join(shared_from_this());
        }
    }

    // `self` joins the entry object's position manager, leaving the one it joined before; nothing
    // once it left for good.
    static void join(const std::shared_ptr<LibraryListener>& self) {
        const auto manager = Zelvor::shared()->positionManager();
        if (!manager) {
            return;
        }
        std::shared_ptr<ZLVPositionManager> previous;
        {
            std::lock_guard lock(self->_mutex);
            // Check and exchange happen under one lock, so of two threads joining the same
            // manager, one registers and the other returns. A call that comes after leave() stops
            // here too, so a late Running callback does not register again.
            if (self->_left || self->_positionManager == manager) {
                return;
            }
            previous = std::exchange(self->_positionManager, manager);
        }
        if (previous) {
            previous->removeListener(self);
        }
        manager->addListener(self);
    }
    // `self` leaves the position manager it joined and the entry object's state listeners, for good.
    static void leave(const std::shared_ptr<LibraryListener>& self) {
        std::shared_ptr<ZLVPositionManager> manager;
        {
            std::lock_guard lock(self->_mutex);
            self->_left = true;
            manager = std::exchange(self->_positionManager, nullptr);
        }
        if (manager) {
            manager->removeListener(self);
        }
        Zelvor::shared()->removeListener(self);
    }

private:
    const std::weak_ptr<ZLVLocationEventsHandler> _handler;
    // Joining runs on the entry object's queue and on the main thread; leaving on the thread releasing
    // the handler. The managers are called outside the lock.
    std::mutex _mutex;
    std::shared_ptr<ZLVPositionManager> _positionManager;
    bool _left = false;
};

std::shared_ptr<ZLVLocationEventsHandler>
ZLVLocationEventsHandler::initWithMapWidget(const std::weak_ptr<ZLVMapWidgetViewController>& mapWidget) {
    auto handler = std::make_shared<ZLVLocationEventsHandler>(mapWidget);
    // The listener needs a weak pointer to the handler, which exists once make_shared has
    // returned; this is why it is not made in the constructor. It must be weak, because the
    // handler owns the listener.
    handler->_libraryListener = std::make_shared<LibraryListener>(handler);
    if (Zelvor::shared()->state() != ZelvorStateRunning) {
        Zelvor::shared()->addListener(handler->_libraryListener);
    }
    // Tried in both cases: if the library turned Running just after the state was read, the
    // listener may have missed that change, and this call still joins a position manager that is
    // there.
    handler->registerWithPositionManager();
    return handler;
}

ZLVLocationEventsHandler::~ZLVLocationEventsHandler() {
    // Weak pointers to the handler have already expired here, so the separate listener, still
    // owned by this member, is what gets unregistered. A handler made without initWithMapWidget
    // has none.
    if (_libraryListener) {
        LibraryListener::leave(_libraryListener);
    }
}

void ZLVLocationEventsHandler::registerWithPositionManager() {
    if (_libraryListener) {
        LibraryListener::join(_libraryListener);
    }
}

void ZLVLocationEventsHandler::onPositionManagerCalculatedLocation(
    const std::shared_ptr<ZLVCalculatedLocation>& location) {
    if (_libraryListener) {
        _libraryListener->onPositionManagerCalculatedLocation(location);
    }
}

void ZLVLocationEventsHandler::handleLocationUpdate(const std::shared_ptr<ZLVCalculatedLocation>& location) {
    // The level step comes before the pin step so that the pin is judged against the level the map
    // has just been given: when the user goes from level 0 to 1, the opposite order would compare
    // level 1 with the old 0 and hide the pin.
    handleMapTrackingModeWith(location);
    handleMapLevelChangeWith(location);
    handleUserPinChangeWith(location);
    handleLevelSelectorLevelChangeWith(location);
    // A lost or absent location is stored too, which makes the next counting one a fresh
    // detection.
    _currentUserLocation = location;
}

void ZLVLocationEventsHandler::handleMapLevelChange() {
    if (_currentUserLocation) {
        handleUserPinChangeWith(_currentUserLocation);
    }
}

void ZLVLocationEventsHandler::handleMapTrackingModeChange() {
    if (_currentUserLocation) {
        // Leaving noTracking lets the level step act on a location it skipped before, without
        // waiting for the next one; the pin step follows, as its course depends on the mode.
        handleMapLevelChangeWith(_currentUserLocation);
        handleUserPinChangeWith(_currentUserLocation);
    }
}

// --- Tracking-mode step

bool ZLVLocationEventsHandler::isFocusWanted() const {
    const auto widget = mapWidget();
    return widget && widget->configuration()->shouldFocusOnFirstUserLocation() &&
           widget->layoutState().value() == ZLVMapWidgetLayoutState::Case::base &&
           widget->mapViewController()->shouldAutoSwitchToLocationTracking();
}

void ZLVLocationEventsHandler::detectedStep(const std::shared_ptr<ZLVCalculatedLocation>& location) {
    const auto widget = mapWidget();
    if (!widget) {
        return;
    }
    widget->mapViewController()->scrollToLocation(location, false);
    if (const auto& tracking = widget->mapTrackingModeEventsHandler()) {
        tracking->handleUserLocationDetected();
    }
}

void ZLVLocationEventsHandler::outsideStep() {
    const auto widget = mapWidget();
    if (widget && widget->mapTrackingModeEventsHandler()) {
        widget->mapTrackingModeEventsHandler()->handleUserLocationDetectedOutsideOfBuilding();
    }
}

void ZLVLocationEventsHandler::handleMapTrackingModeWith(
    const std::shared_ptr<ZLVCalculatedLocation>& location) {
    const auto widget = mapWidget();
    const bool focus = isFocusWanted();
    const auto& previous = _currentUserLocation;
    // Loss is reported once, on the change from a counting location to one that does not count;
    // further lost locations find a previous one that does not count either.
    if (!counts(location)) {
        if (counts(previous) && widget && widget->mapTrackingModeEventsHandler()) {
            widget->mapTrackingModeEventsHandler()->handleUserLocationLost();
        }
        return;
    }
    const auto widgetSite = widget ? widget->site() : nullptr;
    if (counts(previous)) {
        // Two absent sites compare as equal, so a location without a site is on the widget's site
        // while the widget has none.
        const bool onWidgetSite = sameModel(location->site(), widgetSite);
        // With the user already known, focus is taken on arrival: going from site B to the
        // widget's site A triggers it, further locations on A do nothing here. Away from the
        // widget's site, the map scrolls along while a tracking mode is on.
        if (onWidgetSite && !sameModel(previous->site(), widgetSite) && focus) {
            detectedStep(location);
        } else if (!onWidgetSite && widget && widget->mapTrackingMode() != ZLVMapTrackingMode::noTracking) {
            widget->mapViewController()->scrollToLocation(location, false);
        }
        return;
    }
    const auto widgetBuilding = widget ? widget->building() : nullptr;
    // First counting location after none. A displayed building is decisive: a user in another
    // building of the same site is outside. The site is compared when no building is displayed.
    if (widgetBuilding && sameModel(location->building(), widgetBuilding)) {
        focus ? detectedStep(location) : outsideStep();
    } else if (widgetBuilding) {
        outsideStep();
    } else if (widgetSite && sameModel(location->site(), widgetSite) && focus) {
        detectedStep(location);
    } else {
        outsideStep();
    }
}

// --- Level step

void ZLVLocationEventsHandler::handleMapLevelChangeWith(
    const std::shared_ptr<ZLVCalculatedLocation>& location) {
    if (!_levelTrackingEnabled || !location || !location->isValid()) {
        return;
    }
    const auto widget = mapWidget();
    if (widget && widget->mapTrackingMode() == ZLVMapTrackingMode::noTracking) {
        return;
    }
    const auto level = location->level();
    if (!level || !widget) {
        return;
    }
    if (sameModel(widget->mapViewController()->level(), level)) {
        // The map already shows the user's level but the widget's own fields may lag behind, so
        // they are brought in line, building and site derived from the level.
        if (!sameModel(widget->level(), level)) {
            widget->setLevel(level);
            widget->setBuilding(level->building());
            widget->setSite(level->building() ? level->building()->site() : nullptr);
        }
        return;
    }
    // The widget's fields are not written on this path; ZLVMapEventsHandler::applyLevel sets them
    // when it gets the level change.
    widget->mapViewController()->setLevel(level, false);
}

// --- Pin step

void ZLVLocationEventsHandler::handleUserPinChangeWith(
    const std::shared_ptr<ZLVCalculatedLocation>& location) {
    const auto widget = mapWidget();
    const auto mapView = widget ? widget->mapViewController()->mapView() : nullptr;
    bool shown = false;
    if (counts(location)) {
        const auto level = location->level();
        if (!level || isOutdoorFacility(*level)) {
            shown = true;
        } else if (widget) {
            const auto displayed = widget->mapViewController()->level();
            // Indexes are compared, not levels: a user on index 2 is drawn whenever the map shows
            // a level with index 2.
            shown = displayed && displayed->index() == level->index();
        }
    }
    const auto pin = mapView ? mapView->userLocationView() : nullptr;
    if (!shown) {
        _currentDisplayingLocation.reset();
        _currentDisplayingHeading.reset();
        if (pin) {
            pin->setAlpha(0.0);
        }
        return;
    }
    if (mapView && !mapView->mapboxView()->showsUserLocation()) {
        mapView->mapboxView()->setShowsUserLocation(true);
    }
    // The heading is in radians and may be negative: -pi/2 becomes 3pi/2, which gives a course of
    // 270 degrees. Outside pathTracking the course stays 0.
    double course = 0.0;
    if (widget && widget->mapTrackingMode() == ZLVMapTrackingMode::pathTracking) {
        double heading = location->heading();
        if (heading < 0) {
            heading += 2 * std::numbers::pi;
        }
        course = heading * 180.0 / std::numbers::pi;
    }
    const auto coordinate = location->coordinate();
    const ZLVLocationFix fix{coordinate.latitude, coordinate.longitude, location->accuracy(),
                             location->timestamp(), course};
    const ZLVHeading heading = ZLVCalculatedLocationMap::mapHeading(*location);
    // Coordinates are compared exactly. Accuracy, timestamp and course play no part, so they reach
    // the map together with the next changed coordinate.
    const bool locationChanged = !_currentDisplayingLocation ||
                                 _currentDisplayingLocation->first != coordinate.latitude ||
                                 _currentDisplayingLocation->second != coordinate.longitude;
    const bool headingChanged = !_currentDisplayingHeading ||
                                _currentDisplayingHeading->trueHeading != heading.trueHeading ||
                                _currentDisplayingHeading->headingAccuracy != heading.headingAccuracy;
    if (mapView) {
        mapView->mapboxView()->setShowsUserHeadingIndicator(location->isHeadingValid());
    }
    if (locationChanged) {
        if (mapView) {
            mapView->updateUserLocations({fix});
        }
        _currentDisplayingLocation = std::pair(coordinate.latitude, coordinate.longitude);
    }
    if (headingChanged) {
        if (mapView) {
            mapView->updateUserHeading(heading);
        }
        _currentDisplayingHeading = heading;
    }
    // Looked up again, since the marker may have come into being with the calls above. The alpha
    // is set on every shown location because hiding left it at 0.
    if (const auto view = mapView ? mapView->userLocationView() : nullptr) {
        view->setAlpha(location->state() == ZLVCalculatedLocationStateFading ? kFadingPinAlpha : 1.0);
    }
}

// --- Level-selector step

void ZLVLocationEventsHandler::handleLevelSelectorLevelChangeWith(
    const std::shared_ptr<ZLVCalculatedLocation>& location) {
    const auto widget = mapWidget();
    const auto selector = widget ? widget->levelSelectorViewController() : nullptr;
    const auto level = location ? location->level() : nullptr;
    // Marked before the tracking checks, so the selector is told the user's level even when the
    // selection does not follow it; a location without a level passes on null.
    if (selector) {
        selector->setUserLevel(level);
    }
    if (!_levelTrackingEnabled || !location || !location->isValid()) {
        return;
    }
    if (widget && widget->mapTrackingMode() == ZLVMapTrackingMode::noTracking) {
        return;
    }
    // Here a valid location without a level clears the selection, unlike the level step, which
    // then leaves the map alone.
    if (selector && !sameModel(selector->selectedLevel(), level)) {
        selector->setSelectedLevel(level);
    }
}
