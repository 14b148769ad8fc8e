#pragma once

// The widget demo's failure path, from a shop's details: the backend serves the mall without its routing
// graph (WidgetDemoSite), so Directions asks for a route the library cannot find; the widget waits for
// the graph for ZLVPathHandler::kTimeoutSeconds of the program's clock, then shows the no-path popup; the
// user closes it; then the backend publishes the graph and the library loads it. The details stay open
// throughout, as the user left them.

#include <vector>

#include "examples/widget_demo/WidgetDemoSteps.h"

std::vector<WidgetDemoStep> widgetDemoFailureSteps();
