#pragma once

// Ctrl-C (SIGINT) and SIGTERM ask a program of examples/ to stop: the first one sets a flag that the
// run looks at, a second one ends the program at once. Installs the handlers (once, from main) and
// gives the flag's reader, which any thread may call.

#include <functional>

std::function<bool()> sampleStopOnSignals();
