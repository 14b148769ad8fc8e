#pragma once

// The widget demo's script: a table of steps, run in order on the script's thread (WidgetDemoScript).
// Each step does what a user or the world does (a tap, a pan, the walk, the content arriving) and waits
// until the screen shows its outcome; after each one the run prints the view tree and the map's layers
// and writes the step's picture. A step that does not come to its outcome ends the run with a failure.
//
// A new screen's steps go into the table in the order a user meets them.

#include <functional>
#include <string>
#include <vector>

class WidgetDemoScript;

struct WidgetDemoStep {
    // The picture's name: widget-demo-<number>-<name>.png.
    std::string name;
    // The step's line.
    std::string title;
    // True when the step came to its outcome.
    std::function<bool(WidgetDemoScript& script)> run;
};

// The whole script; the short one (WidgetDemoOptions::shortened, the test's) leaves augmented reality
// out: its second walk under guidance takes many minutes of a loaded machine under the sanitizers.
const std::vector<WidgetDemoStep>& widgetDemoSteps(bool shortened = false);
