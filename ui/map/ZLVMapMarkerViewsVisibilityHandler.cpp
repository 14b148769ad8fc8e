/*
 * Keeps the markers' annotations on the map in step with level, zoom and region. On a change each
 * setter stores the new value and passes the whole marker list to updateVisibility, which asks
 * qualifies about each marker and sends the map only the differences. addMarkers takes the same
 * path with just the new markers, while removeMarkers takes its markers off whatever they qualify
 * for. The annotations' isVisible flags link these calls, so they must change together with the
 * map.
 */
#include "ui/map/ZLVMapMarkerViewsVisibilityHandler.h"

#include "api/model/ZLVLevel.h"
#include "platform/map/ZLVBaseMapView.h"
#include "ui/categories/ZLVLevelZelvor.h"
#include "ui/map/ZLVMapAnnotation.h"
#include "ui/map/ZLVMapMarker.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewBounds.h"

#include <algorithm>
#include <cmath>

namespace {

// Compares by value, so a new object with equal corners counts as the same region; two missing
// regions are equal, and one missing differs from any present.
bool sameBounds(const std::shared_ptr<ZLVMapViewBounds>& first,
                const std::shared_ptr<ZLVMapViewBounds>& second) {
    if (!first || !second) {
        return !first && !second;
    }
    return *first == *second;
}

} // namespace

ZLVMapMarkerViewsVisibilityHandler::ZLVMapMarkerViewsVisibilityHandler(
    const std::shared_ptr<ZLVMapView>& mapView)
    : _mapView(mapView) {}

void ZLVMapMarkerViewsVisibilityHandler::addMarkers(
    const std::vector<std::shared_ptr<ZLVMapMarker>>& markers) {
    std::vector<std::shared_ptr<ZLVMapMarker>> added;
    for (const auto& marker : markers) {
        // Looks in the batch as well as in the managed list, so a marker passed twice in one call
        // is added once. Null markers are dropped here, which lets the other methods use the
        // entries of _markers unchecked.
        const bool known = std::find(_markers.begin(), _markers.end(), marker) != _markers.end() ||
                           std::find(added.begin(), added.end(), marker) != added.end();
        if (marker && !known) {
            added.push_back(marker);
        }
    }
    // Only the new markers are tested; the state of the others cannot have changed by this call.
    updateVisibility(added);
    _markers.insert(_markers.end(), added.begin(), added.end());
}

void ZLVMapMarkerViewsVisibilityHandler::removeMarkers(
    const std::vector<std::shared_ptr<ZLVMapMarker>>& markers) {
    // Collected before anything is erased and not read from the argument again, so a caller may
    // pass markers() itself. The copies also keep the markers alive until their flags are cleared
    // below.
    std::vector<std::shared_ptr<ZLVMapMarker>> removed;
    for (const auto& marker : markers) {
        if (std::find(_markers.begin(), _markers.end(), marker) != _markers.end() &&
            std::find(removed.begin(), removed.end(), marker) == removed.end()) {
            removed.push_back(marker);
        }
    }
    if (const auto mapView = _mapView.lock()) {
        std::vector<std::shared_ptr<ZLVMapPointAnnotation>> annotations;
        for (const auto& marker : removed) {
            if (marker->mapAnnotation()) {
                annotations.push_back(marker->mapAnnotation());
            }
        }
        // Gets the annotations of all removed markers, including those not on the map at the
        // moment.
        mapView->mapboxView()->removeAnnotations(annotations);
    }
    std::erase_if(_markers, [&](const auto& marker) {
        return std::find(removed.begin(), removed.end(), marker) != removed.end();
    });
    // Clearing the flags lets a marker that is added again later be seen as hidden and be put back
    // on the map.
    for (const auto& marker : removed) {
        if (marker->mapAnnotation()) {
            marker->mapAnnotation()->setIsVisible(false);
        }
    }
}

void ZLVMapMarkerViewsVisibilityHandler::setLevel(std::shared_ptr<ZLVLevel> level) {
    // Compared before the move below replaces the old level. The new object is stored even when it
    // counts as the same level.
    const bool changed = !ZLVLevelZelvor::isSameLevel(_level, level);
    _level = std::move(level);
    if (changed) {
        updateVisibility(_markers);
    }
}

void ZLVMapMarkerViewsVisibilityHandler::setZoomLevel(std::optional<double> zoomLevel) {
    const bool changed = !_zoomLevel || _zoomLevel != zoomLevel;
    _zoomLevel = zoomLevel;
    if (changed) {
        updateVisibility(_markers);
    }
}

void ZLVMapMarkerViewsVisibilityHandler::setBounds(std::shared_ptr<ZLVMapViewBounds> bounds) {
    if (sameBounds(_bounds, bounds)) {
        return;
    }
    _bounds = std::move(bounds);
    // The given bounds are kept for the next comparison, the enlarged ones for the test. If
    // enlarging fails, _box stays empty and the region test lets every marker pass.
    _convertedBounds = _bounds ? enlargedBounds(*_bounds) : nullptr;
    _box.reset();
    if (_convertedBounds) {
        // The smallest box holding the four corners.
        const ZLVCoordinate southWest = _convertedBounds->southWestCoordinate();
        const ZLVCoordinate northEast = _convertedBounds->northEastCoordinate();
        _box = Box{std::min(southWest.longitude, northEast.longitude),
                   std::max(southWest.longitude, northEast.longitude),
                   std::min(southWest.latitude, northEast.latitude),
                   std::max(southWest.latitude, northEast.latitude)};
    }
    updateVisibility(_markers);
}

// For corners (10, 20) and (14, 30), as latitude and longitude, half the height is 2 and half the
// width 5, giving (8, 15) and (16, 35): a height of 8 instead of 4 and a width of 20 instead of
// 10.
std::shared_ptr<ZLVMapViewBounds>
ZLVMapMarkerViewsVisibilityHandler::enlargedBounds(const ZLVMapViewBounds& bounds) {
    const ZLVCoordinate southWest = bounds.southWestCoordinate();
    const ZLVCoordinate northEast = bounds.northEastCoordinate();
    // The south-east corner is (south-west latitude, north-east longitude).
    const double halfHeight = std::fabs(northEast.latitude - southWest.latitude) * 0.5;
    const double halfWidth = std::fabs(northEast.longitude - southWest.longitude) * 0.5;
    const ZLVLocationCoordinate2D newSouthWest{southWest.latitude - halfHeight,
                                               southWest.longitude - halfWidth};
    const ZLVLocationCoordinate2D newNorthEast{northEast.latitude + halfHeight,
                                               northEast.longitude + halfWidth};
    if (!newSouthWest.isValid() || !newNorthEast.isValid()) {
        return nullptr;
    }
    return ZLVMapViewBounds::fromCoordinateBounds({newSouthWest, newNorthEast});
}

// A marker with a level fails while no level is displayed, whereas an unknown zoom level or region
// excludes nothing. With limits 14 and 18, zoom 18 passes and 18.5 does not.
bool ZLVMapMarkerViewsVisibilityHandler::qualifies(const ZLVMapMarker& marker) const {
    if (marker.level() && (!_level || _level->index() != marker.level()->index())) {
        return false;
    }
    if (_zoomLevel) {
        if (marker.maximumZoomLevel() && *_zoomLevel > *marker.maximumZoomLevel()) {
            return false;
        }
        if (marker.minimumZoomLevel() && *_zoomLevel < *marker.minimumZoomLevel()) {
            return false;
        }
    }
    if (_box) {
        const ZLVLocationCoordinate2D at = marker.coordinate();
        if (at.longitude < _box->west || at.longitude >= _box->east || at.latitude < _box->south ||
            at.latitude >= _box->north) {
            return false;
        }
    }
    return true;
}

void ZLVMapMarkerViewsVisibilityHandler::updateVisibility(
    const std::vector<std::shared_ptr<ZLVMapMarker>>& markers) {
    std::vector<std::shared_ptr<ZLVMapPointAnnotation>> shown;
    std::vector<std::shared_ptr<ZLVMapPointAnnotation>> hidden;
    for (const auto& marker : markers) {
        const auto& annotation = marker->mapAnnotation();
        // setMapAnnotation can leave a marker without an annotation; there is then nothing to show
        // and no flag to keep.
        if (!annotation) {
            continue;
        }
        const bool visible = qualifies(*marker);
        if (visible && !annotation->isVisible()) {
            shown.push_back(annotation);
            annotation->setIsVisible(true);
        } else if (!visible && annotation->isVisible()) {
            hidden.push_back(annotation);
            annotation->setIsVisible(false);
        }
    }
    // The map is called only after the loop has set all flags, so an update started from a map
    // callback finds them current and does not add the same annotations again.
    if (const auto mapView = _mapView.lock()) {
        mapView->mapboxView()->addAnnotations(shown);
    }
    // Adding may have run the map's callbacks: the map view is looked up again.
    if (const auto mapView = _mapView.lock()) {
        mapView->mapboxView()->removeAnnotations(hidden);
    }
}
