#pragma once

// Sites for the screens' tests, made by hand the way the site-building manager links content: each
// building has a rectangular outline and levels of the given indices, belongs to its site, and both
// bounding boxes are worked out. A site whose box is left unworked has invalid corners.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"

namespace hand_made_sites {

// A rectangle of latitudes and longitudes (degrees).
struct Outline {
    double south;
    double west;
    double north;
    double east;
};

struct BuildingSpec {
    int32_t identifier;
    Outline outline;
    std::vector<int32_t> levelIndices;
};

inline std::shared_ptr<__ZLVSite> makeSite(int32_t identifier, const std::vector<BuildingSpec>& buildings,
                                           bool workOutSiteBox = true) {
    auto site = std::make_shared<__ZLVSite>(identifier, "site-" + std::to_string(identifier),
                                            "Site " + std::to_string(identifier));
    for (const auto& spec : buildings) {
        auto building = std::make_shared<__ZLVBuilding>(spec.identifier, "", "Building", site);
        const Outline& o = spec.outline;
        building->setGeometry(__ZLVGeoPolygon(std::vector<__ZLVGeoPoint>{
            {o.south, o.west}, {o.south, o.east}, {o.north, o.east}, {o.north, o.west}, {o.south, o.west}}));
        for (const int32_t index : spec.levelIndices) {
            auto level = std::make_shared<__ZLVLevel>(index, std::to_string(index), std::to_string(index),
                                                      building, "");
            building->addLevel(level);
        }
        building->calculateBoundingBox();
        site->addBuilding(building);
    }
    if (workOutSiteBox) {
        site->calculateBoundingBox();
    }
    return site;
}

} // namespace hand_made_sites
