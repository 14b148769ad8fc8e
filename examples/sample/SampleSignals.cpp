/*
 * Turns SIGINT and SIGTERM into a flag that a run polls through the returned function.
 */
#include "examples/sample/SampleSignals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t gSampleSignalled = 0;

void sampleOnSignal(int) {
    gSampleSignalled = 1;
}

} // namespace

std::function<bool()> sampleStopOnSignals() {
    // A second signal ends the program at once.
    struct sigaction action {};
    action.sa_handler = &sampleOnSignal;
    // The default action is restored as the handler is entered, for that signal alone.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return [] { return gSampleSignalled != 0; };
}
