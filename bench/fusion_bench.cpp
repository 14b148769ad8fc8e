// The fusion particle filter's correction (prediction, weighting with one wall query per particle,
// normalisation, effective sample size, averages and, when due, resampling with injection) for 1,000,
// 3,000 and 10,000 particles on levels of 100 and 2,000 walls: the time per correction (microseconds, the
// Time and CPU columns) and heap allocations per correction once the particle lists have reached their
// size. Beside it, the reference: resampling the
// same number of particles with std::discrete_distribution built from the weights, copied into a fresh
// list, as a straightforward implementation would.
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/positioning/__ZLVFusionParticleFilter.h"

#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// `walls` / 4 pillars of 0.6 m x 0.6 m on a 4 m grid around the origin: 100 walls is a small shop
// floor, 2,000 a mall level.
std::shared_ptr<__ZLVBspTree> fusionBenchTree(int walls) {
    __ZLVMultiPolygon polygons;
    const int pillars = walls / 4;
    const int side = static_cast<int>(std::ceil(std::sqrt(pillars)));
    for (int i = 0; i < pillars; ++i) {
        const double x = (i % side - side / 2) * 4.0 + 1.5;
        const double y = (i / side - side / 2) * 4.0 + 1.5;
        polygons.emplace_back(
            std::vector<__ZLVPoint>{{x, y}, {x + 0.6, y}, {x + 0.6, y + 0.6}, {x, y + 0.6}});
    }
    return std::make_shared<__ZLVBspTree>(polygons, AsGiven);
}

// The navigator walks a circle of 15 m radius at 1.2 m/s; the raw positions follow it with 3 m of noise in
// a frame turned by 0.4 rad. One correction per second.
struct FusionBenchWalk {
    std::mt19937 noiseEngine{17u};
    std::normal_distribution<double> noise{0.0, 3.0};
    int step = 0;

    void correct(__ZLVFusionParticleFilter& filter) {
        ++step;
        const double angle = step * 1.2 / 15.0;
        const __ZLVPoint navigator(15.0 * std::sin(angle), 15.0 - 15.0 * std::cos(angle));
        const __ZLVPoint raw = navigator.rotated(0.4);
        filter.predict(navigator.getX(), navigator.getY(), angle, 1.0);
        filter.update(0, raw.getX() + noise(noiseEngine), raw.getY() + noise(noiseEngine));
    }
};

void FusionCorrection(benchmark::State& state) {
    const int particles = static_cast<int>(state.range(0));
    auto configuration = std::make_shared<__ZLVConfiguration>(true);
    configuration->getPositionManagerConfiguration()->setInteger("fusionNumberOfParticles", particles, false);
    __ZLVFusionParticleFilter filter(configuration, {{0, fusionBenchTree(static_cast<int>(state.range(1)))}},
                                     __ZLVPoint(0, 0), __ZLVPoint(0, 0), __ZLVRandom(5u), ZLV::kUnsetReal,
                                     0.0);
    FusionBenchWalk walk;
    // Warm up until the lists have resampled with and without injection at least once.
    for (int i = 0; i < 20; ++i) {
        walk.correct(filter);
        filter.updateWithoutMeasurement();
    }
    const int64_t allocationsBefore = processAllocationCount();
    for (auto _ : state) {
        walk.correct(filter);
        benchmark::DoNotOptimize(filter.getAccuracy());
    }
    const double corrections = static_cast<double>(state.iterations());
    state.counters["allocs_per_correction"] =
        static_cast<double>(processAllocationCount() - allocationsBefore) / corrections;
}

// The reference: N draws by weight with std::discrete_distribution into a new list.
void StdDiscreteResampling(benchmark::State& state) {
    const int particles = static_cast<int>(state.range(0));
    auto configuration = std::make_shared<__ZLVConfiguration>(true);
    configuration->getPositionManagerConfiguration()->setInteger("fusionNumberOfParticles", particles, false);
    __ZLVFusionParticleFilter filter(configuration, {}, __ZLVPoint(0, 0), __ZLVPoint(0, 0), __ZLVRandom(5u),
                                     ZLV::kUnsetReal, 0.0);
    FusionBenchWalk walk;
    walk.correct(filter);
    const std::vector<__ZLVFusionParticle>& source = filter.getParticles();
    std::vector<double> weights;
    for (const auto& p : source) {
        weights.push_back(p.getWeight());
    }
    std::mt19937 engine(5u);
    const int64_t allocationsBefore = processAllocationCount();
    for (auto _ : state) {
        std::discrete_distribution<int> distribution(weights.begin(), weights.end());
        std::vector<__ZLVFusionParticle> resampled;
        resampled.reserve(static_cast<size_t>(particles));
        for (int i = 0; i < particles; ++i) {
            resampled.push_back(source[static_cast<size_t>(distribution(engine))]);
            resampled.back().setWeight(1.0 / particles);
        }
        benchmark::DoNotOptimize(resampled.data());
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["allocs_per_resampling"] =
        static_cast<double>(processAllocationCount() - allocationsBefore) / rounds;
}

} // namespace

BENCHMARK(FusionCorrection)
    ->ArgsProduct({{1000, 3000, 10000}, {100, 2000}})
    ->ArgNames({"particles", "walls"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(StdDiscreteResampling)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->ArgName("particles")
    ->Unit(benchmark::kMicrosecond);
