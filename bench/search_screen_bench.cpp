// Microseconds from the end of the search screen's quiet period (1.0 s after the last keystroke) to its
// results shown, on the sample mall's points of interest: the debounced job sets the search text, the
// screen's search queue asks the POI facade, the result comes back to the main thread, the table reloads
// and the window lays it out. Beside it, in the same program, the POI facade's search alone on the same
// texts: the difference is what the screen adds between the quiet period and the user seeing the rows.
//
// The screen runs on a main loop in test mode over a clock moved by hand, so the quiet period takes no
// real time; the facade's search runs on its own queue, so both report wall time.
#include "api/model/ZLVPoiContainer.h"
#include "engine/core/__ZLVClock.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/screens/ZLVSearchQueue.h"
#include "ui/screens/ZLVSearchResultsDefaultSupplier.h"
#include "ui/screens/ZLVSearchViewController.h"

#include "SampleMallPoiFacade.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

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

// The mall behind the POI facade, and the search screen over that facade in a phone-sized window, its
// field focused.
struct SearchScreenBenchMall {
    SearchScreenBenchMall() {
        __ZLVClock::install(&clock);
        ZLVMainLoop::install(loop);
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ZLVFontRegistration::registerScreenFonts();
        screen = ZLVSearchViewController::instantiateFromStoryboard();
        screen->setSearchResultsSupplier(
            ZLVSearchResultsDefaultSupplier::initWithSite(mall.site, mall.facade));
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        screen->setSite(mall.site);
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
    }
    SearchScreenBenchMall(const SearchScreenBenchMall&) = delete;
    SearchScreenBenchMall& operator=(const SearchScreenBenchMall&) = delete;

    // The search in hand ends on the screen's queue and its result reaches the main thread.
    void finish() {
        screen->searchQueue()->waitUntilAllOperationsAreFinished();
        loop->runUntilIdle();
    }

    SampleMallPoiFacade mall{"zelvor-search-screen-bench"};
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
    SearchScreenBenchMall& bench = searchScreenBenchMallInstance();
    const std::string& text = kSearchScreenBenchTexts[static_cast<size_t>(state.range(0))];
    const auto field = bench.screen->searchTextField();
    const auto table = bench.screen->tableView();
    constexpr double kLastStepSeconds = 0.001;
    for (auto _ : state) {
        state.PauseTiming();
        field->setText("#");
        field->simulateReplaceCharactersInRange({0, field->text().size()}, text);
        bench.loop->advance(ZLVSearchViewController::kSearchDelaySeconds - kLastStepSeconds);
        state.ResumeTiming();
        bench.loop->advance(kLastStepSeconds);
        bench.finish();
        bench.window->layoutIfNeeded();
    }
    const auto results = bench.screen->searchResults();
    if (!results || bench.screen->searchText() != text) {
        state.SkipWithError("the screen did not show the result of the text");
        return;
    }
    state.SetLabel(text + " (" + std::to_string(table->numberOfSections()) + " groups)");
}

void BM_FacadeSearchAlone(benchmark::State& state) {
    searchScreenBenchMallInstance().mall.searchEachIteration(
        state, kSearchScreenBenchTexts[static_cast<size_t>(state.range(0))]);
}

BENCHMARK(BM_QuietPeriodEndToResultsShown)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FacadeSearchAlone)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
