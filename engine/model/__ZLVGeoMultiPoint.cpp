#include "engine/model/__ZLVGeoMultiPoint.h"

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonWriters.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kVersionWord = ZLV::versionWord("__ZLVGeoMultiPoint", 1);
[[maybe_unused]] const bool kRegistered =
    ZLV::registerSerializedType<__ZLVGeoMultiPoint, __ZLVGeometry>(__ZLVSerializedType::GeoMultiPoint);

} // namespace

__ZLVGeoMultiPoint::__ZLVGeoMultiPoint(const JsonValue& value) {
    readGeoJson(value, "MultiPoint", "coordinates",
                "Cannot parse point, possibly wrong coordinates hierarchy",
                [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __ZLVGeoMultiPoint::parseCoordinates(const JsonValue& value) {
    forEachElement(value, "Not array, cannot parse coordinates",
                   [this](const JsonValue& element) { _points.emplace_back(element); });
    _enclosingCircle.clear();
}

bool __ZLVGeoMultiPoint::operator==(const __ZLVGeoMultiPoint& other) const {
    return _points == other._points;
}

__ZLVGeoCircle __ZLVGeoMultiPoint::getEnclosingCircle() const {
    return _enclosingCircle.get(
        [this] { return __ZLVGeometricAlgorithms::calculateEnclosingCircle(_points); });
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> __ZLVGeoMultiPoint::getBoundingBox() const {
    return __ZLVGeometricAlgorithms::calculateBoundingBox(_points);
}

bool __ZLVGeoMultiPoint::contains(const __ZLVGeoPoint&) const {
    return false;
}

std::string __ZLVGeoMultiPoint::toString() const {
    return compactText(toJson());
}

nlohmann::json __ZLVGeoMultiPoint::toJson() const {
    return {{"type", "MultiPoint"}, {"coordinates", *this}};
}

bool __ZLVGeoMultiPoint::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    if (operation == __ZLVSerializationOperation::Deserialize) {
        _points.clear();
        _enclosingCircle.clear();
    }
    __ZLVRecordSerializer record(operation, stream, kVersionWord);
    return record.begin() && record.field("_points", _points) && record.end();
}
