#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "api/model/ZLVCoordinate.h"
#include "api/model/ZLVLocationAware.h"

class __ZLVLocation;
class ZLVBuilding;
class ZLVLevel;
class ZLVSite;

// A place on the earth, optionally on a level of a building of a site: the application's view of one
// engine location. The record holds the level index and the building and site identifiers
// (ZLV::kUnset when unset), and may also hold the level, building and site records themselves; the
// identifiers decide validity, equality, hash and text form, the records only answer level, building
// and site.
class ZLVLocation : public ZLVLocationAware {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVLocation> initWithLocation(const std::shared_ptr<__ZLVLocation>& location);
    // A location at the coordinate, on no level; empty for an invalid coordinate (latitude outside
    // [-90, 90] or longitude outside [-180, 180]).
    static std::shared_ptr<ZLVLocation> initWithCoordinate(const ZLVCoordinate& coordinate);
    // A location at the coordinate on `level` (its index, its building's and that building's site's
    // identifiers, ZLV::kUnset where one is missing), holding the three records; empty for an invalid
    // coordinate.
    static std::shared_ptr<ZLVLocation> initWithCoordinate(const ZLVCoordinate& coordinate,
                                                           const std::shared_ptr<ZLVLevel>& level);
    // Every coordinate and identifier unset, no records: neither valid nor geo-valid.
    static std::shared_ptr<ZLVLocation> invalidLocation();

    // The engine record, shared.
    std::shared_ptr<__ZLVLocation> cppLocation() const { return _location; }
    ZLVCoordinate coordinate() const;
    // Views of the records the location holds; empty where it holds none (even when it has the
    // identifier: a location made without the records, or read from content).
    std::shared_ptr<ZLVLevel> level() const;
    std::shared_ptr<ZLVBuilding> building() const;
    std::shared_ptr<ZLVSite> site() const;
    // Geo-valid, and level, building and site identifiers all set: a place indoors.
    bool isValid() const;
    // Latitude in [-90, 90] and longitude in [-180, 180], bounds included.
    bool isGeoValid() const;
    // A view of the same record.
    std::shared_ptr<ZLVLocation> location() const override;

    // Another location (a calculated one included) with exactly the same latitude and longitude (a NaN
    // never equal) and the same level index, building and site identifiers. Nothing else is a location.
    bool isEqual(const ZLVLocationAware& other) const override;
    // The exclusive or of latitude and longitude truncated to 32-bit integers and the three identifiers.
    size_t hash() const override;
    // "<lat 51.50 lon -0.10> on level 2": two decimals, the record's level index.
    std::string description() const;

protected:
    explicit ZLVLocation(const std::shared_ptr<__ZLVLocation>& location);

private:
    const std::shared_ptr<__ZLVLocation> _location;
};

ZLV_MODEL_HASH(ZLVLocation);
