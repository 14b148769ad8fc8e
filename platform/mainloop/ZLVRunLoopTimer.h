#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class ZLVMainLoop;

// A timer of the main loop (ZLVMainLoop::scheduleTimer): runs its task on the main thread when due,
// once or every interval. Due moments count from the scheduling in whole intervals of the installed
// clock's monotonic time, so a repeating timer does not drift.
//
// invalidate() and isValid() may be called from any thread. On the main thread, no run of the task
// follows invalidate(); from another thread, a run the loop is already starting may still go ahead.
// fire() runs the task at once on the calling thread (meant for the main thread)
// without moving the schedule; a one-shot timer is invalidated by it, as by its own run.
class ZLVRunLoopTimer {
public:
    using Task = std::function<void()>;

    ZLVRunLoopTimer(std::weak_ptr<ZLVMainLoop> loop, double intervalMicroseconds, bool repeats, Task task);
    ZLVRunLoopTimer(const ZLVRunLoopTimer&) = delete;
    ZLVRunLoopTimer& operator=(const ZLVRunLoopTimer&) = delete;

    void fire();
    void invalidate();
    bool isValid() const { return _valid.load(); }
    double intervalSeconds() const { return _intervalMicroseconds / 1e6; }
    bool repeats() const { return _repeats; }
    // Runs of the task so far (by the loop or by fire()).
    uint64_t runs() const { return _runs.load(); }

private:
    friend class ZLVMainLoop;

    // Runs the task unless invalidated; the loop's and fire()'s common path.
    void run();

    const std::weak_ptr<ZLVMainLoop> _loop;
    const double _intervalMicroseconds; // of the installed clock's monotonic time
    const bool _repeats;
    const Task _task;
    std::atomic<bool> _valid{true};
    std::atomic<uint64_t> _runs{0};

    // Guarded by the loop's mutex.
    int64_t _start = 0;      // monotonic microseconds when scheduled
    int64_t _due = 0;        // the moment it sits at in the schedule
    uint64_t _order = 0;     // its place among timers due at the same moment
    bool _scheduled = false; // in the loop's schedule
};
