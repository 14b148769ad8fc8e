#pragma once

#include <nlohmann/json_fwd.hpp>

class __ZLVGeoPoint;
class __ZLVGeoLineString;
class __ZLVGeoMultiPoint;
class __ZLVGeoPolygon;
class __ZLVGeoMultiLineString;
class __ZLVGeoMultiPolygon;
class __ZLVLocation;
class __ZLVValue;

// Writers of engine records into nlohmann-json values, found by the library through argument-dependent
// lookup (`json j = point;`). The geometry writers give only the coordinate arrays, positions as
// [longitude, latitude]; the GeoJSON object around them is the geometry classes' own business. Empty
// lists are written as empty arrays.

// [longitude, latitude]
void to_json(nlohmann::json& json, const __ZLVGeoPoint& point);
// Arrays of positions.
void to_json(nlohmann::json& json, const __ZLVGeoLineString& lineString);
void to_json(nlohmann::json& json, const __ZLVGeoMultiPoint& multiPoint);
// Array of rings, the outer ring first (written even when empty), then the holes in order.
void to_json(nlohmann::json& json, const __ZLVGeoPolygon& polygon);
// Array of line strings.
void to_json(nlohmann::json& json, const __ZLVGeoMultiLineString& multiLineString);
// Array of polygons.
void to_json(nlohmann::json& json, const __ZLVGeoMultiPolygon& multiPolygon);
// Adds nothing when the location's point is not valid; else "geometry" = {"type": "Point", "coordinates":
// [longitude, latitude]} and, when level, site and building are all set, "properties" = {"sid", "bid",
// "lvl"} as integers. Other members of `json` are kept.
void to_json(nlohmann::json& json, const __ZLVLocation& location);
// integer -> JSON integer, real -> floating-point number, null -> null, map -> object and array ->
// array (recursively), boolean -> boolean, uuid -> its text, string and blob -> string of the bytes.
void to_json(nlohmann::json& json, const __ZLVValue& value);
