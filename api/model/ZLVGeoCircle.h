#pragma once

#include <memory>
#include <string>

#include "api/model/ZLVGeoPoint.h"

class __ZLVGeoCircle;

// The view of one engine circle: a centre and a radius in metres. It contains the coordinates whose
// geodesic distance from the centre is at most the radius, when it is valid (valid centre, radius at
// least 0).
class ZLVGeoCircle : public ZLVGeoPoint {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeoCircle> initWithGeoCircle(const std::shared_ptr<__ZLVGeoCircle>& circle);
    // A new record at the centre's coordinate (a circle given as centre gives its own centre) with the
    // radius as given; empty without a centre.
    static std::shared_ptr<ZLVGeoCircle> initWithCenter(const std::shared_ptr<ZLVGeoPoint>& center,
                                                        double radius);
    static std::shared_ptr<ZLVGeoCircle> geometryWithGeoJson(const std::string& text) {
        return geometryOfClass<ZLVGeoCircle>(text);
    }

    // A new point over a copy of the centre.
    std::shared_ptr<ZLVGeoPoint> center() const;
    double radius() const; // metres

    // "ZLVGeoCircle center<lat, lon> radius<metres>", six decimals.
    std::string description() const override;

private:
    explicit ZLVGeoCircle(const std::shared_ptr<__ZLVGeoCircle>& circle);

    const std::shared_ptr<__ZLVGeoCircle> _geoCircle;
};

ZLV_MODEL_HASH(ZLVGeoCircle);
