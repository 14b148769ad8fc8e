#pragma once

// The sample mall's points of interest behind the public POI facade, for the benchmark programs that
// search them: the mall in an enciphered cache database of its own under the temporary folder, one
// engine POI manager over it (loaded once, at construction), its facade, and the mall's site. Removed
// with the object.

#include "api/managers/ZLVPoiManager.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/routing/__ZLVPathManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

class SampleMallPoiFacade {
public:
    static constexpr int32_t kSiteIdentifier = 1;

    // The database lives in the temporary folder's `folderName`.
    explicit SampleMallPoiFacade(const std::string& folderName)
        : folder(std::filesystem::temp_directory_path() / folderName) {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
        std::filesystem::create_directories(folder);
        storage->init((folder / "zelvor-data-storage.sqlite3").string(),
                      std::string("sample-mall-bench-key-of-32-byte", 32));
        storage->setPois(kSiteIdentifier, mallPois());
        manager = std::make_shared<__ZLVPoiManager>(storage, std::weak_ptr<__ZLVDataManager>(),
                                                    std::weak_ptr<__ZLVUserManager>(), nullptr, nullptr,
                                                    std::weak_ptr<__ZLVPositionManager>(), pathManager);
        facade = ZLVPoiManager::initWithCpp(manager);
        site = ZLVSite::initWithSite(std::make_shared<__ZLVSite>(kSiteIdentifier, "", "Mall"));
        if (!manager->hasContentForSite(kSiteIdentifier)) {
            throw std::runtime_error("the mall did not load");
        }
    }
    ~SampleMallPoiFacade() {
        facade.reset();
        manager.reset();
        storage->closeDB();
        std::filesystem::remove_all(folder);
    }
    SampleMallPoiFacade(const SampleMallPoiFacade&) = delete;
    SampleMallPoiFacade& operator=(const SampleMallPoiFacade&) = delete;

    // The features of the mall's "pois.json", in file order.
    static std::vector<std::shared_ptr<__ZLVPoi>> mallPois() {
        std::ifstream file(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/1/pois.json");
        std::stringstream text;
        text << file.rdbuf();
        const JsonDocument document(text.str());
        std::vector<std::shared_ptr<__ZLVPoi>> pois;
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

    // One keystroke's search of `text` in the mall through the facade, every iteration; the label names
    // the text and the points of interest found.
    void searchEachIteration(benchmark::State& state, const std::string& text) const {
        size_t pois = 0;
        for (auto _ : state) {
            pois = facade->searchPoisInSite(site, text)->pois().size();
            benchmark::DoNotOptimize(pois);
        }
        state.SetLabel(text + " (" + std::to_string(pois) + " pois)");
    }

    const std::filesystem::path folder;
    const std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    const std::shared_ptr<__ZLVPathManager> pathManager = std::make_shared<__ZLVPathManager>(
        nullptr, nullptr, nullptr, nullptr, std::weak_ptr<__ZLVPositionManager>());
    std::shared_ptr<__ZLVPoiManager> manager;
    std::shared_ptr<ZLVPoiManager> facade;
    std::shared_ptr<ZLVSite> site;
};
