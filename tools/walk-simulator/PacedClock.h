#pragma once

#include "engine/core/__ZLVClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace walk_simulator {

// A clock that moves only when the walk says so. After each move it waits (5 ms of real time at most)
// until every other thread that waits on it has looked at the new time once, so that the engines' timers
// keep pace with the walk instead of falling behind and catching up in batches. The thread that moves the
// clock is never waited for, even when it waits on the clock itself (a dispatchSync between moves). A
// thread that misses a move (its queue ended, or it now waits for work rather than time) is counted in
// missedMoves and waited for again only once it waits on the clock again. Installed for its lifetime.
class PacedClock final : public __ZLVClock {
public:
    explicit PacedClock(int64_t systemMicroseconds = 1'700'000'000'000'000) : _system(systemMicroseconds) {
        __ZLVClock::install(this);
    }
    ~PacedClock() override { __ZLVClock::install(nullptr); }
    int64_t systemMicroseconds() const override { return _system.load(); }
    int64_t steadyMicroseconds() const override { return _steady.load(); }
    void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   int64_t deadlineMicroseconds) const override {
        {
            std::lock_guard seenLock(_seenMutex);
            if (std::this_thread::get_id() != _mover) {
                _seen[std::this_thread::get_id()] = _generation;
            }
        }
        _seenChanged.notify_all();
        if (_steady.load() < deadlineMicroseconds) {
            cv.wait_for(lock, std::chrono::milliseconds(1));
        }
    }
    void advance(int64_t microseconds) {
        std::unique_lock seenLock(_seenMutex);
        _mover = std::this_thread::get_id();
        _seen.erase(_mover);
        ++_generation;
        _system += microseconds;
        _steady += microseconds;
        const auto caughtUp = [&] {
            return std::all_of(_seen.begin(), _seen.end(),
                               [&](const auto& entry) { return entry.second == _generation; });
        };
        if (!_seenChanged.wait_for(seenLock, std::chrono::milliseconds(5), caughtUp)) {
            _missedMoves += static_cast<uint64_t>(
                std::erase_if(_seen, [&](const auto& entry) { return entry.second != _generation; }));
        }
    }
    // How many times a thread that waited on the clock had not looked at a move within its 5 ms.
    uint64_t missedMoves() const {
        std::lock_guard seenLock(_seenMutex);
        return _missedMoves;
    }

private:
    std::atomic<int64_t> _system;
    std::atomic<int64_t> _steady{1'000'000};
    mutable std::mutex _seenMutex;
    mutable std::condition_variable _seenChanged;
    mutable std::unordered_map<std::thread::id, uint64_t> _seen;
    std::thread::id _mover;
    uint64_t _generation = 0;
    uint64_t _missedMoves = 0;
};

} // namespace walk_simulator
