#pragma once

#include "engine/core/__ZLVDispatchQueue.h"
#include "engine/core/__ZLVDispatchWorkers.h"

#include <string>

// One worker thread that runs jobs one at a time, in the order in which they were queued.
// dispatchSync from the queue's own thread runs the job at once, so a job may call the synchronous
// operations of its own queue's owner.
class __ZLVSerialDispatchQueue : public __ZLVDispatchQueue {
public:
    // Starts the worker before returning. `name` is used only in log messages.
    explicit __ZLVSerialDispatchQueue(std::string name);
    ~__ZLVSerialDispatchQueue() override;

    // From the queue's own thread: logs "Queue (%s) is stopped from the same thread. Join will cause a
    // deadlock!" and returns at once; the worker ends when the job in hand returns.
    void stop() override;
    void dispatch(const Job& job) override;
    void dispatch(Job&& job) override;
    // Waiting in vain on a queue stopped meanwhile logs "dispatchSync timed out, underlying thread is
    // stopped" (warning) after at most one second.
    bool dispatchSync(const Job& job) override;

protected:
    // One worker running `loop` in place of the plain job loop (the timer queue's).
    __ZLVSerialDispatchQueue(std::string name, const __ZLVDispatchWorkers::Loop& loop);

private:
    __ZLVDispatchWorkers _workers;
};
