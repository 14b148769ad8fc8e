/*
 * Puts the dispatch queue interface on top of a worker pool that holds the jobs and threads. The
 * thread count is checked before the pool is built, and stopping, posting and waiting are all
 * forwarded to it.
 */
#include "engine/core/__ZLVConcurrentDispatchQueue.h"

#include "engine/core/__ZLVLogger.h"

#include <cassert>

__ZLVConcurrentDispatchQueue::__ZLVConcurrentDispatchQueue(std::string name, unsigned numThreads)
    : _workers(std::move(name), checkedThreadCount(numThreads), &__ZLVDispatchWorkers::runJobs) {}

__ZLVConcurrentDispatchQueue::~__ZLVConcurrentDispatchQueue() {
    __ZLVConcurrentDispatchQueue::stop();
}

unsigned __ZLVConcurrentDispatchQueue::checkedThreadCount(unsigned numThreads) {
    assert(numThreads > 0);
    // Zero gets here too when assertions are compiled out; it is logged like 1 and then raised to
    // 1.
    if (numThreads <= 1) {
        ZLV_LOG_ERROR(
            "Creating ConcurrentDispatchQueue with single thread, better to use SerialDispatchQueue!");
    }
    // Without a worker every dispatchSync would wait for ever.
    return numThreads > 0 ? numThreads : 1;
}

void __ZLVConcurrentDispatchQueue::stop() {
    _workers.stop();
}

void __ZLVConcurrentDispatchQueue::dispatch(const Job& job) {
    _workers.push(job);
}

void __ZLVConcurrentDispatchQueue::dispatch(Job&& job) {
    _workers.push(std::move(job));
}

bool __ZLVConcurrentDispatchQueue::dispatchSync(const Job& job) {
    const auto result = _workers.runAndWait(job);
    // Only a stop during the wait is logged; any other result except ran returns false without a
    // message.
    if (result == __ZLVDispatchWorkers::SyncResult::stoppedWhileWaiting) {
        ZLV_LOG_ERROR("dispatchSync timed out, underlying threads are stopped");
    }
    return result == __ZLVDispatchWorkers::SyncResult::ran;
}
