#pragma once

// The widget demo's work: the map widget shown end to end on the sample mall where nothing reaches a
// screen. It starts the library as the sample program does (SampleStart: the development backend serving
// the sample site in-process, on any free port), on the program's clock at virtual pace, with files of
// its own (a fresh folder, removed afterwards: an earlier run's cache would hand the map its addresses at
// once); then it shows the widget in a toolkit window and runs the script (WidgetDemoSteps.h) on the
// calling thread, printing a line per step and per widget event, and after each step the view tree and
// the map's layers (unless told not to) and the step's picture (when given a folder).
//
// Zelvor::shared() is one object per process: one run at a time; the run stops the library before it
// returns. Called from a thread that is not the main loop's. Returns the program's exit status: 0 when
// every step came to its outcome.

#include "examples/sample/SampleOutput.h"
#include "examples/widget_demo/WidgetDemoScript.h"

int runWidgetDemo(const WidgetDemoOptions& options, SampleOutput& output);
