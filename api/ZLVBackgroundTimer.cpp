#include "api/ZLVBackgroundTimer.h"

#include <atomic>
#include <cmath>

#include "api/ZLVLogger.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"

struct ZLVBackgroundTimer::State {
    Callback block;
    std::shared_ptr<__ZLVDispatchQueue> queue;

    std::mutex mutex; // guards the two fields below; never held while the callback runs
    bool valid = true;
    std::shared_ptr<ZLVRunLoopTimer> ticks;

    // Set while a call is queued or running: later ticks are dropped until it ends.
    std::atomic<bool> busy{false};

    // One tick: queue a call unless one is queued or running.
    static void tick(const std::shared_ptr<State>& state) {
        if (state->busy.exchange(true)) {
            return;
        }
        state->queue->dispatch([state] {
            bool run = false;
            {
                std::lock_guard lock(state->mutex);
                run = state->valid;
            }
            if (run && state->block) {
                state->block();
            }
            state->busy = false;
        });
    }
};

std::shared_ptr<ZLVBackgroundTimer> ZLVBackgroundTimer::scheduledTimerWithInterval(double intervalSeconds,
                                                                                   Callback block) {
    if (!std::isfinite(intervalSeconds) || intervalSeconds <= 0) {
        ZLV_PUBLIC_LOG_WARNING("Background timer interval %f s is not positive, no timer", intervalSeconds);
        return nullptr;
    }
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_PUBLIC_LOG_WARNING("%@", "No main loop is installed, no background timer");
        return nullptr;
    }
    auto state = std::make_shared<State>();
    state->block = std::move(block);
    state->queue = loop->globalQueue();
    // The ticks hold the state weakly: the timer object ends them.
    std::weak_ptr<State> weakState = state;
    {
        std::lock_guard lock(state->mutex);
        state->ticks = loop->scheduleTimer(intervalSeconds, true, [weakState] {
            if (auto alive = weakState.lock()) {
                State::tick(alive);
            }
        });
    }
    State::tick(state); // the first call follows at once
    return std::shared_ptr<ZLVBackgroundTimer>(new ZLVBackgroundTimer(std::move(state)));
}

ZLVBackgroundTimer::ZLVBackgroundTimer(std::shared_ptr<State> state) : _state(std::move(state)) {}

ZLVBackgroundTimer::~ZLVBackgroundTimer() {
    invalidate();
}

void ZLVBackgroundTimer::invalidate() {
    std::shared_ptr<ZLVRunLoopTimer> ticks;
    {
        std::lock_guard lock(_state->mutex);
        _state->valid = false;
        ticks = std::move(_state->ticks);
    }
    if (ticks) {
        ticks->invalidate();
    }
}
