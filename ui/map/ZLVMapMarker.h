#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"
#include "ui/map/ZLVMapViewLocatable.h"

#include <memory>
#include <optional>
#include <string>

class ZLVLevel;
class ZLVLocation;
class ZLVMapAnnotation;
class ZLVMapAnnotationView;
class ZLVView;

// A view of the application shown on the map at a coordinate (WGS84 degrees), optionally only on one
// level (none: every level) and within a zoom range (limits included; none: no limit). The application
// hands markers to the map view controller (addMarkers), whose visibility handler puts each marker's
// annotation (mapAnnotation) on the map while the marker qualifies.
//
// The marker's fields are fixed; it holds its annotation, which holds it weakly. Made through create and
// held in a shared pointer. Main thread only.
class ZLVMapMarker : public ZLVMapViewLocatable, public std::enable_shared_from_this<ZLVMapMarker> {
public:
    static std::shared_ptr<ZLVMapMarker> create(std::shared_ptr<ZLVView> view,
                                                ZLVLocationCoordinate2D coordinate,
                                                std::shared_ptr<ZLVLevel> level, std::string reuseIdentifier,
                                                std::optional<double> maximumZoomLevel,
                                                std::optional<double> minimumZoomLevel);
    // At the location's coordinate, on its level.
    static std::shared_ptr<ZLVMapMarker> create(std::shared_ptr<ZLVView> view, const ZLVLocation& location,
                                                std::string reuseIdentifier,
                                                std::optional<double> maximumZoomLevel,
                                                std::optional<double> minimumZoomLevel);
    ZLVMapMarker(const ZLVMapMarker&) = delete;
    ZLVMapMarker& operator=(const ZLVMapMarker&) = delete;

    const std::shared_ptr<ZLVView>& view() const { return _view; }
    const std::shared_ptr<ZLVLevel>& level() const { return _level; }
    const std::string& reuseIdentifier() const { return _reuseIdentifier; }
    std::optional<double> maximumZoomLevel() const { return _maximumZoomLevel; }
    std::optional<double> minimumZoomLevel() const { return _minimumZoomLevel; }
    const std::shared_ptr<ZLVMapAnnotation>& mapAnnotation() const { return _mapAnnotation; }
    void setMapAnnotation(std::shared_ptr<ZLVMapAnnotation> annotation) {
        _mapAnnotation = std::move(annotation);
    }

    ZLVLocationCoordinate2D coordinate() const override { return _coordinate; }
    // None without a level; otherwise the level's index, its building's and that building's site's
    // internal identifiers.
    std::optional<ZLVMapViewLevel> mapLevel() const override;

    // A new annotation view of the reuse identifier, of the marker's view's frame, holding the marker's
    // view and showing its annotation: what the map view gives when no view of that identifier is free.
    std::shared_ptr<ZLVMapAnnotationView> makeAnnotationView() const;

private:
    ZLVMapMarker(std::shared_ptr<ZLVView> view, ZLVLocationCoordinate2D coordinate,
                 std::shared_ptr<ZLVLevel> level, std::string reuseIdentifier,
                 std::optional<double> maximumZoomLevel, std::optional<double> minimumZoomLevel);

    const std::shared_ptr<ZLVView> _view;
    const ZLVLocationCoordinate2D _coordinate;
    const std::shared_ptr<ZLVLevel> _level;
    const std::string _reuseIdentifier;
    const std::optional<double> _maximumZoomLevel;
    const std::optional<double> _minimumZoomLevel;
    std::shared_ptr<ZLVMapAnnotation> _mapAnnotation;
};
