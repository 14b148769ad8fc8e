#pragma once

// What the widget demo's steps act through: the running library, the program's clock, the screen on the
// main loop, the walk, and the lines. The script runs on a thread of its own, never the main loop's: it
// posts every touch to the main loop and waits there for what it looks at (the walk's start and stop and
// the clock's pause wait for the library's queues, which the main loop must keep serving).
//
// Waits look at the screen every kLookMilliseconds of real time and give up after kStepTimeOut of real
// time (a step that never comes is a failed run, not a hang).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "examples/sample/SampleOptions.h"
#include "examples/sample/SampleOutput.h"

class SampleStart;
class WidgetDemoScreen;
class WidgetDemoSite;
class Zelvor;

namespace walk_simulator {
class ProgramClock;
class SampleWalk;
} // namespace walk_simulator

struct WidgetDemoOptions {
    // The start's and the walk's options: places, seed, resources, signal.
    SampleOptions sample;
    // The folder the step pictures go to; empty: none.
    std::string pictures;
    // Whether each step prints the view tree and the map's layers.
    bool dumps = true;
    // The short run (the test's): repetition left out; the walk to the shop plays whole.
    bool shortened = false;
};

class WidgetDemoScript {
public:
    static constexpr std::chrono::milliseconds kLookMilliseconds{10};
    static constexpr std::chrono::seconds kStepTimeOut{120};

    WidgetDemoScript(Zelvor& zelvor, SampleStart& start, WidgetDemoSite& site,
                     walk_simulator::ProgramClock& clock, const WidgetDemoOptions& options,
                     SampleOutput& output);
    ~WidgetDemoScript(); // stops the walk and closes the screen
    WidgetDemoScript(const WidgetDemoScript&) = delete;
    WidgetDemoScript& operator=(const WidgetDemoScript&) = delete;

    Zelvor& zelvor() const { return _zelvor; }
    SampleStart& start() const { return _start; }
    WidgetDemoSite& site() const { return _site; }
    walk_simulator::ProgramClock& clock() const { return _clock; }
    const WidgetDemoOptions& options() const { return _options; }
    SampleOutput& output() const { return _output; }
    // Whether the run should end now (a signal came, or the library stopped).
    bool shouldStop() const;

    // Runs `work` on the main loop and returns when it ran; false when it could not run there.
    bool onMain(const std::function<void(WidgetDemoScreen& screen)>& work);
    // The screen, made on the main loop (the widget presented in its window).
    bool showScreen();
    bool hasScreen() const { return _screen != nullptr; }
    // Waits until `done` holds on the main loop (the screen watched first); false when the time is up
    // or the run should stop, with a line saying what was waited for.
    bool waitUntil(const std::string& what, const std::function<bool(WidgetDemoScreen& screen)>& done);
    // Waits until `seconds` of the program's clock have passed, the screen watched meanwhile.
    bool waitForClock(double seconds);

    // The walk (made by a step); null before.
    walk_simulator::SampleWalk* walk() const { return _walk.get(); }
    void setWalk(std::unique_ptr<walk_simulator::SampleWalk> walk);
    void stopWalk();

    // A line of the script itself: what it does.
    void say(const std::string& text) const;

private:
    Zelvor& _zelvor;
    SampleStart& _start;
    WidgetDemoSite& _site;
    walk_simulator::ProgramClock& _clock;
    const WidgetDemoOptions& _options;
    SampleOutput& _output;
    std::shared_ptr<WidgetDemoScreen> _screen; // made, read and closed on the main loop
    std::unique_ptr<walk_simulator::SampleWalk> _walk;
};
