#include "engine/routing/__ZLVSearchCostModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "InternalGraphFixtures.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;
using Helper = __ZLVPathfinderHelper;
using Node = std::shared_ptr<__ZLVInternalGraphNode>;

constexpr int32_t kWest = 1;  // walks at 75 m/min, level changes 0.4 min, crossings 2.5 min
constexpr int32_t kEast = 2;  // catalogue defaults
constexpr int32_t kNorth = 3; // no configuration; only an exit that leads nowhere

// Three buildings: West and East joined by two bridges (one with its own crossing time, one with the
// configured one), North with an inter-building portal that no building answers; lifts and stairs with and
// without their own travel time, links of several speeds, one link one way only.
struct CostSite {
    std::vector<Node> nodes;
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
    Helper::Configurations configurations;
};

CostSite costSite() {
    CostSite site;
    auto& n = site.nodes;
    n.push_back(node(1, 0, 0, 0, kWest));
    n.push_back(node(2, 12.5, 3.25, 0, kWest));
    n.push_back(node(3, 30, -4, 1, kWest));
    n.push_back(portal(4, 12.5, 4.25, 0, "lift-node", 100, 0.0, false, kWest));
    n.push_back(portal(5, 12.5, 4.25, 1, "lift-node", 100, 0.0, false, kWest));
    n.push_back(portal(6, 40, 0, 1, "bridge-node", 200, 45.0, true, kWest));
    n.push_back(portal(7, 60, 0, 1, "bridge-node", 200, 45.0, true, kEast));
    n.push_back(portal(8, 38, 20, 0, "bridge-node", 201, 0.0, true, kWest));
    n.push_back(portal(9, 63, 21, 0, "bridge-node", 201, 0.0, true, kEast));
    n.push_back(node(10, 70, 5, 1, kEast));
    n.push_back(node(11, 81.5, 17, 0, kEast));
    n.push_back(portal(12, 75, 9, 0, "rotational-stairs-node", 300, 20.0, false, kEast));
    n.push_back(portal(13, 75, 9, 1, "rotational-stairs-node", 300, 20.0, false, kEast));
    n.push_back(node(14, 10, 90, 2, kNorth));
    n.push_back(portal(15, 12, 80, 2, "bridge-node", 400, 0.0, true, kNorth));
    link(n[0], n[1], 1.3);
    link(n[1], n[3], 0.9);
    link(n[3], n[4]);
    link(n[4], n[2], 1.1);
    link(n[2], n[5], 1.4);
    link(n[5], n[6]);
    link(n[6], n[9], 1.2);
    link(n[1], n[7], 1.0, false);
    link(n[7], n[8]);
    link(n[8], n[10], 1.25);
    link(n[10], n[11]);
    link(n[11], n[12]);
    link(n[12], n[9]);
    link(n[13], n[14], 0.8);
    site.graph = graph(n);
    auto west = std::make_shared<__ZLVConfiguration>(true);
    west->getPathManagerConfiguration()->setFloat("typicalWalkingSpeed", 75, false);
    west->getPathManagerConfiguration()->setFloat("typicalLevelTransitionTime", 0.4, false);
    west->getPathManagerConfiguration()->setFloat("typicalFacilityTransitionTime", 2.5, false);
    site.configurations = {{kWest, west}, {kEast, std::make_shared<__ZLVConfiguration>(false)}};
    return site;
}

// Every node as the destination, every node as the one estimated from and every ordered pair as a step,
// at several level change times (above and below the configured ones): the model gives exactly the
// helper's numbers.
TEST(SearchCostModelTest, GivesExactlyTheHelpersCostsAndEstimates) {
    const CostSite site = costSite();
    LogCapture log; // the building without configuration warns
    for (const double levelChange : {0.0, 7.5, 30.0, Helper::kNoConnectionCost}) {
        for (const Node& destination : site.nodes) {
            const __ZLVSearchCostModel model(site.configurations, *site.graph, *destination, levelChange);
            for (const Node& from : site.nodes) {
                const std::string name = from->getId().toString() + " to " + destination->getId().toString() +
                                         " at " + std::to_string(levelChange);
                EXPECT_EQ(
                    model.heuristic(*from),
                    Helper::getHeuristic(*from, *destination, site.configurations, *site.graph, levelChange))
                    << name;
                EXPECT_EQ(model.heuristicWithoutLink(*from),
                          Helper::getHeuristicWithoutLink(*from, *destination, site.configurations,
                                                          *site.graph, levelChange))
                    << name;
                EXPECT_EQ(model.heuristicWithoutLink(from->getPosition()),
                          Helper::getHeuristicWithoutLink(*from, *destination, site.configurations,
                                                          *site.graph, levelChange))
                    << name << " from the position";
                // The step costs do not depend on the level change time.
                for (const Node& to : levelChange == 0.0 ? site.nodes : std::vector<Node>()) {
                    EXPECT_EQ(model.travelCost(*from, *to),
                              Helper::getTravelCost(*from, *to, site.configurations))
                        << name << " step to " << to->getId().toString();
                    const double speed = 1.7;
                    EXPECT_EQ(model.travelCost(*from, *to, &speed),
                              Helper::getTravelCost(*from, *to, &speed, site.configurations))
                        << name << " step to " << to->getId().toString();
                    if (!from->isPortal() || !to->isPortal()) {
                        EXPECT_EQ(model.walkCost(from->getPosition(), to->getPosition(), speed),
                                  Helper::getTravelCost(*from, *to, &speed, site.configurations))
                            << name << " walk to " << to->getId().toString();
                    }
                }
            }
        }
    }
}

// The estimates across buildings take the bridges' walks and crossing times, and the nearest exits when no
// bridge leads to the destination's building: values worked out by hand.
TEST(SearchCostModelTest, EstimatesAcrossBuildingsByHand) {
    const CostSite site = costSite();
    LogCapture log;
    const Node& westStart = site.nodes[0]; // (0, 0) level 0
    const Node& eastGoal = site.nodes[10]; // (81.5, 17) level 0
    const __ZLVSearchCostModel model(site.configurations, *site.graph, *eastGoal, 30.0);
    // Over the configured bridge (38, 20) -> (63, 21): both walks on level 0, 150 s of crossing.
    const double configured = std::hypot(38.0, 20.0) / 75 * 60 + std::hypot(18.5, 4.0) / 60 * 60 + 150;
    // Over the timed bridge (40, 0) -> (60, 0) on level 1: each walk changes level once (West: 24 s
    // configured; East: 30 s, the level change time being below the configured 60 s).
    const double timed = 40.0 / 75 * 60 + 24 + std::hypot(21.5, 17.0) / 60 * 60 + 30 + 45;
    EXPECT_NEAR(model.heuristic(*westStart), std::min(configured, timed), 1e-9);

    // North has no bridge to East: its nearest exit plus East's nearest exit from the destination.
    const Node& north = site.nodes[13]; // (10, 90) level 2
    // (Catalogue defaults: 60 m/min, a level change 1 min, a crossing 15 min.)
    const double northExit = std::hypot(2.0, 10.0) / 60 * 60 + 900;
    const double eastExit =
        std::min(std::hypot(18.5, 4.0) / 60 * 60 + 900, std::hypot(21.5, 17.0) / 60 * 60 + 30 + 45);
    EXPECT_NEAR(model.heuristic(*north), northExit + eastExit, 1e-9);
    EXPECT_EQ(log.count("Configuration for buildingId 3 does not exist, returning default configuration"), 1u)
        << "one warning per search for the building without configuration";
}

} // namespace
