// One tick of the raw position engine (age the readings, level filter, beacon choice, weighted centroid)
// for 10, 50 and 200 heard beacons of the sample mall's F1 (resources/sample-site), with visibility
// clusters off and on over the level's real walls, beside a plain weighted centroid of the same readings.
// "warm" ticks reuse the per-beacon visibility polygons, as every tick after the first does; "cold" ticks
// start with the caches emptied, as the first tick after a reset or an obstacle update does.
#include "engine/configuration/__ZLVPositionManagerConfiguration.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVPolygonHelper.h"
#include "engine/positioning/__ZLVRawPositionEngine.h"
#include "tools/walk-simulator/SampleMall.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kMallLevel = 1;

struct Scene {
    std::vector<__ZLVInternalBeaconData> readings;
    __ZLVRawPositionEngine::LevelPolygons polygons;
    __ZLVRawPositionEngine::LevelBspTrees trees;
    __ZLVTime::TimePoint now;
};

// The `count` F1 beacons nearest to a point in the middle of the level's beacons, each heard once at
// `now` at its true distance with up to 30 % noise.
Scene makeScene(size_t count) {
    Scene scene;
    const __ZLVGeoPoint reference = sample_mall::reference();
    const auto obstacles = sample_mall::obstacles();
    scene.polygons = __ZLVPolygonHelper::createObstaclePolygons(obstacles, reference);
    scene.trees = __ZLVPolygonHelper::createBspTrees(obstacles, reference);
    scene.now = __ZLVTime::now();

    std::vector<__ZLVInternalBeaconData> level;
    for (const auto& mapped : sample_mall::beacons()) {
        if (mapped.location.getLevelIndex() == kMallLevel) {
            const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, mapped.major, mapped.minor,
                                         mapped.uuid, -70, {}, scene.now);
            level.push_back(__ZLVConversionHelper::toInternalBeaconData(
                __ZLVBeaconData(raw, mapped.location, true, {}), reference, 1.0));
        }
    }
    double cx = 0, cy = 0;
    for (const auto& beacon : level) {
        cx += beacon.getInternalPosition().getX() / static_cast<double>(level.size());
        cy += beacon.getInternalPosition().getY() / static_cast<double>(level.size());
    }
    const __ZLVPoint user(cx, cy);
    std::sort(level.begin(), level.end(), [&](const auto& a, const auto& b) {
        return a.getInternalPosition().distanceTo(user) < b.getInternalPosition().distanceTo(user);
    });
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(0.7, 1.3);
    for (size_t i = 0; i < std::min(count, level.size()); ++i) {
        const double distance =
            std::max(0.5, level[i].getInternalPosition().distanceTo(user) * noise(random));
        scene.readings.emplace_back(level[i], level[i].getInternalPosition(), distance);
    }
    return scene;
}

// A started engine holding the scene's readings and walls. The period is long enough that its own
// timer never ticks while the benchmark calls process.
std::unique_ptr<__ZLVRawPositionEngine> makeEngine(const Scene& scene, bool clusters) {
    auto configuration = std::make_shared<__ZLVPositionManagerConfiguration>(true);
    configuration->setInteger("requiredMeasurementsForPositionReporting", 0, false);
    configuration->setFloat("requiredDurationBeforeInitialRawPosition", 0.0, false);
    configuration->setFloat("rawPositionEngineCalculationPeriod", 1e6, false);
    configuration->setBoolean("isBeaconClusteringEnabled", clusters, false);
    auto engine = std::make_unique<__ZLVRawPositionEngine>(configuration, nullptr);
    engine->start();
    engine->updatePolygons(scene.polygons);
    engine->updateBspTrees(scene.trees);
    for (const auto& reading : scene.readings) {
        engine->feedBeaconData(reading);
    }
    engine->start(); // waits for the posted jobs
    engine->process(scene.now);
    return engine;
}

void BM_RawEngineTick(benchmark::State& state) {
    const Scene scene = makeScene(static_cast<size_t>(state.range(0)));
    const auto engine = makeEngine(scene, state.range(1) != 0);
    for (auto _ : state) {
        engine->process(scene.now);
        benchmark::DoNotOptimize(engine->getLastRawPosition());
    }
    state.counters["chosen"] = static_cast<double>(engine->getChosenBeacons().size());
}

void BM_RawEngineColdTick(benchmark::State& state) {
    const Scene scene = makeScene(static_cast<size_t>(state.range(0)));
    const auto engine = makeEngine(scene, state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        engine->updateBspTrees(scene.trees); // empties the per-beacon caches
        engine->start();
        state.ResumeTiming();
        engine->process(scene.now);
        benchmark::DoNotOptimize(engine->getLastRawPosition());
    }
}

// The reference: sum w p / sum w over every reading, w = weight / d^2.
void BM_PlainWeightedCentroid(benchmark::State& state) {
    const Scene scene = makeScene(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        double total = 0, x = 0, y = 0;
        for (const auto& reading : scene.readings) {
            const double w = reading.getWeight() / (reading.getDistance() * reading.getDistance());
            total += w;
            x += w * reading.getInternalPosition().getX();
            y += w * reading.getInternalPosition().getY();
        }
        benchmark::DoNotOptimize(x / total);
        benchmark::DoNotOptimize(y / total);
    }
}

} // namespace

BENCHMARK(BM_RawEngineTick)
    ->ArgNames({"beacons", "clusters"})
    ->ArgsProduct({{10, 50, 200}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawEngineColdTick)
    ->ArgNames({"beacons", "clusters"})
    ->ArgsProduct({{10, 50, 200}, {1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWeightedCentroid)
    ->ArgNames({"beacons"})
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);
