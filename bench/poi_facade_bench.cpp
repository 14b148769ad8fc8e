// The public POI interface's own cost. First, converting an engine container of 5,000 points of interest
// in 1,500 groups into public models, beside the least any conversion does: reading every group's
// members into one list of shared records. Second, one keystroke search on the sample mall through the
// facade, beside the engine POI manager's own search of the same text; the difference is what the
// facade adds per keystroke.
#include "api/managers/ZLVPoiManager.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiConverter.h"
#include "api/model/ZLVSite.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/routing/__ZLVPathManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;

constexpr int32_t kPoiFacadeBenchMallSite = 1;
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

PoiList poiFacadeBenchMall() {
    std::ifstream file(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/1/pois.json");
    std::stringstream text;
    text << file.rdbuf();
    const JsonDocument document(text.str());
    PoiList pois;
    for (const JsonEntry* member = document.root().toNode(); member; member = member->next) {
        if (std::string(member->key) == "features") {
            for (const JsonEntry* feature = member->value.toNode(); feature; feature = feature->next) {
                pois.push_back(std::make_shared<__ZLVPoi>(feature->value));
            }
        }
    }
    if (pois.empty()) {
        throw std::runtime_error("cannot read the sample mall");
    }
    return pois;
}

// The mall in an enciphered cache database, one engine POI manager over it (loaded once), the facade.
struct PoiFacadeBenchMall {
    PoiFacadeBenchMall() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
        std::filesystem::create_directories(folder);
        storage->init((folder / "zelvor-data-storage-facade-bench.sqlite3").string(),
                      std::string("poi-facade-bench-key-of-32-bytes", 32));
        storage->setPois(kPoiFacadeBenchMallSite, poiFacadeBenchMall());
        manager = std::make_shared<__ZLVPoiManager>(storage, std::weak_ptr<__ZLVDataManager>(),
                                                    std::weak_ptr<__ZLVUserManager>(), nullptr, nullptr,
                                                    std::weak_ptr<__ZLVPositionManager>(), pathManager);
        facade = ZLVPoiManager::initWithCpp(manager);
        site = ZLVSite::initWithSite(std::make_shared<__ZLVSite>(kPoiFacadeBenchMallSite, "", "Mall"));
        if (!manager->hasContentForSite(kPoiFacadeBenchMallSite)) {
            throw std::runtime_error("the mall did not load");
        }
    }
    ~PoiFacadeBenchMall() {
        facade.reset();
        manager.reset();
        storage->closeDB();
        std::filesystem::remove_all(folder);
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelvor-poi-facade-bench";
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVPathManager> pathManager = std::make_shared<__ZLVPathManager>(
        nullptr, nullptr, nullptr, nullptr, std::weak_ptr<__ZLVPositionManager>());
    std::shared_ptr<__ZLVPoiManager> manager;
    std::shared_ptr<ZLVPoiManager> facade;
    std::shared_ptr<ZLVSite> site;
};

PoiFacadeBenchMall& poiFacadeBenchMallInstance() {
    static PoiFacadeBenchMall mall;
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
    PoiFacadeBenchMall& mall = poiFacadeBenchMallInstance();
    const std::string& text = kPoiFacadeBenchKeystrokes[static_cast<size_t>(state.range(0))];
    size_t pois = 0;
    for (auto _ : state) {
        pois = mall.facade->searchPoisInSite(mall.site, text)->pois().size();
        benchmark::DoNotOptimize(pois);
    }
    state.SetLabel(text + " (" + std::to_string(pois) + " pois)");
}

void BM_EngineSearch(benchmark::State& state) {
    PoiFacadeBenchMall& mall = poiFacadeBenchMallInstance();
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
