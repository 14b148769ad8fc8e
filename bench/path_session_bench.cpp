// One re-planning tick of a path session while a user walks along a route of the generated sample mall
// (resources/sample-site): 20 routes between shops of one level, walked in 1 m steps. Reported per tick,
// in milliseconds, as median and 99th percentile:
// - BM_SessionTick: the session's recalculatePath (cheap re-attachment, a full search when it fails,
//   conversion, live direction, arrival test, notifications without listeners);
// - BM_CheapUpdateWithFallback: the same route work alone (updatePath on a copy, findPath when it
//   fails), with the share of ticks that fell back to a full search;
// - BM_FullSearchEveryTick: the reference, a full search from every step, which is what a session
//   without the cheap update would pay.
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"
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
#include <vector>

namespace {

// One recorded walk. The steps are fixed during set-up, so every benchmark replays the same
// positions whatever route its own ticks produce.
struct PathSessionBenchWalk {
    std::shared_ptr<__ZLVLocation> from;
    std::shared_ptr<__ZLVLocation> to;
    std::vector<__ZLVInternalPosition> steps; // 1 m apart along the route found at the start
};

// The set-up shared by the three benchmarks: they query the same pathfinder and replay the same
// walks, so their tick times can be compared.
struct PathSessionBenchMall {
    std::shared_ptr<__ZLVSite> site;
    std::shared_ptr<sample_mall::Buildings> sites;
    __ZLVGeoPoint centre;
    std::shared_ptr<__ZLVPathfinder> pathfinder;
    __ZLVPathfinderHelper::Configurations configurations;
    std::vector<PathSessionBenchWalk> walks;
};

// Built once, on the first call, and const afterwards. The benchmarks fetch it before their timed
// loops, so loading the mall and searching for the walks stay out of the figures.
const PathSessionBenchMall& pathSessionBenchMall() {
    static const PathSessionBenchMall mall = [] {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
        PathSessionBenchMall result;
        const sample_mall::Routing mall = sample_mall::routing();
        result.site = mall.site;
        result.centre = mall.centre;
        result.sites = std::make_shared<sample_mall::Buildings>(result.site);
        result.configurations = mall.configurations;
        result.pathfinder = std::make_shared<__ZLVPathfinder>(
            mall.graph, mall.obstacles, result.configurations, __ZLVPathfindingMode::All, result.sites);
        std::vector<__ZLVLocation> shops;
        for (const __ZLVPoi& poi : mall.pois) {
            if (poi.getTypeCode() == "shop") {
                shops.push_back(poi.getLocation());
            }
        }
        // The fixed seed makes the draws repeat, so each run over the same mall data picks the
        // same pairs of shops.
        std::mt19937 random(31);
        // Counts accepted walks, not draws: a rejected pair is simply drawn again. The loop
        // therefore relies on the mall having shop pairs that pass the tests below. The same pair
        // may be accepted twice.
        while (result.walks.size() < 20) {
            const __ZLVLocation& from = shops[random() % shops.size()];
            const __ZLVLocation& to = shops[random() % shops.size()];
            // The distance test also rejects a shop drawn against itself, whose distance is 0.
            if (from.getLevelIndex() != to.getLevelIndex() || from.distanceTo(to) < 20.0) {
                continue;
            }
            const auto route = result.pathfinder->findPath(
                __ZLVInternalPosition::fromLocation(from, result.centre),
                __ZLVInternalPosition::fromLocation(to, result.centre), ZLV::kUnsetReal, __ZLVTime::now());
            if (!route) {
                continue;
            }
            PathSessionBenchWalk walk{
                std::make_shared<__ZLVLocation>(from), std::make_shared<__ZLVLocation>(to), {}};
            const auto nodes = route->getNodes();
            // Starts at the second node and looks back, so each pass handles one leg from a to b.
            for (size_t i = 1; i < nodes.size(); ++i) {
                const auto& a = nodes[i - 1].getPosition();
                const auto& b = nodes[i].getPosition();
                const double length = a.distanceTo(b.getPoint());
                // A leg of 2.5 m gives steps at 0, 1 and 2 m, that is shares 0, 0.4 and 0.8. Its
                // end is left out because the next leg starts there, so corners are not doubled
                // and the final node is not a step. A leg of zero length adds nothing, which also
                // keeps the division below from seeing a zero.
                for (double walked = 0; walked < length; walked += 1.0) {
                    const double share = walked / length;
                    // Only x and y are interpolated; level, site and building come from the start
                    // of the leg.
                    walk.steps.emplace_back(a.getX() + (b.getX() - a.getX()) * share,
                                            a.getY() + (b.getY() - a.getY()) * share, a.getLevelIndex(),
                                            a.getSiteId(), a.getBuildingId());
                }
            }
            result.walks.push_back(std::move(walk));
        }
        return result;
    }();
    return mall;
}

// Median and 99th percentile (nearest rank) of one tick, in milliseconds.
void pathSessionBenchReport(benchmark::State& state, std::vector<double> milliseconds) {
    // The vector was passed by value, so sorting leaves the caller's tick order alone.
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto rank = [&](double q) {
        // With 250 ticks, q = 0.99 gives ceil(247.5) - 1 = index 247, and q = 0.5 gives 125 - 1 =
        // index 124. At least one tick is required, since both subtractions would wrap around on
        // an empty list.
        const size_t index = static_cast<size_t>(std::ceil(q * static_cast<double>(milliseconds.size()))) - 1;
        return milliseconds[std::min(index, milliseconds.size() - 1)];
    };
    state.counters["median_ms"] = rank(0.5);
    state.counters["p99_ms"] = rank(0.99);
    state.counters["ticks"] = static_cast<double>(milliseconds.size());
}

// Replays every walk and returns one duration per step. Tick supplies begin(walk), which makes the
// state for one walk, and step(state, walk, position), which is the timed work and may replace
// that state for the following step.
template <typename Tick>
std::vector<double> pathSessionBenchWalkAll(const PathSessionBenchMall& mall, Tick tick) {
    std::vector<double> milliseconds;
    for (const auto& walk : mall.walks) {
        // Called outside the clock readings, so the initial full search of a walk is not counted
        // as a tick.
        auto state = tick.begin(walk);
        for (const auto& step : walk.steps) {
            const auto started = std::chrono::steady_clock::now();
            tick.step(state, walk, step);
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                    .count());
        }
    }
    return milliseconds;
}

void BM_SessionTick(benchmark::State& state) {
    const auto& mall = pathSessionBenchMall();
    struct Tick {
        const PathSessionBenchMall& mall;
        std::shared_ptr<__ZLVPathSession> begin(const PathSessionBenchWalk& walk) const {
            const auto internal =
                mall.pathfinder->findPath(__ZLVInternalPosition::fromLocation(*walk.from, mall.centre),
                                          __ZLVInternalPosition::fromLocation(*walk.to, mall.centre),
                                          ZLV::kUnsetReal, __ZLVTime::now());
            auto session = std::make_shared<__ZLVPathSession>(
                mall.pathfinder,
                __ZLVInternalGraphHelper::toPath(internal, walk.from, walk.to, mall.centre, mall.sites),
                mall.configurations, mall.sites);
            // The first recalculation happens here, untimed, so that the measured ticks come from
            // a session that has already run once.
            session->recalculatePath(__ZLVTime::now());
            return session;
        }
        void step(const std::shared_ptr<__ZLVPathSession>& session, const PathSessionBenchWalk&,
                  const __ZLVInternalPosition& at) const {
            // The source has to be moved before recalculating, or the tick would plan from the
            // previous position. Converting the position to a location is part of the measured
            // time.
            session->setSource(std::make_shared<__ZLVLocation>(at.toLocation(mall.centre)));
            session->recalculatePath(__ZLVTime::now());
        }
    };
    std::vector<double> milliseconds;
    for (auto _ : state) {
        milliseconds = pathSessionBenchWalkAll(mall, Tick{mall});
    }
    pathSessionBenchReport(state, milliseconds);
}

void BM_CheapUpdateWithFallback(benchmark::State& state) {
    const auto& mall = pathSessionBenchMall();
    struct Tick {
        const PathSessionBenchMall& mall;
        // A pointer, because Tick is passed by value and step is const: the count has to reach the
        // variable in the benchmark function.
        size_t* fallbacks;
        std::shared_ptr<__ZLVInternalPath> begin(const PathSessionBenchWalk& walk) const {
            return mall.pathfinder->findPath(__ZLVInternalPosition::fromLocation(*walk.from, mall.centre),
                                             __ZLVInternalPosition::fromLocation(*walk.to, mall.centre),
                                             ZLV::kUnsetReal, __ZLVTime::now());
        }
        void step(std::shared_ptr<__ZLVInternalPath>& path, const PathSessionBenchWalk& walk,
                  const __ZLVInternalPosition& at) const {
            // The update works on a copy, so path is replaced only when it succeeds. The cost of
            // copying is included in the tick.
            auto copy = std::make_shared<__ZLVInternalPath>(*path);
            if (mall.pathfinder->updatePath(at, copy, __ZLVTime::now(), ZLV::kUnsetReal)) {
                // The next tick starts from this updated path, so updates build on each other
                // along the walk, as they would for a moving user.
                path = copy;
                return;
            }
            // Counts every failed update, whether or not the full search then finds a route.
            ++*fallbacks;
            auto found =
                mall.pathfinder->findPath(at, __ZLVInternalPosition::fromLocation(*walk.to, mall.centre),
                                          ZLV::kUnsetReal, __ZLVTime::now());
            // When the search finds nothing, the previous path stays, so the next step still has a
            // path to copy and update.
            if (found) {
                path = found;
            }
        }
    };
    std::vector<double> milliseconds;
    size_t fallbacks = 0;
    for (auto _ : state) {
        // Reset together with the durations, which are replaced on each iteration, so the share
        // divides two numbers from the same pass. For example, 30 fallbacks in 1200 ticks give
        // 0.025.
        fallbacks = 0;
        milliseconds = pathSessionBenchWalkAll(mall, Tick{mall, &fallbacks});
    }
    pathSessionBenchReport(state, milliseconds);
    state.counters["fallback_share"] =
        static_cast<double>(fallbacks) / static_cast<double>(milliseconds.size());
}

void BM_FullSearchEveryTick(benchmark::State& state) {
    const auto& mall = pathSessionBenchMall();
    struct Tick {
        const PathSessionBenchMall& mall;
        // Nothing is carried between steps here; the int only fills the state slot that
        // pathSessionBenchWalkAll expects.
        int begin(const PathSessionBenchWalk&) const { return 0; }
        void step(int&, const PathSessionBenchWalk& walk, const __ZLVInternalPosition& at) const {
            // The route is not used afterwards, so this keeps the compiler from treating the
            // result as dead.
            benchmark::DoNotOptimize(
                mall.pathfinder->findPath(at, __ZLVInternalPosition::fromLocation(*walk.to, mall.centre),
                                          ZLV::kUnsetReal, __ZLVTime::now()));
        }
    };
    std::vector<double> milliseconds;
    for (auto _ : state) {
        milliseconds = pathSessionBenchWalkAll(mall, Tick{mall});
    }
    pathSessionBenchReport(state, milliseconds);
}

} // namespace

// One iteration already walks all 20 routes. The figures to read are the counters, taken per tick;
// the time printed for the iteration also includes the untimed begin() calls.
BENCHMARK(BM_SessionTick)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheapUpdateWithFallback)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullSearchEveryTick)->Unit(benchmark::kMillisecond)->Iterations(1);
