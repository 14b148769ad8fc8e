#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/model/__ZLVGeoPoint.h"

// The real floor plans of tests/fixtures/floorplans/site1 as the engine reads them: each unit's GeoJSON
// "geometry" through __ZLVGeometry::fromJson, with the label point the file gives (Web Mercator metres,
// turned into latitude and longitude here).
namespace GeoFloorPlan {

struct Unit {
    std::string name;
    std::shared_ptr<__ZLVGeometry> geometry;
    __ZLVGeoPoint label;
};

std::vector<std::string> levels(); // B1, F1, F2, F3, F4
// Feature 0 of a level (its outline) is left out.
std::vector<Unit> loadUnits(const std::string& level);

} // namespace GeoFloorPlan
