// A whole route on the generated sample mall (resources/sample-site): the pathfinder's findPath, end to
// end (joining both ends to the graph, the search with its portal rules, smoothing, simplification and
// directions), beside the search core alone (joining both ends, a plain A* over the joined graph,
// restoring the graph) on the same processor data. 100 random pairs of shops; each benchmark iteration
// runs all of them and reports the median and the 99th percentile of one route in milliseconds.
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/routing/__ZLVAStar.h"
#include "engine/routing/__ZLVGraphProcessor.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVPathfinder.h"

#include "tools/walk-simulator/SampleMall.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Node = std::shared_ptr<__ZLVInternalGraphNode>;

struct PathfinderBenchMall {
    std::shared_ptr<__ZLVSite> site;
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
    __ZLVPathfinderHelper::ObstaclePolygons obstacles;
    __ZLVPathfinderHelper::Configurations configurations;
    std::vector<std::pair<__ZLVInternalPosition, __ZLVInternalPosition>> pairs;
};

const PathfinderBenchMall& pathfinderBenchMall() {
    static const PathfinderBenchMall mall = [] {
        PathfinderBenchMall result;
        sample_mall::Routing mall = sample_mall::routing();
        result.site = mall.site;
        result.configurations = mall.configurations;
        result.graph = mall.graph;
        result.obstacles = mall.obstacles;
        std::vector<__ZLVInternalPosition> shops;
        for (const __ZLVPoi& poi : mall.pois) {
            if (poi.getTypeCode() == "shop") {
                shops.push_back(__ZLVInternalPosition::fromLocation(poi.getLocation(), mall.centre));
            }
        }
        std::mt19937 random(30);
        while (result.pairs.size() < 100) {
            const auto& from = shops[random() % shops.size()];
            const auto& to = shops[random() % shops.size()];
            if (!(from == to)) {
                result.pairs.emplace_back(from, to);
            }
        }
        return result;
    }();
    return mall;
}

// Median and 99th percentile (nearest rank) of one route, in milliseconds.
void pathfinderBenchReport(benchmark::State& state, std::vector<double> milliseconds, size_t found) {
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto rank = [&](double q) {
        const size_t index = static_cast<size_t>(std::ceil(q * static_cast<double>(milliseconds.size()))) - 1;
        return milliseconds[std::min(index, milliseconds.size() - 1)];
    };
    state.counters["median_ms"] = rank(0.5);
    state.counters["p99_ms"] = rank(0.99);
    state.counters["max_ms"] = milliseconds.back();
    state.counters["routes_found"] = static_cast<double>(found);
}

double pathfinderBenchSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FindPathEndToEnd(benchmark::State& state) {
    const PathfinderBenchMall& mall = pathfinderBenchMall();
    __ZLVPathfinder pathfinder(mall.graph, mall.obstacles, mall.configurations, __ZLVPathfindingMode::All,
                               std::make_shared<sample_mall::Buildings>(mall.site));
    std::vector<double> milliseconds;
    size_t found = 0;
    for (auto _ : state) {
        milliseconds.clear();
        found = 0;
        for (const auto& [from, to] : mall.pairs) {
            const auto start = std::chrono::steady_clock::now();
            const auto path = pathfinder.findPath(from, to, ZLV::kUnsetReal, __ZLVTime::TimePoint());
            milliseconds.push_back(pathfinderBenchSince(start));
            found += path ? 1 : 0;
            benchmark::DoNotOptimize(path);
        }
    }
    pathfinderBenchReport(state, milliseconds, found);
}

void BM_SearchCoreAlone(benchmark::State& state) {
    const PathfinderBenchMall& mall = pathfinderBenchMall();
    __ZLVGraphProcessor processor(mall.graph, __ZLVPathfinderHelper::createObstacleTrees(mall.obstacles),
                                  mall.configurations);
    std::vector<double> milliseconds;
    size_t found = 0;
    for (auto _ : state) {
        milliseconds.clear();
        found = 0;
        for (const auto& [from, to] : mall.pairs) {
            const auto start = std::chrono::steady_clock::now();
            std::vector<Node> nodes;
            {
                const __ZLVGraphProcessor::ScopedSourceDestination joined(processor, from, to);
                const auto graph = processor.getProcessedGraph();
                const Node goal = joined.getPair().destination;
                __ZLVAStar<Node> search(
                    [&](const Node& node, const Node&) {
                        std::vector<Node> next;
                        next.reserve(node->neighbors().size());
                        for (const auto& [id, link] : node->neighbors()) {
                            if (Node n = graph->getNode(id)) {
                                next.push_back(std::move(n));
                            }
                        }
                        return next;
                    },
                    [&](const Node& node) {
                        return __ZLVPathfinderHelper::getHeuristic(*node, *goal, mall.configurations, *graph,
                                                                   processor.getSmallestLevelChangeTime());
                    },
                    [&](const Node& a, const Node& b) {
                        return __ZLVPathfinderHelper::getTravelCost(*a, *b, mall.configurations);
                    },
                    [&](const Node& node) { return node == goal; });
                nodes = search.findPath(joined.getPair().source);
            }
            milliseconds.push_back(pathfinderBenchSince(start));
            found += nodes.empty() ? 0 : 1;
            benchmark::DoNotOptimize(nodes);
        }
    }
    pathfinderBenchReport(state, milliseconds, found);
}

BENCHMARK(BM_FindPathEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchCoreAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
