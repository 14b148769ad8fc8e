#pragma once

#include "platform/map/ZLVMapAttributeValue.h"
#include "platform/map/ZLVMapFeature.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

// GeoJSON to map features and back. Positions are [longitude, latitude] (a third number, the altitude,
// is read and left aside); properties become attributes and "id" the identifier.
//
// Reading: a FeatureCollection becomes a shape collection of its features, a Feature the feature of its
// geometry, a bare geometry a feature without attributes. Point, LineString, Polygon, MultiPoint,
// MultiLineString, MultiPolygon and GeometryCollection become the point, polyline, polygon, point
// collection, multi-polyline, multi-polygon and shape collection. A feature whose geometry is null is
// left out of its collection. Anything else malformed (a position that is not two finite numbers, an
// unknown type, an "id" that is neither text nor number, nesting deeper than 64) fails the whole
// reading with a message naming it; nothing is read in part.
//
// Writing: a shape collection without identifier and attributes becomes a FeatureCollection of its
// members; any other feature a Feature (a shape collection inside a feature a GeometryCollection).
// Object keys come out sorted, so equal features write equal texts.
class ZLVMapGeoJson {
public:
    static std::optional<ZLVMapFeature> read(std::string_view text, std::string* error = nullptr);
    static std::optional<ZLVMapFeature> fromJson(const nlohmann::json& json, std::string* error = nullptr);
    static std::string write(const ZLVMapFeature& feature);
    static nlohmann::json toJson(const ZLVMapFeature& feature);

    // A JSON value as an attribute value: null, boolean, integer (an unsigned one past 64 bits as a
    // real), real, text, list or dictionary. Nesting deeper than 64 gives nothing.
    static std::optional<ZLVMapAttributeValue> valueFromJson(const nlohmann::json& json);
    static nlohmann::json valueToJson(const ZLVMapAttributeValue& value);
};
