#pragma once

// The widget demo's work: the map widget shown end to end on the sample mall where nothing reaches a
// screen. It starts the library as the sample program does (SampleStart: the development backend serving
// the sample site in-process, on any free port), on the program's clock at virtual pace, with its files
// and the copy of the site its backend serves (WidgetDemoSite) in a fresh folder, removed afterwards.
// Every piece of content comes from the backend, none from the offline archive: the archive's
// configuration names the map's addresses by a placeholder that only the backend fills in, and with the
// archive's versions current the library never asks the backend for its configuration. Then it runs the
// script (WidgetDemoSteps.h) on the calling thread, printing a line per step and per widget event, and
// after each step the view tree and the map's layers (unless told not to) and the step's picture (when
// given a folder).
//
// Zelvor::shared() is one object per process: one run at a time; the run stops the library before it
// returns. Called from a thread that is not the main loop's. Returns the program's exit status: 0 when
// every step came to its outcome.

#include "examples/sample/SampleOutput.h"
#include "examples/widget_demo/WidgetDemoScript.h"

int runWidgetDemo(const WidgetDemoOptions& options, SampleOutput& output);
