// Running work on the main thread from the main thread and from workers, on a main loop in test mode.
#include "api/ZLVMainQueueDispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestModeMainLoop.h"
#include "support/LogCapture.h"

namespace {

class ZLVMainQueueDispatchTest : public TestModeMainLoop {
protected:
    // Pumps the loop until `done` holds (yielding, never sleeping).
    template <typename Predicate> void pumpUntil(Predicate done) {
        while (!done()) {
            loop->runUntilIdle();
            std::this_thread::yield();
        }
    }
};

TEST_F(ZLVMainQueueDispatchTest, OnTheMainThreadBothRunTheWorkBeforeReturning) {
    int runs = 0;
    ZLVDispatchAsyncOnMainQueue([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    ZLVDispatchSyncOnMainQueue([&] { ++runs; });
    EXPECT_EQ(runs, 2);
    ZLVDispatchAsyncOnMainQueue(nullptr);
    ZLVDispatchSyncOnMainQueue(nullptr);
    EXPECT_EQ(loop->runUntilIdle(), 0u);
}

TEST_F(ZLVMainQueueDispatchTest, TheAsyncOneFromAWorkerReturnsAtOnceAndTheWorkRunsOnMain) {
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        ZLVDispatchAsyncOnMainQueue([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    worker.join(); // returned without anyone pumping the loop
    EXPECT_FALSE(ran);
    loop->runUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(ZLVMainQueueDispatchTest, TheSyncOneFromAWorkerWaitsForTheRunOnMain) {
    std::atomic<bool> ran{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> ranBeforeReturn{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        ZLVDispatchSyncOnMainQueue([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
        ranBeforeReturn = ran.load();
        returned = true;
    });
    pumpUntil([&] { return returned.load(); });
    worker.join();
    EXPECT_TRUE(ranBeforeReturn);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(ZLVMainQueueDispatchWithoutLoopTest, NothingRunsAndTheErrorIsLogged) {
    ASSERT_EQ(ZLVMainLoop::installed(), nullptr);
    LogCapture capture;
    int runs = 0;
    ZLVDispatchAsyncOnMainQueue([&] { ++runs; });
    ZLVDispatchSyncOnMainQueue([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(capture.count("No main loop is installed, the work was not run"), 2u);
}

} // namespace
