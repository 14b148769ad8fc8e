/*
 * Moves the map's camera, both on direct calls and from a display link that ticks on the main
 * loop. Each tick first looks for an area that was requested before the map's bounds were ready,
 * and follows the user only when none is waiting. Moves decided in a tick are posted to the main
 * loop, so they check again what may have changed by the time they run. The controller is held
 * weakly, and without it the camera does nothing.
 */
#include "ui/map/ZLVMapViewCamera.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVGeometricAlgorithms.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVSite.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/mainloop/ZLVDisplayLink.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/map/ZLVBaseMapView.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewController.h"

#include <algorithm>
#include <cmath>

namespace {

// Defers the move until after the current display link tick. Without a loop the task is dropped,
// not run in place.
void postCameraMove(std::function<void()> task) {
    if (const auto loop = ZLVMainLoop::installed()) {
        loop->post(std::move(task));
    } else {
        ZLV_LOG_ERROR("Map camera: no main loop is installed, the move is dropped");
    }
}

// Metres between two coordinates on the ellipsoid.
double cameraDistanceMetres(const ZLVLocationCoordinate2D& from, const ZLVLocationCoordinate2D& to) {
    const auto first = ZLVGeoPoint::initWithCoordinate({from.latitude, from.longitude});
    const auto second = ZLVGeoPoint::initWithCoordinate({to.latitude, to.longitude});
    return ZLVGeometricAlgorithms::calculateDistanceAndBearingFromToZelvor(*first, *second).distance;
}

} // namespace

std::shared_ptr<ZLVMapViewCamera>
ZLVMapViewCamera::create(const std::shared_ptr<ZLVMapViewController>& controller) {
    std::shared_ptr<ZLVMapViewCamera> camera(new ZLVMapViewCamera(controller));
    // Starting the link is a separate step after construction because weak_from_this() yields an
    // empty pointer until a shared_ptr owns the camera. Called from the constructor, the link
    // would never find its camera.
    camera->startDisplayLink();
    return camera;
}

ZLVMapViewCamera::ZLVMapViewCamera(const std::shared_ptr<ZLVMapViewController>& controller)
    : _mapViewController(controller) {}

ZLVMapViewCamera::~ZLVMapViewCamera() {
    // The timer is null when no main loop was installed at creation.
    if (_cameraTrackingTimer) {
        _cameraTrackingTimer->invalidate();
        _cameraTrackingTimer = nullptr;
    }
}

void ZLVMapViewCamera::startDisplayLink() {
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_LOG_ERROR("Map camera: no main loop is installed, the map does not follow the user");
        return;
    }
    // Weakly: a link that held the camera would keep it ticking after its controller ended.
    _cameraTrackingTimer = loop->addDisplayLink(kFramesPerSecond, [weakSelf = weak_from_this()](double) {
        if (const auto self = weakSelf.lock()) {
            self->updateCamera();
        }
    });
}

// A value set on the camera wins over the configuration. Otherwise the lookup goes from controller
// to manager to configuration to its user interface part, each step passing null on, so a gap
// anywhere ends in the fallback level.
double ZLVMapViewCamera::defaultLocationZoomLevel() const {
    if (_defaultLocationZoomLevel) {
        return *_defaultLocationZoomLevel;
    }
    const auto controller = _mapViewController.lock();
    const auto& manager = controller ? controller->configurationManager() : nullptr;
    const auto configuration = manager ? manager->globalConfiguration() : nullptr;
    const auto userInterface = configuration ? configuration->userInterfaceConfiguration() : nullptr;
    if (!userInterface) {
        return kFallbackLocationZoomLevel;
    }
    return static_cast<double>(userInterface->defaultLocationZoomLevel());
}

// Brings an angle into the range from 0 up to but not including 360: 725 becomes 5, and -90 stays
// -90 after fmod and becomes 270.
double ZLVMapViewCamera::normalizedHeading(double degrees) {
    double heading = std::fmod(degrees, 360.0);
    if (heading < 0) {
        heading += 360.0;
    }
    // fmod of a tiny negative number plus 360 can round up to 360 itself.
    return heading >= 360.0 ? 0.0 : heading;
}

// The shorter way round the circle, from 0 to 180. For 350 and 10 the plain difference is 340, so
// the result is min(340, 20) = 20.
double ZLVMapViewCamera::headingDifference(double first, double second) {
    const double difference = std::fabs(normalizedHeading(first) - normalizedHeading(second));
    return std::min(difference, 360.0 - difference);
}

// --- Frames

void ZLVMapViewCamera::updateCamera() {
    const auto controller = _mapViewController.lock();
    if (!controller) {
        return;
    }
    const auto& mapView = controller->mapView();
    // A tick during a region change starts nothing, so following does not cut into a movement
    // already under way. A pending area simply waits for a later tick.
    if (!mapView->isMapBoundsReady() || mapView->isMapRegionChanging()) {
        return;
    }
    if (const auto pending = _pendingAreaToDisplay.get()) {
        postCameraMove([weakSelf = weak_from_this(), pending] {
            if (const auto self = weakSelf.lock()) {
                self->showPendingArea(pending);
            }
        });
        return;
    }
    if (trackingEnabled() && controller->mapTrackingMode() != ZLVMapTrackingMode::noTracking) {
        followUser(*controller);
    }
}

// Bounds are compared by pointer, so a newer request with the same corners still counts as a
// different one.
void ZLVMapViewCamera::showPendingArea(const std::shared_ptr<const ZLVMapViewBounds>& bounds) {
    // Only while these bounds are still the pending ones: a frame that ran before this job posted the
    // same bounds again, and a newer showArea replaced them (the next frame shows those).
    if (_pendingAreaToDisplay.get() != bounds) {
        return;
    }
    // Cleared before the map is moved, so the area is shown once and later ticks can go back to
    // following the user.
    _pendingAreaToDisplay.set(nullptr);
    const auto controller = _mapViewController.lock();
    if (!controller) {
        return;
    }
    const ZLVCoordinate southWest = bounds->southWestCoordinate();
    const ZLVCoordinate northEast = bounds->northEastCoordinate();
    controller->mapView()->mapboxView()->setVisibleCoordinateBounds(
        {{southWest.latitude, southWest.longitude}, {northEast.latitude, northEast.longitude}}, {}, true,
        [] {});
}

void ZLVMapViewCamera::followUser(ZLVMapViewController& controller) {
    const auto& mapView = controller.mapView();
    const auto& mapbox = mapView->mapboxView();
    const auto location = mapView->lastLocationUpdate();
    if (!location) {
        return;
    }
    const ZLVLocationCoordinate2D target{location->latitude, location->longitude};
    const double zoomLevel = mapbox->zoomLevel();
    // The distance that counts as a move shrinks as the map zooms in: 1/(10*10) = 0.01 m at zoom
    // 10, 0.0025 m at zoom 20.
    const bool moves =
        cameraDistanceMetres(mapbox->camera().centerCoordinate, target) > 1.0 / (zoomLevel * zoomLevel);

    std::optional<double> heading;
    const auto compass = mapView->lastHeadingUpdate();
    // A negative true heading is treated as no heading: the map may still move to the user but
    // does not turn.
    if (compass && compass->trueHeading >= 0) {
        const double current = mapbox->camera().heading;
        std::optional<double> wanted;
        if (controller.mapTrackingMode() == ZLVMapTrackingMode::locationTrackingWithRotation) {
            wanted = compass->trueHeading;
        } else if (controller.mapTrackingMode() == ZLVMapTrackingMode::pathTracking && mapView->path()) {
            // A path without a tracking heading falls back to the current one, which gives a
            // difference of 0 and so no turn.
            wanted = mapView->path()->trackingHeading().value_or(current);
        }
        // Smaller turns are left out, so compass jitter alone does not move the camera.
        if (wanted && headingDifference(*wanted, current) > kTurnThresholdDegrees) {
            heading = normalizedHeading(*wanted);
        }
    }
    if (!moves && !heading) {
        return;
    }
    // The target and any new heading are fixed in the tick, while zoom and, without a new heading,
    // direction are read when the job runs. A zoom made in between is therefore kept.
    postCameraMove([weakMapView = std::weak_ptr<ZLVMapView>(mapView), target, heading] {
        if (const auto view = weakMapView.lock()) {
            const auto& map = view->mapboxView();
            map->setCenterCoordinate(target, map->zoomLevel(), heading.value_or(map->direction()), true);
        }
    });
}

// --- Calls of the controller and the widget

void ZLVMapViewCamera::centerMap(const ZLVLocationCoordinate2D& coordinate, std::optional<double> zoomLevel,
                                 std::function<void()> completion) {
    const auto controller = _mapViewController.lock();
    if (!coordinate.isValid() || !controller) {
        return;
    }
    // Without a zoom level the map goes to the default one, not to its current zoom.
    controller->mapView()->setCenter(coordinate, zoomLevel.value_or(defaultLocationZoomLevel()), true,
                                     std::move(completion));
}

void ZLVMapViewCamera::showArea(const ZLVSite& site, bool animated, std::function<void()> completion) {
    if (const auto box = site.boundingBox()) {
        showBoundingBox(*box, animated, std::move(completion));
    }
}

void ZLVMapViewCamera::showArea(const ZLVBuilding& building, bool animated,
                                std::function<void()> completion) {
    if (const auto box = building.boundingBox()) {
        showBoundingBox(*box, animated, std::move(completion));
    }
}

void ZLVMapViewCamera::showBoundingBox(const ZLVBoundingBox& box, bool animated,
                                       std::function<void()> completion) {
    const auto controller = _mapViewController.lock();
    if (!controller) {
        return;
    }
    const ZLVCoordinate southWest = box.southWestCoordinate();
    const ZLVCoordinate northEast = box.northEastCoordinate();
    std::shared_ptr<const ZLVMapViewBounds> bounds = ZLVMapViewBounds::fromCoordinateBounds(
        {{southWest.latitude, southWest.longitude}, {northEast.latitude, northEast.longitude}});
    const auto& mapView = controller->mapView();
    if (mapView->isMapBoundsReady()) {
        mapView->setVisibleBounds(bounds, animated, std::move(completion));
        return;
    }
    // Only one area can wait: a later request replaces an earlier one, and a box with an invalid
    // corner gives null, which leaves nothing pending.
    _pendingAreaToDisplay.set(std::move(bounds));
}
