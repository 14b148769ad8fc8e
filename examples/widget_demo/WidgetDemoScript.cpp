/*
 * Keeps two kinds of work apart: what touches the screen is posted to the main loop and waited
 * for, while the walk and the printed lines are handled on the calling thread. The waits are built
 * on onMain(), so showScreen() has to succeed before them: without a screen onMain() returns false
 * and a wait ends at its first look.
 */
#include "examples/widget_demo/WidgetDemoScript.h"

#include "examples/sample/SampleStart.h"
#include "examples/widget_demo/WidgetDemoScreen.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "tools/walk-simulator/ProgramClock.h"
#include "tools/walk-simulator/SampleWalk.h"

#include <thread>
#include <utility>

#ifndef ZELVOR_SOURCE_DIR
#error "ZELVOR_SOURCE_DIR names the repository, whose resources/ hold the widget's images"
#endif

WidgetDemoScript::WidgetDemoScript(Zelvor& zelvor, SampleStart& start, WidgetDemoSite& site,
                                   walk_simulator::ProgramClock& clock, const WidgetDemoOptions& options,
                                   SampleOutput& output)
    : _zelvor(zelvor), _start(start), _site(site), _clock(clock), _options(options), _output(output) {}

// The walk stops first, on this thread, while the screen still exists. The screen is then closed
// and this reference to it dropped in one turn of the main loop.
WidgetDemoScript::~WidgetDemoScript() {
    stopWalk();
    if (_screen) {
        ZLVMainLoop::installed()->runSync([this] {
            _screen->close();
            _screen = nullptr;
        });
    }
}

bool WidgetDemoScript::shouldStop() const {
    return (_options.sample.interrupted && _options.sample.interrupted()) || _start.isFinal();
}

bool WidgetDemoScript::onMain(const std::function<void(WidgetDemoScreen& screen)>& work) {
    const auto loop = ZLVMainLoop::installed();
    return loop && _screen && loop->runSync([this, &work] { work(*_screen); });
}

bool WidgetDemoScript::showScreen() {
    const auto loop = ZLVMainLoop::installed();
    return loop && loop->runSync([this] {
        _screen = WidgetDemoScreen::show(_output, std::string(ZELVOR_SOURCE_DIR) + "/resources");
    }) && _screen;
}

bool WidgetDemoScript::waitUntil(const std::string& what,
                                 const std::function<bool(WidgetDemoScreen& screen)>& done) {
    // Real time, so the limit still ends the wait when the program's clock is paused.
    const auto end = std::chrono::steady_clock::now() + kStepTimeOut;
    while (!shouldStop() && std::chrono::steady_clock::now() < end) {
        bool held = false;
        if (!onMain([&](WidgetDemoScreen& screen) {
                screen.watch();
                held = done(screen);
            })) {
            break;
        }
        if (held) {
            return true;
        }
        std::this_thread::sleep_for(kLookMilliseconds);
    }
    // A requested stop prints nothing here. The line also appears when onMain() could not run,
    // before the time is up.
    if (!shouldStop()) {
        say("zelvor_widget_demo: gave up waiting for " + what);
    }
    return false;
}

bool WidgetDemoScript::waitForClock(double seconds) {
    // The target is fixed once: 0.1 s asked for at 5.0 ends at the first look that reads 5.1 or
    // later.
    const double until = _clock.monotonicSeconds() + seconds;
    return waitUntil(std::to_string(seconds) + " s of the clock",
                     [this, until](WidgetDemoScreen&) { return _clock.monotonicSeconds() >= until; });
}

void WidgetDemoScript::setWalk(std::unique_ptr<walk_simulator::SampleWalk> walk) {
    // The old walk is stopped before the assignment below destroys it.
    stopWalk();
    _walk = std::move(walk);
}

void WidgetDemoScript::stopWalk() {
    // The stopped walk stays owned: walk() still returns it, and a later call stops it again.
    if (_walk) {
        _walk->stop();
    }
}

void WidgetDemoScript::say(const std::string& text) const {
    _output.line(SampleLineKind::Note, text);
}
