#pragma once

#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygon.h"

#include <string>
#include <vector>

// The real floor plans of tests/fixtures/floorplans/site1, projected into a local east-north plane in
// metres about the first vertex of each level's outline. The projection is a plain equirectangular
// one (x = dlon * cos(lat0) * R, y = dlat * R, R = 6378137 m, angles in radians), the same that
// tests/fixtures/polylabel/generate.py uses, so distances from both sides compare directly.
namespace PlanarFloorPlan {

struct Unit {
    std::string name;
    std::string category;                       // "service" (fuzhumian), "void" (zhongkong) or "shop"
    std::vector<std::vector<__ZLVPoint>> rings; // outer ring first, as given in the file
};

struct Envelope {
    double minX, minY, maxX, maxY;
};

std::vector<std::string> levels(); // B1, F1, F2, F3, F4
std::vector<Unit> loadUnits(const std::string& level);
// The smallest axis-aligned box around the units' outer rings, widened by `margin` metres.
Envelope envelope(const std::vector<Unit>& units, double margin);

// The union of the rings given as polygons (outer ring first, then holes), computed by Clipper on a
// nanometre grid, as normalised polygons: overlapping outlines become one obstacle.
__ZLVMultiPolygon merge(const std::vector<std::vector<std::vector<__ZLVPoint>>>& polygons);

} // namespace PlanarFloorPlan
