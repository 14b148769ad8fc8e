#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/JsonValue.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocationAware.h"

class __ZLVSite;
class __ZLVBuilding;
class __ZLVLevel;
class __ZLVGeometry;

// A place on the earth, optionally pinned to a site, a building and a level of the building.
//
// The indoor reference is held twice: as three identifiers (always present, ZLV::kUnset when unset), which
// decide validity, equality and the stored form; and as three cached objects, empty until set, shared
// with whoever else holds them. Setting one never changes the other.
class __ZLVLocation : public __ZLVLocationAware {
public:
    __ZLVLocation() = default;
    explicit __ZLVLocation(const __ZLVGeoPoint& geoPoint);
    // Degrees.
    __ZLVLocation(double latitude, double longitude);
    __ZLVLocation(const __ZLVGeoPoint& geoPoint, int32_t levelIndex, int32_t siteId, int32_t buildingId);
    // Identifiers taken from the objects (ZLV::kUnset for an empty one); the objects become the cached ones.
    __ZLVLocation(const __ZLVGeoPoint& geoPoint, const std::shared_ptr<__ZLVSite>& site,
                  const std::shared_ptr<__ZLVBuilding>& building, const std::shared_ptr<__ZLVLevel>& level);
    // A GeoJSON feature: the place of its "geometry" (a polygon's pole of inaccessibility, else the centre of
    // the geometry's enclosing circle) and the "sid", "bid" and "lvl" of its "properties" (names trimmed,
    // without case). Throws __ZLVJsonDataError; __ZLVJsonRangeError for a negative "sid" or "bid", a "lvl"
    // outside ZLV::kLowestLevelIndex..kHighestLevelIndex or a coordinate off the globe.
    explicit __ZLVLocation(const JsonValue& value);
    // As above, and hands back the geometry read for the place (the last "geometry"; left as it was when
    // there is none), so that a feature holding both need not read it twice.
    __ZLVLocation(const JsonValue& value, std::shared_ptr<__ZLVGeometry>& geometry);

    __ZLVGeoPoint getGeoPoint() const { return _geoPoint; }
    double getLat() const { return _geoPoint.getLat(); } // degrees
    double getLon() const { return _geoPoint.getLon(); } // degrees
    int32_t getLevelIndex() const { return _levelIndex; }
    int32_t getSiteId() const { return _siteId; }
    int32_t getBuildingId() const { return _buildingId; }
    std::shared_ptr<__ZLVSite> getSite() const { return _site; }
    std::shared_ptr<__ZLVBuilding> getBuilding() const { return _building; }
    std::shared_ptr<__ZLVLevel> getLevel() const { return _level; }

    void setGeoPoint(const __ZLVGeoPoint& geoPoint) { _geoPoint = geoPoint; }
    void setLevelIndex(int32_t levelIndex) { _levelIndex = levelIndex; }
    void setSiteId(int32_t siteId) { _siteId = siteId; }
    void setBuildingId(int32_t buildingId) { _buildingId = buildingId; }
    void setSite(const std::shared_ptr<__ZLVSite>& site) { _site = site; }
    void setBuilding(const std::shared_ptr<__ZLVBuilding>& building) { _building = building; }
    void setLevel(const std::shared_ptr<__ZLVLevel>& level) { _level = level; }

    // The point is valid (latitude in [-90, 90], longitude in [-180, 180]).
    bool isGeoValid() const { return _geoPoint.isValid(); }
    // Geo-valid and level, site and building all set. Geo-valid but not valid: an outdoor place.
    bool isValid() const;
    // Geodesic distance in metres between the two points; levels and buildings are ignored.
    double distanceTo(const __ZLVLocation& other) const { return _geoPoint.distanceTo(other._geoPoint); }

    // Points equal within 1e-10 degrees and equal identifiers; cached objects are not compared.
    bool operator==(const __ZLVLocation& other) const;

    __ZLVLocation getLocation() const override { return *this; }
    void populateLocation(__ZLVSiteBuildingManager& manager) override;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::Location; }
    // {__ZLVLocation: geoPoint=<point text>, levelIndex=2, siteId=12, buildingId=3}
    std::string toString() const override;

private:
    // Reads a GeoJSON feature (see the JSON constructor); the last geometry read goes to `lastGeometry`.
    void parseFeature(const JsonValue& value, std::shared_ptr<__ZLVGeometry>& lastGeometry);
    __ZLVGeoPoint _geoPoint;
    int32_t _levelIndex = ZLV::kUnset;
    int32_t _siteId = ZLV::kUnset;
    int32_t _buildingId = ZLV::kUnset;
    std::shared_ptr<__ZLVSite> _site;
    std::shared_ptr<__ZLVBuilding> _building;
    std::shared_ptr<__ZLVLevel> _level;
};
