#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVGeometry.h"

class __ZLVGeoLineString;
class ZLVGeoPoint;

// The view of one engine line string: an open line of points. It contains nothing.
class ZLVGeoLineString : public ZLVGeometry {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeoLineString>
    initWithGeoLineString(const std::shared_ptr<__ZLVGeoLineString>& line);
    // A new record through the points' coordinates, in order (a circle gives its centre; empty entries
    // are skipped).
    static std::shared_ptr<ZLVGeoLineString>
    initWithPoints(const std::vector<std::shared_ptr<ZLVGeoPoint>>& points);
    static std::shared_ptr<ZLVGeoLineString> geometryWithGeoJson(const std::string& text) {
        return geometryOfClass<ZLVGeoLineString>(text);
    }

    // New points over copies of the record's, in order.
    std::vector<std::shared_ptr<ZLVGeoPoint>> points() const;

private:
    explicit ZLVGeoLineString(const std::shared_ptr<__ZLVGeoLineString>& line);

    const std::shared_ptr<__ZLVGeoLineString> _geoLineString;
};

ZLV_MODEL_HASH(ZLVGeoLineString);
