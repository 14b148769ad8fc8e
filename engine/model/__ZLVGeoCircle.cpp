/*
 * Adds a radius to a geographic point and builds on the point's own parsing, JSON, validity check
 * and binary record for the centre. The containment test uses the distance from the centre, while
 * the bounding box is worked out on a sphere.
 */
#include "engine/model/__ZLVGeoCircle.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGeoCircleVersionWord = ZLV::versionWord("__ZLVGeoCircle", 1);

// The bounding box treats the earth as a sphere of the WGS84 semi-major axis, metres.
constexpr double kEarthRadius = 6378137.0;

} // namespace

__ZLVGeoCircle::__ZLVGeoCircle(const __ZLVGeoPoint& center, double radius)
    : __ZLVGeoPoint(center.getLat(), center.getLon()), _radius(radius) {}

__ZLVGeoCircle::__ZLVGeoCircle(const JsonValue& value) : __ZLVGeoPoint(value) {
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_ERROR("Not a JSON object, cannot parse");
        throw __ZLVJsonDataError();
    }
    // The base has already read the centre from the same value, so this walk looks for the radius
    // alone.
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (isMember(*member, "radius")) {
            __ZLVJsonHelper::parseDouble(member->value, _radius, "radius");
        }
    }
}

bool __ZLVGeoCircle::operator==(const __ZLVGeoCircle& other) const {
    return getCenter() == other.getCenter() && _radius == other._radius;
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> __ZLVGeoCircle::getBoundingBox() const {
    // An arc of length r spans r / R radians, turned into degrees here. A radius of 1000 m gives
    // about 0.00898°. Circles of latitude shrink with the cosine, so at latitude 60° the longitude
    // half-width doubles to about 0.01797°. The pair holds the north-east corner first, then the
    // south-west one.
    const double dLat = _radius / kEarthRadius * 180 / std::numbers::pi;
    const double dLon =
        _radius / (kEarthRadius * std::cos(_lat * std::numbers::pi / 180)) * 180 / std::numbers::pi;
    return {__ZLVGeoPoint(_lat + dLat, _lon + dLon), __ZLVGeoPoint(_lat - dLat, _lon - dLon)};
}

bool __ZLVGeoCircle::contains(const __ZLVGeoPoint& point) const {
    // The boundary counts as inside, so a circle of radius 0 contains its own centre.
    return isValid() && distanceTo(point) <= _radius;
}

std::string __ZLVGeoCircle::toString() const {
    char radius[64];
    std::snprintf(radius, sizeof radius, "%.6f", _radius);
    return std::string("GeoCircle { radius: ") + radius + ", center: " + getCenter().toString() + " }";
}

nlohmann::json __ZLVGeoCircle::toJson() const {
    nlohmann::json json = __ZLVGeoPoint::toJson();
    json["radius"] = _radius;
    return json;
}

bool __ZLVGeoCircle::isValid() const {
    // A NaN radius fails this comparison and makes the circle invalid.
    return __ZLVGeoPoint::isValid() && _radius >= 0;
}

bool __ZLVGeoCircle::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kGeoCircleVersionWord);
    // The point's record is nested between this record's start and the radius, so the order is
    // part of the stored form.
    return record.begin() && record.base(__ZLVGeoPoint::serialization(operation, stream)) &&
           record.field("_radius", _radius) && record.end();
}
