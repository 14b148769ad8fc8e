#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVGeometry.h"

class __ZLVGeoMultiLineString;
class ZLVGeoLineString;

// The view of one engine multi-line string. It contains nothing.
class ZLVGeoMultiLineString : public ZLVGeometry {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeoMultiLineString>
    initWithGeoMultiLineString(const std::shared_ptr<__ZLVGeoMultiLineString>& lines);
    static std::shared_ptr<ZLVGeoMultiLineString> geometryWithGeoJson(const std::string& text) {
        return geometryOfClass<ZLVGeoMultiLineString>(text);
    }

    // New line strings over copies of the record's, in order.
    std::vector<std::shared_ptr<ZLVGeoLineString>> lineStrings() const;

private:
    explicit ZLVGeoMultiLineString(const std::shared_ptr<__ZLVGeoMultiLineString>& lines);

    const std::shared_ptr<__ZLVGeoMultiLineString> _geoMultiLineString;
};

ZLV_MODEL_HASH(ZLVGeoMultiLineString);
