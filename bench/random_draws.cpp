// __ZLVRandom's draws beside the standard library's distributions over the same engine.
#include "engine/core/__ZLVRandom.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

void ZelvorUniform(benchmark::State& state) {
    // Seeded once, outside the timed loop, so the figure covers draws alone and every run starts
    // from the same state.
    __ZLVRandom random(1u);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.uniform());
    }
    // One draw per iteration, so items per second reads as draws per second.
    state.SetItemsProcessed(state.iterations());
}

void StandardUniform(benchmark::State& state) {
    std::mt19937 engine(1u);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(uniform(engine));
    }
    state.SetItemsProcessed(state.iterations());
}

void ZelvorNormal(benchmark::State& state) {
    __ZLVRandom random(1u);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.normal());
    }
    state.SetItemsProcessed(state.iterations());
}

void StandardNormal(benchmark::State& state) {
    std::mt19937 engine(1u);
    // Kept across iterations because common implementations produce normal values in pairs and
    // save the second for the next call; a distribution built inside the loop would throw that
    // half away.
    std::normal_distribution<double> normal(0.0, 1.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(normal(engine));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(ZelvorUniform);
BENCHMARK(StandardUniform);
BENCHMARK(ZelvorNormal);
BENCHMARK(StandardNormal);
