// Reading settings through the public configuration beside the plainest keyed store:
//   PublicGetters:    ten getters of a configuration's sections, each lower-casing its key on the stack,
//                     looking it up among the section's names and aliases and converting the value.
//   ReferenceHashMap: the same ten keys looked up in a std::unordered_map<std::string, int>.
// Both report reads per second (items_per_second): one read is one getter call or one lookup.
#include "api/ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfiguration.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace {

constexpr int kConfigurationBenchKeys = 10;

void BM_PublicGetters(benchmark::State& state) {
    const auto configuration =
        ZLVConfiguration::initWithMultiplatformConfiguration(std::make_shared<__ZLVConfiguration>(false));
    const auto path = configuration->pathManagerConfiguration();
    const auto position = configuration->positionManagerConfiguration();
    const auto geofence = configuration->geofenceManagerConfiguration();
    const auto userInterface = configuration->userInterfaceConfiguration();
    const auto data = configuration->dataManagerConfiguration();
    for (auto _ : state) {
        benchmark::DoNotOptimize(path->arrivalThresholdInMetres());
        benchmark::DoNotOptimize(path->arrivalThreshold());
        benchmark::DoNotOptimize(path->closestPathCalculationLimit());
        benchmark::DoNotOptimize(position->beaconSilenceTimeInSeconds());
        benchmark::DoNotOptimize(position->beaconPowerLevel());
        benchmark::DoNotOptimize(position->isGpsTrackingEnabled());
        benchmark::DoNotOptimize(geofence->globalGeofenceIgnorePeriodSinceLastTriggerInSeconds());
        benchmark::DoNotOptimize(userInterface->distanceUnit());
        benchmark::DoNotOptimize(userInterface->maxZoomScale());
        benchmark::DoNotOptimize(data->dataCacheMaxAgeSeconds());
    }
    state.SetItemsProcessed(state.iterations() * kConfigurationBenchKeys);
}
BENCHMARK(BM_PublicGetters);

void BM_ReferenceHashMap(benchmark::State& state) {
    const char* const keys[kConfigurationBenchKeys] = {"arrivalThresholdInMetres",
                                                       "arrivalThreshold",
                                                       "closestPathCalculationLimit",
                                                       "beaconSilenceTimeInSeconds",
                                                       "beaconPowerLevel",
                                                       "isGpsTrackingEnabled",
                                                       "globalGeofenceIgnorePeriodSinceLastTriggerInSeconds",
                                                       "distanceUnit",
                                                       "maxZoomScale",
                                                       "dataCacheMaxAgeSeconds"};
    std::unordered_map<std::string, int> store;
    for (int i = 0; i < kConfigurationBenchKeys; ++i) {
        store.emplace(keys[i], i);
    }
    // The keys as texts made once, so that the loop measures the lookups and not the making of texts.
    std::string texts[kConfigurationBenchKeys];
    for (int i = 0; i < kConfigurationBenchKeys; ++i) {
        texts[i] = keys[i];
    }
    for (auto _ : state) {
        for (const auto& key : texts) {
            benchmark::DoNotOptimize(store.find(key)->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * kConfigurationBenchKeys);
}
BENCHMARK(BM_ReferenceHashMap);

} // namespace
