#pragma once

#include <memory>
#include <optional>
#include <vector>

class ZLVLevel;
class ZLVMapMarker;
class ZLVMapView;
class ZLVMapViewBounds;

// Puts the markers' annotations on the map (the map view's mapboxView) and takes them off by the
// displayed level, the zoom level and the visible region. A marker shows when all three tests pass:
// - level: a marker with a level only on a displayed level of the same index (the building is not
//   compared); a marker without one on every level;
// - zoom, once a zoom level is known: within the marker's limits, each limit included;
// - region, once a region is known: inside the visible region enlarged to twice its width and height
//   about its centre (convertedBounds), west and south edges included, east and north edges not.
//
// Each update adds the annotations that became visible with one addAnnotations call and removes those
// that stopped being visible with one removeAnnotations call, both made even when empty; a marker whose
// state did not change costs no annotation. Setting the same level, zoom level or bounds again runs no
// update. The annotation's isVisible flag is the record of what is on the map; once the map view is
// gone updates still keep the flags but call no map.
//
// Held by the map view controller, which sets level, zoom level and bounds from its map's callbacks.
// The map view is held weakly. Main thread only.
class ZLVMapMarkerViewsVisibilityHandler {
public:
    explicit ZLVMapMarkerViewsVisibilityHandler(const std::shared_ptr<ZLVMapView>& mapView);

    // In the order they were added.
    const std::vector<std::shared_ptr<ZLVMapMarker>>& markers() const { return _markers; }
    // Markers already managed (the same objects) are left out.
    void addMarkers(const std::vector<std::shared_ptr<ZLVMapMarker>>& markers);
    // Markers not managed are ignored; the others' annotations leave the map.
    void removeMarkers(const std::vector<std::shared_ptr<ZLVMapMarker>>& markers);

    const std::shared_ptr<ZLVLevel>& level() const { return _level; }
    void setLevel(std::shared_ptr<ZLVLevel> level);
    std::optional<double> zoomLevel() const { return _zoomLevel; }
    void setZoomLevel(std::optional<double> zoomLevel);
    const std::shared_ptr<ZLVMapViewBounds>& bounds() const { return _bounds; }
    void setBounds(std::shared_ptr<ZLVMapViewBounds> bounds);
    // The region markers are tested against; none while no region is known or when it is not valid.
    const std::shared_ptr<ZLVMapViewBounds>& convertedBounds() const { return _convertedBounds; }

    // `bounds` grown by half its height to the north and to the south and by half its width to the east
    // and to the west; none when a new corner is not a valid coordinate.
    static std::shared_ptr<ZLVMapViewBounds> enlargedBounds(const ZLVMapViewBounds& bounds);

private:
    void updateVisibility(const std::vector<std::shared_ptr<ZLVMapMarker>>& markers);
    bool qualifies(const ZLVMapMarker& marker) const;

    const std::weak_ptr<ZLVMapView> _mapView;
    std::vector<std::shared_ptr<ZLVMapMarker>> _markers;
    std::shared_ptr<ZLVLevel> _level;
    std::optional<double> _zoomLevel;
    std::shared_ptr<ZLVMapViewBounds> _bounds;
    std::shared_ptr<ZLVMapViewBounds> _convertedBounds;
    // The region test's box, taken from convertedBounds' four corners (degrees).
    struct Box {
        double west;
        double east;
        double south;
        double north;
    };
    std::optional<Box> _box;
};
