// One route search split into its steps (joining the two ends onto the shared graph, A*, restoring the
// graph), beside the Boost Graph Library's astar_search over the same graph with the same step costs and
// estimate. Sites: the generated sample mall (resources/sample-site, about 2,000 nodes on five levels) and
// synthetic sites of about 10,000 and 50,000 nodes (three buildings of five levels, corridors on a 6 m
// lattice, 2,000 box obstacles between the corridors, four lifts per building, bridges between buildings).
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/routing/__ZLVAStar.h"
#include "engine/routing/__ZLVGraphProcessor.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Node = std::shared_ptr<__ZLVInternalGraphNode>;
using Configurations = __ZLVPathfinderHelper::Configurations;

struct Site {
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
    __ZLVPathfinderHelper::ObstacleTrees trees;
    Configurations configurations;
    std::vector<std::pair<__ZLVInternalPosition, __ZLVInternalPosition>> routes;
    std::unique_ptr<__ZLVGraphProcessor> processor;
};

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return nlohmann::json::parse(in);
}

void linkBoth(const Node& a, const Node& b) {
    a->addNeighbor(__ZLVInternalGraphNeighbor(b->getId()));
    b->addNeighbor(__ZLVInternalGraphNeighbor(a->getId()));
}

// Random routes between walkable nodes of the graph, offset by a metre so that each end is joined.
void pickRoutes(Site& site, uint32_t seed) {
    std::vector<Node> walkable;
    for (const auto& [id, node] : site.graph->nodes()) {
        if (!node->isPortal()) {
            walkable.push_back(node);
        }
    }
    std::sort(walkable.begin(), walkable.end(),
              [](const Node& a, const Node& b) { return a->getId() < b->getId(); });
    std::mt19937 random(seed);
    for (int i = 0; i < 16; ++i) {
        const auto from = walkable[random() % walkable.size()]->getPosition();
        const auto to = walkable[random() % walkable.size()]->getPosition();
        const auto shifted = [](const __ZLVInternalPosition& p) {
            return __ZLVInternalPosition(p.getX() + 0.7, p.getY() + 0.7, p.getLevelIndex(), p.getSiteId(),
                                         p.getBuildingId());
        };
        site.routes.emplace_back(shifted(from), shifted(to));
    }
}

std::unique_ptr<Site> loadMall() {
    const std::string folder = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/1/";
    const nlohmann::json graphs = readJson(folder + "graphs.json");
    // The reference is the mean of the nodes' coordinates, near the site's centre.
    double lat = 0, lon = 0;
    for (const auto& feature : graphs["features"]) {
        lon += feature["geometry"]["coordinates"][0].get<double>();
        lat += feature["geometry"]["coordinates"][1].get<double>();
    }
    const double count = static_cast<double>(graphs["features"].size());
    const __ZLVGeoPoint reference(lat / count, lon / count);

    auto site = std::make_unique<Site>();
    __ZLVInternalSiteGraph::NodeMap nodes;
    std::vector<std::pair<__ZLVUuid, __ZLVUuid>> links;
    for (const auto& feature : graphs["features"]) {
        const auto& p = feature["properties"];
        const __ZLVUuid id(p["fid"].get<std::string>());
        const __ZLVPoint point = __ZLVConversionHelper::toInternalCoordinates(
            __ZLVGeoPoint(feature["geometry"]["coordinates"][1].get<double>(),
                          feature["geometry"]["coordinates"][0].get<double>()),
            reference);
        Node node = std::make_shared<__ZLVInternalGraphNode>(
            id, __ZLVInternalPosition(point, p["lvl"].get<int>(), p["sid"].get<int>(), p["bid"].get<int>()),
            __ZLVInternalGraphNode::NeighborMap(), __ZLVPathfindingClass::Regular);
        if (p.contains("portalGroupId")) {
            node = std::make_shared<__ZLVInternalPortalNode>(
                *node, p["typeCode"].get<std::string>(), p.value("isAccessible", false),
                p.value("isComfortable", false), false, p.value("travelTime", 0.0),
                __ZLVUuid(p["portalGroupId"].get<std::string>()));
            for (const auto& neighbor : p.value("portalNeighbors", nlohmann::json::array())) {
                links.emplace_back(id, __ZLVUuid(neighbor["fid"].get<std::string>()));
            }
        }
        for (const auto& neighbor : p.value("neighbors", nlohmann::json::array())) {
            links.emplace_back(id, __ZLVUuid(neighbor["fid"].get<std::string>()));
        }
        nodes.emplace(id, node);
    }
    for (const auto& [from, to] : links) {
        if (nodes.count(to) != 0) {
            linkBoth(nodes.at(from), nodes.at(to));
        }
    }
    site->graph = std::make_shared<__ZLVInternalSiteGraph>(1, nodes);

    __ZLVPathfinderHelper::Obstacles obstacles;
    for (const auto& feature : readJson(folder + "obstacles.json")["features"]) {
        const JsonDocument document(feature.dump());
        const __ZLVObstacle obstacle(document.root());
        const __ZLVLocation location = obstacle.getLocation();
        obstacles[location.getBuildingId()][location.getLevelIndex()].push_back(obstacle);
    }
    site->configurations = {{10, std::make_shared<__ZLVConfiguration>(false)}};
    site->trees = __ZLVPathfinderHelper::createObstacleTrees(
        __ZLVPathfinderHelper::getObstaclePolygons(obstacles, reference, site->configurations));
    pickRoutes(*site, 1);
    return site;
}

std::unique_ptr<Site> makeSynthetic(int totalNodes) {
    constexpr int kBuildings = 3;
    constexpr int kLevels = 5;
    constexpr double kSpacing = 6; // metres between corridor nodes
    constexpr int kObstacles = 2000;
    const int side = static_cast<int>(std::sqrt(totalNodes / double(kBuildings * kLevels)));
    const double buildingWidth = side * kSpacing + 20;
    auto site = std::make_unique<Site>();
    __ZLVInternalSiteGraph::NodeMap nodes;
    uint64_t next = 1;
    std::mt19937 random(17);
    // lattice[building][level][row * side + column]
    std::vector<std::vector<std::vector<Node>>> lattice(kBuildings, std::vector<std::vector<Node>>(kLevels));
    for (int b = 0; b < kBuildings; ++b) {
        for (int l = 0; l < kLevels; ++l) {
            auto& cells = lattice[b][l];
            for (int r = 0; r < side; ++r) {
                for (int c = 0; c < side; ++c) {
                    cells.push_back(std::make_shared<__ZLVInternalGraphNode>(
                        __ZLVUuid(1, next++),
                        __ZLVInternalPosition(b * buildingWidth + c * kSpacing, r * kSpacing, l, 1, b),
                        __ZLVInternalGraphNode::NeighborMap(), __ZLVPathfindingClass::Regular));
                    if (c > 0) {
                        linkBoth(cells.back(), cells[cells.size() - 2]);
                    }
                    if (r > 0) {
                        linkBoth(cells.back(), cells[cells.size() - 1 - side]);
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
                const Node at = lattice[b][l][row * side + column];
                Node lift = std::make_shared<__ZLVInternalPortalNode>(
                    __ZLVInternalGraphNode(__ZLVUuid(2, next++), at->getPosition(), {},
                                           __ZLVPathfindingClass::Regular),
                    "lift-node", true, true, false, 30.0, __ZLVUuid(3, b * 10 + g + 1));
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
        const Node east = lattice[b][1][row * side + side - 1];
        const Node west = lattice[b + 1][1][row * side];
        const __ZLVUuid group(4, b + 1);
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
    site->graph = std::make_shared<__ZLVInternalSiteGraph>(1, nodes);

    // Box obstacles of three types inside lattice cells (away from the corridors), spread over the levels.
    const char* types[] = {"shop", "wall", "void"};
    std::vector<std::map<std::pair<int, int>, bool>> used(kBuildings * kLevels);
    __ZLVPathfinderHelper::ObstaclePolygons polygons;
    for (int i = 0; i < kObstacles; ++i) {
        const int b = static_cast<int>(random() % kBuildings);
        const int l = static_cast<int>(random() % kLevels);
        const int r = static_cast<int>(random() % (side - 1));
        const int c = static_cast<int>(random() % (side - 1));
        if (used[b * kLevels + l][{r, c}]) {
            continue;
        }
        used[b * kLevels + l][{r, c}] = true;
        const double x = b * buildingWidth + c * kSpacing;
        const double y = r * kSpacing;
        polygons[b][l][types[i % 3]].push_back(
            __ZLVPolygon({{x + 1, y + 1}, {x + 5, y + 1}, {x + 5, y + 5}, {x + 1, y + 5}}));
    }
    site->trees = __ZLVPathfinderHelper::createObstacleTrees(polygons);
    for (int b = 0; b < kBuildings; ++b) {
        site->configurations[b] = std::make_shared<__ZLVConfiguration>(false);
    }
    pickRoutes(*site, 2);
    return site;
}

Site& site(int which) {
    static std::unique_ptr<Site> sites[3];
    if (!sites[which]) {
        sites[which] = which == 0 ? loadMall() : makeSynthetic(which == 1 ? 10000 : 50000);
        sites[which]->processor = std::make_unique<__ZLVGraphProcessor>(
            sites[which]->graph, sites[which]->trees, sites[which]->configurations);
    }
    return *sites[which];
}

std::vector<Node> zelvorAStar(const __ZLVInternalSiteGraph& graph, const Node& source,
                              const Node& destination, const Configurations& configurations) {
    __ZLVAStar<Node> search(
        [&](const Node& node, const Node&) {
            std::vector<Node> next;
            next.reserve(node->neighbors().size());
            for (const auto& [id, link] : node->neighbors()) {
                if (Node n = graph.getNode(id)) {
                    next.push_back(std::move(n));
                }
            }
            return next;
        },
        [&](const Node& node) {
            return __ZLVPathfinderHelper::getHeuristic(*node, *destination, configurations, graph);
        },
        [&](const Node& from, const Node& to) {
            return __ZLVPathfinderHelper::getTravelCost(*from, *to, configurations);
        },
        [&](const Node& node) { return node == destination; });
    return search.findPath(source);
}

// A deep copy of the processed graph: what each search paid before it joined its ends onto the shared
// graph and restored it afterwards.
void BM_DeepCopy(benchmark::State& state) {
    Site& s = site(static_cast<int>(state.range(0)));
    const auto graph = s.processor->getProcessedGraph();
    for (auto _ : state) {
        __ZLVInternalSiteGraph copy(*graph);
        benchmark::DoNotOptimize(copy.getSiteId());
    }
    state.counters["nodes"] = static_cast<double>(graph->nodes().size());
}

// Both ends joined onto the shared graph; the graph is restored outside the timing.
void BM_JoinEnds(benchmark::State& state) {
    Site& s = site(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = s.routes[i++ % s.routes.size()];
        benchmark::DoNotOptimize(s.processor->addSourceDestination(from, to));
        state.PauseTiming();
        s.processor->restoreGraph();
        state.ResumeTiming();
    }
}

void BM_AStar(benchmark::State& state) {
    Site& s = site(static_cast<int>(state.range(0)));
    const auto& [from, to] = s.routes[0];
    const __ZLVGraphProcessor::ScopedSourceDestination joined(*s.processor, from, to);
    const auto graph = s.processor->getProcessedGraph();
    size_t length = 0;
    for (auto _ : state) {
        length = zelvorAStar(*graph, joined.getPair().source, joined.getPair().destination, s.configurations)
                     .size();
    }
    state.counters["pathNodes"] = static_cast<double>(length);
}

struct BoostGoalReached {};

class BoostGoalVisitor : public boost::default_astar_visitor {
public:
    explicit BoostGoalVisitor(size_t goal) : _goal(goal) {}
    template <class Graph> void examine_vertex(size_t vertex, const Graph&) {
        if (vertex == _goal) {
            throw BoostGoalReached();
        }
    }

private:
    size_t _goal;
};

// The same search in Boost: the processed graph with the ends joined, as an adjacency list weighted with
// the same step costs, and the same estimate.
void BM_BoostAStar(benchmark::State& state) {
    using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                             boost::property<boost::edge_weight_t, double>>;
    Site& s = site(static_cast<int>(state.range(0)));
    const auto& [from, to] = s.routes[0];
    const __ZLVGraphProcessor::ScopedSourceDestination joined(*s.processor, from, to);
    const auto graph = s.processor->getProcessedGraph();
    std::vector<Node> nodes;
    std::unordered_map<__ZLVUuid, size_t> index;
    for (const auto& [id, node] : graph->nodes()) {
        index[id] = nodes.size();
        nodes.push_back(node);
    }
    BoostGraph boostGraph(nodes.size());
    for (const Node& node : nodes) {
        for (const auto& [id, link] : node->neighbors()) {
            if (const Node target = graph->getNode(id)) {
                boost::add_edge(index[node->getId()], index[id],
                                __ZLVPathfinderHelper::getTravelCost(*node, *target, s.configurations),
                                boostGraph);
            }
        }
    }
    const size_t start = index[joined.getPair().source->getId()];
    const size_t goal = index[joined.getPair().destination->getId()];
    const Node destination = joined.getPair().destination;
    std::vector<size_t> predecessors(nodes.size());
    std::vector<double> distances(nodes.size());
    for (auto _ : state) {
        try {
            boost::astar_search(
                boostGraph, start,
                [&](size_t vertex) {
                    return __ZLVPathfinderHelper::getHeuristic(*nodes[vertex], *destination, s.configurations,
                                                               *graph);
                },
                boost::predecessor_map(predecessors.data())
                    .distance_map(distances.data())
                    .visitor(BoostGoalVisitor(goal)));
        } catch (const BoostGoalReached&) {
        }
        benchmark::DoNotOptimize(distances[goal]);
    }
    state.counters["cost"] = distances[goal];
    const auto path = zelvorAStar(*graph, joined.getPair().source, destination, s.configurations);
    double cost = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        cost += __ZLVPathfinderHelper::getTravelCost(*path[i - 1], *path[i], s.configurations);
    }
    state.counters["zelvorCost"] = cost;
}

// Everything one route search costs: join, search, restore.
void BM_FullSearch(benchmark::State& state) {
    Site& s = site(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = s.routes[i++ % s.routes.size()];
        const __ZLVGraphProcessor::ScopedSourceDestination joined(*s.processor, from, to);
        benchmark::DoNotOptimize(zelvorAStar(*s.processor->getProcessedGraph(), joined.getPair().source,
                                             joined.getPair().destination, s.configurations));
    }
}

// 0: the sample mall; 1: synthetic 10,000 nodes; 2: synthetic 50,000 nodes.
BENCHMARK(BM_DeepCopy)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinEnds)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AStar)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostAStar)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
