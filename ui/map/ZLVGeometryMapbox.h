#pragma once

#include "platform/map/ZLVMapFeature.h"

#include <optional>

class ZLVGeometry;

// A library geometry as a map shape: points, circles (a point with the attribute "circleRadius", the
// radius in metres, which the circle layers read), polygons (their outer rings only: holes are not
// drawn), multi-polygons, line strings, multi-points, multi-line strings and collections. Keeps no
// state; safe from any thread.
class ZLVGeometryMapbox {
public:
    static constexpr const char* kCircleRadiusKey = "circleRadius";

    // The shape of `geometry`, by the kind it reports; none when that kind is unknown or the view is not
    // of the kind's class (a plain view of a point record is not a point), since such a view cannot be
    // read as its kind. A collection's members are read through the views of their kinds; a member that
    // gives no shape is left out, so a collection always gives a shape collection (empty, maybe).
    static std::optional<ZLVMapFeature> mapboxFeature(const ZLVGeometry& geometry);

    ZLVGeometryMapbox() = delete;
};
