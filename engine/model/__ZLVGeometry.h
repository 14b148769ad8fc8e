#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/JsonValue.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"

class __ZLVGeoPoint;
class __ZLVGeoCircle;

// The kind of a geometry, as `getType` reports it.
enum class __ZLVGeometryType : int32_t {
    Point = 0,
    Polygon = 1,
    MultiPolygon = 2,
    Circle = 3,
    LineString = 4,
    MultiPoint = 5,
    MultiLineString = 6,
    GeometryCollection = 7,
};

// The GeoJSON geometry family in WGS84 degrees (positions are [longitude, latitude]); distances and radii
// in metres. Geometries are shared between threads through shared pointers and only read after
// construction; the caches that some of them fill on first use are guarded inside each class.
class __ZLVGeometry {
public:
    virtual ~__ZLVGeometry() = default;

    virtual __ZLVGeometryType getType() const = 0;
    // A circle holding the whole geometry; a circle that fails `isValid` when there is nothing to enclose.
    virtual __ZLVGeoCircle getEnclosingCircle() const = 0;
    // (north-east corner, south-west corner); across the 180th meridian the east longitude is the smaller.
    virtual std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const = 0;
    virtual bool contains(const __ZLVGeoPoint& point) const = 0;
    // True when `point` is nearer to the enclosing circle's centre than radius × (1 + tolerance), strictly;
    // false when the circle is invalid. `tolerance` is a fraction of the radius (0.1 widens it by 10 %).
    virtual bool containsWithTolerance(const __ZLVGeoPoint& point, double tolerance) const;
    // The compact text of `toJson` (the circle has its own text).
    virtual std::string toString() const = 0;
    // The GeoJSON geometry object.
    virtual nlohmann::json toJson() const = 0;
    // The versioned binary record (read for Deserialize, written for Serialize).
    virtual bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) = 0;
    virtual __ZLVSerializedType getSerializedType() const = 0;

    // Equal kind and equal content, by the equality of the concrete class (isEqual).
    bool operator==(const __ZLVGeometry& other) const;

    // Reads any GeoJSON geometry object. Empty for an empty or unparsable text and for an unsupported
    // "type"; a structurally malformed object throws __ZLVJsonDataError.
    static std::shared_ptr<__ZLVGeometry> fromJson(const std::string& text);
    static std::shared_ptr<__ZLVGeometry> fromJson(const JsonValue& value);

    // Both empty: true; one empty: false; else equal kind and equal content.
    static bool isEqual(const std::shared_ptr<__ZLVGeometry>& first,
                        const std::shared_ptr<__ZLVGeometry>& second);

protected:
    // True when the object member's name, trimmed, equals `name` without regard to case.
    static bool isMember(const JsonEntry& member, const char* name);
    // The reading pattern every class of the family shares. An object: members visited in order, keys
    // trimmed and compared without case; "type" must be a text equal (without case) to `typeName`, else
    // "Tried to parse <typeName> from different type: %s" and a throw; the member `listKey` goes to
    // `parseList`; others are ignored. An array is handed to `parseList` itself. Anything else logs
    // `hierarchyMessage` and throws. Every throw is __ZLVJsonDataError "err_json_format".
    static void readGeoJson(const JsonValue& value, const char* typeName, const char* listKey,
                            const char* hierarchyMessage,
                            const std::function<void(const JsonValue&)>& parseList);
    // Hands each element of a JSON array to `read`, in order; anything but an array logs `notArrayMessage`
    // and throws __ZLVJsonDataError "err_json_format".
    static void forEachElement(const JsonValue& value, const char* notArrayMessage,
                               const std::function<void(const JsonValue&)>& read);
    // The compact GeoJSON text of a JSON value: no indentation or spaces, sorted keys, UTF-8 kept.
    static std::string compactText(const nlohmann::json& json);
};
