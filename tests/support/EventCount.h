#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A count of events arriving on other threads, which a test waits on without sleeping.
class EventCount {
public:
    void add() {
        std::lock_guard lock(_mutex);
        ++_count;
        _changed.notify_all();
    }
    // True once `count` events have arrived; false when `bound` passes first.
    bool awaitAtLeast(int count, std::chrono::seconds bound) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, bound, [&] { return _count >= count; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _count = 0;
};
