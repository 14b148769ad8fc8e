/*
 * Hands every queue operation to a __ZLVDispatchWorkers created with a count of 1, and that single
 * worker is what keeps jobs from overlapping. The class itself adds the log messages and the
 * shortcut for synchronous calls made on the worker.
 */
#include "engine/core/__ZLVSerialDispatchQueue.h"

#include "engine/core/__ZLVLogger.h"

__ZLVSerialDispatchQueue::__ZLVSerialDispatchQueue(std::string name)
    : __ZLVSerialDispatchQueue(std::move(name), &__ZLVDispatchWorkers::runJobs) {}

__ZLVSerialDispatchQueue::__ZLVSerialDispatchQueue(std::string name, const __ZLVDispatchWorkers::Loop& loop)
    : _workers(std::move(name), 1, loop) {}

__ZLVSerialDispatchQueue::~__ZLVSerialDispatchQueue() {
    // Derived parts are already destroyed here; the qualified name states that this class's own
    // stop() runs.
    __ZLVSerialDispatchQueue::stop();
}

void __ZLVSerialDispatchQueue::stop() {
    if (_workers.stop() == __ZLVDispatchWorkers::StopCaller::worker) {
        ZLV_LOG_ERROR("Queue (%s) is stopped from the same thread. Join will cause a deadlock!",
                      _workers.name().c_str());
    }
}

void __ZLVSerialDispatchQueue::dispatch(const Job& job) {
    _workers.push(job);
}

void __ZLVSerialDispatchQueue::dispatch(Job&& job) {
    _workers.push(std::move(job));
}

bool __ZLVSerialDispatchQueue::dispatchSync(const Job& job) {
    // Waiting here would block the one thread that could run the job.
    if (_workers.isWorkerThread()) {
        return __ZLVDispatchWorkers::runGuarded(job);
    }
    const auto result = _workers.runAndWait(job);
    if (result == __ZLVDispatchWorkers::SyncResult::stoppedWhileWaiting) {
        ZLV_LOG_WARNING("dispatchSync timed out, underlying thread is stopped");
    }
    return result == __ZLVDispatchWorkers::SyncResult::ran;
}
