#include "platform/mainloop/ZLVRunLoopTimer.h"

#include "engine/core/__ZLVDispatchWorkers.h"
#include "platform/mainloop/ZLVMainLoop.h"

#include <utility>

ZLVRunLoopTimer::ZLVRunLoopTimer(std::weak_ptr<ZLVMainLoop> loop, double intervalMicroseconds, bool repeats,
                                 Task task)
    : _loop(std::move(loop)), _intervalMicroseconds(intervalMicroseconds), _repeats(repeats),
      _task(std::move(task)) {}

void ZLVRunLoopTimer::fire() {
    if (_repeats) {
        run(); // the schedule stays as it was
        return;
    }
    if (!_valid.exchange(false)) {
        return; // ran or invalidated already
    }
    if (auto loop = _loop.lock()) {
        loop->unschedule(*this);
    }
    _runs.fetch_add(1);
    __ZLVDispatchWorkers::runGuarded(_task);
}

void ZLVRunLoopTimer::invalidate() {
    if (!_valid.exchange(false)) {
        return;
    }
    if (auto loop = _loop.lock()) {
        loop->unschedule(*this);
    }
}

void ZLVRunLoopTimer::run() {
    // A one-shot timer is spent by its run; a repeating one runs while valid.
    const bool valid = _repeats ? _valid.load() : _valid.exchange(false);
    if (!valid) {
        return;
    }
    _runs.fetch_add(1);
    __ZLVDispatchWorkers::runGuarded(_task);
}
