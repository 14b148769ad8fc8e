#include "engine/core/__ZLVDispatchWorkers.h"

#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"

#include <condition_variable>
#include <exception>
#include <new>

namespace {
// The queue whose worker the current thread is, if any. Unlike a thread id it cannot be taken over by an
// unrelated thread once the worker has ended.
thread_local const __ZLVDispatchWorkers::Shared* tWorkerOf = nullptr;
} // namespace

__ZLVDispatchWorkers::__ZLVDispatchWorkers(std::string name, unsigned count, const Loop& loop)
    : _shared(std::make_shared<Shared>(std::move(name))), _workerCount(count) {
    _threads.reserve(count);
    try {
        for (unsigned i = 0; i < count; ++i) {
            _shared->runningWorkers.fetch_add(1);
            try {
                _threads.emplace_back([shared = _shared, loop] {
                    tWorkerOf = shared.get();
                    loop(*shared);
                    if (shared->runningWorkers.fetch_sub(1) == 1) {
                        shared->stopped.store(true);
                    }
                });
            } catch (...) {
                _shared->runningWorkers.fetch_sub(1);
                throw;
            }
        }
    } catch (...) {
        requestStop();
        for (auto& thread : _threads) {
            thread.join();
        }
        throw;
    }
}

__ZLVDispatchWorkers::~__ZLVDispatchWorkers() {
    if (!_shared->stopping.load()) {
        requestStop();
    }
    for (auto& thread : _threads) {
        if (!thread.joinable()) {
            continue;
        }
        // The queue was released from inside one of its own jobs: that worker keeps the shared state
        // alive and ends by itself once the job returns.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
}

bool __ZLVDispatchWorkers::isWorkerThread() const {
    return tWorkerOf == _shared.get();
}

void __ZLVDispatchWorkers::requestStop() {
    _shared->stopping.store(true);
    for (size_t i = 0; i < _workerCount; ++i) {
        try {
            push([] {});
        } catch (const std::bad_alloc& error) {
            ZLV_LOG_ERROR("An exception occurred: %s", error.what());
        }
    }
}

__ZLVDispatchWorkers::StopCaller __ZLVDispatchWorkers::stop() {
    if (isWorkerThread()) {
        // Taking the stop mutex here could deadlock with a stop from outside that holds it while it
        // joins this very worker.
        requestStop();
        return StopCaller::worker;
    }
    std::lock_guard lock(_stopMutex);
    if (!_shared->stopped.load()) {
        requestStop();
    }
    for (auto& thread : _threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    return StopCaller::outside;
}

namespace {

// The waiting caller's side of a dispatchSync; it lives on the caller's stack. The caller returns only
// once the job has run or can no longer run (every worker ended), so the job never sees it dangle.
struct Completion {
    explicit Completion(const __ZLVDispatchWorkers::Job& toRun) : job(toRun) {}

    const __ZLVDispatchWorkers::Job& job;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool ran = false;
};

// Signals the waiting caller when the job is done, whatever happened: a failing job must not keep its
// caller waiting while the queue goes on.
class CompletionSignal {
public:
    explicit CompletionSignal(Completion& completion) : _completion(completion) {}
    ~CompletionSignal() {
        std::lock_guard lock(_completion.mutex);
        _completion.done = true;
        _completion.ran = _ran;
        // Notified under the mutex: once it is released the caller may return and take the record away.
        _completion.finished.notify_one();
    }
    void ran() { _ran = true; }

private:
    Completion& _completion;
    bool _ran = false;
};

} // namespace

__ZLVDispatchWorkers::SyncResult __ZLVDispatchWorkers::runAndWait(const Job& job) {
    if (_shared->stopped.load()) {
        return SyncResult::notRun;
    }
    Completion completion(job);
    push([record = &completion] {
        CompletionSignal signal(*record);
        // Guarded here rather than by the worker, so that a failure is logged before the caller goes on.
        if (runGuarded(record->job)) {
            signal.ran();
        }
    });

    std::unique_lock lock(completion.mutex);
    for (;;) {
        const int64_t deadline = __ZLVClock::current().steadyMicroseconds() + kSyncSliceMicroseconds;
        while (!completion.done && __ZLVClock::current().steadyMicroseconds() < deadline) {
            __ZLVClock::current().waitUntil(completion.finished, lock, deadline);
        }
        if (completion.done) {
            return completion.ran ? SyncResult::ran : SyncResult::threw;
        }
        if (_shared->stopped.load()) {
            return SyncResult::stoppedWhileWaiting;
        }
    }
}

void __ZLVDispatchWorkers::runJobs(Shared& shared) {
    while (!shared.stopping.load()) {
        runGuarded(shared.jobs.take());
    }
}

bool __ZLVDispatchWorkers::runGuarded(const Job& job) {
    try {
        job();
        return true;
    } catch (const std::exception& error) {
        ZLV_LOG_ERROR("An exception occurred: %s", error.what());
    } catch (...) {
        ZLV_LOG_ERROR("An unknown exception occurred");
    }
    return false;
}
