#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// The first-in first-out list that a dispatch queue's workers take their jobs from. Its mutex guards
// the list alone and is held only to append or remove one job, never while a job runs.
class __ZLVDispatchJobList {
public:
    using Job = std::function<void()>;

    // Appends `job` at the back, then wakes one waiting worker.
    void push(Job job);
    // Waits while the list is empty, then removes and returns the front job.
    Job take();
    // As take, but gives up once the monotonic clock (__ZLVClock) reaches `deadlineMicroseconds`. From the
    // deadline on it returns nothing even when jobs are waiting, so that work due then runs before them.
    std::optional<Job> takeBefore(int64_t deadlineMicroseconds);

private:
    std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<Job> _jobs;
};
