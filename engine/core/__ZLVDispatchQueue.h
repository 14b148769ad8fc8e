#pragma once

#include <functional>

// A queue of jobs run on worker threads of its own. Jobs are taken from any thread; a caller may also
// hand a job over and wait until it has run. Queues are shared: owners hold them in shared pointers.
//
// Every job is guarded: a job that throws is logged ("An exception occurred: %s" or "An unknown
// exception occurred", error level) and the queue goes on with the next one.
class __ZLVDispatchQueue {
public:
    // A job takes no arguments and returns nothing. An empty job may be queued; running it fails like
    // any other job that throws.
    using Job = std::function<void()>;

    // Each kind stops its queue in its own destructor, then frees it; jobs still queued are not run.
    virtual ~__ZLVDispatchQueue();

    // Ends the worker thread(s) after the job in hand; jobs still queued never run. A second call does
    // nothing. Called from one of the queue's own workers it does not wait for that worker.
    virtual void stop() = 0;
    // Queue a job and return at once. A job queued after stop stays in the list and never runs.
    virtual void dispatch(const Job& job) = 0;
    virtual void dispatch(Job&& job) = 0;
    // Runs `job` on the queue and waits for it. True when it ran to its end; false when it threw or was
    // never run because the queue is (or got) stopped.
    virtual bool dispatchSync(const Job& job) = 0;
};
