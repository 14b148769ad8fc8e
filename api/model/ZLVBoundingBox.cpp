/*
 * Derives the two missing corners from the stored ones and keeps the hash in line with identity
 * equality.
 */
#include "api/model/ZLVBoundingBox.h"

#include <functional>

#include "api/model/ZLVModelText.h"

std::shared_ptr<ZLVBoundingBox> ZLVBoundingBox::initWithNorthEast(const ZLVCoordinate& northEast,
                                                                  const ZLVCoordinate& southWest) {
    return std::shared_ptr<ZLVBoundingBox>(new ZLVBoundingBox(northEast, southWest));
}

// With north-east (52, 14) and south-west (50, 10) this gives (52, 10), and southEastCoordinate
// gives (50, 14).
ZLVCoordinate ZLVBoundingBox::northWestCoordinate() const {
    return {_northEastCoordinate.latitude, _southWestCoordinate.longitude};
}

ZLVCoordinate ZLVBoundingBox::southEastCoordinate() const {
    return {_southWestCoordinate.latitude, _northEastCoordinate.longitude};
}

// Hashes the address, not the corners, so a second box with equal corners is a different key in a
// hashed container.
size_t ZLVBoundingBox::hash() const {
    return std::hash<const ZLVBoundingBox*>()(this);
}

std::string ZLVBoundingBox::description() const {
    return ZLVModelText::format("Bounding Box | NE (%f, %f) | SW (%f, %f)", _northEastCoordinate.latitude,
                                _northEastCoordinate.longitude, _southWestCoordinate.latitude,
                                _southWestCoordinate.longitude);
}
