/*
 * Runs tasks and timers on one main thread, driven either by a thread the loop starts itself or by
 * a test that pumps it. Posted work and runSync() calls go into one list, timers into a schedule
 * sorted by due moment; each round takes entries out under _mutex and runs them with it released.
 * The condition _changed wakes both the loop's thread and the callers waiting in runSync(). A
 * program loop needs start() before its queued work runs, and stop() before it can be freed,
 * because its thread holds a shared pointer to it.
 */
#include "platform/mainloop/ZLVMainLoop.h"

#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVConcurrentDispatchQueue.h"
#include "engine/core/__ZLVDispatchWorkers.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/mainloop/ZLVClockReplayPacer.h"
#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/mainloop/ZLVDisplayLink.h"
#include "platform/mainloop/ZLVPumpedDispatchQueue.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"

#include <algorithm>
#include <cmath>

namespace {

// The loop's thread wakes at least this often to look at its schedule, in monotonic microseconds.
constexpr int64_t kIdleWakeMicroseconds = 1'000'000;
// No interval beyond about thirty years: keeps every due moment inside 64-bit microseconds.
constexpr double kLongestIntervalMicroseconds = 1e15;

struct InstalledLoop {
    std::mutex mutex;
    std::shared_ptr<ZLVMainLoop> loop;
};

// A function-local static is built on first use, and that is thread-safe, so installed() also
// works while other static objects are still being set up.
InstalledLoop& installedLoop() {
    static InstalledLoop instance;
    return instance;
}

int64_t steadyNow() {
    return __ZLVClock::current().steadyMicroseconds();
}

// Microseconds of a delay in seconds: 0 for zero, negative and NaN, capped far away.
double microsecondsOf(double seconds) {
    // Written as a negated comparison because NaN > 0.0 is false: NaN takes this branch together
    // with zero and negative delays.
    if (!(seconds > 0.0)) {
        return 0.0;
    }
    return std::min(seconds * 1e6, kLongestIntervalMicroseconds);
}

} // namespace

// The caller's side of runSync, shared with the posted task; guarded by the loop's mutex.
struct ZLVMainLoop::SyncWaiter {
    explicit SyncWaiter(const Task& toRun) : task(toRun) {}

    // Refers to the caller's own function object. This holds because runSync() returns only once
    // the task is done or withdrawn, and a withdrawn task is not touched again.
    const Task& task;
    bool started = false; // the task began on the main thread: the caller waits for its end
    bool done = false;
    bool ran = false;
    bool withdrawn = false; // the caller gave up: the task must never start
};

std::shared_ptr<ZLVMainLoop> ZLVMainLoop::makeForProgram() {
    return std::shared_ptr<ZLVMainLoop>(new ZLVMainLoop(Mode::program, nullptr));
}

std::shared_ptr<ZLVMainLoop> ZLVMainLoop::makeForTests(ClockDriver clock) {
    return std::shared_ptr<ZLVMainLoop>(new ZLVMainLoop(Mode::test, std::move(clock)));
}

// Test mode is ready at once: the constructing thread becomes the main thread and no start() is
// needed. Since start() does nothing in that mode, a stopped test loop stays stopped.
ZLVMainLoop::ZLVMainLoop(Mode mode, ClockDriver moveClock) : _mode(mode), _moveClock(std::move(moveClock)) {
    if (_mode == Mode::program) {
        // hardware_concurrency() may return 0 when the count is unknown, so the queue asks for two
        // workers at least.
        _globalQueue = std::make_shared<__ZLVConcurrentDispatchQueue>(
            "ZLVDefaultGlobalQueue", std::max(2u, std::thread::hardware_concurrency()));
    } else {
        _pumpedQueue = std::make_shared<ZLVPumpedDispatchQueue>(std::this_thread::get_id());
        _globalQueue = _pumpedQueue;
        _mainThread = std::this_thread::get_id();
        _running = true;
    }
}

ZLVMainLoop::~ZLVMainLoop() {
    stop();
    _globalQueue->stop();
    if (_thread.joinable()) {
        // The main thread holds the loop while it runs, so the last release may come from the thread
        // itself as it ends: it touches nothing after that.
        if (_thread.get_id() == std::this_thread::get_id()) {
            // A thread cannot join itself, and destroying a std::thread that is still joinable
            // ends the program, so detaching is the one way out here.
            _thread.detach();
        } else {
            _thread.join();
        }
    }
}

void ZLVMainLoop::start() {
    if (_mode != Mode::program) {
        return;
    }
    std::lock_guard control(_controlMutex);
    if (_thread.joinable()) {
        {
            std::lock_guard lock(_mutex);
            if (_running) {
                return;
            }
        }
        if (_thread.get_id() == std::this_thread::get_id()) {
            return; // stopped from its own thread and not yet ended: cannot wait for itself
        }
        // The earlier thread has been told to stop but is still joinable. Assigning a new thread
        // over it would end the program, so it is joined first.
        _thread.join();
    }
    {
        // Set before the thread exists, so a runSync() made right after start() already counts the
        // loop as running and waits without a limit.
        std::lock_guard lock(_mutex);
        _running = true;
        _stopRequested = false;
    }
    // The thread's closure holds a strong pointer. Dropping all other pointers without calling
    // stop() therefore leaves the loop alive and running.
    _thread = std::thread([self = shared_from_this()] { self->runProgramLoop(); });
}

void ZLVMainLoop::stop() {
    std::lock_guard control(_controlMutex);
    {
        std::lock_guard lock(_mutex);
        _running = false;
        // Changed under _mutex, the lock the loop holds from its check of this flag until it
        // waits, so the wake-up below cannot fall between the two.
        _stopRequested = true;
    }
    _changed.notify_all();
    if (_mode == Mode::program && _thread.joinable() && _thread.get_id() != std::this_thread::get_id()) {
        _thread.join();
    }
}

bool ZLVMainLoop::isRunning() const {
    std::lock_guard lock(_mutex);
    return _running;
}

bool ZLVMainLoop::isMainThread() const {
    std::lock_guard lock(_mutex);
    return _mainThread == std::this_thread::get_id();
}

// An inline run overtakes whatever is already queued. A caller that needs queue order has to use
// post().
void ZLVMainLoop::runOrPost(Task task) {
    if (isMainThread()) {
        {
            std::lock_guard lock(_mutex);
            ++_calls.ranInline;
        }
        __ZLVDispatchWorkers::runGuarded(task);
        return;
    }
    post(std::move(task));
}

void ZLVMainLoop::post(Task task) {
    {
        std::lock_guard lock(_mutex);
        ++_calls.posted;
        _tasks.push_back(std::move(task));
    }
    // notify_all, because the loop's thread and runSync() callers wait on the same condition;
    // notify_one could wake only a caller and leave the task lying.
    _changed.notify_all();
}

void ZLVMainLoop::addOperation(Task task) {
    {
        std::lock_guard lock(_mutex);
        ++_calls.operations;
        _tasks.push_back(std::move(task));
    }
    _changed.notify_all();
}

bool ZLVMainLoop::runSync(const Task& task) {
    if (isMainThread()) {
        {
            std::lock_guard lock(_mutex);
            ++_calls.ranInline;
        }
        return __ZLVDispatchWorkers::runGuarded(task);
    }
    // Shared, because the queued closure can outlive this call: after a withdrawal it stays in the
    // list until a later round finds the flag and returns.
    auto waiter = std::make_shared<SyncWaiter>(task);
    std::unique_lock lock(_mutex);
    ++_calls.syncPosted;
    _tasks.push_back([this, waiter] {
        {
            std::lock_guard startLock(_mutex);
            // Checked under the same mutex that the giving-up caller holds when it sets the flag,
            // so either the task starts or the caller withdraws it, not both.
            if (waiter->withdrawn) {
                return;
            }
            waiter->started = true;
        }
        // The caller waits until `done`, so its task outlives this call.
        const bool ran = __ZLVDispatchWorkers::runGuarded(waiter->task);
        {
            std::lock_guard doneLock(_mutex);
            waiter->done = true;
            waiter->ran = ran;
        }
        _changed.notify_all();
    });
    _changed.notify_all();

    // While a loop runs (or the task has begun) the caller waits as long as it takes; without one it
    // waits a bounded time for one to start.
    int64_t idleSince = -1;
    while (!waiter->done) {
        const __ZLVClock& clock = __ZLVClock::current();
        const int64_t now = clock.steadyMicroseconds();
        int64_t deadline = now + kIdleWakeMicroseconds;
        if (_running || waiter->started) {
            idleSince = -1;
        } else {
            if (idleSince < 0) {
                // The idle period starts when the loop is first seen stopped and is forgotten once
                // it runs again. With the loop stopped at 5 s the caller gives up at 7 s; a loop
                // started at 6 s resets the count.
                idleSince = now;
            }
            if (now - idleSince >= kSyncWaitMicroseconds) {
                waiter->withdrawn = true;
                ++_calls.syncFailed;
                lock.unlock();
                ZLV_LOG_ERROR("Main loop is not running, synchronous work was not run");
                return false;
            }
            deadline = idleSince + kSyncWaitMicroseconds;
        }
        clock.waitUntil(_changed, lock, deadline);
    }
    return waiter->ran;
}

std::shared_ptr<ZLVRunLoopTimer> ZLVMainLoop::scheduleTimer(double intervalSeconds, bool repeats, Task task) {
    {
        std::lock_guard lock(_mutex);
        ++_calls.timers;
    }
    return addTimer(intervalSeconds, repeats, std::move(task));
}

std::shared_ptr<ZLVDelayedWork> ZLVMainLoop::postAfter(double delaySeconds, Task task) {
    {
        std::lock_guard lock(_mutex);
        ++_calls.delayed;
    }
    return std::make_shared<ZLVDelayedWork>(addTimer(delaySeconds, false, std::move(task)));
}

std::shared_ptr<ZLVDisplayLink> ZLVMainLoop::addDisplayLink(double framesPerSecond,
                                                            std::function<void(double)> onFrame) {
    {
        std::lock_guard lock(_mutex);
        ++_calls.displayLinks;
    }
    // NaN also fails the comparison and becomes 60. At 60 the interval is about 16666.67
    // microseconds, kept as a double so that the fraction is not lost on each frame.
    const double rate = framesPerSecond > 0.0 ? framesPerSecond : 60.0;
    auto timer = addTimer(1.0 / rate, true, [onFrame = std::move(onFrame)] {
        onFrame(static_cast<double>(steadyNow()) / 1e6);
    });
    return std::make_shared<ZLVDisplayLink>(std::move(timer), rate);
}

std::shared_ptr<ZLVReplayPacer> ZLVMainLoop::makeReplayPacer() const {
    return std::make_shared<ZLVClockReplayPacer>();
}

std::shared_ptr<ZLVRunLoopTimer> ZLVMainLoop::addTimer(double intervalSeconds, bool repeats, Task task) {
    double interval = microsecondsOf(intervalSeconds);
    if (repeats) {
        interval = std::max(interval, static_cast<double>(kMinimumRepeatMicroseconds));
    }
    auto timer = std::make_shared<ZLVRunLoopTimer>(weak_from_this(), interval, repeats, std::move(task));
    {
        std::lock_guard lock(_mutex);
        const int64_t now = steadyNow();
        // The anchor of a repeating timer: later due moments are computed as _start plus whole
        // intervals, not from the previous run.
        timer->_start = now;
        scheduleLocked(timer, now + std::llround(interval));
    }
    _changed.notify_all();
    return timer;
}

void ZLVMainLoop::scheduleLocked(const std::shared_ptr<ZLVRunLoopTimer>& timer, int64_t due) {
    timer->_due = due;
    // The growing number makes each key unique, so emplace cannot drop a timer that shares a due
    // moment, and equal moments run in the order they were scheduled.
    timer->_order = _nextTimerOrder++;
    timer->_scheduled = true;
    _schedule.emplace(ScheduleKey{due, timer->_order}, timer);
}

void ZLVMainLoop::unschedule(ZLVRunLoopTimer& timer) {
    std::lock_guard lock(_mutex);
    // The entry is found again by the key built from _due and _order, so both must stay unchanged
    // while the timer is scheduled. A timer already taken out for its run has nothing to erase.
    if (timer._scheduled) {
        _schedule.erase(ScheduleKey{timer._due, timer._order});
        timer._scheduled = false;
    }
}

size_t ZLVMainLoop::fireDueTimers() {
    // Read once for the whole call. Timers that come due while tasks run wait for the next round,
    // but one added by a task with a due moment not after this value still runs in this call.
    const int64_t now = steadyNow();
    size_t ran = 0;
    for (;;) {
        std::shared_ptr<ZLVRunLoopTimer> timer;
        {
            std::lock_guard lock(_mutex);
            if (_schedule.empty() || _schedule.begin()->first.first > now ||
                (_mode == Mode::program && _stopRequested)) {
                break;
            }
            timer = _schedule.begin()->second;
            _schedule.erase(_schedule.begin());
            timer->_scheduled = false;
            // Rescheduled before the run, so a task that invalidates its own timer finds the entry
            // in the schedule and removes it.
            if (timer->_repeats && timer->isValid()) {
                // The first whole interval after now: the moments missed meanwhile are skipped.
                const double interval = timer->_intervalMicroseconds;
                // With start 0, interval 100000 and now 350000, the floor gives 3 ticks and a due
                // moment of 300000; the loop below steps to 400000. The loop also covers rounding
                // that lands on or before now.
                auto ticks =
                    static_cast<int64_t>(std::floor(static_cast<double>(now - timer->_start) / interval));
                int64_t due = timer->_start + std::llround(static_cast<double>(ticks) * interval);
                while (due <= now) {
                    ++ticks;
                    due = timer->_start + std::llround(static_cast<double>(ticks) * interval);
                }
                scheduleLocked(timer, due);
            }
        }
        timer->run();
        ++ran;
    }
    return ran;
}

size_t ZLVMainLoop::runQueuedTasks() {
    size_t count = 0;
    {
        std::lock_guard lock(_mutex);
        count = _tasks.size();
    }
    // Only what was queued on entry: work queued meanwhile waits for the next round, after the timers.
    size_t ran = 0;
    for (; ran < count; ++ran) {
        Task task;
        {
            std::lock_guard lock(_mutex);
            // A stop request is looked at between tasks, so what has not begun stays in the list
            // for a later start().
            if (_tasks.empty() || (_mode == Mode::program && _stopRequested)) {
                break;
            }
            task = std::move(_tasks.front());
            _tasks.pop_front();
        }
        __ZLVDispatchWorkers::runGuarded(task);
    }
    return ran;
}

bool ZLVMainLoop::nextDue(int64_t& due) {
    std::lock_guard lock(_mutex);
    if (_schedule.empty()) {
        return false;
    }
    due = _schedule.begin()->first.first;
    return true;
}

void ZLVMainLoop::runProgramLoop() {
    {
        std::lock_guard lock(_mutex);
        _mainThread = std::this_thread::get_id();
    }
    for (;;) {
        fireDueTimers();
        runQueuedTasks();
        // Held from here until the wait releases it, so a task posted after the check for an empty
        // list still wakes the thread.
        std::unique_lock lock(_mutex);
        if (_stopRequested) {
            break;
        }
        if (!_tasks.empty()) {
            continue;
        }
        const __ZLVClock& clock = __ZLVClock::current();
        const int64_t now = clock.steadyMicroseconds();
        int64_t deadline = now + kIdleWakeMicroseconds;
        if (!_schedule.empty()) {
            deadline = std::min(deadline, _schedule.begin()->first.first);
        }
        if (deadline > now) {
            clock.waitUntil(_changed, lock, deadline);
        }
    }
    std::lock_guard lock(_mutex);
    // Thread ids can be reused once a thread has ended; clearing this keeps an unrelated later
    // thread from passing as the main one.
    _mainThread = std::thread::id();
}

size_t ZLVMainLoop::runUntilIdle() {
    if (_mode != Mode::test || !isRunning()) {
        return 0;
    }
    size_t total = 0;
    for (;;) {
        const size_t ran = fireDueTimers() + runQueuedTasks() + _pumpedQueue->drain();
        if (ran == 0) {
            return total;
        }
        total += ran;
    }
}

size_t ZLVMainLoop::advance(double seconds) {
    if (_mode != Mode::test || !isRunning()) {
        return 0;
    }
    // Fixed before any work runs. With a timer repeating every 0.3 s, advance(1.0) stops at 0.3,
    // 0.6 and 0.9 s and then at 1.0 s.
    const int64_t target = steadyNow() + std::llround(microsecondsOf(seconds));
    size_t ran = runUntilIdle();
    for (;;) {
        const int64_t now = steadyNow();
        int64_t due = 0;
        const bool stopsEarlier = nextDue(due) && due <= target;
        const int64_t next = stopsEarlier ? due : target;
        if (next > now) {
            if (_moveClock) {
                _moveClock(next - now);
            }
            // Also reached when no clock driver was given. Without this check the loop would ask
            // for the same step again and again.
            if (steadyNow() < next) {
                ZLV_LOG_ERROR("The test's clock did not move as asked, the main loop stops advancing");
                return ran;
            }
        }
        ran += runUntilIdle();
        if (!stopsEarlier) {
            return ran;
        }
    }
}

ZLVMainLoop::Calls ZLVMainLoop::calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::shared_ptr<ZLVMainLoop> ZLVMainLoop::installed() {
    auto& installed = installedLoop();
    std::lock_guard lock(installed.mutex);
    return installed.loop;
}

void ZLVMainLoop::install(std::shared_ptr<ZLVMainLoop> loop) {
    auto& installed = installedLoop();
    std::lock_guard lock(installed.mutex);
    installed.loop = std::move(loop);
}
