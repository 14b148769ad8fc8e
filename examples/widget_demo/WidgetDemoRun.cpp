/*
 * Runs the widget demo from an empty temporary folder to the exit status. runWidgetDemo prepares
 * the site copy, then the library start, and hands both to widgetDemoScript, which runs the steps
 * in order and lets the helpers dump, picture and check what each one left. The helpers reach the
 * screen through script.onMain and read the locals its lambda filled straight afterwards, so they
 * rely on that call finishing first. A failed step or a layout breach ends the script with 1, but
 * the library is still stopped and the folder still removed.
 */
#include "examples/widget_demo/WidgetDemoRun.h"

#include "api/Zelvor.h"
#include "api/model/ZLVModelText.h"
#include "examples/sample/SampleStart.h"
#include "examples/widget_demo/WidgetDemoArWatch.h"
#include "examples/widget_demo/WidgetDemoScreen.h"
#include "examples/widget_demo/WidgetDemoSite.h"
#include "examples/widget_demo/WidgetDemoSteps.h"
#include "platform/ui/views/ZLVLayoutCheck.h"
#include "platform/ui/views/ZLVWindow.h"
#include "tools/walk-simulator/ProgramClock.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

// The view tree and the map's layers after a step.
void widgetDemoDumps(WidgetDemoScript& script) {
    SampleOutput& output = script.output();
    script.onMain([&output](WidgetDemoScreen& screen) {
        output.line(SampleLineKind::WidgetDump, "  view tree:");
        // The dump is one string; it is split so that every line carries the indent. A newline at
        // its end adds no empty line.
        std::istringstream tree(screen.treeDump());
        for (std::string line; std::getline(tree, line);) {
            output.line(SampleLineKind::WidgetDump, "    " + line);
        }
        output.line(SampleLineKind::WidgetDump, "  map layers:");
        for (const auto& line : screen.layerLines()) {
            output.line(SampleLineKind::WidgetDump, "    " + line);
        }
    });
}

void widgetDemoPicture(WidgetDemoScript& script, size_t number, const std::string& name) {
    // Step 3 named "search" gives widget-demo-03-search.png; the two digits keep the files in step
    // order when sorted by name, up to step 99.
    const std::string file = (std::filesystem::path(script.options().pictures) /
                              ZLVModelText::format("widget-demo-%02zu-%s.png", number, name.c_str()))
                                 .string();
    bool written = false;
    script.onMain([&](WidgetDemoScreen& screen) { written = screen.snapshot(file); });
    script.output().line(SampleLineKind::Picture, written
                                                      ? "  picture: " + file
                                                      : "zelvor_widget_demo: no picture written to " + file);
}

// While the AR screen shows something on its floor, its scene seen from above beside the window.
void widgetDemoSceneFromAbove(WidgetDemoScript& script, size_t number, const std::string& name) {
    // The "-above" ending keeps this file from overwriting the window's picture of the same step.
    const std::string file = (std::filesystem::path(script.options().pictures) /
                              ZLVModelText::format("widget-demo-%02zu-%s-above.png", number, name.c_str()))
                                 .string();
    bool written = false;
    script.onMain([&](WidgetDemoScreen& screen) {
        written = WidgetDemoArWatch::snapshotSceneFromAbove(*screen.widget(), file);
    });
    // Unlike widgetDemoPicture, a false result prints nothing: a step without an AR scene on the
    // floor is ordinary.
    if (written) {
        script.output().line(SampleLineKind::Picture, "  picture: " + file);
    }
}

// What a person would see wrong in the window as the step left it, a line each; true when nothing.
bool widgetDemoLaidOutWell(WidgetDemoScript& script) {
    // Cleared by the first breach, but the loop goes on, so one run tells them all.
    bool well = true;
    script.onMain([&](WidgetDemoScreen& screen) {
        for (const auto& breach : ZLVLayoutCheck::breaches(*screen.window())) {
            script.say("zelvor_widget_demo: layout: " + breach);
            well = false;
        }
    });
    return well;
}

// Returns 1 at the first step that fails, without running the later ones or printing the puck's
// summary.
int widgetDemoScript(Zelvor& zelvor, SampleStart& start, WidgetDemoSite& site,
                     walk_simulator::ProgramClock& clock, const WidgetDemoOptions& options,
                     SampleOutput& output) {
    WidgetDemoScript script(zelvor, start, site, clock, options, output);
    size_t number = 0;
    for (const auto& step : widgetDemoSteps(options.shortened)) {
        ++number;
        output.line(SampleLineKind::WidgetStep,
                    ZLVModelText::format("Step %zu: %s", number, step.title.c_str()));
        // A step that fails returns before its dumps and pictures are made.
        if (!step.run(script)) {
            return 1;
        }
        // What the step settled to, before the tree and the picture show it.
        script.onMain([](WidgetDemoScreen& screen) { screen.watch(); });
        if (options.dumps && script.hasScreen()) {
            widgetDemoDumps(script);
        }
        if (!options.pictures.empty() && script.hasScreen()) {
            widgetDemoPicture(script, number, step.name);
            widgetDemoSceneFromAbove(script, number, step.name);
        }
        // Checked after the dumps and pictures, so a step that ends the run here has already left
        // both to look at.
        if (script.hasScreen() && !widgetDemoLaidOutWell(script)) {
            return 1;
        }
    }
    script.onMain([&output](WidgetDemoScreen& screen) {
        output.line(SampleLineKind::Summary,
                    ZLVModelText::format("Zelvor widget demo: the puck moved %zu times", screen.puckMoves()));
    });
    return 0;
}

} // namespace

int runWidgetDemo(const WidgetDemoOptions& options, SampleOutput& output) {
    // The caller's options are const; the demo's own settings go into this copy.
    WidgetDemoOptions run = options;
    // Any free port: the demo's files are its own, so a fixed port buys nothing.
    run.sample.backendPort = 0;
    run.sample.offlineArchive = false;
    // A level the caller gave wins; otherwise only errors are logged, which keeps the library's
    // log from crowding the demo's lines.
    if (!run.sample.logLevelGiven) {
        run.sample.logLevel = ZLVLoggerLevel::Error;
    }
    // The process id keeps two demos running at the same time out of each other's files.
    const auto folder =
        std::filesystem::temp_directory_path() / ("zelvor-widget-demo-" + std::to_string(::getpid()));
    // With an error code these calls do not throw. A folder that cannot be made shows up later as
    // "no picture written" lines.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!run.pictures.empty()) {
        std::filesystem::create_directories(run.pictures, ignored);
    }
    output.line(SampleLineKind::Note, "Zelvor widget demo: the map widget (default configuration) in a "
                                      "390 x 844 window on the sample mall, on the virtual clock");
    WidgetDemoSite site;
    std::string error;
    // The site is prepared from the caller's resources; only after that does run.sample.resources
    // point to the prepared folder, which the start below uses.
    if (!site.prepare(sampleResources(options.sample), (folder / "site").string(), error)) {
        output.line(SampleLineKind::Note, "zelvor_widget_demo: " + error);
        return 1;
    }
    run.sample.resources = site.folder();
    const auto start = SampleStart::prepare(run.sample, (folder / "files").string(), output, false);
    if (!start) {
        return 1;
    }
    int status = 1;
    {
        // Made before the library starts and ended after it stopped: every timer runs on it.
        walk_simulator::ProgramClock clock(walk_simulator::ProgramClock::Pace::Virtual);
        const auto zelvor = Zelvor::shared();
        status = widgetDemoScript(*zelvor, *start, site, clock, run, output);
        // A signal only adds this line; the teardown is the same either way.
        if (run.sample.interrupted && run.sample.interrupted()) {
            output.line(SampleLineKind::Note, "Zelvor widget demo: stopping on signal");
        }
        // The library stops while the clock of this block still exists; the closing brace then
        // ends the clock. `start` is declared outside the block because its last state is read
        // below.
        zelvor->stop();
        start->detach();
    }
    // A run that recorded no state is reported as off.
    output.line(SampleLineKind::State,
                "Zelvor widget demo: finished in state " +
                    SampleStart::stateName(start->lastState().value_or(ZelvorStateOff)) +
                    (status == 0 ? "" : ", a step did not come to its outcome"));
    // Removed last, since the site and the library's files lie inside it.
    std::filesystem::remove_all(folder, ignored);
    return status;
}
