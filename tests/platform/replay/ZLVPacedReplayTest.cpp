// The paced replay: readings reach the deliverer in order and only once due, stop() ends the thread
// mid-replay and start() plays again from the first reading; the real-time pacer's waits end on cancel.
#include "platform/replay/ZLVPacedReplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/ManualReplayPacer.h"

namespace {

// What the replay delivered, in order.
class Deliveries {
public:
    void add(size_t index) {
        std::lock_guard lock(_mutex);
        _indices.push_back(index);
    }
    std::vector<size_t> indices() const {
        std::lock_guard lock(_mutex);
        return _indices;
    }
    void clear() {
        std::lock_guard lock(_mutex);
        _indices.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<size_t> _indices;
};

struct PacedReplayTest : ::testing::Test {
    std::shared_ptr<ManualReplayPacer> pacer = std::make_shared<ManualReplayPacer>();
    Deliveries deliveries;
    // Two readings share a moment, as a second's ranging and a motion sample may.
    ZLVPacedReplay replay{
        {0.0, 0.5, 1.0, 1.0, 1.5, 2.0}, [this](size_t index) { deliveries.add(index); }, pacer};
};

TEST_F(PacedReplayTest, DeliversEveryReadingInOrderOnceDue) {
    EXPECT_FALSE(replay.isRunning());
    replay.start();
    EXPECT_TRUE(replay.isRunning());
    pacer->allowUntil(1.0);
    ASSERT_TRUE(pacer->waitForWaitAt(1.5)) << "the replay did not reach the reading due at 1.5 s";
    EXPECT_EQ(deliveries.indices(), (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(replay.getDelivered(), 4u);
    EXPECT_FALSE(replay.waitUntilFinished(std::chrono::milliseconds(0)));

    pacer->allowAll();
    ASSERT_TRUE(replay.waitUntilFinished(std::chrono::seconds(5))) << "the replay did not finish";
    EXPECT_EQ(deliveries.indices(), (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
    // Finished but not stopped: the service stays on until its owner switches it off.
    EXPECT_TRUE(replay.isRunning());
    replay.stop();
    EXPECT_FALSE(replay.isRunning());
}

TEST_F(PacedReplayTest, StopEndsTheReplayMidwayAndStartPlaysAgainFromTheFirstReading) {
    replay.start();
    replay.start(); // already running: nothing
    EXPECT_EQ(pacer->begun(), 1);
    pacer->allowUntil(0.5);
    ASSERT_TRUE(pacer->waitForWaitAt(1.0)) << "the replay did not reach the reading due at 1 s";
    replay.stop();
    EXPECT_FALSE(replay.isRunning());
    EXPECT_FALSE(replay.waitUntilFinished(std::chrono::seconds(5))); // returns at once: stopped
    pacer->allowAll();
    replay.stop(); // already stopped: nothing
    // stop() joined the thread: nothing can arrive after it.
    EXPECT_EQ(deliveries.indices(), (std::vector<size_t>{0, 1}));

    deliveries.clear();
    replay.start();
    EXPECT_EQ(pacer->begun(), 2);
    ASSERT_TRUE(replay.waitUntilFinished(std::chrono::seconds(5))) << "the second run did not finish";
    EXPECT_EQ(deliveries.indices(), (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(PacedReplayTest, DestroyingARunningReplayStopsIt) {
    Deliveries own;
    auto ownPacer = std::make_shared<ManualReplayPacer>();
    {
        ZLVPacedReplay running(
            {1.0, 2.0}, [&own](size_t index) { own.add(index); }, ownPacer);
        running.start();
        ASSERT_TRUE(ownPacer->waitForWaitAt(1.0));
    }
    ownPacer->allowAll();
    EXPECT_TRUE(own.indices().empty());
}

TEST(RealTimePacerTest, MomentsPastReturnAtOnceAndCancelEndsAWaitUntilTheNextBegin) {
    auto pacer = std::make_shared<ZLVRealTimePacer>();
    pacer->begin();
    EXPECT_TRUE(pacer->waitUntil(0.0));
    EXPECT_TRUE(pacer->waitUntil(-1.0));

    // An hour's wait on another thread, ended by cancel (before or during the wait alike).
    auto result = std::make_shared<std::promise<bool>>();
    auto waited = result->get_future();
    std::thread([pacer, result] { result->set_value(pacer->waitUntil(3600.0)); }).detach();
    pacer->cancel();
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "cancel did not end the wait";
    EXPECT_FALSE(waited.get());
    EXPECT_FALSE(pacer->waitUntil(3600.0)); // cancelled until the next begin

    pacer->begin();
    EXPECT_TRUE(pacer->waitUntil(0.0));
}

} // namespace
