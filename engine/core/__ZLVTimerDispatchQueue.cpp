#include "engine/core/__ZLVTimerDispatchQueue.h"

#include "engine/core/__ZLVClock.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
// The longest single wait of the worker: keeps far-off deadlines within what the clock can convert.
constexpr int64_t kLongestWaitMicroseconds = 3'600'000'000;

int64_t steadyNow() {
    return __ZLVClock::current().steadyMicroseconds();
}

int64_t saturatingAdd(int64_t a, int64_t b) {
    return b > 0 && a > kNever - b ? kNever : a + b;
}

// The tick after one that was due at `previous` (not later than `now`): previous + k * period for the
// smallest k >= 1 that is not earlier than `now`.
int64_t nextTickAfter(int64_t previous, int64_t now, int64_t period) {
    const int64_t late = now - previous;
    const int64_t periods = late / period + (late % period != 0 ? 1 : 0);
    return saturatingAdd(previous, std::max<int64_t>(periods, 1) * period);
}

} // namespace

struct __ZLVTimerDispatchQueue::Timer {
    Timer(__ZLVTime::Duration timerPeriod, bool running)
        : paused(!running), period(timerPeriod.count()), nextTick(saturatingAdd(steadyNow(), period)) {}

    std::atomic<bool> paused;
    int64_t period;   // microseconds
    int64_t nextTick; // monotonic microseconds
};

__ZLVTimerDispatchQueue::__ZLVTimerDispatchQueue(std::string name, __ZLVTime::Duration period, bool running,
                                                 Job tick)
    : __ZLVTimerDispatchQueue(std::make_shared<Timer>(period, running), std::move(name), std::move(tick)) {}

__ZLVTimerDispatchQueue::__ZLVTimerDispatchQueue(std::shared_ptr<Timer> timer, std::string name, Job tick)
    : __ZLVSerialDispatchQueue(std::move(name),
                               [timer, tick = std::move(tick)](__ZLVDispatchWorkers::Shared& shared) {
                                   runTimer(shared, *timer, tick);
                               }),
      _timer(std::move(timer)) {}

void __ZLVTimerDispatchQueue::runTimer(__ZLVDispatchWorkers::Shared& shared, Timer& timer, const Job& tick) {
    while (!shared.stopping.load()) {
        if (timer.paused.load() || timer.period <= 0) {
            __ZLVDispatchWorkers::runGuarded(shared.jobs.take());
            continue;
        }
        const int64_t now = steadyNow();
        if (now < timer.nextTick) {
            // A wait that ends without a job goes round again: the flags are looked at before the tick.
            const int64_t deadline = std::min(timer.nextTick, saturatingAdd(now, kLongestWaitMicroseconds));
            if (auto job = shared.jobs.takeBefore(deadline)) {
                __ZLVDispatchWorkers::runGuarded(*job);
            }
            continue;
        }
        // A tick that fails every time still advances the schedule, so the jobs keep running.
        __ZLVDispatchWorkers::runGuarded(tick);
        timer.nextTick = nextTickAfter(timer.nextTick, steadyNow(), timer.period);
    }
}

void __ZLVTimerDispatchQueue::setTimerPeriod(__ZLVTime::Duration period) {
    dispatch([timer = _timer.get(), period] {
        timer->period = period.count();
        timer->nextTick = saturatingAdd(steadyNow(), timer->period);
    });
}

void __ZLVTimerDispatchQueue::pauseTimer() {
    _timer->paused.store(true);
    dispatch([] {});
}

void __ZLVTimerDispatchQueue::resumeTimer() {
    dispatchSync([timer = _timer.get()] {
        timer->nextTick = saturatingAdd(steadyNow(), timer->period);
        timer->paused.store(false);
    });
}

bool __ZLVTimerDispatchQueue::isTimerPaused() const {
    return _timer->paused.load();
}
