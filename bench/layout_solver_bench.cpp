// Laying out a 300-view tree by its constraints (30 cards in a column inside the safe area, each holding
// a row of 9 boxes), whole and after one constant changed, beside setting the same frames directly in
// code, as a program placing its views by hand would. With ZELVOR_LAYOUT_SYSTEM_FILE set, the
// constrained tree's system is written there once (ZLVLayoutSystem::write) for
// bench/layout_kiwi_bench.py, which times kiwisolver on it.
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVLayoutSolver.h"
#include "platform/ui/views/ZLVWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Builds the same window of cards and boxes in two forms, with constraints or with plain frames,
// and times laying each out. The constants are shared by the constraints and the hand-written
// arithmetic, so both describe the same geometry. The two constraint benchmarks compare a box's
// final position with the value worked out from these constants and report an error if it differs.
// The system can be written out before the first of them starts timing.
constexpr int kLayoutBenchCards = 30;
constexpr int kLayoutBenchBoxes = 9;
constexpr double kLayoutBenchInset = 16.0;
constexpr double kLayoutBenchCardHeight = 20.0;
constexpr double kLayoutBenchGap = 8.0;
constexpr double kLayoutBenchBoxWidth = 34.0;
constexpr double kLayoutBenchBoxHeight = 16.0;

// Boxes are stored card by card, so box b of card c is at c * 9 + b; the hand-written layout
// depends on this order.
struct LayoutBenchTree {
    std::shared_ptr<ZLVWindow> window;
    std::vector<std::shared_ptr<ZLVView>> cards;
    std::vector<std::shared_ptr<ZLVView>> boxes;
};

LayoutBenchTree layoutBenchTree(bool constrained) {
    LayoutBenchTree tree;
    tree.window = std::make_shared<ZLVWindow>(ZLVRect{0, 0, 390, 844});
    tree.window->setSafeAreaInsets({47, 0, 34, 0});
    ZLVView* above = nullptr;
    for (int card = 0; card < kLayoutBenchCards; ++card) {
        auto view = std::make_shared<ZLVView>();
        // Without constraints the flag stays on, so the frames set in code are the ones that place
        // the view.
        view->setTranslatesAutoresizingMaskIntoConstraints(!constrained);
        tree.window->addSubview(view);
        if (constrained) {
            ZLVLayoutGuide& safe = tree.window->safeAreaLayoutGuide();
            // Tops fall at 8, 36, 64 and so on below the safe area's top. Nothing ties the last
            // card to the bottom, so the column keeps its heights however tall the window is; it
            // ends at 840.
            ZLVLayoutConstraint::activateConstraints({
                view->leadingAnchor().constraintEqualToAnchor(safe.leadingAnchor(), kLayoutBenchInset),
                view->trailingAnchor().constraintEqualToAnchor(safe.trailingAnchor(), -kLayoutBenchInset),
                above != nullptr
                    ? view->topAnchor().constraintEqualToAnchor(above->bottomAnchor(), kLayoutBenchGap)
                    : view->topAnchor().constraintEqualToAnchor(safe.topAnchor(), kLayoutBenchGap),
                view->heightAnchor().constraintEqualToConstant(kLayoutBenchCardHeight),
            });
        }
        ZLVView* left = nullptr;
        for (int box = 0; box < kLayoutBenchBoxes; ++box) {
            auto inner = std::make_shared<ZLVView>();
            inner->setTranslatesAutoresizingMaskIntoConstraints(!constrained);
            view->addSubview(inner);
            if (constrained) {
                // The width comes before the height on purpose: the one-constant benchmark takes
                // the first constraint held by the box itself as its width.
                ZLVLayoutConstraint::activateConstraints({
                    left != nullptr
                        ? inner->leadingAnchor().constraintEqualToAnchor(left->trailingAnchor(), 4)
                        : inner->leadingAnchor().constraintEqualToAnchor(view->leadingAnchor(), 4),
                    inner->centerYAnchor().constraintEqualToAnchor(view->centerYAnchor()),
                    inner->widthAnchor().constraintEqualToConstant(kLayoutBenchBoxWidth),
                    inner->heightAnchor().constraintEqualToConstant(kLayoutBenchBoxHeight),
                });
            }
            // Taken before the move below, which leaves the shared pointer empty.
            left = inner.get();
            tree.boxes.push_back(std::move(inner));
        }
        above = view.get();
        tree.cards.push_back(std::move(view));
    }
    return tree;
}

// Does nothing unless the variable is set. The observer holds the local stream by reference, so it
// must be removed before the function returns; a later solve would otherwise write to a destroyed
// stream. Opening the file truncates it, so a repeated run of the benchmark replaces the earlier
// text.
void layoutBenchWriteSystem(ZLVWindow& window) {
    const char* path = std::getenv("ZELVOR_LAYOUT_SYSTEM_FILE");
    if (path == nullptr) {
        return;
    }
    std::ofstream file(path);
    ZLVLayoutSolver::setSystemObserver(
        [&file](const ZLVLayoutSystem& system, const ZLVLayoutSystem::Solution& solution) {
            system.write(file, "layout_solver_bench", solution);
        });
    // Marks the window so that the pass runs, and reaches the observer, even if the layout is
    // already up to date.
    window.setNeedsLayout();
    window.layoutIfNeeded();
    ZLVLayoutSolver::setSystemObserver(nullptr);
}

void BM_LayoutByConstraints(benchmark::State& state) {
    const LayoutBenchTree tree = layoutBenchTree(true);
    layoutBenchWriteSystem(*tree.window);
    for (auto _ : state) {
        // Without this mark, later iterations would find the layout current and time almost
        // nothing.
        tree.window->setNeedsLayout();
        tree.window->layoutIfNeeded();
        benchmark::DoNotOptimize(tree.boxes.back()->frame());
    }
    // The last box starts at 4 + 8 * 38 = 308. The values are whole numbers, so exact comparison
    // of doubles holds.
    if (tree.boxes.back()->frame().origin.x != 4 + 8 * (kLayoutBenchBoxWidth + 4)) {
        state.SkipWithError("the constraints gave another frame");
    }
    state.counters["views"] = static_cast<double>(tree.cards.size() + tree.boxes.size());
}
BENCHMARK(BM_LayoutByConstraints);

// One box's width changed: the pass lays out its card alone, which its content cannot move.
void BM_LayoutAfterOneConstantChanged(benchmark::State& state) {
    const LayoutBenchTree tree = layoutBenchTree(true);
    // The whole tree is laid out before timing, which leaves just the changed constant for the
    // loop to measure.
    tree.window->layoutIfNeeded();
    const auto& width = tree.boxes.front()->constraints().front();
    double constant = kLayoutBenchBoxWidth;
    for (auto _ : state) {
        // Alternates between 34 and 36, so every write is a real change. The second box's start
        // moves between 42 and 44 with it, which the check after the loop confirms for the last
        // value written.
        constant = constant == kLayoutBenchBoxWidth ? kLayoutBenchBoxWidth + 2 : kLayoutBenchBoxWidth;
        width->setConstant(constant);
        tree.window->layoutIfNeeded();
        benchmark::DoNotOptimize(tree.boxes[1]->frame());
    }
    if (tree.boxes[1]->frame().origin.x != 4 + constant + 4) {
        state.SkipWithError("the constraints gave another frame");
    }
}
BENCHMARK(BM_LayoutAfterOneConstantChanged);

void BM_LayoutInCode(benchmark::State& state) {
    const LayoutBenchTree tree = layoutBenchTree(false);
    for (auto _ : state) {
        // The safe area is worked out in every iteration, so the hand-written layout also pays for
        // finding its bounds.
        const ZLVRect safe = tree.window->bounds().insetBy(tree.window->safeAreaInsets());
        double top = safe.minY() + kLayoutBenchGap;
        for (int card = 0; card < kLayoutBenchCards; ++card) {
            tree.cards[static_cast<size_t>(card)]->setFrame({safe.minX() + kLayoutBenchInset, top,
                                                             safe.width() - 2 * kLayoutBenchInset,
                                                             kLayoutBenchCardHeight});
            for (int box = 0; box < kLayoutBenchBoxes; ++box) {
                // The y of (20 - 16) / 2 = 2 centres the box in its card, matching the centre
                // constraint of the other tree.
                tree.boxes[static_cast<size_t>(card * kLayoutBenchBoxes + box)]->setFrame(
                    {4 + box * (kLayoutBenchBoxWidth + 4),
                     (kLayoutBenchCardHeight - kLayoutBenchBoxHeight) / 2, kLayoutBenchBoxWidth,
                     kLayoutBenchBoxHeight});
            }
            top += kLayoutBenchCardHeight + kLayoutBenchGap;
        }
        // Kept inside the timing so that any layout the new frames call for is counted too.
        tree.window->layoutIfNeeded();
        benchmark::DoNotOptimize(tree.boxes.back()->frame());
    }
    // Counts 30 cards and 270 boxes, 300 in all; the window is left out.
    state.counters["views"] = static_cast<double>(tree.cards.size() + tree.boxes.size());
}
BENCHMARK(BM_LayoutInCode);

} // namespace
