#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends the test program with a message naming the test when the test has not finished within its bound
// (real time, not the engine's clock). A fault that keeps a queue from running a job, or a waiter from
// returning, then shows as a failure of that test within seconds instead of a hang that only CI's time
// limit ends. Declare it as the first member of a fixture (or the first local of a test), so that it
// also covers the destruction of the queues declared after it.
class TestWatchdog {
public:
    static constexpr std::chrono::seconds kDefaultBound{10};

    explicit TestWatchdog(std::chrono::seconds bound = kDefaultBound);
    ~TestWatchdog();
    TestWatchdog(const TestWatchdog&) = delete;
    TestWatchdog& operator=(const TestWatchdog&) = delete;

private:
    std::mutex _mutex;
    std::condition_variable _finished;
    bool _done = false;
    std::thread _thread;
};
