#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/routing/__ZLVInternalPortalNode.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

// Large generated routing sites, the same for the route search benchmark and the recorded-routes test:
// three buildings of five levels, corridors on a 6 m lattice (each node moved up to 0.6 m off it, so that
// no two routes cost the same), 2,000 box obstacles of three types inside lattice cells (away from the
// corridors), four lifts per building and bridges between the buildings on level 1. Positions in metres of
// the site's local plane; every building with the catalogue's default configuration. Header only.
namespace SyntheticRoutingSite {

struct Site {
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
    __ZLVPathfinderHelper::ObstaclePolygons polygons;
    __ZLVPathfinderHelper::Configurations configurations;
};

inline void linkBoth(const std::shared_ptr<__ZLVInternalGraphNode>& a,
                     const std::shared_ptr<__ZLVInternalGraphNode>& b) {
    a->addNeighbor(__ZLVInternalGraphNeighbor(b->getId()));
    b->addNeighbor(__ZLVInternalGraphNeighbor(a->getId()));
}

// About `totalNodes` nodes.
inline Site make(int totalNodes) {
    using Node = std::shared_ptr<__ZLVInternalGraphNode>;
    constexpr int kBuildings = 3;
    constexpr int kLevels = 5;
    constexpr double kSpacing = 6; // metres between corridor nodes
    constexpr double kJitter = 0.6;
    constexpr int kObstacles = 2000;
    const int side = static_cast<int>(std::sqrt(totalNodes / double(kBuildings * kLevels)));
    const double buildingWidth = side * kSpacing + 20;
    Site site;
    __ZLVInternalSiteGraph::NodeMap nodes;
    uint64_t next = 1;
    std::mt19937 random(17);
    std::mt19937 jitterRandom(23); // apart, so that the obstacles fall where they did on the exact lattice
    std::uniform_real_distribution<double> jitter(-kJitter, kJitter);
    // lattice[building][level][row * side + column]
    std::vector<std::vector<std::vector<Node>>> lattice(kBuildings, std::vector<std::vector<Node>>(kLevels));
    for (int b = 0; b < kBuildings; ++b) {
        for (int l = 0; l < kLevels; ++l) {
            auto& cells = lattice[b][l];
            for (int r = 0; r < side; ++r) {
                for (int c = 0; c < side; ++c) {
                    const double x = b * buildingWidth + c * kSpacing + jitter(jitterRandom);
                    const double y = r * kSpacing + jitter(jitterRandom);
                    cells.push_back(std::make_shared<__ZLVInternalGraphNode>(
                        __ZLVUuid(1, next++), __ZLVInternalPosition(x, y, l, 1, b),
                        __ZLVInternalGraphNode::NeighborMap(), __ZLVPathfindingClass::Regular));
                    if (c > 0) {
                        linkBoth(cells.back(), cells[cells.size() - 2]);
                    }
                    if (r > 0) {
                        linkBoth(cells.back(), cells[cells.size() - 1 - static_cast<size_t>(side)]);
                    }
                }
            }
            for (const Node& n : cells) {
                nodes.emplace(n->getId(), n);
            }
        }
        // Four lifts per building, one node per level, chained and joined to the lattice.
        for (int g = 0; g < 4; ++g) {
            const int row = (g / 2) * (side / 2) + side / 4;
            const int column = (g % 2) * (side / 2) + side / 4;
            Node below;
            for (int l = 0; l < kLevels; ++l) {
                const Node at = lattice[b][l][static_cast<size_t>(row * side + column)];
                Node lift = std::make_shared<__ZLVInternalPortalNode>(
                    __ZLVInternalGraphNode(__ZLVUuid(2, next++), at->getPosition(), {},
                                           __ZLVPathfindingClass::Regular),
                    "lift-node", true, true, false, 30.0,
                    __ZLVUuid(3, static_cast<uint64_t>(b * 10 + g + 1)));
                linkBoth(lift, at);
                if (below) {
                    linkBoth(lift, below);
                }
                below = lift;
                nodes.emplace(lift->getId(), lift);
            }
        }
    }
    // A bridge on level 1 from each building's east side to the next building's west side.
    for (int b = 0; b + 1 < kBuildings; ++b) {
        const int row = side / 2;
        const Node east = lattice[b][1][static_cast<size_t>(row * side + side - 1)];
        const Node west = lattice[b + 1][1][static_cast<size_t>(row * side)];
        const __ZLVUuid group(4, static_cast<uint64_t>(b + 1));
        Node a = std::make_shared<__ZLVInternalPortalNode>(
            __ZLVInternalGraphNode(__ZLVUuid(2, next++), east->getPosition(), {},
                                   __ZLVPathfindingClass::Regular),
            "bridge-node", true, true, true, 60.0, group);
        Node z = std::make_shared<__ZLVInternalPortalNode>(
            __ZLVInternalGraphNode(__ZLVUuid(2, next++), west->getPosition(), {},
                                   __ZLVPathfindingClass::Regular),
            "bridge-node", true, true, true, 60.0, group);
        linkBoth(a, east);
        linkBoth(z, west);
        linkBoth(a, z);
        nodes.emplace(a->getId(), a);
        nodes.emplace(z->getId(), z);
    }
    site.graph = std::make_shared<__ZLVInternalSiteGraph>(1, nodes);

    const char* types[] = {"shop", "wall", "void"};
    std::vector<std::map<std::pair<int, int>, bool>> used(kBuildings * kLevels);
    for (int i = 0; i < kObstacles; ++i) {
        const int b = static_cast<int>(random() % kBuildings);
        const int l = static_cast<int>(random() % kLevels);
        const int r = static_cast<int>(random() % static_cast<unsigned>(side - 1));
        const int c = static_cast<int>(random() % static_cast<unsigned>(side - 1));
        if (used[static_cast<size_t>(b * kLevels + l)][{r, c}]) {
            continue;
        }
        used[static_cast<size_t>(b * kLevels + l)][{r, c}] = true;
        const double x = b * buildingWidth + c * kSpacing;
        const double y = r * kSpacing;
        site.polygons[b][l][types[i % 3]].push_back(
            __ZLVPolygon({{x + 1, y + 1}, {x + 5, y + 1}, {x + 5, y + 5}, {x + 1, y + 5}}));
    }
    for (int b = 0; b < kBuildings; ++b) {
        site.configurations[b] = std::make_shared<__ZLVConfiguration>(false);
    }
    return site;
}

} // namespace SyntheticRoutingSite
