#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/json/__ZLVJsonBaseConverter.h"
#include "engine/model/__ZLVObstacle.h"

// Reads an obstacles document (a GeoJSON feature collection of polygons) into obstacles grouped by the
// site of each obstacle's own location (ZLV::kUnset when it has none), each group in document order. A
// feature the obstacle refuses (a geometry that is not a polygon...) is skipped with a warning.
class __ZLVJsonToObstacleConverter : public __ZLVJsonBaseConverter {
public:
    using ObstacleMap = std::unordered_map<int32_t, std::vector<__ZLVObstacle>>;

    __ZLVJsonToObstacleConverter() : __ZLVJsonBaseConverter("Obstacles") {}

    bool parseGlobalData(const JsonValue& value) override;
    bool reset() override;
    // Throws when `features` is not an array.
    bool parseObstacles(const JsonValue& features);
    ObstacleMap getObstacles() const { return _obstacles; }
    // The obstacles moved out, leaving none: for a caller that keeps them, without a copy.
    ObstacleMap takeObstacles() { return std::move(_obstacles); }

private:
    ObstacleMap _obstacles;
};
