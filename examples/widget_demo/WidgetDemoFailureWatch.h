#pragma once

// What the widget demo's failure path reads off the screen while a route is asked from a shop's details:
// the spinner beside the details' action button, a line per change ("  details: ..."), from the first
// time a route is asked (before that the details have no spinner); and when the widget's route request
// was last answered (its path handler let go), on the installed clock, seen at the look that first saw
// it: at most a look's interval (WidgetDemoScreen::kWatchSeconds) after the answer came.
//
// Main thread only, called from WidgetDemoScreen::watch().

#include <optional>
#include <string>

#include "examples/sample/SampleOutput.h"

class ZLVMapWidgetViewController;

class WidgetDemoFailureWatch {
public:
    // Prints a line for each change since the last look.
    void watch(const ZLVMapWidgetViewController& widget, SampleOutput& output);
    // Seconds of the installed clock's monotonic time; none before the first answer.
    std::optional<double> answeredAt() const { return _answeredAt; }

private:
    std::optional<bool> _spinnerShown; // none until the details made their spinner
    bool _asking = false;              // the widget held a path handler at the last look
    std::optional<double> _answeredAt;
};
