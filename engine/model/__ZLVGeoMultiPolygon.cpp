/*
 * Reads, queries and writes a list of polygons as one geometry. JSON goes element by element into
 * the polygon constructor, which orients and closes the rings, so nothing here touches a ring.
 * Containment asks the polygons in turn, while the circle and the box work on the outer points of
 * all of them together. Parsing and reading back a record change the list, so both must drop the
 * cached circle.
 */
#include "engine/model/__ZLVGeoMultiPolygon.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonWriters.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGeoMultiPolygonVersionWord = ZLV::versionWord("__ZLVGeoMultiPolygon", 1);

// The outer-ring points of all polygons, in order; holes play no part in the circle or the box.
std::vector<__ZLVGeoPoint> allOuterPoints(const std::vector<__ZLVGeoPolygon>& polygons) {
    std::vector<__ZLVGeoPoint> points;
    for (const __ZLVGeoPolygon& polygon : polygons) {
        // getOuter() returns a copy, so it is kept in a local: a begin and an end taken from two
        // calls would belong to different vectors.
        const std::vector<__ZLVGeoPoint> outer = polygon.getOuter();
        points.insert(points.end(), outer.begin(), outer.end());
    }
    return points;
}

} // namespace

__ZLVGeoMultiPolygon::__ZLVGeoMultiPolygon(const __ZLVGeoPolygon& polygon) : _polygons{polygon} {}

__ZLVGeoMultiPolygon::__ZLVGeoMultiPolygon(const JsonValue& value) {
    readGeoJson(value, "MultiPolygon", "coordinates",
                "Cannot parse multi-polygon, possibly wrong coordinates hierarchy",
                [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __ZLVGeoMultiPolygon::parseCoordinates(const JsonValue& value) {
    forEachElement(value, "Not array, cannot parse multi-polygon coordinates",
                   [this](const JsonValue& element) { _polygons.emplace_back(element); });
    _enclosingCircle.clear();
}

bool __ZLVGeoMultiPolygon::operator==(const __ZLVGeoMultiPolygon& other) const {
    return _polygons == other._polygons;
}

__ZLVGeoCircle __ZLVGeoMultiPolygon::getEnclosingCircle() const {
    return _enclosingCircle.get(
        [this] { return __ZLVGeometricAlgorithms::calculateEnclosingCircle(allOuterPoints(_polygons)); });
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> __ZLVGeoMultiPolygon::getBoundingBox() const {
    return __ZLVGeometricAlgorithms::calculateBoundingBox(allOuterPoints(_polygons));
}

bool __ZLVGeoMultiPolygon::contains(const __ZLVGeoPoint& point) const {
    // False for an empty list. A point in a hole of one polygon still counts when another polygon,
    // such as an island in that hole, covers it.
    return std::any_of(_polygons.begin(), _polygons.end(),
                       [&point](const __ZLVGeoPolygon& polygon) { return polygon.contains(point); });
}

std::string __ZLVGeoMultiPolygon::toString() const {
    return compactText(toJson());
}

nlohmann::json __ZLVGeoMultiPolygon::toJson() const {
    // The conversion of *this has to give the bare coordinates; if it called toJson(), the two
    // would call each other without end.
    return {{"type", "MultiPolygon"}, {"coordinates", *this}};
}

bool __ZLVGeoMultiPolygon::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    if (operation == __ZLVSerializationOperation::Deserialize) {
        _polygons.clear();
        _enclosingCircle.clear();
    }
    __ZLVRecordSerializer record(operation, stream, kGeoMultiPolygonVersionWord);
    return record.begin() && record.field("_polygons", _polygons) && record.end();
}
