// Microseconds from the end of the search screen's quiet period (1.0 s after the last keystroke) to its
// results shown, on the sample mall's points of interest: the debounced job sets the search text, the
// screen's search queue asks the POI facade, the result comes back to the main thread, the table reloads
// and the window lays it out. Beside it, in the same program, the POI facade's search alone on the same
// texts: the difference is what the screen adds between the quiet period and the user seeing the rows.
//
// The screen runs on a main loop in test mode over a clock moved by hand, so the quiet period takes no
// real time; the facade's search runs on its own queue, so both report wall time.
#include "api/managers/ZLVPoiManager.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/json/__ZLVJsonToPoiConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/routing/__ZLVPathManager.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/screens/ZLVSearchQueue.h"
#include "ui/screens/ZLVSearchResultsDefaultSupplier.h"
#include "ui/screens/ZLVSearchViewController.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSearchScreenBenchSite = 1;

// Keystrokes of a user typing "washroom" and a shop's name; "qqqq" finds nothing.
const std::vector<std::string> kSearchScreenBenchTexts = {"w", "wash", "yongh", "qqqq"};

// Time that moves only when the loop's advance moves it; waits re-check every millisecond of real time.
class SearchScreenBenchClock final : public __ZLVClock {
public:
    int64_t systemMicroseconds() const override { return kEpochMicroseconds + _steady.load(); }
    int64_t steadyMicroseconds() const override { return _steady.load(); }
    void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   int64_t deadlineMicroseconds) const override {
        if (_steady.load() < deadlineMicroseconds) {
            cv.wait_for(lock, std::chrono::milliseconds(1));
        }
    }
    void advance(int64_t microseconds) { _steady += microseconds; }

private:
    static constexpr int64_t kEpochMicroseconds = 1'700'000'000'000'000;
    std::atomic<int64_t> _steady{1'000'000};
};

// The mall in an enciphered cache database, one engine POI manager over it (loaded once), its facade,
// and the search screen over that facade in a phone-sized window, its field focused.
struct SearchScreenBenchMall {
    SearchScreenBenchMall() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kError);
        std::filesystem::create_directories(folder);
        storage->init((folder / "zelvor-data-storage-search-screen-bench.sqlite3").string(),
                      std::string("search-screen-bench-key-32-bytes", 32));
        std::ifstream file(std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/1/pois.json");
        std::stringstream text;
        text << file.rdbuf();
        const JsonDocument document(text.str());
        __ZLVJsonToPoiConverter converter;
        if (!document.ok() || !converter.parseGlobalData(document.root())) {
            throw std::runtime_error("cannot read the sample mall");
        }
        storage->setPois(kSearchScreenBenchSite, converter.getPois()[kSearchScreenBenchSite]);
        manager = std::make_shared<__ZLVPoiManager>(storage, std::weak_ptr<__ZLVDataManager>(),
                                                    std::weak_ptr<__ZLVUserManager>(), nullptr, nullptr,
                                                    std::weak_ptr<__ZLVPositionManager>(), pathManager);
        if (!manager->hasContentForSite(kSearchScreenBenchSite)) {
            throw std::runtime_error("the mall did not load");
        }
        facade = ZLVPoiManager::initWithCpp(manager);
        site = ZLVSite::initWithSite(std::make_shared<__ZLVSite>(kSearchScreenBenchSite, "", "Mall"));

        __ZLVClock::install(&clock);
        ZLVMainLoop::install(loop);
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ZLVFontRegistration::registerScreenFonts();
        screen = ZLVSearchViewController::instantiateFromStoryboard();
        screen->setSearchResultsSupplier(ZLVSearchResultsDefaultSupplier::initWithSite(site, facade));
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        screen->setSite(site);
        finish();
        if (!screen->searchTextField()->becomeFirstResponder()) {
            throw std::runtime_error("the search field does not take the keyboard");
        }
    }
    ~SearchScreenBenchMall() {
        finish();
        window->setRootViewController(nullptr);
        screen.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        ZLVMainLoop::install(nullptr);
        __ZLVClock::install(nullptr);
        facade.reset();
        manager.reset();
        storage->closeDB();
        std::filesystem::remove_all(folder);
    }
    SearchScreenBenchMall(const SearchScreenBenchMall&) = delete;
    SearchScreenBenchMall& operator=(const SearchScreenBenchMall&) = delete;

    // The search in hand ends on the screen's queue and its result reaches the main thread.
    void finish() {
        screen->searchQueue()->waitUntilAllOperationsAreFinished();
        loop->runUntilIdle();
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "zelvor-search-screen-bench";
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVPathManager> pathManager = std::make_shared<__ZLVPathManager>(
        nullptr, nullptr, nullptr, nullptr, std::weak_ptr<__ZLVPositionManager>());
    std::shared_ptr<__ZLVPoiManager> manager;
    std::shared_ptr<ZLVPoiManager> facade;
    std::shared_ptr<ZLVSite> site;
    SearchScreenBenchClock clock;
    std::shared_ptr<ZLVMainLoop> loop =
        ZLVMainLoop::makeForTests([this](int64_t microseconds) { clock.advance(microseconds); });
    std::shared_ptr<ZLVWindow> window = std::make_shared<ZLVWindow>(ZLVRect{0.0, 0.0, 390.0, 844.0});
    std::shared_ptr<ZLVSearchViewController> screen;
};

SearchScreenBenchMall& searchScreenBenchMallInstance() {
    static SearchScreenBenchMall mall;
    return mall;
}

// One iteration: the text pasted over the field (untimed, as is all but the last millisecond of the
// quiet period), then the quiet period's end to the rows laid out.
void BM_QuietPeriodEndToResultsShown(benchmark::State& state) {
    SearchScreenBenchMall& mall = searchScreenBenchMallInstance();
    const std::string& text = kSearchScreenBenchTexts[static_cast<size_t>(state.range(0))];
    const auto field = mall.screen->searchTextField();
    const auto table = mall.screen->tableView();
    constexpr double kLastStepSeconds = 0.001;
    for (auto _ : state) {
        state.PauseTiming();
        field->setText("#");
        field->simulateReplaceCharactersInRange({0, field->text().size()}, text);
        mall.loop->advance(ZLVSearchViewController::kSearchDelaySeconds - kLastStepSeconds);
        state.ResumeTiming();
        mall.loop->advance(kLastStepSeconds);
        mall.finish();
        mall.window->layoutIfNeeded();
    }
    const auto results = mall.screen->searchResults();
    if (!results || mall.screen->searchText() != text) {
        state.SkipWithError("the screen did not show the result of the text");
        return;
    }
    state.SetLabel(text + " (" + std::to_string(table->numberOfSections()) + " groups)");
}

void BM_FacadeSearchAlone(benchmark::State& state) {
    SearchScreenBenchMall& mall = searchScreenBenchMallInstance();
    const std::string& text = kSearchScreenBenchTexts[static_cast<size_t>(state.range(0))];
    size_t groups = 0;
    for (auto _ : state) {
        groups = mall.facade->searchPoisInSite(mall.site, text)->groups().size();
        benchmark::DoNotOptimize(groups);
    }
    state.SetLabel(text + " (" + std::to_string(groups) + " groups)");
}

BENCHMARK(BM_QuietPeriodEndToResultsShown)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FacadeSearchAlone)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
