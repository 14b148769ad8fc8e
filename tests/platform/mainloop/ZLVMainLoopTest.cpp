// The main loop in test mode on a manual clock: timers, delayed work and display links run at their
// moments and only then, work from other threads waits for the pump and keeps its order, the three ways
// onto the main thread differ as callers expect, a replay on the loop's pacer keeps the loop's time, and
// a synchronous post without a running loop gives up. In program mode: work from four threads reaches
// the loop's own thread in each thread's order, and its timers follow the installed clock.
#include "platform/mainloop/ZLVMainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVConcurrentDispatchQueue.h"
#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/mainloop/ZLVDisplayLink.h"
#include "platform/mainloop/ZLVPumpedDispatchQueue.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/replay/ZLVPacedReplay.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TestWatchdog.h"

namespace {

[[maybe_unused]] const bool kMainLoopTestsGuarded = TestWatchdog::guardEveryTest(std::chrono::seconds(60));

// What ran, in order, from any thread.
class Journal {
public:
    void add(std::string entry) {
        std::lock_guard lock(_mutex);
        _entries.push_back(std::move(entry));
    }
    std::vector<std::string> entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    void clear() {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _entries;
};

// Spins (yielding, never sleeping) until `done` holds or five seconds of real time pass.
template <typename Predicate> bool spinUntil(Predicate done) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > bound) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

struct TestModeLoop : ::testing::Test {
    ManualClock clock;
    std::shared_ptr<ZLVMainLoop> loop =
        ZLVMainLoop::makeForTests([this](int64_t microseconds) { clock.advance(microseconds); });
    const int64_t origin = clock.steadyMicroseconds();
    Journal journal;

    // Seconds on the loop's clock since the test began.
    double elapsed() const { return static_cast<double>(clock.steadyMicroseconds() - origin) / 1e6; }
    // A task that writes `name` and the moment it ran.
    ZLVMainLoop::Task note(std::string name) {
        return [this, name = std::move(name)] { journal.add(name + "@" + std::to_string(elapsed())); };
    }
};

TEST_F(TestModeLoop, AOneShotTimerRunsOnceWhenItsMomentComes) {
    auto timer = loop->scheduleTimer(15.0, false, note("once"));
    EXPECT_EQ(loop->advance(14.999), 0u);
    EXPECT_TRUE(journal.entries().empty());
    EXPECT_TRUE(timer->isValid());

    loop->advance(0.001);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"once@15.000000"}));
    EXPECT_FALSE(timer->isValid()) << "a one-shot timer is spent by its run";
    loop->advance(60.0);
    timer->fire(); // spent: nothing
    EXPECT_EQ(timer->runs(), 1u);
}

TEST_F(TestModeLoop, ARepeatingTimerKeepsItsScheduleThroughFireAndStopsForGoodOnInvalidate) {
    auto timer = loop->scheduleTimer(2.0, true, note("tick"));
    timer->fire(); // at once, without moving the schedule
    loop->advance(5.0);
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"tick@0.000000", "tick@2.000000", "tick@4.000000"}));

    timer->invalidate();
    timer->invalidate(); // harmless
    loop->advance(10.0);
    timer->fire();
    EXPECT_EQ(timer->runs(), 3u);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TestModeLoop, ARepeatingTimerThatFellBehindRunsOnceAndSkipsTheMomentsItMissed) {
    auto timer = loop->scheduleTimer(2.0, true, note("tick"));
    clock.advance(7'000'000); // behind the loop's back: 2, 4 and 6 s pass unpumped
    loop->runUntilIdle();
    loop->advance(1.0);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"tick@7.000000", "tick@8.000000"}));
}

TEST_F(TestModeLoop, FireRunsAOneShotTimerAtOnceAndSpendsIt) {
    auto timer = loop->scheduleTimer(3.0, false, note("fired"));
    timer->fire();
    loop->advance(10.0);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"fired@0.000000"}));
}

TEST_F(TestModeLoop, CancelledDelayedWorkNeverRunsAndTheRestRunsAtItsMoment) {
    auto kept = loop->postAfter(1.5, note("kept"));
    auto cancelledOnMain = loop->postAfter(1.0, note("cancelled on main"));
    auto cancelledElsewhere = loop->postAfter(2.0, note("cancelled elsewhere"));
    auto cancelledWhenDue = loop->postAfter(3.0, note("cancelled when due"));

    cancelledOnMain->cancel();
    std::thread([&] { cancelledElsewhere->cancel(); }).join();
    loop->advance(2.5);
    // Due now, but the loop has not been pumped yet: cancelling still wins.
    clock.advance(500'000);
    cancelledWhenDue->cancel();
    loop->advance(10.0);

    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"kept@1.500000"}));
    EXPECT_TRUE(kept->hasRun());
    EXPECT_FALSE(kept->isPending());
    for (const auto& work : {cancelledOnMain, cancelledElsewhere, cancelledWhenDue}) {
        EXPECT_FALSE(work->hasRun());
        EXPECT_FALSE(work->isPending());
    }
}

TEST_F(TestModeLoop, ADisplayLinkTicksAtItsRateUntilInvalidated) {
    std::vector<double> frames;
    auto link = loop->addDisplayLink(30.0, [&](double timestamp) { frames.push_back(timestamp); });
    loop->advance(1.0);
    ASSERT_EQ(frames.size(), 30u);
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        // The timestamp is the loop's clock at the frame: one thirtieth of a second apart, to the
        // microsecond.
        EXPECT_NEAR(frames[frame] - static_cast<double>(origin) / 1e6, static_cast<double>(frame + 1) / 30.0,
                    1e-6)
            << "frame " << frame;
    }
    EXPECT_EQ(link->frames(), 30u);
    link->invalidate();
    loop->advance(1.0);
    EXPECT_EQ(frames.size(), 30u);

    // A rate of zero or below is the screen's usual 60.
    EXPECT_EQ(loop->addDisplayLink(0.0, [](double) {})->framesPerSecond(), 60.0);
}

TEST_F(TestModeLoop, WorkFromAnotherThreadRunsOnlyWhenPumpedInTheOrderItCame) {
    std::thread worker([&] {
        loop->post(note("post 1"));
        loop->addOperation(note("operation"));
        loop->runOrPost(note("run or post")); // not on main: posted
        loop->post(note("post 2"));
    });
    worker.join();
    EXPECT_TRUE(journal.entries().empty()) << "nothing runs before the test pumps";

    EXPECT_EQ(loop->runUntilIdle(), 4u);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"post 1@0.000000", "operation@0.000000",
                                                           "run or post@0.000000", "post 2@0.000000"}));
    const auto calls = loop->calls();
    EXPECT_EQ(calls.posted, 3u);
    EXPECT_EQ(calls.operations, 1u);
    EXPECT_EQ(calls.ranInline, 0u);
}

TEST_F(TestModeLoop, OnTheMainThreadOnlyRunOrPostRunsAtOnce) {
    // Each way of reaching main, asked from main while other work waits in the list.
    struct Case {
        const char* name;
        void (ZLVMainLoop::*reach)(ZLVMainLoop::Task);
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"runOrPost", &ZLVMainLoop::runOrPost, {"asked", "queued before"}},
        {"post", &ZLVMainLoop::post, {"queued before", "asked"}},
        {"addOperation", &ZLVMainLoop::addOperation, {"queued before", "asked"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> order;
        loop->post([&] { order.push_back("queued before"); });
        ((*loop).*c.reach)([&] { order.push_back("asked"); });
        loop->runUntilIdle();
        EXPECT_EQ(order, c.order);
    }
    EXPECT_TRUE(loop->isMainThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = loop->isMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST_F(TestModeLoop, TheGlobalQueueRunsWhenPumpedAfterTheMainWorkOfEachRound) {
    auto global = loop->globalQueue();
    std::thread([&] {
        global->dispatch(note("global 1"));
        loop->post(note("main 1"));
        global->dispatch([&] {
            journal.add("global 2");
            loop->post(note("main from global"));
        });
        loop->post(note("main 2"));
    }).join();
    EXPECT_TRUE(journal.entries().empty());

    loop->runUntilIdle();
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"main 1@0.000000", "main 2@0.000000", "global 1@0.000000", "global 2",
                                        "main from global@0.000000"}));

    // On the pumping thread a synchronous job runs at once.
    bool ran = false;
    EXPECT_TRUE(global->dispatchSync([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(TestModeLoop, ASynchronousGlobalJobFromAWorkerReturnsOnceAPumpRanIt) {
    auto global = loop->globalQueue();
    std::atomic<bool> returned{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        EXPECT_TRUE(global->dispatchSync([&] { ranOn = std::this_thread::get_id(); }));
        returned = true;
    });
    // The worker waits until the test pumps.
    ASSERT_TRUE(spinUntil([&] { return loop->runUntilIdle() > 0; }));
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(TestModeLoop, ASynchronousPostFromAWorkerReturnsAfterTheWorkRanOnMain) {
    std::thread::id ranOn;
    std::atomic<bool> ranBeforeReturn{false};
    std::promise<bool> result;
    auto returned = result.get_future();
    std::thread worker([&] {
        bool ran = false;
        const bool ok = loop->runSync([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
        ranBeforeReturn = ran;
        result.set_value(ok);
    });
    ASSERT_TRUE(spinUntil([&] { return loop->calls().syncPosted == 1; }));
    EXPECT_EQ(returned.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
        << "returned before the main thread ran the work";
    loop->runUntilIdle();
    worker.join();
    EXPECT_TRUE(returned.get());
    EXPECT_TRUE(ranBeforeReturn);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // On the main thread it runs inline, also with work queued before it.
    std::vector<std::string> order;
    loop->post([&] { order.push_back("queued"); });
    EXPECT_TRUE(loop->runSync([&] { order.push_back("sync"); }));
    EXPECT_EQ(order, (std::vector<std::string>{"sync"}));
    EXPECT_EQ(loop->calls().ranInline, 1u);
    loop->runUntilIdle();

    // Work that throws is logged and reported as not run to its end; the loop goes on.
    LogCapture log;
    EXPECT_FALSE(loop->runSync([] { throw std::runtime_error("broken work"); }));
    loop->post([] { throw std::runtime_error("broken post"); });
    loop->post(note("after"));
    loop->runUntilIdle();
    EXPECT_TRUE(log.contains("An exception occurred: broken work"));
    EXPECT_TRUE(log.contains("An exception occurred: broken post"));
    EXPECT_EQ(journal.entries().back(), "after@0.000000");
}

// Stopping the pumped global queue drops what waits in it for good: no later drain runs it, and a
// synchronous caller on another thread is let go with false instead of waiting for a pump.
TEST(PumpedDispatchQueue, StopDropsQueuedJobsForGoodAndLetsSynchronousCallersGo) {
    ZLVPumpedDispatchQueue queue(std::this_thread::get_id());
    std::atomic<int> ran{0};
    queue.dispatch([&] { ++ran; });
    queue.dispatch([&] { ++ran; });
    std::promise<bool> syncResult;
    auto syncReturned = syncResult.get_future();
    std::thread caller([&] { syncResult.set_value(queue.dispatchSync([&] { ++ran; })); });
    queue.stop();
    ASSERT_EQ(syncReturned.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(syncReturned.get());
    caller.join();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(ran.load(), 0);
}

// A synchronous post while no loop runs: the caller gives up after the bounded wait on the installed
// clock, with the error, and its work never runs later.
TEST(MainLoopWithoutARunningLoop, ASynchronousPostFailsAfterTheBoundedWait) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ZLVMainLoop>(ManualClock&)> make;
    };
    const std::vector<Case> cases = {
        {"program loop never started", [](ManualClock&) { return ZLVMainLoop::makeForProgram(); }},
        {"test loop stopped",
         [](ManualClock& clock) {
             auto loop = ZLVMainLoop::makeForTests([&clock](int64_t us) { clock.advance(us); });
             loop->stop();
             return loop;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        auto loop = c.make(clock);
        LogCapture log;
        std::atomic<bool> ran{false};
        std::promise<bool> result;
        auto returned = result.get_future();
        std::thread worker([&] { result.set_value(loop->runSync([&] { ran = true; })); });
        ASSERT_TRUE(clock.awaitWaitCalls(1));
        clock.advance(ZLVMainLoop::kSyncWaitMicroseconds - 1);
        EXPECT_EQ(returned.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout)
            << "gave up before the bound";
        clock.advance(1);
        ASSERT_EQ(returned.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        worker.join();
        EXPECT_FALSE(returned.get());
        EXPECT_TRUE(log.contains("Main loop is not running, synchronous work was not run"));
        EXPECT_EQ(loop->calls().syncFailed, 1u);

        // Work a running loop takes on afterwards runs; the withdrawn work does not.
        loop->start();
        loop->runUntilIdle();
        if (loop->mode() == ZLVMainLoop::Mode::program) {
            EXPECT_TRUE(loop->runSync([] {}));
        }
        loop->stop();
        EXPECT_FALSE(ran);
    }
}

TEST_F(TestModeLoop, AReplayOnTheLoopsPacerDeliversEachReadingAsTheClockPassesItsTime) {
    // Readings once a second, as a ranging service would deliver them, and a loop timer of that period.
    std::vector<int64_t> deliveredAt;
    std::mutex deliveredMutex;
    ZLVPacedReplay replay(
        {1.0, 2.0, 3.0, 4.0},
        [&](size_t index) {
            {
                std::lock_guard lock(deliveredMutex);
                deliveredAt.push_back(clock.steadyMicroseconds() - origin);
            }
            loop->post(note("reading " + std::to_string(index)));
        },
        loop->makeReplayPacer());
    auto timer = loop->scheduleTimer(1.0, true, note("tick"));
    replay.start();

    for (size_t second = 1; second <= 4; ++second) {
        SCOPED_TRACE(second);
        loop->advance(1.0);
        ASSERT_TRUE(spinUntil([&] { return replay.getDelivered() == second; }));
        loop->runUntilIdle();
    }
    ASSERT_TRUE(replay.waitUntilFinished(std::chrono::seconds(5)));
    replay.stop();
    timer->invalidate();

    // Each reading came exactly when the clock reached its moment, never before, and in step with the
    // loop's tick of the same moment.
    EXPECT_EQ(deliveredAt, (std::vector<int64_t>{1'000'000, 2'000'000, 3'000'000, 4'000'000}));
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"tick@1.000000", "reading 0@1.000000", "tick@2.000000",
                                        "reading 1@2.000000", "tick@3.000000", "reading 2@3.000000",
                                        "tick@4.000000", "reading 3@4.000000"}));
}

TEST(MainLoopReplayPacer, AWaitEndsWhenTheClockGetsThereOrOnCancelUntilTheNextBegin) {
    ManualClock clock;
    auto pacer = ZLVMainLoop::makeForTests([&clock](int64_t us) { clock.advance(us); })->makeReplayPacer();
    pacer->begin();
    EXPECT_TRUE(pacer->waitUntil(0.0));
    EXPECT_TRUE(pacer->waitUntil(-1.0));

    std::promise<bool> result;
    auto waited = result.get_future();
    std::thread waiter([&] { result.set_value(pacer->waitUntil(2.0)); });
    clock.advance(1'999'999);
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    clock.advance(1);
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(waited.get());
    waiter.join();

    // An hour away on the clock, ended by cancel; cancelled until the next begin.
    std::promise<bool> cancelledResult;
    auto cancelled = cancelledResult.get_future();
    std::thread cancelledWaiter([&] { cancelledResult.set_value(pacer->waitUntil(3600.0)); });
    pacer->cancel();
    ASSERT_EQ(cancelled.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(cancelled.get());
    cancelledWaiter.join();
    EXPECT_FALSE(pacer->waitUntil(0.0));
    pacer->begin();
    EXPECT_TRUE(pacer->waitUntil(0.0));
}

TEST(ProgramModeLoop, WorkFromFourThreadsRunsOnTheMainThreadInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kTasksPerThread = 2'500;
    auto loop = ZLVMainLoop::makeForProgram();
    loop->start();

    // Touched only on the main thread; the loop's hand-over orders the accesses.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    std::vector<std::thread> posters;
    for (int thread = 0; thread < kThreads; ++thread) {
        posters.emplace_back([&, thread] {
            for (int task = 0; task < kTasksPerThread; ++task) {
                // Every way in that queues: they share one list.
                auto work = [&, thread, task] {
                    if (!loop->isMainThread()) {
                        ++offMain;
                    }
                    seen[static_cast<size_t>(thread)].push_back(task);
                };
                if (task % 3 == 0) {
                    loop->post(work);
                } else if (task % 3 == 1) {
                    loop->addOperation(work);
                } else {
                    loop->runOrPost(work);
                }
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    // Queued after everything above, so it returns once all of it ran.
    std::vector<std::vector<int>> result;
    ASSERT_TRUE(loop->runSync([&] { result = seen; }));
    loop->stop();

    EXPECT_EQ(offMain.load(), 0);
    for (int thread = 0; thread < kThreads; ++thread) {
        const auto& order = result[static_cast<size_t>(thread)];
        ASSERT_EQ(order.size(), static_cast<size_t>(kTasksPerThread)) << "thread " << thread;
        for (int task = 0; task < kTasksPerThread; ++task) {
            ASSERT_EQ(order[static_cast<size_t>(task)], task) << "thread " << thread;
        }
    }
}

TEST(ProgramModeLoop, TimersFollowTheInstalledClockAndTheGlobalQueueRunsBesideTheMainThread) {
    ManualClock clock;
    auto loop = ZLVMainLoop::makeForProgram();
    loop->start();
    std::promise<int64_t> fired;
    auto firedAt = fired.get_future();
    const int64_t origin = clock.steadyMicroseconds();
    auto timer =
        loop->scheduleTimer(5.0, false, [&] { fired.set_value(clock.steadyMicroseconds() - origin); });
    clock.advance(4'999'999);
    EXPECT_EQ(firedAt.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    clock.advance(1);
    ASSERT_EQ(firedAt.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(firedAt.get(), 5'000'000);

    // The default-priority global queue is the engine's concurrent queue, off the main thread.
    auto global = loop->globalQueue();
    EXPECT_NE(dynamic_cast<__ZLVConcurrentDispatchQueue*>(global.get()), nullptr);
    std::atomic<bool> onMain{true};
    EXPECT_TRUE(global->dispatchSync([&] { onMain = loop->isMainThread(); }));
    EXPECT_FALSE(onMain);

    // Stopped, work waits in the list and runs after the next start.
    loop->stop();
    std::atomic<bool> ran{false};
    loop->post([&] { ran = true; });
    EXPECT_FALSE(loop->isRunning());
    loop->start();
    EXPECT_TRUE(loop->runSync([] {}));
    EXPECT_TRUE(ran);
    loop->stop();
}

} // namespace
