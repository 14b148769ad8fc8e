/*
 * Reads, compares, measures and stores one pair of latitude and longitude in degrees. JSON puts
 * the longitude first, while the constructor and the stored record put the latitude first, so the
 * order changes between them. Ranges are checked when coordinates are parsed; a point made from
 * two numbers can hold anything until isValid() is asked. As a geometry the point is degenerate:
 * its circle and box collapse onto it.
 */
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/core/ZLVUnset.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/ZLVContentRanges.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/content/__ZLVJsonWriters.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGeoPointVersionWord = ZLV::versionWord("__ZLVGeoPoint", 1);

// Two coordinates closer than this (degrees) are the same.
constexpr double kEqualityTolerance = 1e-10;

} // namespace

__ZLVGeoPoint::__ZLVGeoPoint(const JsonValue& value) {
    readGeoJson(value, "Point", "coordinates", "Cannot parse point, possibly wrong coordinates hierarchy",
                [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __ZLVGeoPoint::parseCoordinates(const JsonValue& value) {
    if (value.getTag() != JSON_ARRAY) {
        ZLV_LOG_WARNING("Not array, cannot parse point coordinates");
        throw __ZLVJsonDataError();
    }
    // Gathered in locals and stored at the end, so a throw leaves the point as it was. [13.4,
    // 52.5, 34] gives longitude 13.4 and latitude 52.5; [13.4] ends the loop with index 1, so only
    // the longitude is checked and the latitude becomes unset.
    double lon = ZLV::kUnsetReal;
    double lat = ZLV::kUnsetReal;
    int index = 0;
    for (const JsonEntry* element = value.toNode(); element; element = element->next, ++index) {
        if (element->value.getTag() != JSON_NUMBER) {
            ZLV_LOG_WARNING("Error in coordinates, cannot parse");
            throw __ZLVJsonDataError();
        }
        if (index == 0) {
            lon = element->value.number;
        } else if (index == 1) {
            lat = element->value.number;
        } else if (index >= 3) { // a third number is an altitude, dropped
            ZLV_LOG_WARNING("More than three points in coordinates json");
            throw __ZLVJsonDataError();
        }
    }
    // A coordinate off the globe (1e308, an infinity) would stand far away in every projection and
    // distort every test against it: the entry that holds it is refused.
    if (index >= 1) {
        __ZLVJsonHelper::requireInRange(lon, -ZLV::kHighestLongitude, ZLV::kHighestLongitude, "coordinates");
    }
    if (index >= 2) {
        __ZLVJsonHelper::requireInRange(lat, -ZLV::kHighestLatitude, ZLV::kHighestLatitude, "coordinates");
    }
    _lat = lat;
    _lon = lon;
}

double __ZLVGeoPoint::distanceTo(const __ZLVGeoPoint& other) const {
    return __ZLVGeometricAlgorithms::vincentyInverse(*this, other).distance;
}

bool __ZLVGeoPoint::operator==(const __ZLVGeoPoint& other) const {
    // Plain differences: longitudes 180 and -180 are 360 apart and so unequal. Closeness does not
    // carry over either: of three points in steps of 0.6e-10 degrees, neighbours are equal but the
    // two ends are not.
    return std::abs(_lat - other._lat) < kEqualityTolerance &&
           std::abs(_lon - other._lon) < kEqualityTolerance;
}

__ZLVGeoCircle __ZLVGeoPoint::getEnclosingCircle() const {
    return __ZLVGeoCircle(__ZLVGeoPoint(_lat, _lon), 0);
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> __ZLVGeoPoint::getBoundingBox() const {
    const __ZLVGeoPoint point(_lat, _lon);
    return {point, point};
}

bool __ZLVGeoPoint::contains(const __ZLVGeoPoint&) const {
    return false;
}

std::string __ZLVGeoPoint::toString() const {
    return compactText(toJson());
}

nlohmann::json __ZLVGeoPoint::toJson() const {
    return {{"type", "Point"}, {"coordinates", __ZLVGeoPoint(_lat, _lon)}};
}

bool __ZLVGeoPoint::isValid() const {
    // NaN fails every comparison, so a point with a NaN in either field is invalid.
    return _lat >= -90 && _lat <= 90 && _lon >= -180 && _lon <= 180;
}

bool __ZLVGeoPoint::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kGeoPointVersionWord);
    // The chain stops at the first step that returns false, so the later fields are then neither
    // written nor read.
    return record.begin() && record.field("_lat", _lat) && record.field("_lon", _lon) && record.end();
}
