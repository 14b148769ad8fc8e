#include "platform/mainloop/ZLVClockReplayPacer.h"

#include "engine/core/__ZLVClock.h"

#include <cmath>

void ZLVClockReplayPacer::begin() {
    std::lock_guard lock(_mutex);
    _startMicroseconds = __ZLVClock::current().steadyMicroseconds();
    _cancelled = false;
}

bool ZLVClockReplayPacer::waitUntil(double seconds) {
    std::unique_lock lock(_mutex);
    const int64_t due = _startMicroseconds + std::llround(seconds * 1e6);
    while (!_cancelled && __ZLVClock::current().steadyMicroseconds() < due) {
        __ZLVClock::current().waitUntil(_changed, lock, due);
    }
    return !_cancelled;
}

void ZLVClockReplayPacer::cancel() {
    {
        std::lock_guard lock(_mutex);
        _cancelled = true;
    }
    _changed.notify_all();
}
