/*
 * Installs itself as the process's clock and moves only through atomic counters that the test
 * changes. Waiting threads poll those counters through short real waits, and each wait is counted
 * so that a test can tell when a thread has got there.
 */
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

ManualClock::ManualClock(int64_t systemMicroseconds, int64_t steadyMicroseconds)
    : system_(systemMicroseconds), steady_(steadyMicroseconds) {
    __ZLVClock::install(this);
}

ManualClock::~ManualClock() {
    __ZLVClock::install(nullptr);
    // A thread that took this clock just before it was replaced is let through its call first.
    for (int round = 0; round < 1000 || inFlight_.load() > 0; ++round) {
        // At least 1000 yields, even at a zero count: a thread that has fetched the clock but not
        // yet entered a call is not counted.
        std::this_thread::yield();
    }
}

void ManualClock::waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            int64_t deadlineMicroseconds) const {
    const InFlight call(*this);
    {
        // Counted before the deadline check, so a wait that is already due counts as well.
        std::lock_guard countLock(waitCallsMutex_);
        ++waitCalls_;
    }
    waitCallsChanged_.notify_all();
    if (steady_.load() >= deadlineMicroseconds) {
        return;
    }
    // May return before the deadline, so the caller has to loop; advance() does not notify this
    // condition variable.
    cv.wait_for(lock, std::chrono::milliseconds(1));
}

void ManualClock::advance(int64_t microseconds) {
    system_ += microseconds;
    steady_ += microseconds;
}

bool ManualClock::awaitWaitCalls(uint64_t calls) const {
    constexpr auto kBound = std::chrono::seconds(5);
    std::unique_lock lock(waitCallsMutex_);
    if (!waitCallsChanged_.wait_for(lock, kBound, [&] { return waitCalls_ >= calls; })) {
        ADD_FAILURE() << "Only " << waitCalls_ << " of " << calls
                      << " waits on the manual clock began within 5 s: a thread never reached its wait";
        return false;
    }
    return true;
}
