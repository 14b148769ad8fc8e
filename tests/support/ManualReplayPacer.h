#pragma once

// A replay pacer the test moves by hand: a wait returns once the test has allowed its moment, and the
// test can wait (boundedly) until the replay's thread blocks on a given moment.

#include "platform/replay/ZLVPacedReplay.h"

#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>

class ManualReplayPacer final : public ZLVReplayPacer {
public:
    void begin() override {
        std::lock_guard lock(_mutex);
        _cancelled = false;
        ++_begun;
    }
    bool waitUntil(double seconds) override {
        std::unique_lock lock(_mutex);
        _waitingFor = seconds;
        _changed.notify_all();
        _changed.wait(lock, [&] { return _cancelled || seconds <= _allowed; });
        _waitingFor.reset();
        return !_cancelled;
    }
    void cancel() override {
        {
            std::lock_guard lock(_mutex);
            _cancelled = true;
        }
        _changed.notify_all();
    }

    // Every wait for a moment up to `seconds` returns.
    void allowUntil(double seconds) {
        {
            std::lock_guard lock(_mutex);
            _allowed = seconds;
        }
        _changed.notify_all();
    }
    void allowAll() { allowUntil(std::numeric_limits<double>::infinity()); }
    // True once the replay blocks waiting for `seconds`; false after `timeout`.
    bool waitForWaitAt(double seconds, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, [&] { return _waitingFor == seconds; });
    }
    int begun() const {
        std::lock_guard lock(_mutex);
        return _begun;
    }

private:
    mutable std::mutex _mutex; // guards every field
    std::condition_variable _changed;
    double _allowed = -std::numeric_limits<double>::infinity();
    std::optional<double> _waitingFor;
    bool _cancelled = false;
    int _begun = 0;
};
