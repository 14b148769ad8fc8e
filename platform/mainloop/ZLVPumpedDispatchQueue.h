#pragma once

#include "engine/core/__ZLVDispatchQueue.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

// The default-priority global queue of a main loop in test mode: jobs wait in order until the pumping
// thread drains them (ZLVMainLoop::runUntilIdle), so a test runs them on its own thread at known points.
//
// dispatchSync from the pumping thread runs the job at once; from any other thread it queues the job
// and waits, without a time limit, until a drain has run it or stop() dropped it.
class ZLVPumpedDispatchQueue final : public __ZLVDispatchQueue {
public:
    explicit ZLVPumpedDispatchQueue(std::thread::id pumpThread);
    ~ZLVPumpedDispatchQueue() override;

    // Jobs still queued never run; waiting dispatchSync calls return false.
    void stop() override;
    void dispatch(const Job& job) override;
    void dispatch(Job&& job) override;
    bool dispatchSync(const Job& job) override;

    // Runs the jobs queued when called, in order, on the calling thread; how many ran. Jobs they queue
    // wait for the next drain.
    size_t drain();
    bool isEmpty() const;

private:
    const std::thread::id _pumpThread;
    mutable std::mutex _mutex; // guards the fields below; never held while a job runs
    std::condition_variable _ran;
    std::deque<Job> _jobs;
    bool _stopped = false;
};
