// Every test of this program waits on real servers on loopback and on the network coordinator's queues:
// a wait that never ends fails its test within a minute, with every thread's stack, instead of hanging
// until CI's time limit. The slowest test takes a few seconds on a loaded machine.
#include "support/TestWatchdog.h"

namespace {

[[maybe_unused]] const bool kBackendTestsGuarded = TestWatchdog::guardEveryTest(std::chrono::seconds(60));

} // namespace
