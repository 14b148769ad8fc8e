#include "platform/mainloop/ZLVPumpedDispatchQueue.h"

#include "engine/core/__ZLVDispatchWorkers.h"

#include <memory>
#include <utility>

ZLVPumpedDispatchQueue::ZLVPumpedDispatchQueue(std::thread::id pumpThread) : _pumpThread(pumpThread) {}

ZLVPumpedDispatchQueue::~ZLVPumpedDispatchQueue() {
    ZLVPumpedDispatchQueue::stop();
}

void ZLVPumpedDispatchQueue::stop() {
    {
        std::lock_guard lock(_mutex);
        _stopped = true;
        _jobs.clear();
    }
    _ran.notify_all();
}

void ZLVPumpedDispatchQueue::dispatch(const Job& job) {
    std::lock_guard lock(_mutex);
    _jobs.push_back(job);
}

void ZLVPumpedDispatchQueue::dispatch(Job&& job) {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
}

bool ZLVPumpedDispatchQueue::dispatchSync(const Job& job) {
    if (std::this_thread::get_id() == _pumpThread) {
        return __ZLVDispatchWorkers::runGuarded(job);
    }
    // Shared with the queued job, which may outlive this call when stop() drops it.
    struct Outcome {
        bool done = false;
        bool ran = false;
    };
    auto outcome = std::make_shared<Outcome>();
    std::unique_lock lock(_mutex);
    if (_stopped) {
        return false;
    }
    // The job is copied: when stop() comes while a drain holds it, this call returns and the job may
    // still run.
    _jobs.push_back([this, outcome, job] {
        const bool ran = __ZLVDispatchWorkers::runGuarded(job);
        std::lock_guard resultLock(_mutex);
        outcome->done = true;
        outcome->ran = ran;
    });
    _ran.wait(lock, [&] { return outcome->done || _stopped; });
    return outcome->ran;
}

size_t ZLVPumpedDispatchQueue::drain() {
    std::deque<Job> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_jobs);
    }
    for (const Job& job : batch) {
        __ZLVDispatchWorkers::runGuarded(job);
    }
    if (!batch.empty()) {
        _ran.notify_all(); // synchronous callers whose job was in the batch
    }
    return batch.size();
}

bool ZLVPumpedDispatchQueue::isEmpty() const {
    std::lock_guard lock(_mutex);
    return _jobs.empty();
}
