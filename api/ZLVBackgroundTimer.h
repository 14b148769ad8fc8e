#pragma once

#include <functional>
#include <memory>
#include <mutex>

class ZLVRunLoopTimer;

// A repeating timer whose callback runs on the platform's default-priority global queue: first at once,
// then every interval of the installed clock, until invalidate() or until the timer object ends. One
// call of the callback runs at a time; a tick that comes while the callback still runs is dropped, as
// the platform's timer sources merge them. The ticks come from the installed main loop, so a test drives
// them with the loop's advance().
//
// invalidate() may be called from any thread, the callback included; no call starts after it returns.
class ZLVBackgroundTimer {
public:
    using Callback = std::function<void()>;

    // A started timer; none, with a warning, when the interval (seconds) is not positive and finite
    // (it would spin) or no main loop is installed.
    static std::shared_ptr<ZLVBackgroundTimer> scheduledTimerWithInterval(double intervalSeconds,
                                                                          Callback block);

    ~ZLVBackgroundTimer();
    ZLVBackgroundTimer(const ZLVBackgroundTimer&) = delete;
    ZLVBackgroundTimer& operator=(const ZLVBackgroundTimer&) = delete;

    // Stops the timer; harmless when already stopped.
    void invalidate();

private:
    struct State;

    explicit ZLVBackgroundTimer(std::shared_ptr<State> state);

    // Shared with the queued calls, which may outlive the timer object.
    const std::shared_ptr<State> _state;
};
