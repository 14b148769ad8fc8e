/*
 * Picks a conversion by the type the geometry reports, checks the object's class with a cast, and
 * copies its points into a map shape. Lines, multi-points and polygon outlines share one
 * point-list helper, while the compound kinds build a list of part shapes and wrap it. Collections
 * call the same entry point again for each readable member, so they may nest.
 */
#include "ui/map/ZLVGeometryMapbox.h"

#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoLineString.h"
#include "api/model/ZLVGeoMultiLineString.h"
#include "api/model/ZLVGeoMultiPoint.h"
#include "api/model/ZLVGeoMultiPolygon.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVGeometry.h"
#include "api/model/ZLVGeometryCollection.h"

#include <memory>
#include <vector>

namespace {

// The result is filled by position, latitude before longitude, so the two must not trade places.
ZLVLocationCoordinate2D coordinateOf(const ZLVGeoPoint& point) {
    const ZLVCoordinate coordinate = point.coordinate();
    return {coordinate.latitude, coordinate.longitude};
}

// Null points are skipped, so the result can be shorter than the input: three entries with a null
// in the middle give two coordinates. Order is kept, and nothing is added to close a ring.
ZLVMapFeature::Ring ringOf(const std::vector<std::shared_ptr<ZLVGeoPoint>>& points) {
    ZLVMapFeature::Ring ring;
    ring.reserve(points.size());
    for (const auto& point : points) {
        if (point) {
            ring.push_back(coordinateOf(*point));
        }
    }
    return ring;
}

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, which lets each
// case below answer with no shape.
template <class Model> const Model* as(const ZLVGeometry& geometry) {
    return dynamic_cast<const Model*>(&geometry);
}

} // namespace

std::optional<ZLVMapFeature> ZLVGeometryMapbox::mapboxFeature(const ZLVGeometry& geometry) {
    // The reported type decides and the cast only confirms it. Choosing by cast alone would not
    // do: a circle also passes as a ZLVGeoPoint and would lose its radius.
    switch (geometry.type()) {
    case ZLVGeometryTypePoint:
        // A circle is a kind of point but reports its own type, so it never reaches here.
        if (const auto* point = as<ZLVGeoPoint>(geometry)) {
            return ZLVMapFeature::point(coordinateOf(*point));
        }
        return std::nullopt;
    case ZLVGeometryTypePolygon:
        if (const auto* polygon = as<ZLVGeoPolygon>(geometry)) {
            return ZLVMapFeature::polygon(ringOf(polygon->outer()));
        }
        return std::nullopt;
    case ZLVGeometryTypeMultiPolygon:
        if (const auto* multiPolygon = as<ZLVGeoMultiPolygon>(geometry)) {
            // Null polygons are left out. If none remain, the result is still a multi-polygon
            // shape, built from an empty list, and not nullopt.
            std::vector<ZLVMapFeature> polygons;
            for (const auto& polygon : multiPolygon->polygons()) {
                if (polygon) {
                    polygons.push_back(ZLVMapFeature::polygon(ringOf(polygon->outer())));
                }
            }
            return ZLVMapFeature::multiPolygon(std::move(polygons));
        }
        return std::nullopt;
    case ZLVGeometryTypeCircle:
        if (const auto* circle = as<ZLVGeoCircle>(geometry)) {
            // The centre object is preferred; when it is null, the circle's own coordinate, which
            // it has as a point, takes its place.
            const auto center = circle->center();
            ZLVMapFeature point =
                ZLVMapFeature::point(center ? coordinateOf(*center) : coordinateOf(*circle));
            // A point shape has no extent, so the radius travels as an attribute.
            // ZLVMapCircleLayer reads it back through the same constant.
            point.setAttribute(kCircleRadiusKey, circle->radius());
            return point;
        }
        return std::nullopt;
    case ZLVGeometryTypeLineString:
        if (const auto* line = as<ZLVGeoLineString>(geometry)) {
            return ZLVMapFeature::polyline(ringOf(line->points()));
        }
        return std::nullopt;
    case ZLVGeometryTypeMultiPoint:
        if (const auto* points = as<ZLVGeoMultiPoint>(geometry)) {
            return ZLVMapFeature::pointCollection(ringOf(points->points()));
        }
        return std::nullopt;
    case ZLVGeometryTypeMultiLineString:
        if (const auto* lines = as<ZLVGeoMultiLineString>(geometry)) {
            // Handled like the multi-polygon: null lines are dropped and an empty list still makes
            // a shape.
            std::vector<ZLVMapFeature> polylines;
            for (const auto& line : lines->lineStrings()) {
                if (line) {
                    polylines.push_back(ZLVMapFeature::polyline(ringOf(line->points())));
                }
            }
            return ZLVMapFeature::multiPolyline(std::move(polylines));
        }
        return std::nullopt;
    case ZLVGeometryTypeGeometryCollection:
        if (const auto* collection = as<ZLVGeometryCollection>(geometry)) {
            std::vector<ZLVMapFeature> shapes;
            for (const auto& member : collection->geometries()) {
                // The collection hands out plain views; the view of each member's kind reads it.
                const auto typed = member ? ZLVGeometry::modelForGeometry(member->cpp()) : nullptr;
                // Of three members, one null and one whose class does not fit its type, only the
                // third is added. The recursion ends at members that are not collections.
                if (auto shape = typed ? mapboxFeature(*typed) : std::nullopt) {
                    shapes.push_back(std::move(*shape));
                }
            }
            return ZLVMapFeature::shapeCollection(std::move(shapes));
        }
        return std::nullopt;
    }
    // Reached only when the reported type matches no case, since each case returns by itself.
    return std::nullopt;
}
