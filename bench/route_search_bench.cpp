// One route search split into its steps (joining the two ends onto the shared graph, A*, restoring the
// graph), beside the Boost Graph Library's astar_search over the same graph with the same step costs and
// estimate; then the whole search as the path sessions call it (the pathfinder's findPath: join, search
// with the portal rules, restore, smoothing, simplification, directions) over 100 seeded pairs per site,
// with the median and 99th percentile of one route, its heap allocations and a digest of the routes found
// (equal digests: the same routes, bit for bit, as another build's), beside the previous whole
// search (the same steps with the search over the node objects, each step looking its neighbours up by
// identifier) and Boost's search of each pair over the same joined graph. Sites: the generated sample mall
// (resources/sample-site, about 2,000 nodes on five levels) and synthetic sites of about 10,000 and 50,000
// nodes (tests/support/SyntheticRoutingSite.h: three buildings of five levels, corridors on a 6 m lattice,
// 2,000 box obstacles between the corridors, four lifts per building, bridges between buildings).
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/routing/ZLVPathPostProcessing.h"
#include "engine/routing/__ZLVAStar.h"
#include "engine/routing/__ZLVDirectionCalculator.h"
#include "engine/routing/__ZLVGraphProcessor.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "engine/routing/__ZLVPathfinderHelper.h"
#include "engine/routing/__ZLVSearchCostModel.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SyntheticRoutingSite.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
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

using Routes = std::vector<std::pair<__ZLVInternalPosition, __ZLVInternalPosition>>;

struct Site {
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
    __ZLVPathfinderHelper::ObstaclePolygons polygons;
    __ZLVPathfinderHelper::ObstacleTrees trees;
    Configurations configurations;
    Routes routes;      // 16, for the steps
    Routes wholeRoutes; // 100, for the whole search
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
Routes pickRoutes(const Site& site, uint32_t seed, int count) {
    Routes routes;
    std::vector<Node> walkable;
    for (const auto& [id, node] : site.graph->nodes()) {
        if (!node->isPortal()) {
            walkable.push_back(node);
        }
    }
    std::sort(walkable.begin(), walkable.end(),
              [](const Node& a, const Node& b) { return a->getId() < b->getId(); });
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        const auto from = walkable[random() % walkable.size()]->getPosition();
        const auto to = walkable[random() % walkable.size()]->getPosition();
        const auto shifted = [](const __ZLVInternalPosition& p) {
            return __ZLVInternalPosition(p.getX() + 0.7, p.getY() + 0.7, p.getLevelIndex(), p.getSiteId(),
                                         p.getBuildingId());
        };
        routes.emplace_back(shifted(from), shifted(to));
    }
    return routes;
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
    site->polygons = __ZLVPathfinderHelper::getObstaclePolygons(obstacles, reference, site->configurations);
    site->trees = __ZLVPathfinderHelper::createObstacleTrees(site->polygons);
    site->routes = pickRoutes(*site, 1, 16);
    site->wholeRoutes = pickRoutes(*site, 3, 100);
    return site;
}

std::unique_ptr<Site> makeSynthetic(int totalNodes) {
    SyntheticRoutingSite::Site generated = SyntheticRoutingSite::make(totalNodes);
    auto site = std::make_unique<Site>();
    site->graph = generated.graph;
    site->polygons = std::move(generated.polygons);
    site->trees = __ZLVPathfinderHelper::createObstacleTrees(site->polygons);
    site->configurations = std::move(generated.configurations);
    site->routes = pickRoutes(*site, 2, 16);
    site->wholeRoutes = pickRoutes(*site, 4, 100);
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

// `levelChange`: the processor's smallest level change, the estimate's lower bound for one.
std::vector<Node> zelvorAStar(const __ZLVInternalSiteGraph& graph, const Node& source,
                              const Node& destination, const Configurations& configurations,
                              double levelChange) {
    const __ZLVSearchCostModel costs(configurations, graph, *destination, levelChange);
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
        [&](const Node& node) { return costs.heuristic(*node); },
        [&](const Node& from, const Node& to) { return costs.travelCost(*from, *to); },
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
        length = zelvorAStar(*graph, joined.getPair().source, joined.getPair().destination, s.configurations,
                             s.processor->getSmallestLevelChangeTime())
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

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, double>>;

// The processed graph with the ends joined, as an adjacency list weighted with the same step costs.
struct BoostJoined {
    std::vector<Node> nodes;
    std::unordered_map<__ZLVUuid, size_t> index;
    BoostGraph graph;
};

std::unique_ptr<BoostJoined> boostJoined(const __ZLVInternalSiteGraph& graph,
                                         const Configurations& configurations) {
    auto joined = std::make_unique<BoostJoined>();
    for (const auto& [id, node] : graph.nodes()) {
        joined->index[id] = joined->nodes.size();
        joined->nodes.push_back(node);
    }
    for (size_t i = 0; i < joined->nodes.size(); ++i) {
        boost::add_vertex(joined->graph);
    }
    for (const Node& node : joined->nodes) {
        for (const auto& [id, link] : node->neighbors()) {
            if (const Node target = graph.getNode(id)) {
                boost::add_edge(joined->index[node->getId()], joined->index[id],
                                __ZLVPathfinderHelper::getTravelCost(*node, *target, configurations),
                                joined->graph);
            }
        }
    }
    return joined;
}

// Boost's A* from the source to the destination with the same estimate, read through the same cost model
// as the pathfinder's search; the cost found.
double boostSearch(const BoostJoined& joined, const __ZLVInternalSiteGraph& graph, const Node& source,
                   const Node& destination, const Configurations& configurations, double levelChange,
                   std::vector<size_t>& predecessors, std::vector<double>& distances) {
    const size_t start = joined.index.at(source->getId());
    const size_t goal = joined.index.at(destination->getId());
    predecessors.resize(joined.nodes.size());
    distances.resize(joined.nodes.size());
    const __ZLVSearchCostModel costs(configurations, graph, *destination, levelChange);
    try {
        boost::astar_search(
            joined.graph, start, [&](size_t vertex) { return costs.heuristic(*joined.nodes[vertex]); },
            boost::predecessor_map(predecessors.data())
                .distance_map(distances.data())
                .visitor(BoostGoalVisitor(goal)));
    } catch (const BoostGoalReached&) {
    }
    return distances[goal];
}

// The same search in Boost over the same joined graph.
void BM_BoostAStar(benchmark::State& state) {
    Site& s = site(static_cast<int>(state.range(0)));
    const auto& [from, to] = s.routes[0];
    const __ZLVGraphProcessor::ScopedSourceDestination joined(*s.processor, from, to);
    const auto graph = s.processor->getProcessedGraph();
    const auto boost = boostJoined(*graph, s.configurations);
    const Node destination = joined.getPair().destination;
    std::vector<size_t> predecessors;
    std::vector<double> distances;
    double cost = 0;
    for (auto _ : state) {
        cost = boostSearch(*boost, *graph, joined.getPair().source, destination, s.configurations,
                           s.processor->getSmallestLevelChangeTime(), predecessors, distances);
        benchmark::DoNotOptimize(cost);
    }
    state.counters["cost"] = cost;
    const auto path = zelvorAStar(*graph, joined.getPair().source, destination, s.configurations,
                                  s.processor->getSmallestLevelChangeTime());
    double zelvorCost = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        zelvorCost += __ZLVPathfinderHelper::getTravelCost(*path[i - 1], *path[i], s.configurations);
    }
    state.counters["zelvorCost"] = zelvorCost;
}

// Median and 99th percentile (nearest rank) of one route, in milliseconds of wall time and of the thread's
// CPU time (the latter barely moved by other work on a shared machine).
struct RouteTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
};

void reportPercentiles(benchmark::State& state, RouteTimes times) {
    const auto report = [&state](std::vector<double>& milliseconds, const std::string& suffix) {
        std::sort(milliseconds.begin(), milliseconds.end());
        const auto rank = [&](double q) {
            const size_t index =
                static_cast<size_t>(std::ceil(q * static_cast<double>(milliseconds.size()))) - 1;
            return milliseconds[std::min(index, milliseconds.size() - 1)];
        };
        state.counters["median_" + suffix] = rank(0.5);
        state.counters["p99_" + suffix] = rank(0.99);
    };
    report(times.wall, "ms");
    report(times.cpu, "cpu_ms");
}

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Times one call into `times`.
template <class Call> void timeRoute(RouteTimes& times, Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMilliseconds();
    call();
    times.cpu.push_back(threadCpuMilliseconds() - cpuStart);
    times.wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

// A digest of the routes found (every coordinate of the search result, the smoothed and the simplified
// route, bit for bit, and the distance and time), so that two builds can be shown to find the same routes.
class RouteDigest {
public:
    void add(const std::shared_ptr<__ZLVInternalPath>& path) {
        if (!path) {
            mix(0);
            return;
        }
        for (const auto& nodes : {path->getMetroNodes(), path->getNodes(), path->getDirectionalNodes()}) {
            mix(nodes.size());
            for (const auto& node : nodes) {
                mix(bits(node.getPosition().getX()));
                mix(bits(node.getPosition().getY()));
                mix(static_cast<uint64_t>(node.getPosition().getLevelIndex()));
            }
        }
        mix(bits(path->getWalkingDistance()));
        mix(bits(path->getTravelTime()));
    }
    // 48 bits, exact in a counter.
    double value() const { return static_cast<double>(_hash >> 16); }

private:
    static uint64_t bits(double value) {
        uint64_t out = 0;
        std::memcpy(&out, &value, sizeof(out));
        return out;
    }
    void mix(uint64_t value) { _hash = (_hash ^ value) * 0x100000001b3ULL; }

    uint64_t _hash = 0xcbf29ce484222325ULL;
};

// The whole search of each of the 100 pairs through the pathfinder, one pass per iteration.
void BM_FindPath(benchmark::State& state) {
    Site& s = site(static_cast<int>(state.range(0)));
    __ZLVPathfinder pathfinder(s.graph, s.polygons, s.configurations, __ZLVPathfindingMode::All, nullptr);
    // Without building titles the directions warn on every portal: not part of what a search costs.
    const int logLevel = __ZLVLogger::minimumLevel();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
    RouteTimes times;
    size_t found = 0;
    int64_t allocations = 0;
    std::vector<std::shared_ptr<__ZLVInternalPath>> paths; // kept for the digest, released untimed
    for (auto _ : state) {
        times = RouteTimes();
        found = 0;
        paths.assign(s.wholeRoutes.size(), nullptr);
        const int64_t before = threadAllocationCount();
        for (size_t i = 0; i < s.wholeRoutes.size(); ++i) {
            const auto& [from, to] = s.wholeRoutes[i];
            timeRoute(times, [&] {
                paths[i] = pathfinder.findPath(from, to, ZLV::kUnsetReal, __ZLVTime::TimePoint());
                found += paths[i] ? 1 : 0;
            });
        }
        allocations = threadAllocationCount() - before;
    }
    RouteDigest digest;
    for (const auto& path : paths) {
        digest.add(path);
    }
    __ZLVLogger::setMinimumLevel(logLevel);
    reportPercentiles(state, times);
    state.counters["allocations"] =
        static_cast<double>(allocations) / static_cast<double>(s.wholeRoutes.size());
    state.counters["found"] = static_cast<double>(found);
    state.counters["routes"] = digest.value();
}

// The previous whole search, for comparison: join, the search over the node objects with the portal
// rules (every neighbour looked up by identifier, a list made per node, records in a hash map), restore,
// then the same post-processing as the pathfinder's.
std::shared_ptr<__ZLVInternalPath> previousFindPath(Site& s, const __ZLVDirectionCalculator& directions,
                                                    const __ZLVInternalPosition& from,
                                                    const __ZLVInternalPosition& to) {
    std::vector<Node> sequence;
    {
        const __ZLVGraphProcessor::ScopedSourceDestination joined(*s.processor, from, to);
        const Node start = joined.getPair().source;
        const Node goal = joined.getPair().destination;
        const auto graph = s.processor->getProcessedGraph();
        const Configurations& configurations = s.configurations;
        const double levelChange = s.processor->getSmallestLevelChangeTime();
        __ZLVAStar<Node> search(
            [&graph](const Node& node, const Node& parent) {
                const bool entering = node->isPortal() && (!parent || !parent->isPortal());
                const __ZLVUuid* group =
                    entering ? &static_cast<const __ZLVInternalPortalNode&>(*node).getPortalGroupId()
                             : nullptr;
                std::vector<Node> next;
                next.reserve(node->neighbors().size());
                for (const auto& [id, link] : node->neighbors()) {
                    Node neighbor = graph->getNode(id);
                    if (!neighbor) {
                        continue;
                    }
                    if (neighbor->isPortal()) {
                        const auto& portal = static_cast<const __ZLVInternalPortalNode&>(*neighbor);
                        if (entering) {
                            if (portal.getPortalGroupId() == *group) {
                                next.push_back(portal.clone());
                            }
                            continue;
                        }
                    } else if (entering) {
                        continue;
                    }
                    next.push_back(std::move(neighbor));
                }
                return next;
            },
            [&graph, &goal, &configurations, levelChange](const Node& node) {
                return __ZLVPathfinderHelper::getHeuristic(*node, *goal, configurations, *graph, levelChange);
            },
            [&configurations](const Node& a, const Node& b) {
                return __ZLVPathfinderHelper::getTravelCost(*a, *b, configurations);
            },
            [&goal](const Node& node) { return node.get() == goal.get(); });
        sequence = search.findPath(start);
    }
    if (sequence.empty()) {
        return nullptr;
    }
    auto path = std::make_shared<__ZLVInternalPath>();
    path->setMetroNodes(__ZLVInternalGraphHelper::toInternalPathNodes(sequence));
    path->setNodes(ZLV::smoothPath(path->getMetroNodes(), s.trees, s.configurations));
    const std::vector<__ZLVInternalPathNode> directional =
        ZLV::simplifyPath(path->getNodes(), s.trees, s.configurations);
    path->setDirectionalNodes(directional);
    path->setDirections(
        directions.calculateDirections(directional, __ZLVPathfindingMode::All, ZLV::kUnsetReal));
    path->setWalkingDistance(__ZLVPathfinderHelper::getPathLength(directional));
    path->setTravelTime(__ZLVPathfinderHelper::getPathTravelTime(directional, s.configurations));
    return path;
}

void BM_FindPathPrevious(benchmark::State& state) {
    Site& s = site(static_cast<int>(state.range(0)));
    const __ZLVDirectionCalculator directions(s.configurations, nullptr);
    const int logLevel = __ZLVLogger::minimumLevel();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
    RouteTimes times;
    size_t found = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        times = RouteTimes();
        found = 0;
        const int64_t before = threadAllocationCount();
        for (const auto& [from, to] : s.wholeRoutes) {
            timeRoute(times, [&] {
                const auto path = previousFindPath(s, directions, from, to);
                found += path ? 1 : 0;
                benchmark::DoNotOptimize(path);
            });
        }
        allocations = threadAllocationCount() - before;
    }
    __ZLVLogger::setMinimumLevel(logLevel);
    reportPercentiles(state, times);
    state.counters["allocations"] =
        static_cast<double>(allocations) / static_cast<double>(s.wholeRoutes.size());
    state.counters["found"] = static_cast<double>(found);
}

// Boost's search alone of each of the same 100 pairs, over the graph joined for that pair (the joining
// and the conversion to Boost's graph untimed).
void BM_BoostAStarPairs(benchmark::State& state) {
    Site& s = site(static_cast<int>(state.range(0)));
    RouteTimes times;
    std::vector<size_t> predecessors;
    std::vector<double> distances;
    for (auto _ : state) {
        times = RouteTimes();
        for (const auto& [from, to] : s.wholeRoutes) {
            state.PauseTiming();
            const __ZLVGraphProcessor::ScopedSourceDestination joined(*s.processor, from, to);
            const auto graph = s.processor->getProcessedGraph();
            const auto boost = boostJoined(*graph, s.configurations);
            state.ResumeTiming();
            timeRoute(times, [&] {
                benchmark::DoNotOptimize(boostSearch(
                    *boost, *graph, joined.getPair().source, joined.getPair().destination, s.configurations,
                    s.processor->getSmallestLevelChangeTime(), predecessors, distances));
            });
        }
    }
    reportPercentiles(state, times);
}

// Everything one route search costs: join, search, restore.
void BM_FullSearch(benchmark::State& state) {
    Site& s = site(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = s.routes[i++ % s.routes.size()];
        const __ZLVGraphProcessor::ScopedSourceDestination joined(*s.processor, from, to);
        benchmark::DoNotOptimize(zelvorAStar(*s.processor->getProcessedGraph(), joined.getPair().source,
                                             joined.getPair().destination, s.configurations,
                                             s.processor->getSmallestLevelChangeTime()));
    }
}

// 0: the sample mall; 1: synthetic 10,000 nodes; 2: synthetic 50,000 nodes.
BENCHMARK(BM_DeepCopy)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinEnds)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AStar)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostAStar)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPathPrevious)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FindPath)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BoostAStarPairs)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
