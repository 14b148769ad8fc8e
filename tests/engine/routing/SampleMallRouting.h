/*
 * Reads the sample mall's JSON files into one bundle of site, graph, obstacles by building and
 * level, and shop locations by title. A small building manager then answers lookups from the
 * loaded site alone. Failed reads and conversions are reported as test expectations, which do not
 * stop the loading by themselves.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

// The generated sample mall (resources/sample-site/content) as routing sees it: its site, graph,
// obstacles and shops, read by the content readers.
namespace SampleMallRouting {

// The path is relative to the content folder. A file that can't be opened fails the expectation,
// yet the function still returns, with an empty string.
inline std::string text(const std::string& relativePath) {
    std::ifstream in(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/" + relativePath);
    EXPECT_TRUE(in.good()) << relativePath;
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

struct Mall {
    std::shared_ptr<__ZLVSite> site;
    std::shared_ptr<__ZLVSiteGraph> graph;
    __ZLVPathfinderHelper::Obstacles obstacles; // by building and level
    std::map<std::string, __ZLVLocation> shops; // by title
};

inline Mall load() {
    Mall mall;
    __ZLVJsonToSitesConverter sites;
    EXPECT_TRUE(sites.convertJson(text("sites.json"), ZLV::kUnset));
    mall.site = sites.getSites().at(0);
    mall.site->calculateBoundingBox();

    __ZLVJsonToGraphConverter graphs;
    // The folder name, the site argument and the key given to at() are all 1 here and for the
    // obstacles, so they have to change together.
    EXPECT_TRUE(graphs.convertJson(text("1/graphs.json"), 1));
    mall.graph = graphs.getSiteGraphs().at(1);

    __ZLVJsonToObstacleConverter obstacles;
    EXPECT_TRUE(obstacles.convertJson(text("1/obstacles.json"), 1));
    // Held in a local so that the list the loop walks stays alive; a temporary could be destroyed
    // before the first pass.
    const auto obstaclesBySite = obstacles.getObstacles();
    for (const __ZLVObstacle& obstacle : obstaclesBySite.at(1)) {
        const __ZLVLocation location = obstacle.getLocation();
        // Indexing creates the building and level entries on first use, so a level without
        // obstacles gets no entry from this loop.
        mall.obstacles[location.getBuildingId()][location.getLevelIndex()].push_back(obstacle);
    }

    // The document must outlive both loops, which follow raw pointers to its entries.
    const JsonDocument pois(text("1/pois.json"));
    for (const JsonEntry* member = pois.root().toNode(); member; member = member->next) {
        // Converting the key to std::string makes this a comparison of characters. Other top-level
        // members are skipped, and without a "features" member shops stays empty.
        if (std::string(member->key) != "features") {
            continue;
        }
        for (const JsonEntry* feature = member->value.toNode(); feature; feature = feature->next) {
            const __ZLVPoi poi(feature->value);
            // emplace keeps the first entry, so of two shops with the same title only the earlier
            // one's location is stored.
            mall.shops.emplace(poi.getTitle(false), poi.getLocation());
        }
    }
    return mall;
}

// Serves the mall's one site and its building.
class Buildings : public __ZLVSiteBuildingManager {
public:
    // The base gets a null pointer and an empty value because both overrides below answer from
    // _site. The site must not be null, since they dereference it unchecked.
    explicit Buildings(std::shared_ptr<__ZLVSite> site)
        : __ZLVSiteBuildingManager(nullptr, {}), _site(std::move(site)) {}
    std::shared_ptr<__ZLVSite> getSite(int32_t siteIdentifier) const override {
        return siteIdentifier == _site->getInternalIdentifier() ? _site : nullptr;
    }
    // Scans the site's buildings in order and returns the first match, or null for an unknown
    // identifier.
    std::shared_ptr<__ZLVBuilding> getBuilding(int32_t buildingIdentifier) const override {
        for (const auto& building : _site->getBuildings()) {
            if (building->getInternalIdentifier() == buildingIdentifier) {
                return building;
            }
        }
        return nullptr;
    }

private:
    std::shared_ptr<__ZLVSite> _site;
};

} // namespace SampleMallRouting
