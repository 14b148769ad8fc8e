#pragma once

// The generated sample mall (resources/sample-site/content) as positioning and routing see it: its mapped
// beacons, its obstacles per level, and its site, graph, obstacle polygons and points of interest read by
// the content readers, for tests, benchmarks and the sample program (the readers live in SampleMall.cpp,
// so that nlohmann-json and the readers' templates are compiled once). Every reader takes the content
// folder (the one holding beacons.json and 1/); by default the repository's copy, when the calling
// program defines ZELVOR_SOURCE_DIR.

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sample_mall {

// The mall's one site and building.
constexpr int32_t kSiteId = 1;
constexpr int32_t kBuildingId = 10;

struct Beacon {
    uint16_t major;
    uint16_t minor;
    __ZLVUuid uuid;
    __ZLVLocation location; // point, level, site and building
};

// The repository's content folder; empty when the including program names no source folder.
inline std::string defaultContentFolder() {
#ifdef ZELVOR_SOURCE_DIR
    return std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content";
#else
    return {};
#endif
}

// The text of a content file, `relativePath` inside `folder` (throws when it cannot be read).
std::string readText(const std::string& relativePath, const std::string& folder = defaultContentFolder());

// The content file parsed as JSON (throws when it cannot be read or parsed).
nlohmann::json readContent(const std::string& relativePath,
                           const std::string& folder = defaultContentFolder());

// Every mapped beacon, in file order.
std::vector<Beacon> beacons(const std::string& folder = defaultContentFolder());

// The beacon with this major and minor (throws when the mall has none).
Beacon beacon(uint16_t major, uint16_t minor, const std::string& folder = defaultContentFolder());

// Level index -> the obstacles of the building on that level, read as the engine reads them.
std::unordered_map<int, std::vector<__ZLVObstacle>>
obstacles(const std::string& folder = defaultContentFolder());

// A reference point for the planar frame: the first beacon's point, inside the building.
__ZLVGeoPoint reference(const std::string& folder = defaultContentFolder());

// What the pathfinder needs of the mall, in the planar frame around the site's centre.
struct Routing {
    std::shared_ptr<__ZLVSite> site;
    __ZLVGeoPoint centre;
    __ZLVPathfinderHelper::Configurations configurations; // the building's, all catalogue defaults
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
    __ZLVPathfinderHelper::ObstaclePolygons obstacles;
    std::vector<__ZLVPoi> pois; // in file order

    // The location of the point of interest of that title (throws when the mall has none).
    __ZLVLocation locationOf(const std::string& title) const {
        for (const __ZLVPoi& poi : pois) {
            if (poi.getTitle(false) == title) {
                return poi.getLocation();
            }
        }
        throw std::runtime_error("no point of interest titled " + title);
    }
};

// Reads the mall's site, graph, obstacles and points of interest (throws when a reader refuses one).
Routing routing(const std::string& folder = defaultContentFolder());

// Serves the mall's site, building and levels (level titles for the directions) without a queue of its own.
class Buildings : public __ZLVSiteBuildingManager {
public:
    explicit Buildings(std::shared_ptr<__ZLVSite> site)
        : __ZLVSiteBuildingManager(nullptr, {}), _site(std::move(site)) {}
    std::shared_ptr<__ZLVSite> getSite(int32_t siteIdentifier) const override {
        return siteIdentifier == _site->getInternalIdentifier() ? _site : nullptr;
    }
    std::shared_ptr<__ZLVBuilding> getBuilding(int32_t buildingIdentifier) const override {
        for (const auto& building : _site->getBuildings()) {
            if (building->getInternalIdentifier() == buildingIdentifier) {
                return building;
            }
        }
        return nullptr;
    }
    std::shared_ptr<__ZLVLevel> getLevel(int32_t buildingIdentifier, int32_t levelIndex) const override {
        const auto building = getBuilding(buildingIdentifier);
        if (!building) {
            return nullptr;
        }
        for (const auto& level : building->getLevels()) {
            if (level && level->getIndex() == levelIndex) {
                return level;
            }
        }
        return nullptr;
    }

private:
    std::shared_ptr<__ZLVSite> _site;
};

} // namespace sample_mall
