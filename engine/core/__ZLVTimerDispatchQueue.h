#pragma once

#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVTime.h"

#include <memory>
#include <string>

// A serial queue whose one worker also runs a tick function once per period, between jobs, unless
// paused. Jobs and ticks never overlap. The schedule follows the monotonic clock (__ZLVClock), so
// stepping the wall clock neither stops nor bunches the ticks.
//
// A tick that is due runs before any queued job. A tick that fell due while a job or the previous tick
// was running runs once, as soon as the worker gets to it; the ticks missed beyond that one are not
// made up: the schedule moves on by whole periods to the first one not earlier than the clock. The
// first tick after construction running, after resumeTimer or after setTimerPeriod comes one full
// period after that moment. A period of zero or less never falls due: the queue then only runs jobs.
class __ZLVTimerDispatchQueue : public __ZLVSerialDispatchQueue {
public:
    // Starts paused unless `running`. `tick` is copied into the worker; the queue keeps no other copy.
    __ZLVTimerDispatchQueue(std::string name, __ZLVTime::Duration period, bool running, Job tick);

    // Queues a job that sets the period and restarts the countdown from when it runs.
    void setTimerPeriod(__ZLVTime::Duration period);
    // Pauses at once: after it returns no tick starts except one the worker had already found due.
    // Jobs keep running while paused.
    void pauseTimer();
    // Resumes once every job queued before has run, and returns then (at once from the queue's own
    // thread). The next tick comes one period later. On a stopped queue it changes nothing.
    void resumeTimer();
    bool isTimerPaused() const;

private:
    // The schedule, shared with the worker. Period and next tick are touched only on the worker thread.
    struct Timer;

    __ZLVTimerDispatchQueue(std::shared_ptr<Timer> timer, std::string name, Job tick);
    static void runTimer(__ZLVDispatchWorkers::Shared& shared, Timer& timer, const Job& tick);

    std::shared_ptr<Timer> _timer;
};
