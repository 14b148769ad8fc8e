#pragma once

#include "engine/core/__ZLVDispatchJobList.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The worker threads of one dispatch queue, the state they share with it, and the stopping and waiting
// that every kind of queue does the same way. The queues log their own messages from what it reports.
class __ZLVDispatchWorkers {
public:
    using Job = __ZLVDispatchJobList::Job;

    // Owned jointly by the queue and its workers: a worker whose queue was stopped or released from
    // inside one of its own jobs outlives the queue object until that job returns.
    struct Shared {
        explicit Shared(std::string queueName) : name(std::move(queueName)) {}

        const std::string name;
        // Set once by stop; each worker ends after the job in hand when it sees it.
        std::atomic<bool> stopping{false};
        // Set by the last worker to end, so only once no job can run any more. Never set while stopping
        // is clear.
        std::atomic<bool> stopped{false};
        std::atomic<unsigned> runningWorkers{0};
        __ZLVDispatchJobList jobs;
    };
    // What a worker thread runs; it returns once it has seen the stopping flag.
    using Loop = std::function<void(Shared& shared)>;

    // Starts `count` workers, each with its own copy of `loop`. Throws the platform's error when a thread
    // cannot be created (after ending the ones already started).
    __ZLVDispatchWorkers(std::string name, unsigned count, const Loop& loop);
    // Joins the workers; one that is running this destructor itself is let go to finish its job.
    ~__ZLVDispatchWorkers();
    __ZLVDispatchWorkers(const __ZLVDispatchWorkers&) = delete;
    __ZLVDispatchWorkers& operator=(const __ZLVDispatchWorkers&) = delete;

    const std::string& name() const { return _shared->name; }
    void push(Job job) { _shared->jobs.push(std::move(job)); }
    // True on one of these workers.
    bool isWorkerThread() const;

    enum class StopCaller { outside, worker };
    // Asks every worker to end and, called from outside, joins them all under the stop mutex (so a
    // concurrent second stop waits for the first). A worker cannot join itself: called from a worker it
    // only asks and returns, without the stop mutex, and the workers end once their jobs in hand return.
    StopCaller stop();

    enum class SyncResult { ran, threw, notRun, stoppedWhileWaiting };
    // Queues `job` and waits, in slices of one second of the monotonic clock, until it has run or the
    // workers have all ended. notRun: the queue had already stopped, nothing was queued.
    SyncResult runAndWait(const Job& job);

    // The worker loop of the serial and concurrent queues: take a job, run it, until stopping.
    static void runJobs(Shared& shared);
    // Runs `job`, logging what it throws. False when it threw.
    static bool runGuarded(const Job& job);

    static constexpr int64_t kSyncSliceMicroseconds = 1'000'000;

private:
    // Sets the stopping flag and posts one no-op job per worker so that idle workers wake and see it.
    void requestStop();

    std::shared_ptr<Shared> _shared;
    const unsigned _workerCount;
    std::vector<std::thread> _threads;
    // Serialises stop calls from outside the workers; held across the joins.
    std::mutex _stopMutex;
};
