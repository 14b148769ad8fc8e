// The public route's own cost: converting a calculated route through 500 graph nodes with its directions
// into public models (every node of its three node lists and every direction, as an application reading
// the whole route does), beside the engine's calculation of the same route (the pathfinder's search with
// smoothing, simplification and directions, and the conversion into the engine's geographic path). The
// route runs along a zigzag corridor of 500 nodes whose corners small walls keep from being cut, so that
// every graph node stays a turn of the route (the smoothed node list is longer still; the counters give
// each list's length). BM_ConversionShareOfRoute reports the conversion's share of the calculation in
// percent, medians of 21 alternate runs (the goal: under 5).
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathDirection.h"
#include "api/model/ZLVPathNode.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVSite.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVInternalGraphNode.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathfinder.h"

#include "tools/walk-simulator/SampleMall.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int32_t kPathModelsBenchSite = 3;
constexpr int32_t kPathModelsBenchBuilding = 30;
constexpr int kPathModelsBenchNodes = 500;
constexpr double kPathModelsBenchStep = 4.0; // metres between corners, along and across the corridor

struct PathModelsBenchRoute {
    std::shared_ptr<sample_mall::Buildings> sites;
    __ZLVGeoPoint centre{30.29, 120.07};
    std::unique_ptr<__ZLVPathfinder> pathfinder;
    std::shared_ptr<__ZLVLocation> from;
    std::shared_ptr<__ZLVLocation> to;
    std::shared_ptr<__ZLVPath> path; // the route, calculated once
};

__ZLVInternalPosition pathModelsBenchCorner(int index) {
    return __ZLVInternalPosition(index * kPathModelsBenchStep, (index % 2) * kPathModelsBenchStep, 0,
                                 kPathModelsBenchSite, kPathModelsBenchBuilding);
}

std::shared_ptr<__ZLVPath> pathModelsBenchCalculate(PathModelsBenchRoute& route) {
    const auto internal = route.pathfinder->findPath(
        __ZLVInternalPosition::fromLocation(*route.from, route.centre),
        __ZLVInternalPosition::fromLocation(*route.to, route.centre), ZLV::kUnsetReal, __ZLVTime::now());
    return internal
               ? __ZLVInternalGraphHelper::toPath(internal, route.from, route.to, route.centre, route.sites)
               : nullptr;
}

PathModelsBenchRoute& pathModelsBenchRoute() {
    static PathModelsBenchRoute route = [] {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
        PathModelsBenchRoute result;
        auto site = std::make_shared<__ZLVSite>(kPathModelsBenchSite, "", "Zigzag");
        auto building = std::make_shared<__ZLVBuilding>(kPathModelsBenchBuilding, "", "Corridor", site);
        building->addLevel(std::make_shared<__ZLVLevel>(0, "G", "Ground floor", building, ""));
        site->addBuilding(building);
        result.sites = std::make_shared<sample_mall::Buildings>(site);

        // Corner i at (4i, 0) or (4i, 4); a wall across the straight line between its two neighbours.
        __ZLVInternalSiteGraph::NodeMap nodes;
        std::vector<std::shared_ptr<__ZLVInternalGraphNode>> corners;
        __ZLVMultiPolygon walls;
        for (int i = 0; i < kPathModelsBenchNodes; ++i) {
            corners.push_back(std::make_shared<__ZLVInternalGraphNode>(
                __ZLVUuid(0, static_cast<uint64_t>(i + 1)), pathModelsBenchCorner(i),
                __ZLVInternalGraphNode::NeighborMap(), __ZLVPathfindingClass::Regular));
            if (i > 0) {
                corners[i - 1]->addNeighbor(__ZLVInternalGraphNeighbor(corners[i]->getId(), 1.0));
                corners[i]->addNeighbor(__ZLVInternalGraphNeighbor(corners[i - 1]->getId(), 1.0));
            }
            if (i > 0 && i + 1 < kPathModelsBenchNodes) {
                const double x = i * kPathModelsBenchStep;
                const double y = ((i + 1) % 2) * kPathModelsBenchStep;
                walls.push_back(__ZLVPolygon(
                    {{x - 0.3, y - 1.5}, {x + 0.3, y - 1.5}, {x + 0.3, y + 1.5}, {x - 0.3, y + 1.5}}));
            }
        }
        for (const auto& corner : corners) {
            nodes.emplace(corner->getId(), corner);
        }
        const __ZLVPathfinder::Configurations configurations{
            {kPathModelsBenchBuilding, std::make_shared<__ZLVConfiguration>(false)}};
        result.pathfinder = std::make_unique<__ZLVPathfinder>(
            std::make_shared<__ZLVInternalSiteGraph>(kPathModelsBenchSite, nodes),
            __ZLVPathfinder::ObstaclePolygons{{kPathModelsBenchBuilding, {{0, {{"wall", walls}}}}}},
            configurations, __ZLVPathfindingMode::All, result.sites);
        result.from = std::make_shared<__ZLVLocation>(pathModelsBenchCorner(0).toLocation(result.centre));
        result.to = std::make_shared<__ZLVLocation>(
            pathModelsBenchCorner(kPathModelsBenchNodes - 1).toLocation(result.centre));
        result.path = pathModelsBenchCalculate(result);
        if (!result.path ||
            result.path->getMetroNodes().size() != static_cast<size_t>(kPathModelsBenchNodes) ||
            result.path->getDirections().size() + 20 < static_cast<size_t>(kPathModelsBenchNodes)) {
            throw std::runtime_error("the zigzag route lost its corners");
        }
        return result;
    }();
    return route;
}

// What an application reading the whole route builds: every node of the three lists, every direction.
size_t pathModelsBenchReadAll(const ZLVPath& path) {
    size_t objects = 0;
    objects += path.nodes().size();
    objects += path.metroNodes().size();
    objects += path.directionalNodes().size();
    const auto directions = path.directions();
    objects += directions.size();
    benchmark::DoNotOptimize(directions.back()->location()->coordinate());
    return objects;
}

void pathModelsBenchCounters(benchmark::State& state, const __ZLVPath& path) {
    state.counters["nodes"] = static_cast<double>(path.getNodes().size());
    state.counters["metroNodes"] = static_cast<double>(path.getMetroNodes().size());
    state.counters["directionalNodes"] = static_cast<double>(path.getDirectionalNodes().size());
    state.counters["directions"] = static_cast<double>(path.getDirections().size());
}

void BM_ConvertRouteToPublicModels(benchmark::State& state) {
    PathModelsBenchRoute& route = pathModelsBenchRoute();
    for (auto _ : state) {
        const auto path = ZLVPath::initWithPath(route.path);
        benchmark::DoNotOptimize(pathModelsBenchReadAll(*path));
    }
    pathModelsBenchCounters(state, *route.path);
}

// The reference: the engine calculating the same route.
void BM_EngineCalculatesTheRoute(benchmark::State& state) {
    PathModelsBenchRoute& route = pathModelsBenchRoute();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pathModelsBenchCalculate(route));
    }
    pathModelsBenchCounters(state, *route.path);
}

// Both, alternately, 21 times per iteration: the median conversion over the median calculation.
void BM_ConversionShareOfRoute(benchmark::State& state) {
    PathModelsBenchRoute& route = pathModelsBenchRoute();
    using Clock = std::chrono::steady_clock;
    double share = 0.0;
    for (auto _ : state) {
        std::vector<double> engine;
        std::vector<double> conversion;
        for (int round = 0; round < 21; ++round) {
            const auto start = Clock::now();
            const auto path = pathModelsBenchCalculate(route);
            const auto calculated = Clock::now();
            benchmark::DoNotOptimize(pathModelsBenchReadAll(*ZLVPath::initWithPath(path)));
            const auto converted = Clock::now();
            engine.push_back(std::chrono::duration<double>(calculated - start).count());
            conversion.push_back(std::chrono::duration<double>(converted - calculated).count());
        }
        std::nth_element(engine.begin(), engine.begin() + 10, engine.end());
        std::nth_element(conversion.begin(), conversion.begin() + 10, conversion.end());
        share = 100.0 * conversion[10] / engine[10];
    }
    state.counters["share_percent"] = share;
}

} // namespace

BENCHMARK(BM_ConvertRouteToPublicModels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineCalculatesTheRoute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConversionShareOfRoute)->Unit(benchmark::kMillisecond)->Iterations(3);
