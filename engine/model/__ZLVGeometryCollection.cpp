/*
 * Keeps a list of shared geometries and answers questions about the whole by asking the members in
 * turn. JSON reaches the list through the base class's readGeoJson and parseGeometries, which
 * appends. The enclosing circle is derived from the bounding box and cached, so code that changes
 * the list must also clear the cache.
 */
#include "engine/model/__ZLVGeometryCollection.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGeometryCollectionVersionWord = ZLV::versionWord("__ZLVGeometryCollection", 1);

} // namespace

__ZLVGeometryCollection::__ZLVGeometryCollection(const JsonValue& value) {
    readGeoJson(value, "GeometryCollection", "geometries",
                "Cannot parse geometry collection, possibly wrong geometries hierarchy",
                [this](const JsonValue& geometries) { parseGeometries(geometries); });
}

void __ZLVGeometryCollection::parseGeometries(const JsonValue& value) {
    // An unsupported member type gives an empty member, kept in its place.
    forEachElement(value, "Not array, cannot parse geometries", [this](const JsonValue& element) {
        _geometries.push_back(__ZLVGeometry::fromJson(element));
    });
    // The list has grown, so a circle computed earlier no longer covers it.
    _enclosingCircle.clear();
}

bool __ZLVGeometryCollection::operator==(const __ZLVGeometryCollection& other) const {
    // The four-iterator form also compares lengths, so lists of 2 and 3 members are unequal
    // without reading past the shorter one. Order counts.
    return std::equal(_geometries.begin(), _geometries.end(), other._geometries.begin(),
                      other._geometries.end(), &__ZLVGeometry::isEqual);
}

__ZLVGeoCircle __ZLVGeometryCollection::getEnclosingCircle() const {
    return _enclosingCircle.get([this] {
        const auto [northEast, southWest] = getBoundingBox();
        // Only the two corners are enclosed: a box of 30 m by 40 m has a diagonal of 50 m and
        // gives a radius of about 25 m, even if the members would fit a smaller circle.
        return __ZLVGeometricAlgorithms::calculateEnclosingCircle({northEast, southWest});
    });
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> __ZLVGeometryCollection::getBoundingBox() const {
    std::vector<__ZLVGeoPoint> corners;
    for (const std::shared_ptr<__ZLVGeometry>& geometry : _geometries) {
        if (geometry) {
            const auto [northEast, southWest] = geometry->getBoundingBox();
            corners.push_back(northEast);
            corners.push_back(southWest);
        }
    }
    // Invalid corners are passed over here; with no valid one the result is the invalid box.
    return __ZLVGeometricAlgorithms::calculateBoundingBox(corners);
}

bool __ZLVGeometryCollection::contains(const __ZLVGeoPoint& point) const {
    return std::any_of(_geometries.begin(), _geometries.end(),
                       [&point](const std::shared_ptr<__ZLVGeometry>& geometry) {
                           return geometry && geometry->contains(point);
                       });
}

std::string __ZLVGeometryCollection::toString() const {
    return compactText(toJson());
}

nlohmann::json __ZLVGeometryCollection::toJson() const {
    nlohmann::json geometries = nlohmann::json::array();
    for (const std::shared_ptr<__ZLVGeometry>& geometry : _geometries) {
        // Empty members are left out, since a JSON null in the array would make fromJson throw on
        // reading. The text of a collection with such gaps therefore reads back with fewer
        // members.
        if (geometry) {
            geometries.push_back(geometry->toJson());
        }
    }
    return {{"type", "GeometryCollection"}, {"geometries", std::move(geometries)}};
}

bool __ZLVGeometryCollection::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    // Members are stored as pointers with their type codes; an empty member as code 0.
    if (operation == __ZLVSerializationOperation::Deserialize) {
        // Reading starts from an empty list, and the circle of the former members goes with them.
        _geometries.clear();
        _enclosingCircle.clear();
    }
    __ZLVRecordSerializer record(operation, stream, kGeometryCollectionVersionWord);
    return record.begin() && record.field("_geometries", _geometries) && record.end();
}
