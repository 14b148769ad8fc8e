#pragma once

// The generated sample mall (resources/sample-site/content) as positioning and routing see it: its mapped
// beacons, its obstacles per level, and its site, graph, obstacle polygons and points of interest read by
// the content readers. Header-only, so that tests, benchmarks and the sample program can all read the
// mall. Every reader takes the content folder (the one holding beacons.json and 1/); by default the
// repository's copy, when the including program defines ZELVOR_SOURCE_DIR.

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

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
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
inline std::string readText(const std::string& relativePath,
                            const std::string& folder = defaultContentFolder()) {
    const std::string path = folder + "/" + relativePath;
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline nlohmann::json readContent(const std::string& relativePath,
                                  const std::string& folder = defaultContentFolder()) {
    return nlohmann::json::parse(readText(relativePath, folder));
}

// Every mapped beacon, in file order.
inline std::vector<Beacon> beacons(const std::string& folder = defaultContentFolder()) {
    std::vector<Beacon> result;
    const nlohmann::json content = readContent("beacons.json", folder);
    for (const auto& feature : content["features"]) {
        const auto& p = feature["properties"];
        const auto& coordinates = feature["geometry"]["coordinates"];
        result.push_back(
            {p["major"].get<uint16_t>(), p["minor"].get<uint16_t>(), __ZLVUuid(p["uuid"].get<std::string>()),
             __ZLVLocation(__ZLVGeoPoint(coordinates[1].get<double>(), coordinates[0].get<double>()),
                           p["lvl"].get<int32_t>(), p["sid"].get<int32_t>(), p["bid"].get<int32_t>())});
    }
    return result;
}

// The beacon with this major and minor (throws when the mall has none).
inline Beacon beacon(uint16_t major, uint16_t minor) {
    for (const Beacon& candidate : beacons()) {
        if (candidate.major == major && candidate.minor == minor) {
            return candidate;
        }
    }
    throw std::runtime_error("no such beacon in the sample mall");
}

// Level index -> the obstacles of the building on that level, read as the engine reads them.
inline std::unordered_map<int, std::vector<__ZLVObstacle>>
obstacles(const std::string& folder = defaultContentFolder()) {
    std::unordered_map<int, std::vector<__ZLVObstacle>> result;
    const nlohmann::json content = readContent("1/obstacles.json", folder);
    for (const auto& feature : content["features"]) {
        const JsonDocument document(feature.dump());
        const __ZLVObstacle obstacle(document.root());
        result[obstacle.getLocation().getLevelIndex()].push_back(obstacle);
    }
    return result;
}

// A reference point for the planar frame: the first beacon's point, inside the building.
inline __ZLVGeoPoint reference(const std::string& folder = defaultContentFolder()) {
    return beacons(folder).front().location.getGeoPoint();
}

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
inline Routing routing(const std::string& folder = defaultContentFolder()) {
    Routing mall;
    __ZLVJsonToSitesConverter sites;
    if (!sites.convertJson(readText("sites.json", folder), ZLV::kUnset)) {
        throw std::runtime_error("the sample mall's sites do not read");
    }
    mall.site = sites.getSites().at(0);
    mall.site->calculateBoundingBox();
    mall.centre = mall.site->getCenter();
    mall.configurations = {{kBuildingId, std::make_shared<__ZLVConfiguration>(false)}};

    __ZLVJsonToGraphConverter graphs;
    if (!graphs.convertJson(readText("1/graphs.json", folder), kSiteId)) {
        throw std::runtime_error("the sample mall's graph does not read");
    }
    mall.graph =
        __ZLVInternalGraphHelper::toInternalSiteGraph(graphs.getSiteGraphs().at(kSiteId), mall.centre);

    __ZLVJsonToObstacleConverter obstacles;
    if (!obstacles.convertJson(readText("1/obstacles.json", folder), kSiteId)) {
        throw std::runtime_error("the sample mall's obstacles do not read");
    }
    __ZLVPathfinderHelper::Obstacles byLevel;
    const auto obstacleMap = obstacles.getObstacles(); // a copy: keep it alive while walking it
    for (const __ZLVObstacle& obstacle : obstacleMap.at(kSiteId)) {
        const __ZLVLocation location = obstacle.getLocation();
        byLevel[location.getBuildingId()][location.getLevelIndex()].push_back(obstacle);
    }
    mall.obstacles = __ZLVPathfinderHelper::getObstaclePolygons(byLevel, mall.centre, mall.configurations);

    const JsonDocument pois(readText("1/pois.json", folder));
    for (const JsonEntry* member = pois.root().toNode(); member; member = member->next) {
        if (std::string(member->key) != "features") {
            continue;
        }
        for (const JsonEntry* feature = member->value.toNode(); feature; feature = feature->next) {
            mall.pois.emplace_back(feature->value);
        }
    }
    return mall;
}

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
