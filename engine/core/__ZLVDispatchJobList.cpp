#include "engine/core/__ZLVDispatchJobList.h"

#include "engine/core/__ZLVClock.h"

void __ZLVDispatchJobList::push(Job job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _ready.notify_one();
}

__ZLVDispatchJobList::Job __ZLVDispatchJobList::take() {
    std::unique_lock lock(_mutex);
    _ready.wait(lock, [this] { return !_jobs.empty(); });
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    return job;
}

std::optional<__ZLVDispatchJobList::Job> __ZLVDispatchJobList::takeBefore(int64_t deadlineMicroseconds) {
    std::unique_lock lock(_mutex);
    for (;;) {
        const __ZLVClock& clock = __ZLVClock::current();
        if (clock.steadyMicroseconds() >= deadlineMicroseconds) {
            return std::nullopt;
        }
        if (!_jobs.empty()) {
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            return job;
        }
        clock.waitUntil(_ready, lock, deadlineMicroseconds);
    }
}
