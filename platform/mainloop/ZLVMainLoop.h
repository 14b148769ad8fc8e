#pragma once

#include "engine/core/__ZLVDispatchQueue.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class ZLVDelayedWork;
class ZLVDisplayLink;
class ZLVPumpedDispatchQueue;
class ZLVReplayPacer;
class ZLVRunLoopTimer;

// The platform's main thread: one first-in first-out list of work, the run-loop timers due on it, and
// the default-priority global queue beside it. Two ways to run it:
//
// - Program mode (makeForProgram): start() runs the loop on a thread of its own, which is then the main
//   thread; stop() ends it after the work in hand. The global queue is the engine's concurrent queue.
// - Test mode (makeForTests): the thread that makes the loop is the main thread and nothing runs until
//   it pumps: runUntilIdle() runs what is queued and due now, advance(seconds) moves time forward in
//   steps from one due timer to the next. The global queue's jobs also run there, after the main work of
//   each round, so a test sees one order every time.
//
// The loop has no clock of its own: it reads and waits through the installed __ZLVClock (monotonic
// microseconds), so its timers and the engine's agree. In test mode it moves that clock only through
// the ClockDriver the test gives it (a ManualClock's advance).
//
// Three ways onto the main thread, kept apart because callers rely on the difference:
// runOrPost runs at once when called on the main thread and posts otherwise; post always queues, also
// from the main thread; addOperation is the main operation queue, which shares post's list and order.
//
// Any thread may post, schedule and invalidate. Work, timers and display links run on the main thread,
// one at a time, never under the loop's lock. A task that throws is logged and the loop goes on.
// The loop is always held in a shared pointer; the timers it hands out refer to it weakly.
class ZLVMainLoop : public std::enable_shared_from_this<ZLVMainLoop> {
public:
    using Task = std::function<void()>;
    // Moves the installed clock forward by the given monotonic microseconds (test mode).
    using ClockDriver = std::function<void(int64_t microseconds)>;

    enum class Mode { program, test };

    // How work reached the loop since it was made, for tests to assert on.
    struct Calls {
        size_t posted = 0;       // post
        size_t operations = 0;   // addOperation
        size_t ranInline = 0;    // runOrPost and runSync on the main thread
        size_t syncPosted = 0;   // runSync from another thread
        size_t syncFailed = 0;   // runSync that gave up (no loop running)
        size_t timers = 0;       // scheduleTimer
        size_t delayed = 0;      // postAfter
        size_t displayLinks = 0; // addDisplayLink
    };

    // How long a synchronous post waits for a loop that is not running before it gives up, in
    // monotonic microseconds of the installed clock.
    static constexpr int64_t kSyncWaitMicroseconds = 2'000'000;
    // Repeating timers run at most this often (the platform's own floor), so a zero interval cannot
    // make a round of the loop endless.
    static constexpr int64_t kMinimumRepeatMicroseconds = 100;

    static std::shared_ptr<ZLVMainLoop> makeForProgram();
    // `clock` must move the installed clock (and nothing else).
    static std::shared_ptr<ZLVMainLoop> makeForTests(ClockDriver clock);

    ~ZLVMainLoop();
    ZLVMainLoop(const ZLVMainLoop&) = delete;
    ZLVMainLoop& operator=(const ZLVMainLoop&) = delete;

    Mode mode() const { return _mode; }

    // Program mode: starts the main thread (nothing when running), which holds the loop until stop().
    // Test mode: nothing.
    void start();
    // Ends the main thread after the work in hand and waits for it (program mode), or stops accepting
    // pumps (test mode). Queued work stays queued and runs after a new start(). From the main thread it
    // does not wait. Later runSync calls fail after the bounded wait.
    void stop();
    // Program mode: the main thread runs. Test mode: until stop().
    bool isRunning() const;
    bool isMainThread() const;

    // Runs `task` before returning when called on the main thread; posts it otherwise.
    void runOrPost(Task task);
    // Queues `task` at the back of the main list; it runs in a later round, never inside this call.
    void post(Task task);
    // The main operation queue: the same list and order as post.
    void addOperation(Task task);
    // Runs `task` on the main thread and returns once it ran: at once on the main thread, else posted
    // and waited for. True when it ran to its end. When no loop runs (not started, stopped, or stopped
    // while waiting) it waits at most kSyncWaitMicroseconds for one, then withdraws the task, logs
    // "Main loop is not running, synchronous work was not run" (error) and returns false: the task
    // never runs later.
    bool runSync(const Task& task);

    // A timer on the main thread, first due `intervalSeconds` from now, then every interval when
    // `repeats`. A repeating timer that falls behind skips the moments it missed.
    std::shared_ptr<ZLVRunLoopTimer> scheduleTimer(double intervalSeconds, bool repeats, Task task);
    // `task` on the main thread `delaySeconds` from now, unless cancelled first.
    std::shared_ptr<ZLVDelayedWork> postAfter(double delaySeconds, Task task);
    // Calls `onFrame` with the monotonic time in seconds `framesPerSecond` times a second, the first
    // one frame from now, until invalidated. A rate of zero or below is taken as 60.
    std::shared_ptr<ZLVDisplayLink> addDisplayLink(double framesPerSecond,
                                                   std::function<void(double timestampSeconds)> onFrame);

    // The default-priority global queue: concurrent in program mode; in test mode its jobs run when the
    // loop is pumped.
    std::shared_ptr<__ZLVDispatchQueue> globalQueue() const { return _globalQueue; }
    // A pacer for paced replays (ZLVPacedReplay) that waits on the installed clock, so replayed
    // readings keep the loop's time.
    std::shared_ptr<ZLVReplayPacer> makeReplayPacer() const;

    // Test mode, on the main thread. Runs due timers, the main list and the global queue's jobs, round
    // after round, until none is left; returns how many ran. Nothing when stopped or not in test mode.
    size_t runUntilIdle();
    // Test mode, on the main thread: moves the clock `seconds` forward, stopping at each timer's due
    // moment on the way to run what is due then (and what that work posts), so each tick of a repeating
    // timer or display link runs once at its own time. Returns how many ran. When the clock does not
    // move as asked it logs an error and returns.
    size_t advance(double seconds);

    Calls calls() const;

    // The loop the platform services use; empty until a program or test installs one.
    static std::shared_ptr<ZLVMainLoop> installed();
    static void install(std::shared_ptr<ZLVMainLoop> loop);

private:
    friend class ZLVRunLoopTimer;

    // A timer's place in the schedule: due moment, then the order in which timers were scheduled.
    using ScheduleKey = std::pair<int64_t, uint64_t>;
    struct SyncWaiter;

    ZLVMainLoop(Mode mode, ClockDriver moveClock);

    void enqueue(Task task);
    // Registers `timer` with its first due moment (schedule mutex held by the caller).
    void scheduleLocked(const std::shared_ptr<ZLVRunLoopTimer>& timer, int64_t due);
    // Takes `timer` out of the schedule (called by the timer; any thread).
    void unschedule(ZLVRunLoopTimer& timer);
    std::shared_ptr<ZLVRunLoopTimer> addTimer(double intervalSeconds, bool repeats, Task task);
    // Runs every timer due at the clock's present moment, once each; how many ran.
    size_t fireDueTimers();
    // Runs the main work queued when called; how many ran.
    size_t runQueuedTasks();
    // The earliest due moment, if any timer is scheduled.
    bool nextDue(int64_t& due);
    void runProgramLoop();

    const Mode _mode;
    const ClockDriver _moveClock;
    std::shared_ptr<__ZLVDispatchQueue> _globalQueue;
    std::shared_ptr<ZLVPumpedDispatchQueue> _pumpedQueue; // the global queue in test mode

    // Guards every field below. Never held while work, a timer or a display link runs.
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Task> _tasks;
    std::map<ScheduleKey, std::shared_ptr<ZLVRunLoopTimer>> _schedule;
    uint64_t _nextTimerOrder = 0;
    bool _running = false;
    bool _stopRequested = false;
    std::thread::id _mainThread; // program mode: set while the thread runs; test mode: the maker's
    Calls _calls;

    std::thread _thread;      // program mode; touched only by start, stop and the destructor
    std::mutex _controlMutex; // serialises start and stop
};
