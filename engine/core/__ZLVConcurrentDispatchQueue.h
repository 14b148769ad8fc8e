#pragma once

#include "engine/core/__ZLVDispatchQueue.h"
#include "engine/core/__ZLVDispatchWorkers.h"

#include <string>

// A fixed pool of worker threads taking jobs from one shared list: jobs start in queue order and run in
// parallel on up to numThreads threads. Unlike the serial queue, dispatchSync has no same-thread
// shortcut: from a worker it queues the job and waits for another worker.
class __ZLVConcurrentDispatchQueue : public __ZLVDispatchQueue {
public:
    // numThreads must be at least 1; exactly 1 works but logs that a serial queue fits better.
    __ZLVConcurrentDispatchQueue(std::string name, unsigned numThreads);
    ~__ZLVConcurrentDispatchQueue() override;

    // From one of the workers it returns at once; the workers end when their jobs in hand return.
    void stop() override;
    void dispatch(const Job& job) override;
    void dispatch(Job&& job) override;
    // Waiting in vain on a queue stopped meanwhile logs "dispatchSync timed out, underlying threads are
    // stopped" (error) after at most one second.
    bool dispatchSync(const Job& job) override;

private:
    static unsigned checkedThreadCount(unsigned numThreads);

    __ZLVDispatchWorkers _workers;
};
