// Every layout the widget demo's short script solves on the sample mall (the widget's map and its
// loading view, the search list of every shop, the details screen, the guidance header and footer, the
// kit's popups and toasts), step by step, checked against kiwisolver on the same constraints: our frames
// are its values wherever the constraints fix them, our conflicts and ambiguities are its own, and our
// solution is an optimum where they leave values free.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_set>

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

TEST(WidgetDemoLayoutOracleTest, EveryLayoutOfTheShortScriptIsKiwisolversOptimum) {
    const TempFolder folder;
    StepTracker steps;
    // Each system once (the walk lays out the same screens again and again), named by the step that
    // first solved it; of a step's systems the first few and its last one (a walk's step solves a new
    // system at each new distance on the guidance's screens, which differ in those texts alone).
    constexpr size_t kFirstOfAStep = 4;
    std::unordered_set<size_t> seen;
    std::ofstream file(folder.file("systems.txt"));
    std::string step;
    size_t ofTheStep = 0;
    std::string lastOfTheStep;
    size_t written = 0;
    size_t largest = 0;
    const auto writeLast = [&] {
        if (!lastOfTheStep.empty()) {
            file << lastOfTheStep;
            lastOfTheStep.clear();
            ++written;
        }
    };
    ZLVLayoutSolver::setSystemObserver(
        [&](const ZLVLayoutSystem& system, const ZLVLayoutSystem::Solution& solution) {
            std::ostringstream text;
            system.write(text, "", solution);
            if (!seen.insert(std::hash<std::string>{}(text.str())).second) {
                return;
            }
            if (steps.step() != step) {
                writeLast();
                step = steps.step();
                ofTheStep = 0;
            }
            ++ofTheStep;
            largest = std::max(largest, system.variableCount() / 4);
            std::ostringstream named;
            system.write(named,
                         step + " #" + std::to_string(ofTheStep) + " (" +
                             std::to_string(system.variableCount() / 4) + " items)",
                         solution);
            if (ofTheStep <= kFirstOfAStep) {
                file << named.str();
                ++written;
            } else {
                lastOfTheStep = named.str();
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
