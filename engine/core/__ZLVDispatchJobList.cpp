#include "engine/core/__ZLVDispatchJobList.h"

#include "engine/core/__ZLVClock.h"

void __ZLVDispatchJobList::push(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
}

__ZLVDispatchJobList::Job __ZLVDispatchJobList::take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !jobs_.empty(); });
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}

std::optional<__ZLVDispatchJobList::Job> __ZLVDispatchJobList::takeBefore(int64_t deadlineMicroseconds) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const __ZLVClock& clock = __ZLVClock::current();
        if (clock.steadyMicroseconds() >= deadlineMicroseconds) {
            return std::nullopt;
        }
        if (!jobs_.empty()) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            return job;
        }
        clock.waitUntil(ready_, lock, deadlineMicroseconds);
    }
}
