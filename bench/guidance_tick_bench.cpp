// Microseconds of one guidance progress tick on the main thread: the guidance header docked at the top of
// a phone-sized window whose other views (a column of 30 cards of 9 boxes, laid out by constraints,
// standing for the map widget's other components) the tick does not move. The tick writes the progress,
// runs its 0.5 s animation to its end on a main loop in test mode and lays out the window. Beside it, in
// the same program, the reference: the header's own subtree solved alone (the least a tick can lay out).
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVLayoutSolver.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/screens/ZLVPathFindingProgressView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Builds one shown window with the header and the cards, shared by both benchmarks, and drives it
// by hand through its test loop. The tick benchmark writes a progress, advances the loop past the
// animation and lays out the window, then counts the views solved in one more tick. The reference
// calls the solver directly on the same header's view, with no progress written.
constexpr int kGuidanceBenchCards = 30;
constexpr int kGuidanceBenchBoxes = 9;

// The constructor body changes process-wide state (the installed loop, the asset path, the fonts)
// and the destructor undoes the first two while the members are still alive. The views are then
// released in reverse order of declaration, the loop last.
struct GuidanceTickBench {
    GuidanceTickBench() {
        ZLVMainLoop::install(loop);
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ZLVFontRegistration::registerScreenFonts();
        window->setSafeAreaInsets({47, 0, 34, 0});
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        addCards(*host->view());
        header = std::make_shared<ZLVPathFindingHeaderViewController>(nullptr, nullptr);
        header->show(*host, false);
        // The first full layout and the work queued by showing the header are finished here, so no
        // timed tick pays for them.
        window->layoutIfNeeded();
        loop->runUntilIdle();
    }
    ~GuidanceTickBench() {
        window->setRootViewController(nullptr);
        ZLVViewAssets::setBundlePath(std::nullopt);
        ZLVMainLoop::install(nullptr);
    }
    // A copy's destructor would uninstall the loop and clear the asset path while the other
    // instance still used them.
    GuidanceTickBench(const GuidanceTickBench&) = delete;
    GuidanceTickBench& operator=(const GuidanceTickBench&) = delete;

    // Card n has its top 140 + 22n below the safe area's top (height 18, gap 4), so the last
    // starts at 778. Box n starts 4 + 34n into its card, the last at 276. The raw pointers to the
    // previous card and box rely on the parent keeping its subviews alive, since the local shared
    // pointers end with each pass.
    static void addCards(ZLVView& into) {
        ZLVView* above = nullptr;
        for (int card = 0; card < kGuidanceBenchCards; ++card) {
            auto view = std::make_shared<ZLVView>();
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            into.addSubview(view);
            ZLVLayoutGuide& safe = into.safeAreaLayoutGuide();
            ZLVLayoutConstraint::activateConstraints({
                view->leadingAnchor().constraintEqualToAnchor(safe.leadingAnchor(), 16),
                view->trailingAnchor().constraintEqualToAnchor(safe.trailingAnchor(), -16),
                above != nullptr ? view->topAnchor().constraintEqualToAnchor(above->bottomAnchor(), 4)
                                 : view->topAnchor().constraintEqualToAnchor(safe.topAnchor(), 140),
                view->heightAnchor().constraintEqualToConstant(18),
            });
            ZLVView* left = nullptr;
            for (int box = 0; box < kGuidanceBenchBoxes; ++box) {
                auto inner = std::make_shared<ZLVView>();
                inner->setTranslatesAutoresizingMaskIntoConstraints(false);
                view->addSubview(inner);
                ZLVLayoutConstraint::activateConstraints({
                    left != nullptr
                        ? inner->leadingAnchor().constraintEqualToAnchor(left->trailingAnchor(), 4)
                        : inner->leadingAnchor().constraintEqualToAnchor(view->leadingAnchor(), 4),
                    inner->centerYAnchor().constraintEqualToAnchor(view->centerYAnchor()),
                    inner->widthAnchor().constraintEqualToConstant(30),
                    inner->heightAnchor().constraintEqualToConstant(14),
                });
                left = inner.get();
            }
            above = view.get();
        }
    }

    std::shared_ptr<ZLVMainLoop> loop = ZLVMainLoop::makeForTests([](int64_t) {});
    std::shared_ptr<ZLVWindow> window = std::make_shared<ZLVWindow>(ZLVRect{0.0, 0.0, 390.0, 844.0});
    std::shared_ptr<ZLVViewController> host = std::make_shared<ZLVViewController>();
    std::shared_ptr<ZLVPathFindingHeaderViewController> header;
};

// Built on the first call, before either benchmark enters its timed loop. Whatever progress the
// tick benchmark leaves in the header is what the reference then solves.
GuidanceTickBench& guidanceTickBenchInstance() {
    static GuidanceTickBench bench;
    return bench;
}

void BM_GuidanceProgressTick(benchmark::State& state) {
    GuidanceTickBench& bench = guidanceTickBenchInstance();
    const auto progress = bench.header->progressView();
    double value = 0.0;
    for (auto _ : state) {
        // Each iteration writes a value unlike the last, so the animation has a distance to cover:
        // 0.01, 0.02 and so on to about 0.99, then back to 0.
        value = value >= 0.99 ? 0.0 : value + 0.01;
        progress->setProgress(value);
        // Advancing by the whole duration ends the animation within its own iteration, so none
        // carries over into the next tick.
        bench.loop->advance(ZLVPathFindingProgressView::kAnimationSeconds);
        bench.window->layoutIfNeeded();
    }
    // One extra tick outside the timing, with the statistics reset first so that they cover it
    // alone. The target lies in the other half of the range, which guarantees a real move: 0.30
    // goes to 0.755, 0.80 to 0.255.
    ZLVView::resetLayoutStatistics();
    progress->setProgress(value < 0.5 ? 0.755 : 0.255);
    bench.loop->advance(ZLVPathFindingProgressView::kAnimationSeconds);
    bench.window->layoutIfNeeded();
    const auto solved = ZLVView::layoutStatistics();
    state.counters["views_solved_per_tick"] = static_cast<double>(solved.views);
}
BENCHMARK(BM_GuidanceProgressTick)->Unit(benchmark::kMicrosecond);

void BM_HeaderSubtreeSolvedAlone(benchmark::State& state) {
    GuidanceTickBench& bench = guidanceTickBenchInstance();
    ZLVView& header = *bench.header->view();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZLVLayoutSolver::solve(header));
    }
}
BENCHMARK(BM_HeaderSubtreeSolvedAlone)->Unit(benchmark::kMicrosecond);

} // namespace
