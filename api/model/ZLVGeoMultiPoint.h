#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVGeometry.h"

class __ZLVGeoMultiPoint;
class ZLVGeoPoint;

// The view of one engine multi-point. It contains nothing.
class ZLVGeoMultiPoint : public ZLVGeometry {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeoMultiPoint>
    initWithGeoMultiPoint(const std::shared_ptr<__ZLVGeoMultiPoint>& points);
    static std::shared_ptr<ZLVGeoMultiPoint> geometryWithGeoJson(const std::string& text) {
        return geometryOfClass<ZLVGeoMultiPoint>(text);
    }

    // New points over copies of the record's, in order.
    std::vector<std::shared_ptr<ZLVGeoPoint>> points() const;

private:
    explicit ZLVGeoMultiPoint(const std::shared_ptr<__ZLVGeoMultiPoint>& points);

    const std::shared_ptr<__ZLVGeoMultiPoint> _geoMultiPoint;
};

ZLV_MODEL_HASH(ZLVGeoMultiPoint);
