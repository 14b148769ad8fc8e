#pragma once

#include "engine/core/__ZLVClock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A clock that moves only when the test says so. Installed for its lifetime.
// Waiters on the monotonic clock re-check every millisecond of real time, so an advance is seen
// promptly without the test depending on how long anything sleeps.
class ManualClock final : public __ZLVClock {
public:
    explicit ManualClock(int64_t systemMicroseconds = 1'700'000'000'000'000,
                         int64_t steadyMicroseconds = 1'000'000);
    ~ManualClock() override;

    int64_t systemMicroseconds() const override {
        const InFlight call(*this);
        return system_.load();
    }
    int64_t steadyMicroseconds() const override {
        const InFlight call(*this);
        return steady_.load();
    }
    void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   int64_t deadlineMicroseconds) const override;

    // Moves both clocks forward.
    void advance(int64_t microseconds);
    void advanceMilliseconds(int64_t milliseconds) { advance(milliseconds * 1000); }
    // Steps only the wall clock (as an NTP correction would), in either direction.
    void stepSystemClock(int64_t microseconds) { system_ += microseconds; }

    // Blocks until waitUntil has been entered `calls` times in all since the clock was made: lets a test
    // know that a thread has reached its wait on the clock. Gives up after a few seconds of real time
    // with a test failure (and false), so that a thread that never reaches its wait cannot hang the test.
    bool awaitWaitCalls(uint64_t calls) const;

private:
    // Counts the calls under way, so that the clock's end waits for the threads still reading it (a
    // library thread may still be inside a wait when the test that installed the clock ends).
    struct InFlight {
        explicit InFlight(const ManualClock& clock) : clock_(clock) { ++clock_.inFlight_; }
        ~InFlight() { --clock_.inFlight_; }
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
        const ManualClock& clock_;
    };
    mutable std::atomic<int> inFlight_{0};

    mutable std::mutex waitCallsMutex_;
    mutable std::condition_variable waitCallsChanged_;
    mutable uint64_t waitCalls_ = 0;

    std::atomic<int64_t> system_;
    std::atomic<int64_t> steady_;
};
