#pragma once

// A listener interface and a recording listener for the advertiser and manager template tests.
#include "engine/core/__ZLVDispatchQueue.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

class TestListener {
public:
    virtual ~TestListener() = default;
    virtual void onValue(int) {}
};

// Records each value it receives and the thread it received it on.
class RecordingListener : public TestListener {
public:
    struct Call {
        int value;
        std::thread::id thread;
    };

    void onValue(int value) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({value, std::this_thread::get_id()});
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

// Runs every job queued on `queue` so far; returns the queue's thread.
inline std::thread::id settle(__ZLVDispatchQueue& queue) {
    std::thread::id thread;
    EXPECT_TRUE(queue.dispatchSync([&] { thread = std::this_thread::get_id(); }));
    return thread;
}

inline std::thread::id settleGlobalQueue() {
    return settle(__ZLVGlobalDispatchQueue::instance());
}
