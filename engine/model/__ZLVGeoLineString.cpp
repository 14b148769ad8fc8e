#include "engine/model/__ZLVGeoLineString.h"

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonWriters.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kVersionWord = ZLV::versionWord("__ZLVGeoLineString", 1);
[[maybe_unused]] const bool kRegistered =
    ZLV::registerSerializedType<__ZLVGeoLineString, __ZLVGeometry>(__ZLVSerializedType::GeoLineString);

} // namespace

__ZLVGeoLineString::__ZLVGeoLineString(const JsonValue& value) {
    readGeoJson(value, "LineString", "coordinates",
                "Cannot parse point, possibly wrong coordinates hierarchy",
                [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __ZLVGeoLineString::parseCoordinates(const JsonValue& value) {
    forEachElement(value, "Not array, cannot parse coordinates",
                   [this](const JsonValue& element) { _points.emplace_back(element); });
    _enclosingCircle.clear();
}

bool __ZLVGeoLineString::operator==(const __ZLVGeoLineString& other) const {
    return _points == other._points;
}

__ZLVGeoCircle __ZLVGeoLineString::getEnclosingCircle() const {
    return _enclosingCircle.get(
        [this] { return __ZLVGeometricAlgorithms::calculateEnclosingCircle(_points); });
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> __ZLVGeoLineString::getBoundingBox() const {
    return __ZLVGeometricAlgorithms::calculateBoundingBox(_points);
}

bool __ZLVGeoLineString::contains(const __ZLVGeoPoint&) const {
    return false;
}

std::string __ZLVGeoLineString::toString() const {
    return compactText(toJson());
}

nlohmann::json __ZLVGeoLineString::toJson() const {
    return {{"type", "LineString"}, {"coordinates", *this}};
}

bool __ZLVGeoLineString::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    if (operation == __ZLVSerializationOperation::Deserialize) {
        _points.clear();
        _enclosingCircle.clear();
    }
    __ZLVRecordSerializer record(operation, stream, kVersionWord);
    return record.begin() && record.field("_points", _points) && record.end();
}
