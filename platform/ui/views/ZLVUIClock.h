#pragma once

#include <functional>
#include <memory>

class ZLVDelayedWork;

// Time as the toolkit keeps it: the installed main loop's timers (ZLVMainLoop::postAfter) and the
// installed clock's monotonic time, so transitions, animations and delayed work move with the virtual
// clock in tests (ManualClock) and programs (ProgramClock) alike.
class ZLVUIClock {
public:
    // Seconds of the installed clock's monotonic time.
    static double nowSeconds();
    // Runs `task` on the main thread `seconds` from now (0: on the loop's next turn), cancellable
    // through the answer. Without an installed main loop no time passes: the task runs at once and the
    // answer is none.
    static std::shared_ptr<ZLVDelayedWork> after(double seconds, std::function<void()> task);
};
