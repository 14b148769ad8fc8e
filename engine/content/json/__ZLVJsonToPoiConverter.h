#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/content/json/__ZLVJsonBaseConverter.h"

class __ZLVPoi;

// Reads a points-of-interest document (a GeoJSON feature collection) into points of interest grouped by
// the site of each one's own location (ZLV::kUnset when it has none), each group in document order. A
// feature the point of interest refuses is skipped with a warning.
class __ZLVJsonToPoiConverter : public __ZLVJsonBaseConverter {
public:
    using PoiMap = std::unordered_map<int32_t, std::vector<std::shared_ptr<__ZLVPoi>>>;

    __ZLVJsonToPoiConverter() : __ZLVJsonBaseConverter("Poi") {}

    bool parseGlobalData(const JsonValue& value) override;
    bool reset() override;
    // Throws when `features` is not an array.
    bool parsePois(const JsonValue& features);
    PoiMap getPois() const { return _pois; }

private:
    PoiMap _pois;
};
