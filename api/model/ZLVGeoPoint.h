#pragma once

#include <memory>
#include <string>

#include "api/model/ZLVGeometry.h"

class __ZLVGeoPoint;

// The view of one engine point. A point contains nothing, not even its own coordinate.
class ZLVGeoPoint : public ZLVGeometry {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeoPoint> initWithGeoPoint(const std::shared_ptr<__ZLVGeoPoint>& point);
    // A new record at the coordinate, unchecked.
    static std::shared_ptr<ZLVGeoPoint> initWithCoordinate(const ZLVCoordinate& coordinate);
    // A point or a circle (a circle is a kind of point); empty for any other kind.
    static std::shared_ptr<ZLVGeoPoint> geometryWithGeoJson(const std::string& text) {
        return geometryOfClass<ZLVGeoPoint>(text);
    }

    // The record as a point (a circle's record is its centre and radius).
    std::shared_ptr<__ZLVGeoPoint> cpp() const { return _geoPoint; }
    ZLVCoordinate coordinate() const;

    // "ZLVGeoPoint center<lat, lon>", six decimals.
    std::string description() const override;

protected:
    explicit ZLVGeoPoint(const std::shared_ptr<__ZLVGeoPoint>& point);

private:
    const std::shared_ptr<__ZLVGeoPoint> _geoPoint;
};

ZLV_MODEL_HASH(ZLVGeoPoint);
