#pragma once

#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVDispatchQueue.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/motion/ZLVMotionError.h"
#include "platform/motion/ZLVMotionFeed.h"
#include "platform/replay/ZLVPacedReplay.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// One stream of a motion stand-in (device motion or relative altitude): while started, it plays the
// device's feed (one process-wide ZLVMotionFeed per sample kind) through a ZLVPacedReplay paced on the
// installed main loop's pacer (real time without a loop), and hands each entry to the handler on the
// queue given at start. A test's push reaches every started stream at once, on the same road.
//
// Time: the device's uptime is the installed clock's monotonic time (__ZLVClock), so samples keep the
// time of the main loop and the engine. A played sample is stamped with the uptime at which it is due.
//
// Handler calls are posted to the queue (none: the installed main loop; without one, run on the
// replay's or pusher's thread, where the handler must not stop the stream). A call still queued when
// the stream stops, or restarts, is dropped: nothing arrives after stop(). Starting a started stream
// only replaces its queue and handler, as the platform does. Any thread may start, stop and push.
template <typename Sample> class ZLVMotionSampleStream {
public:
    using Handler = std::function<void(std::shared_ptr<const Sample> sample,
                                       std::shared_ptr<const ZLVMotionError> error)>;
    using Feed = ZLVMotionFeed<Sample>;

    ZLVMotionSampleStream() = default;
    ~ZLVMotionSampleStream() { stop(); }
    ZLVMotionSampleStream(const ZLVMotionSampleStream&) = delete;
    ZLVMotionSampleStream& operator=(const ZLVMotionSampleStream&) = delete;

    // `periodSeconds`: the spacing of an untimed feed's entries (must be above zero).
    void start(double periodSeconds, std::shared_ptr<__ZLVDispatchQueue> queue, Handler handler) {
        std::lock_guard control(_controlMutex);
        double startUptime = 0.0;
        uint64_t generation = 0;
        {
            std::lock_guard lock(_state->mutex);
            _state->queue = std::move(queue);
            _state->handler = std::move(handler);
            if (_state->active) {
                return;
            }
            _state->active = true;
            _state->delivered = 0;
            generation = ++_state->generation;
            startUptime = uptimeSeconds();
        }
        const std::shared_ptr<const Feed> feed = system().feed();
        auto times = std::make_shared<std::vector<double>>();
        times->reserve(feed->entries.size());
        for (size_t index = 0; index < feed->entries.size(); ++index) {
            times->push_back(feed->timed ? feed->entries[index].seconds
                                         : static_cast<double>(index + 1) * periodSeconds);
        }
        const auto loop = ZLVMainLoop::installed();
        std::shared_ptr<ZLVReplayPacer> pacer =
            loop ? loop->makeReplayPacer() : std::make_shared<ZLVRealTimePacer>();
        _replay = std::make_unique<ZLVPacedReplay>(
            *times,
            [state = _state, feed, times, startUptime, generation](size_t index) {
                const auto& entry = feed->entries[index];
                std::shared_ptr<const Sample> sample = entry.sample;
                if (sample) {
                    auto stamped = std::make_shared<Sample>(*sample);
                    stamped->timestamp = startUptime + (*times)[index];
                    sample = std::move(stamped);
                }
                post(state, generation, std::move(sample), entry.error);
            },
            std::move(pacer));
        system().add(_state);
        _replay->start();
    }

    // Nothing when stopped. Returns once the replay's thread has ended.
    void stop() {
        std::lock_guard control(_controlMutex);
        {
            std::lock_guard lock(_state->mutex);
            if (!_state->active) {
                return;
            }
            _state->active = false;
        }
        system().remove(_state);
        _replay.reset();
        _state->changed.notify_all();
    }

    bool isActive() const {
        std::lock_guard lock(_state->mutex);
        return _state->active;
    }

    // Handler calls made since the last start.
    size_t delivered() const {
        std::lock_guard lock(_state->mutex);
        return _state->delivered;
    }

    // Waits until `count` handler calls were made since the last start, the stream stops, or `timeout`
    // passes; true when they were.
    bool waitUntilDelivered(size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(_state->mutex);
        _state->changed.wait_for(lock, timeout,
                                 [&] { return _state->delivered >= count || !_state->active; });
        return _state->delivered >= count;
    }

    // The device's feed for streams started from now on.
    static void setFeed(Feed feed) { system().setFeed(std::make_shared<const Feed>(std::move(feed))); }

    // Hands `sample` (its timestamp as given) or `error` to every started stream now.
    static void push(std::shared_ptr<const Sample> sample, std::shared_ptr<const ZLVMotionError> error) {
        for (const auto& state : system().active()) {
            uint64_t generation = 0;
            {
                std::lock_guard lock(state->mutex);
                generation = state->generation;
            }
            post(state, generation, sample, error);
        }
    }

    // Seconds since the device booted: the installed clock's monotonic time.
    static double uptimeSeconds() {
        return static_cast<double>(__ZLVClock::current().steadyMicroseconds()) / 1e6;
    }

private:
    // What queued handler calls need after the stream is gone.
    struct State {
        mutable std::mutex mutex; // guards every field; never held while the handler runs
        std::condition_variable changed;
        bool active = false;
        uint64_t generation = 0; // one per start: calls of an earlier start are dropped
        std::shared_ptr<__ZLVDispatchQueue> queue;
        Handler handler;
        size_t delivered = 0;
    };

    // The device's side, one per sample kind. Its mutex is never held with a stream's.
    class System {
    public:
        std::shared_ptr<const Feed> feed() {
            std::lock_guard lock(_mutex);
            return _feed;
        }
        void setFeed(std::shared_ptr<const Feed> feed) {
            std::lock_guard lock(_mutex);
            _feed = std::move(feed);
        }
        void add(const std::shared_ptr<State>& state) {
            std::lock_guard lock(_mutex);
            _active.push_back(state);
        }
        void remove(const std::shared_ptr<State>& state) {
            std::lock_guard lock(_mutex);
            std::erase(_active, state);
        }
        std::vector<std::shared_ptr<State>> active() {
            std::lock_guard lock(_mutex);
            return _active;
        }

    private:
        std::mutex _mutex;
        std::shared_ptr<const Feed> _feed = std::make_shared<const Feed>();
        std::vector<std::shared_ptr<State>> _active;
    };

    // Made once, never destroyed: a queue's thread may still stop a stream while the process exits.
    static System& system() {
        static System* const instance = new System;
        return *instance;
    }

    static void post(const std::shared_ptr<State>& state, uint64_t generation,
                     std::shared_ptr<const Sample> sample, std::shared_ptr<const ZLVMotionError> error) {
        std::shared_ptr<__ZLVDispatchQueue> queue;
        {
            std::lock_guard lock(state->mutex);
            if (!state->active || state->generation != generation) {
                return;
            }
            queue = state->queue;
        }
        auto call = [state, generation, sample = std::move(sample), error = std::move(error)] {
            Handler handler;
            {
                std::lock_guard lock(state->mutex);
                if (!state->active || state->generation != generation) {
                    return;
                }
                handler = state->handler;
            }
            if (handler) {
                handler(sample, error);
            }
            {
                std::lock_guard lock(state->mutex);
                ++state->delivered;
            }
            state->changed.notify_all();
        };
        if (queue) {
            queue->dispatch(std::move(call));
        } else if (auto loop = ZLVMainLoop::installed()) {
            loop->post(std::move(call));
        } else {
            call();
        }
    }

    std::mutex _controlMutex; // serialises start and stop; guards _replay
    const std::shared_ptr<State> _state = std::make_shared<State>();
    std::unique_ptr<ZLVPacedReplay> _replay;
};
