#include "tools/walk-simulator/SampleMall.h"

#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sample_mall {

// The text of a content file, `relativePath` inside `folder` (throws when it cannot be read).
std::string readText(const std::string& relativePath, const std::string& folder) {
    const std::string path = folder + "/" + relativePath;
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json readContent(const std::string& relativePath, const std::string& folder) {
    return nlohmann::json::parse(readText(relativePath, folder));
}

// Every mapped beacon, in file order.
std::vector<Beacon> beacons(const std::string& folder) {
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
Beacon beacon(uint16_t major, uint16_t minor, const std::string& folder) {
    for (const Beacon& candidate : beacons(folder)) {
        if (candidate.major == major && candidate.minor == minor) {
            return candidate;
        }
    }
    throw std::runtime_error("no such beacon in the sample mall");
}

// Level index -> the obstacles of the building on that level, read as the engine reads them.
std::unordered_map<int, std::vector<__ZLVObstacle>> obstacles(const std::string& folder) {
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
__ZLVGeoPoint reference(const std::string& folder) {
    return beacons(folder).front().location.getGeoPoint();
}

// Reads the mall's site, graph, obstacles and points of interest (throws when a reader refuses one).
Routing routing(const std::string& folder) {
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

} // namespace sample_mall
