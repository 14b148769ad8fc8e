/*
 * Fills nlohmann-json values from geometry, location and value records. Nested records are
 * converted by the library calling the to_json overload for each element, so a multi-polygon goes
 * through polygon, ring and point down to number pairs. The writers replace the target, except the
 * one for a location, which only sets members in it.
 */
#include "engine/content/__ZLVJsonWriters.h"

#include <nlohmann/json.hpp>

#include "engine/core/__ZLVValue.h"
#include "engine/model/__ZLVGeoLineString.h"
#include "engine/model/__ZLVGeoMultiLineString.h"
#include "engine/model/__ZLVGeoMultiPoint.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVLocation.h"

namespace {

// An array of each element's JSON, also when there is none (never null).
template <class T> nlohmann::json arrayOf(const std::vector<T>& elements) {
    nlohmann::json array = nlohmann::json::array();
    for (const T& element : elements) {
        array.push_back(element);
    }
    return array;
}

} // namespace

void to_json(nlohmann::json& json, const __ZLVGeoPoint& point) {
    json = nlohmann::json::array({point.getLon(), point.getLat()});
}

void to_json(nlohmann::json& json, const __ZLVGeoLineString& lineString) {
    json = arrayOf(lineString.getPoints());
}

void to_json(nlohmann::json& json, const __ZLVGeoMultiPoint& multiPoint) {
    json = arrayOf(multiPoint.getPoints());
}

void to_json(nlohmann::json& json, const __ZLVGeoPolygon& polygon) {
    // The outer ring is wrapped in an array of its own, so a polygon without holes is [[[lon,
    // lat], ...]], one level deeper than a line string.
    json = nlohmann::json::array({arrayOf(polygon.getOuter())});
    for (const std::vector<__ZLVGeoPoint>& inner : polygon.getInners()) {
        json.push_back(arrayOf(inner));
    }
}

void to_json(nlohmann::json& json, const __ZLVGeoMultiLineString& multiLineString) {
    json = arrayOf(multiLineString.getLineStrings());
}

void to_json(nlohmann::json& json, const __ZLVGeoMultiPolygon& multiPolygon) {
    json = arrayOf(multiPolygon.getPolygons());
}

void to_json(nlohmann::json& json, const __ZLVLocation& location) {
    if (!location.isGeoValid()) {
        return;
    }
    // operator[] turns a null target into an object, but throws on a target that already holds an
    // array or a scalar.
    json["geometry"] = location.getGeoPoint().toJson();
    if (location.isValid()) {
        json["properties"] = {{"sid", location.getSiteId()},
                              {"bid", location.getBuildingId()},
                              {"lvl", location.getLevelIndex()}};
    }
}

void to_json(nlohmann::json& json, const __ZLVValue& value) {
    switch (value.getType()) {
    case __ZLVValue::Integer:
        json = value.getInteger();
        return;
    case __ZLVValue::Real:
        json = value.getReal();
        return;
    case __ZLVValue::String:
    case __ZLVValue::Blob:
        // A blob's bytes go in unchanged; dumping the result throws by default if they are not
        // valid UTF-8.
        json = value.getString();
        return;
    case __ZLVValue::Map:
        json = nlohmann::json::object();
        for (const auto& [name, member] : value.getMap()) {
            // Assigning the dereferenced member calls this function again, so the nesting of the
            // value sets the depth of recursion.
            json[name] = *member;
        }
        return;
    case __ZLVValue::Array:
        json = nlohmann::json::array();
        for (const auto& element : value.getArray()) {
            json.push_back(*element);
        }
        return;
    case __ZLVValue::Boolean:
        json = value.getBoolean();
        return;
    case __ZLVValue::Uuid:
        json = value.getUuid().toString();
        return;
    default:
        json = nullptr;
        return;
    }
}
