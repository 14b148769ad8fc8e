#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "api/model/ZLVCoordinate.h"
#include "api/model/ZLVFeature.h"

class __ZLVGeofence;

// The kind of a geofence.
enum ZLVGeofenceType : int32_t {
    ZLVGeofenceTypeLevel = 0,  // on one level of one building, tested against indoor positions
    ZLVGeofenceTypeGlobal = 1, // a valid point without a complete indoor reference
};

// The application's immutable view of one geofence of the site content: a feature with a title and the
// smallest circle enclosing its geometry (a circle is its own; a polygon gives the circle through its
// outermost vertices, not the circle around its bounding box). Every accessor reads the engine record
// anew; the record's entry state is not shown.
//
// Two geofences are equal when identifier, title, centre and radius are equal (exact comparisons); the
// hash follows that equality.
class ZLVGeofence : public ZLVFeature {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeofence> initWithGeofence(const std::shared_ptr<__ZLVGeofence>& geofence);

    // "name" when set and not empty, else "title"; empty when neither is.
    std::string title() const;
    // Centre of the enclosing circle.
    ZLVCoordinate coordinate() const;
    // Radius of the enclosing circle, metres.
    double radius() const;
    // ZLVGeofenceTypeGlobal when the record's place has a valid point but no complete indoor reference
    // (site, building and level); ZLVGeofenceTypeLevel otherwise.
    int32_t type() const;
    // The geometry's own containment test (not the enclosing circle's); false without a geometry.
    bool containsCoordinate(const ZLVCoordinate& coordinate) const;

    bool isEqual(const ZLVLocationAware& other) const override;
    size_t hash() const override;
    // "ZLVGeofence: identifier (<identifier>) |title (<title>)".
    std::string description() const override;

private:
    explicit ZLVGeofence(const std::shared_ptr<__ZLVGeofence>& geofence);

    const std::shared_ptr<__ZLVGeofence> _geofence;
};

ZLV_MODEL_HASH(ZLVGeofence);
