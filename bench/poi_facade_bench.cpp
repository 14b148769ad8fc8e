// The public POI interface's own cost. First, converting an engine container of 5,000 points of interest
// in 1,500 groups into public models, beside the least any conversion does: reading every group's
// members into one list of shared records. Second, one keystroke search on the sample mall through the
// facade, beside the engine POI manager's own search of the same text; the difference is what the
// facade adds per keystroke.
#include "api/managers/ZLVPoiManager.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiConverter.h"
#include "api/model/ZLVSite.h"
#include "engine/core/JsonReader.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiManager.h"

#include "SampleMallPoiFacade.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;

constexpr int kPoiFacadeBenchPois = 5000;
constexpr int kPoiFacadeBenchGroups = 1500;

// 5,000 points of interest whose titles repeat every 1,500: the engine makes 1,500 groups of 3 or 4.
std::shared_ptr<__ZLVPoiContainer> poiFacadeBenchContainer() {
    PoiList pois;
    pois.reserve(kPoiFacadeBenchPois);
    for (int i = 0; i < kPoiFacadeBenchPois; ++i) {
        char feature[512];
        std::snprintf(
            feature, sizeof feature,
            R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [%.7f, %.7f]},)"
            R"( "properties": {"sid": 2, "bid": %d, "lvl": %d, "fid": "00000000-0000-4000-8000-%012x",)"
            R"( "typeCode": "shop", "name": "Shop %d", "keywords": ["shop", "store"]}})",
            120.07 + (i % 100) * 1e-5, 30.29 + (i / 100) * 1e-5, 20 + i % 3, i % 5, i + 1,
            i % kPoiFacadeBenchGroups);
        const JsonDocument document(feature);
        if (!document.ok()) {
            throw std::runtime_error("cannot read a generated point of interest");
        }
        pois.push_back(std::make_shared<__ZLVPoi>(document.root()));
    }
    auto container = std::make_shared<__ZLVPoiContainer>(pois);
    if (container->getPoiGroupList().size() != static_cast<size_t>(kPoiFacadeBenchGroups)) {
        throw std::runtime_error("the generated container does not hold 1,500 groups");
    }
    return container;
}

SampleMallPoiFacade& poiFacadeBenchMallInstance() {
    static SampleMallPoiFacade mall("zelvor-poi-facade-bench");
    return mall;
}

// Keystrokes of a user typing "washroom" and a shop's name.
const std::vector<std::string> kPoiFacadeBenchKeystrokes = {"w", "wash", "yongh"};

void BM_ConvertContainerToModels(benchmark::State& state) {
    const auto container = poiFacadeBenchContainer();
    size_t pois = 0;
    for (auto _ : state) {
        pois = ZLVPoiConverter::containerFromMultiplatformContainer(container)->pois().size();
        benchmark::DoNotOptimize(pois);
    }
    state.SetItemsProcessed(state.iterations() * kPoiFacadeBenchPois);
    state.SetLabel(std::to_string(pois) + " pois");
}

void BM_ReadEngineContainerMembers(benchmark::State& state) {
    const auto container = poiFacadeBenchContainer();
    for (auto _ : state) {
        PoiList pois;
        pois.reserve(kPoiFacadeBenchPois);
        for (const auto& group : container->getPoiGroupList()) {
            const PoiList members = group->getSortedPois();
            pois.insert(pois.end(), members.begin(), members.end());
        }
        benchmark::DoNotOptimize(pois.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoiFacadeBenchPois);
}

void BM_FacadeSearch(benchmark::State& state) {
    poiFacadeBenchMallInstance().searchEachIteration(
        state, kPoiFacadeBenchKeystrokes[static_cast<size_t>(state.range(0))]);
}

void BM_EngineSearch(benchmark::State& state) {
    SampleMallPoiFacade& mall = poiFacadeBenchMallInstance();
    const std::string& text = kPoiFacadeBenchKeystrokes[static_cast<size_t>(state.range(0))];
    const auto site = mall.site->cppSite();
    size_t groups = 0;
    for (auto _ : state) {
        groups = mall.manager->searchPois(site, text, {}, false)->getPoiGroupList().size();
        benchmark::DoNotOptimize(groups);
    }
    state.SetLabel(text + " (" + std::to_string(groups) + " groups)");
}

BENCHMARK(BM_ConvertContainerToModels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadEngineContainerMembers)->Unit(benchmark::kMicrosecond);
// The search runs on the manager queue: wall time is what a keystroke waits.
BENCHMARK(BM_FacadeSearch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EngineSearch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
