#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "api/model/ZLVCoordinate.h"
#include "api/model/ZLVModelHash.h"

// The extent of a site, a building or a geometry: its north-east corner (largest latitude and longitude)
// and its south-west corner, stored as given. A plain value without an engine record. Two boxes are
// equal only when they are the same object, as the platform's objects are; the hash follows.
class ZLVBoundingBox {
public:
    // Stores both corners unchanged; nothing checks that north-east lies north-east of south-west.
    static std::shared_ptr<ZLVBoundingBox> initWithNorthEast(const ZLVCoordinate& northEast,
                                                             const ZLVCoordinate& southWest);

    ZLVCoordinate northEastCoordinate() const { return _northEastCoordinate; }
    ZLVCoordinate southWestCoordinate() const { return _southWestCoordinate; }
    // North-east latitude, south-west longitude.
    ZLVCoordinate northWestCoordinate() const;
    // South-west latitude, north-east longitude.
    ZLVCoordinate southEastCoordinate() const;

    bool isEqual(const ZLVBoundingBox& other) const { return this == &other; }
    size_t hash() const;
    // "Bounding Box | NE (<lat>, <lon>) | SW (<lat>, <lon>)", six decimals each.
    std::string description() const;

protected:
    // For the map's bounds (ZLVMapViewBounds), which are such a box.
    ZLVBoundingBox(const ZLVCoordinate& northEast, const ZLVCoordinate& southWest)
        : _northEastCoordinate(northEast), _southWestCoordinate(southWest) {}

private:
    const ZLVCoordinate _northEastCoordinate;
    const ZLVCoordinate _southWestCoordinate;
};

inline bool operator==(const ZLVBoundingBox& first, const ZLVBoundingBox& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVBoundingBox);
