/*
 * Carries the shared behaviour of a plain list of points: parsing, circle, box, JSON and storage.
 * What differs between the concrete classes comes through _kind, which supplies the JSON type and
 * the version word. Parsing and reading back a record change the points, so both drop the cached
 * circle.
 */
#include "engine/model/__ZLVGeoPointSequence.h"

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonWriters.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

__ZLVGeoPointSequence::__ZLVGeoPointSequence(const Kind& kind, const JsonValue& value) : _kind(&kind) {
    readGeoJson(value, _kind->geoJsonType, "coordinates",
                "Cannot parse point, possibly wrong coordinates hierarchy",
                [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __ZLVGeoPointSequence::parseCoordinates(const JsonValue& value) {
    // Each element goes through the point's own JSON constructor, so a fourth number or a value
    // off the globe throws from there.
    forEachElement(value, "Not array, cannot parse coordinates",
                   [this](const JsonValue& element) { _points.emplace_back(element); });
    _enclosingCircle.clear();
}

__ZLVGeoCircle __ZLVGeoPointSequence::getEnclosingCircle() const {
    return _enclosingCircle.get(
        [this] { return __ZLVGeometricAlgorithms::calculateEnclosingCircle(_points); });
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> __ZLVGeoPointSequence::getBoundingBox() const {
    return __ZLVGeometricAlgorithms::calculateBoundingBox(_points);
}

bool __ZLVGeoPointSequence::contains(const __ZLVGeoPoint&) const {
    return false;
}

std::string __ZLVGeoPointSequence::toString() const {
    return compactText(toJson());
}

nlohmann::json __ZLVGeoPointSequence::toJson() const {
    return {{"type", _kind->geoJsonType}, {"coordinates", _points}};
}

bool __ZLVGeoPointSequence::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    if (operation == __ZLVSerializationOperation::Deserialize) {
        // Emptied before the record is opened, so a read that fails early leaves no old points
        // behind and no circle of theirs.
        _points.clear();
        _enclosingCircle.clear();
    }
    __ZLVRecordSerializer record(operation, stream, _kind->versionWord);
    return record.begin() && record.field("_points", _points) && record.end();
}
