#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/__ZLVEnclosingCircleCache.h"
#include "engine/model/__ZLVGeoPoint.h"

// A list of geographic points with no inside: the body the line string and the multi-point share. They
// differ only in their `Kind`, so each keeps its own GeoJSON "type" and its own stored form.
class __ZLVGeoPointSequence : public __ZLVGeometry {
public:
    struct Kind {
        const char* geoJsonType; // "type" read and written
        __ZLVGeometryType geometryType;
        __ZLVSerializedType serializedType;
        uint32_t versionWord; // of the concrete class: part of its stored form
    };

    // Appends the positions of a JSON array to the points already held; throws __ZLVJsonDataError.
    void parseCoordinates(const JsonValue& value);

    std::vector<__ZLVGeoPoint> getPoints() const { return _points; }

    __ZLVGeometryType getType() const override { return _kind->geometryType; }
    // The smallest circle around the points, kept after the first query; invalid when there are none.
    __ZLVGeoCircle getEnclosingCircle() const override;
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const override;
    // Always false.
    bool contains(const __ZLVGeoPoint& point) const override;
    std::string toString() const override;
    nlohmann::json toJson() const override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return _kind->serializedType; }

protected:
    // `kind` must outlive the object (a constant of the concrete class).
    explicit __ZLVGeoPointSequence(const Kind& kind, const std::vector<__ZLVGeoPoint>& points = {})
        : _kind(&kind), _points(points) {}
    // A GeoJSON object of the kind's "type" or a bare array of positions; throws __ZLVJsonDataError.
    __ZLVGeoPointSequence(const Kind& kind, const JsonValue& value);
    // Copies and moves only between objects of one concrete class, so that an object never changes kind.
    __ZLVGeoPointSequence(const __ZLVGeoPointSequence&) = default;
    __ZLVGeoPointSequence(__ZLVGeoPointSequence&&) = default;
    __ZLVGeoPointSequence& operator=(const __ZLVGeoPointSequence&) = default;
    __ZLVGeoPointSequence& operator=(__ZLVGeoPointSequence&&) = default;

    // Same number of points, pairwise equal in order.
    bool hasSamePoints(const __ZLVGeoPointSequence& other) const { return _points == other._points; }

private:
    const Kind* _kind;
    std::vector<__ZLVGeoPoint> _points;
    __ZLVEnclosingCircleCache _enclosingCircle; // not stored, not compared
};
