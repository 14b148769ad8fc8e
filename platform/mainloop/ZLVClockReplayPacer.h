#pragma once

#include "platform/replay/ZLVPacedReplay.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A replay pacer on the installed clock (__ZLVClock, monotonic time): a replay paced by it keeps the
// time of the main loop and the engine, also when a test drives a ManualClock.
class ZLVClockReplayPacer final : public ZLVReplayPacer {
public:
    void begin() override;
    bool waitUntil(double seconds) override;
    void cancel() override;

private:
    std::mutex _mutex; // guards both fields
    std::condition_variable _changed;
    int64_t _startMicroseconds = 0;
    bool _cancelled = false;
};
