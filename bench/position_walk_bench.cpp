// Positioning accuracy on simulated walks through the sample mall (resources/sample-site): ten seeded
// two-minute corridor walks run through the position manager with fusion on and off, beside a plain
// weighted centroid of the same readings. Reported as counters (metres, and the share of positions on
// the walk's level), over whole walks and over what follows each walk's first 40 s (by then fusion has
// usually found the rotation of the dead-reckoning track it starts without); the time per iteration is that
// of ten whole walks on a clock that only moves when told, so it says little.
//
// Then seeded walks across levels, along the library's own routes between two points of interest, by
// stairs and by lift, up and down, each reported on its own for fusion on and off and for the weighted
// centroid: the level-change delay (from the walker's arrival on the new level to the first position
// published on it; negative when the engine named the new level while the walker was still on the stairs
// or in the lift) and the level accuracy in the 20 s around each arrival, beside the errors of the walk.
#include "engine/core/__ZLVClock.h"
#include "tests/support/PositionWalkRun.h"
#include "tools/walk-simulator/PacedClock.h"
#include "tools/walk-simulator/RouteWalks.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPositionWalkCount = 10;
constexpr double kPositionWalkSeconds = 120.0;
constexpr double kPositionWalkSettledAfter = 40.0; // seconds into a walk

const walk_simulator::Mall& positionWalkMall() {
    static const walk_simulator::Mall mall;
    return mall;
}

// Walk `seed` (1..10), on the mall's levels in turn.
walk_simulator::Walk positionWalk(const walk_simulator::Mall& mall, int seed) {
    const auto levels = mall.levels();
    return mall.walk(static_cast<uint32_t>(seed), kPositionWalkSeconds,
                     levels[static_cast<size_t>(seed - 1) % levels.size()]);
}

// The errors of one engine's positions over the walks, whole and after each walk's settling time.
struct PositionWalkTally {
    std::vector<double> errors;
    std::vector<double> settledErrors;
    size_t onLevel = 0;

    void add(double secondsIntoWalk, double error) {
        errors.push_back(error);
        if (secondsIntoWalk >= kPositionWalkSettledAfter) {
            settledErrors.push_back(error);
        }
    }

    void report(benchmark::State& state) const {
        const auto settled = walk_simulator::errorFigures(settledErrors);
        state.counters["after40s_mean_m"] = settled.mean;
        state.counters["after40s_median_m"] = settled.median;
        const auto figures = walk_simulator::errorFigures(errors);
        state.counters["mean_m"] = figures.mean;
        state.counters["median_m"] = figures.median;
        state.counters["p90_m"] = figures.p90;
        state.counters["level_accuracy"] =
            errors.empty() ? 0.0 : static_cast<double>(onLevel) / static_cast<double>(errors.size());
        state.counters["positions"] = static_cast<double>(errors.size());
    }
};

void BM_PositionManagerWalks(benchmark::State& state) {
    const bool fusion = state.range(0) != 0;
    const auto& mall = positionWalkMall();
    const auto folder = std::filesystem::temp_directory_path() /
                        ("zelvor-position-walk-" + std::to_string(::getpid()) + "-" + std::to_string(fusion));
    PositionWalkTally tally;
    for (auto _ : state) {
        tally = {};
        for (int seed = 1; seed <= kPositionWalkCount; ++seed) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            const auto walk = positionWalk(mall, seed);
            walk_simulator::PacedClock clock;
            const auto result = walk_simulator::runWalk(
                mall, walk, fusion, [&](int64_t microseconds) { clock.advance(microseconds); },
                (folder / "cache.db").string());
            for (size_t i = 0; i < result.estimates.size(); ++i) {
                tally.add(result.estimates[i].first, result.horizontalErrors[i]);
            }
            tally.onLevel += result.onWalkLevel;
        }
    }
    std::filesystem::remove_all(folder);
    tally.report(state);
}

// The reference: a plain weighted centroid of each second's readings, on the strongest reading's level.
void BM_PlainWeightedCentroidWalks(benchmark::State& state) {
    const auto& mall = positionWalkMall();
    PositionWalkTally tally;
    for (auto _ : state) {
        tally = {};
        for (int seed = 1; seed <= kPositionWalkCount; ++seed) {
            const auto walk = positionWalk(mall, seed);
            for (const auto& ranging : walk.ranging) {
                const auto estimate = walk_simulator::weightedCentroid(mall, ranging);
                if (estimate.valid) {
                    tally.add(ranging.second, estimate.point.distanceTo(walk.positionAt(ranging.second)));
                    tally.onLevel += estimate.level == walk.level ? 1 : 0;
                }
            }
        }
    }
    tally.report(state);
}

// The walks across levels: a seed picks two points of interest on different levels and the route between
// them (RouteWalks::seededWalk); these seeds give one walk of each kind, which each run checks.
struct LevelChangeWalkSeed {
    uint32_t seed;
    walk_simulator::PortalKind kind;
    bool up;
};
constexpr LevelChangeWalkSeed kLevelChangeWalkSeeds[] = {
    {15, walk_simulator::PortalKind::Stairs, true},
    {9, walk_simulator::PortalKind::Stairs, false},
    {7, walk_simulator::PortalKind::Lift, true},
    {2, walk_simulator::PortalKind::Lift, false},
};
constexpr double kLevelChangeWindow = 10.0; // s either side of an arrival

walk_simulator::RouteWalks& levelChangeRouteWalks() {
    static walk_simulator::RouteWalks walks(positionWalkMall());
    return walks;
}

// The walk of seed `index` of kLevelChangeWalkSeeds, or an error when the seed no longer gives a walk of
// its kind and direction.
std::pair<walk_simulator::Walk, std::string> levelChangeWalk(size_t index) {
    const LevelChangeWalkSeed& wanted = kLevelChangeWalkSeeds[index];
    const auto result = levelChangeRouteWalks().seededWalk(wanted.seed);
    if (!result.found) {
        return {{}, result.reason};
    }
    const auto& walk = result.walk;
    if (walk.levelChanges.empty() || walk.levelChanges.front().kind != wanted.kind ||
        (walk.levelChanges.front().rise > 0.0) != wanted.up) {
        return {{}, "seed " + std::to_string(wanted.seed) + " no longer gives the walk it stands for"};
    }
    return {walk, {}};
}

std::string levelChangeLabel(const walk_simulator::Walk& walk, uint32_t seed) {
    const auto name = [](int32_t level) {
        std::string text(level < 0 ? "B" : "F");
        return text.append(std::to_string(std::abs(level)));
    };
    std::string label("seed ");
    label.append(std::to_string(seed)).append(": ").append(name(walk.level));
    for (const auto& change : walk.levelChanges) {
        label +=
            (change.kind == walk_simulator::PortalKind::Lift ? " lift " : " stairs ") + name(change.toLevel);
    }
    return label + ", " + std::to_string(static_cast<int>(std::lround(walk.seconds))) + " s";
}

// One engine's positions over one walk across levels: (seconds into the walk, level, error in metres).
struct LevelChangeTally {
    std::vector<double> times;
    std::vector<int32_t> levels;
    std::vector<double> errors;

    void report(benchmark::State& state, const walk_simulator::Walk& walk) const {
        double delaySum = 0.0;
        size_t delays = 0;
        size_t around = 0;
        size_t aroundRight = 0;
        for (const auto& change : walk.levelChanges) {
            for (size_t i = 0; i < times.size(); ++i) {
                if (times[i] >= change.timeIn && levels[i] == change.toLevel) {
                    delaySum += times[i] - change.timeOut;
                    ++delays;
                    break;
                }
            }
            for (size_t i = 0; i < times.size(); ++i) {
                if (std::abs(times[i] - change.timeOut) <= kLevelChangeWindow) {
                    ++around;
                    aroundRight += levels[i] == walk.levelAt(times[i]) ? 1 : 0;
                }
            }
        }
        // NaN when no position ever named the new level.
        state.counters["level_change_delay_s"] =
            delays > 0 ? delaySum / static_cast<double>(delays) : std::nan("");
        state.counters["level_changes_missed"] = static_cast<double>(walk.levelChanges.size() - delays);
        state.counters["level_accuracy_20s"] =
            around > 0 ? static_cast<double>(aroundRight) / static_cast<double>(around) : std::nan("");
        size_t onLevel = 0;
        for (size_t i = 0; i < times.size(); ++i) {
            onLevel += levels[i] == walk.levelAt(times[i]) ? 1 : 0;
        }
        state.counters["level_accuracy"] =
            times.empty() ? 0.0 : static_cast<double>(onLevel) / static_cast<double>(times.size());
        const auto figures = walk_simulator::errorFigures(errors);
        state.counters["mean_m"] = figures.mean;
        state.counters["median_m"] = figures.median;
        state.counters["positions"] = static_cast<double>(times.size());
    }
};

void BM_PositionManagerLevelChangeWalks(benchmark::State& state) {
    const size_t index = static_cast<size_t>(state.range(0));
    const bool fusion = state.range(1) != 0;
    const auto [walk, error] = levelChangeWalk(index);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("zelvor-level-change-walk-" + std::to_string(::getpid()) + "-" + std::to_string(fusion));
    LevelChangeTally tally;
    for (auto _ : state) {
        tally = {};
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        walk_simulator::PacedClock clock;
        const auto result = walk_simulator::runWalk(
            positionWalkMall(), walk, fusion, [&](int64_t microseconds) { clock.advance(microseconds); },
            (folder / "cache.db").string());
        for (size_t i = 0; i < result.estimates.size(); ++i) {
            tally.times.push_back(result.estimates[i].first);
            tally.levels.push_back(result.levels[i]);
            tally.errors.push_back(result.horizontalErrors[i]);
        }
    }
    std::filesystem::remove_all(folder);
    tally.report(state, walk);
    state.SetLabel(levelChangeLabel(walk, kLevelChangeWalkSeeds[index].seed));
}

// The reference: the weighted centroid of each second's readings, on the strongest reading's level.
void BM_PlainWeightedCentroidLevelChangeWalks(benchmark::State& state) {
    const size_t index = static_cast<size_t>(state.range(0));
    const auto [walk, error] = levelChangeWalk(index);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    LevelChangeTally tally;
    for (auto _ : state) {
        tally = {};
        for (const auto& ranging : walk.ranging) {
            const auto estimate = walk_simulator::weightedCentroid(positionWalkMall(), ranging);
            if (estimate.valid) {
                tally.times.push_back(ranging.second);
                tally.levels.push_back(estimate.level);
                tally.errors.push_back(estimate.point.distanceTo(walk.positionAt(ranging.second)));
            }
        }
    }
    tally.report(state, walk);
    state.SetLabel(levelChangeLabel(walk, kLevelChangeWalkSeeds[index].seed));
}

} // namespace

BENCHMARK(BM_PositionManagerWalks)
    ->ArgName("fusion")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PlainWeightedCentroidWalks)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PositionManagerLevelChangeWalks)
    ->ArgNames({"walk", "fusion"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PlainWeightedCentroidLevelChangeWalks)
    ->ArgName("walk")
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
