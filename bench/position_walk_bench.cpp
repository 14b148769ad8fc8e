// Positioning accuracy on simulated walks through the sample mall (resources/sample-site): ten seeded
// two-minute corridor walks run through the position manager with fusion on and off, beside a plain
// weighted centroid of the same readings. Reported as counters (metres, and the share of positions on
// the walk's level), over whole walks and over what follows each walk's first 40 s (by then fusion has
// usually found the rotation of the dead-reckoning track it starts without); the time per iteration is that
// of ten whole walks on a clock that only moves when told, so it says little.
#include "engine/core/__ZLVClock.h"
#include "tests/support/PositionWalkRun.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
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

} // namespace

BENCHMARK(BM_PositionManagerWalks)
    ->ArgName("fusion")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PlainWeightedCentroidWalks)->Iterations(1)->Unit(benchmark::kMillisecond);
