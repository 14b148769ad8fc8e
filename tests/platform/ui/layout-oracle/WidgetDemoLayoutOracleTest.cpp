// Every layout the widget demo's short script solves on the sample mall (the widget's map and its
// loading view, the search list of every shop, the details screen, the guidance header and footer, the
// kit's popups and toasts), step by step, checked against kiwisolver on the same constraints: our frames
// are its values wherever the constraints fix them, our conflicts and ambiguities are its own, and our
// solution is an optimum where they leave values free.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "examples/widget_demo/WidgetDemoRun.h"
#include "platform/ui/views/ZLVLayoutSolver.h"
#include "support/TempFolder.h"

#include "LayoutOracle.h"

namespace {

// Keeps the step the script is at and its notes (which tell a step's failure); prints nothing.
class StepTracker final : public SampleOutput {
public:
    void line(SampleLineKind kind, const std::string& text) override {
        std::lock_guard lock(_mutex);
        if (kind == SampleLineKind::WidgetStep) {
            _step = text.substr(0, text.find(':'));
        }
        if (kind == SampleLineKind::Note) {
            _notes += text + "\n";
        }
    }
    std::string step() const {
        std::lock_guard lock(_mutex);
        return _step;
    }
    std::string notes() const {
        std::lock_guard lock(_mutex);
        return _notes;
    }

private:
    mutable std::mutex _mutex; // guards _step and _notes
    std::string _step = "Start";
    std::string _notes;
};

// A system and its solution as numbers alone (the names left out), for telling the ones met again
// without writing each as text: the walk solves thousands.
size_t systemHash(const ZLVLayoutSystem& system, const ZLVLayoutSystem::Solution& solution) {
    size_t hash = system.variableCount();
    const auto mix = [&hash](auto value) {
        hash ^= std::hash<decltype(value)>{}(value) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    };
    for (const double before : system.valuesBefore()) {
        mix(before);
    }
    for (const auto& row : system.rows()) {
        mix(row.constant);
        mix(static_cast<int>(row.relation));
        mix(row.priority);
        for (const auto& [variable, coefficient] : row.terms) {
            mix(variable);
            mix(coefficient);
        }
    }
    for (const double value : solution.values) {
        mix(value);
    }
    for (const char determined : solution.determined) {
        mix(determined);
    }
    for (const size_t conflict : solution.conflicts) {
        mix(conflict);
    }
    return hash;
}

TEST(WidgetDemoLayoutOracleTest, EveryLayoutOfTheShortScriptIsKiwisolversOptimum) {
    const TempFolder folder;
    StepTracker steps;
    // Each system once (the walk lays out the same screens again and again), named by the step that
    // first solved it; of a step's systems the first few and its last one (a walk's step solves a new
    // system at each new distance on the guidance's screens, which differ in those texts alone).
    constexpr size_t kFirstOfAStep = 4;
    // The search list's systems (some 1,450 items) cost kiwisolver seconds each, and most steps solve
    // it again with a text or two changed: the first large one of a step, a few in the run.
    constexpr size_t kLargeItems = 500;
    constexpr size_t kLargeSystems = 6;
    size_t largeWritten = 0;
    std::string largeStep;
    std::unordered_set<size_t> seen;
    std::ofstream file(folder.file("systems.txt"));
    std::string step;
    size_t ofTheStep = 0;
    std::optional<std::pair<ZLVLayoutSystem, ZLVLayoutSystem::Solution>> lastOfTheStep;
    std::string lastName;
    size_t written = 0;
    size_t largest = 0;
    const auto writeLast = [&] {
        if (lastOfTheStep) {
            lastOfTheStep->first.write(file, lastName, lastOfTheStep->second,
                                       "a row (its constraint is named in a step's first systems)");
            lastOfTheStep.reset();
            ++written;
        }
    };
    ZLVLayoutSolver::setSystemObserver(
        [&](const ZLVLayoutSystem& system, const ZLVLayoutSystem::Solution& solution) {
            if (!seen.insert(systemHash(system, solution)).second) {
                return;
            }
            const bool large = system.variableCount() / 4 >= kLargeItems;
            largest = std::max(largest, system.variableCount() / 4);
            if (large && (largeWritten == kLargeSystems || largeStep == steps.step())) {
                return;
            }
            if (steps.step() != step) {
                writeLast();
                step = steps.step();
                ofTheStep = 0;
            }
            ++ofTheStep;
            const std::string name = step + " #" + std::to_string(ofTheStep) + " (" +
                                     std::to_string(system.variableCount() / 4) + " items)";
            if (large) {
                largeStep = step;
                ++largeWritten;
            }
            if (ofTheStep <= kFirstOfAStep || large) {
                system.write(file, name, solution);
                ++written;
            } else {
                // Kept as numbers: its constraints may be gone when the step ends, so its rows are not
                // named by them.
                ZLVLayoutSystem kept;
                for (const double before : system.valuesBefore()) {
                    kept.addVariable(before);
                }
                for (auto row : system.rows()) {
                    row.constraint = nullptr;
                    kept.addRow(std::move(row));
                }
                kept.setVariableNames(system.variableNames());
                lastOfTheStep.emplace(std::move(kept), solution);
                lastName = name;
            }
        });
    WidgetDemoOptions options;
    options.shortened = true;
    options.dumps = false;
    const int status = runWidgetDemo(options, steps);
    ZLVLayoutSolver::setSystemObserver(nullptr);
    writeLast();
    file.close();
    ASSERT_EQ(status, 0) << steps.notes();

    // The search list of the mall's shops: some 1,900 views, some 1,450 of them (and guides) laid out by
    // their constraints.
    EXPECT_GT(largest, 1400u);
    expectTheOracleAgrees(folder.file("systems.txt"), written);
}

} // namespace
