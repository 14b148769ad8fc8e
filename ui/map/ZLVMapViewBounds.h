#pragma once

#include "api/model/ZLVBoundingBox.h"
#include "platform/map/ZLVMapCoordinateBounds.h"

#include <memory>

// The part of the site the map shows, as the map hands it to its listeners: a bounding box made from
// the map's visible coordinate bounds. Two are equal when both are map bounds with exactly the same
// corners (unlike plain bounding boxes, which equal only themselves).
class ZLVMapViewBounds : public ZLVBoundingBox {
public:
    // None when either corner is not a valid coordinate.
    static std::shared_ptr<ZLVMapViewBounds> fromCoordinateBounds(const ZLVMapCoordinateBounds& bounds);
    // Map bounds come only from the map's own bounds.
    static std::shared_ptr<ZLVBoundingBox> initWithNorthEast(const ZLVCoordinate& northEast,
                                                             const ZLVCoordinate& southWest) = delete;

    // Exactly the same corners. Against a plain bounding box the box's own rule holds (only itself).
    bool isEqual(const ZLVMapViewBounds& other) const {
        return southWestCoordinate() == other.southWestCoordinate() &&
               northEastCoordinate() == other.northEastCoordinate();
    }
    using ZLVBoundingBox::isEqual;

private:
    using ZLVBoundingBox::ZLVBoundingBox;
};

inline bool operator==(const ZLVMapViewBounds& first, const ZLVMapViewBounds& second) {
    return first.isEqual(second);
}
