// The motion stand-ins: the device's feed played at the requested interval (or at its own times) on the
// main loop's clock, stamped with the uptime it is due at; pushes and errors on the same road; nothing
// after a stop.
#include "platform/motion/ZLVMotionManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/motion/ZLVAltimeter.h"
#include "support/ManualClock.h"

namespace {

constexpr std::chrono::seconds kMotionTestWait{10};

template <typename Sample> struct MotionHeard {
    struct Call {
        std::shared_ptr<const Sample> sample;
        std::shared_ptr<const ZLVMotionError> error;
    };
    std::mutex mutex;
    std::vector<Call> calls;
    auto handler() {
        return [this](std::shared_ptr<const Sample> sample, std::shared_ptr<const ZLVMotionError> error) {
            std::lock_guard lock(mutex);
            calls.push_back({std::move(sample), std::move(error)});
        };
    }
    std::vector<Call> taken() {
        std::lock_guard lock(mutex);
        return calls;
    }
};

std::shared_ptr<const ZLVDeviceMotion> motionWithRate(double x) {
    auto motion = std::make_shared<ZLVDeviceMotion>();
    motion->rotationRate.x = x;
    motion->timestamp = 999.0; // replaced when played
    return motion;
}

struct MotionManagerTest : ::testing::Test {
    ManualClock clock;
    std::shared_ptr<ZLVMainLoop> loop =
        ZLVMainLoop::makeForTests([this](int64_t microseconds) { clock.advance(microseconds); });
    std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("MotionTestQueue");

    void SetUp() override { ZLVMainLoop::install(loop); }
    void TearDown() override {
        ZLVMotionManager::setDeviceMotionFeed({});
        ZLVAltimeter::setAltitudeFeed({});
        ZLVMainLoop::install(nullptr);
    }
    double uptime() const { return static_cast<double>(clock.steadyMicroseconds()) / 1e6; }
};

TEST_F(MotionManagerTest, FeedPlaysAtTheIntervalOrItsOwnTimesStampedWithTheUptimeItIsDueAt) {
    struct Case {
        const char* name;
        bool timed;
        std::vector<double> seconds; // of a timed feed
        std::vector<double> dueAfterStart;
    };
    const std::vector<Case> cases = {
        {"untimed, one per interval", false, {}, {0.1, 0.2, 0.3}},
        {"timed, its own times", true, {0.0, 0.015, 0.5}, {0.0, 0.015, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZLVMotionManager::Feed feed;
        feed.timed = c.timed;
        for (size_t i = 0; i < 3; ++i) {
            feed.entries.push_back(
                {c.timed ? c.seconds[i] : 0.0, motionWithRate(static_cast<double>(i)), nullptr});
        }
        ZLVMotionManager::setDeviceMotionFeed(feed);
        ZLVMotionManager manager;
        manager.setDeviceMotionUpdateInterval(0.1);
        MotionHeard<ZLVDeviceMotion> heard;
        const double started = uptime();
        manager.startDeviceMotionUpdatesUsingReferenceFrame(ZLVMotionManager::xArbitraryZVertical, queue,
                                                            heard.handler());
        EXPECT_TRUE(manager.isDeviceMotionActive());
        // Only what is due by then arrives.
        loop->advance(c.dueAfterStart[1] + 0.001);
        ASSERT_TRUE(manager.waitUntilDelivered(2, kMotionTestWait));
        queue->dispatchSync([] {});
        EXPECT_EQ(heard.taken().size(), 2u);
        loop->advance(1.0);
        ASSERT_TRUE(manager.waitUntilDelivered(3, kMotionTestWait));
        const auto calls = heard.taken();
        ASSERT_EQ(calls.size(), 3u);
        for (size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(calls[i].sample);
            EXPECT_FALSE(calls[i].error);
            EXPECT_EQ(calls[i].sample->rotationRate.x, static_cast<double>(i));
            EXPECT_DOUBLE_EQ(calls[i].sample->timestamp, started + c.dueAfterStart[i]);
        }
        manager.stopDeviceMotionUpdates();
        EXPECT_FALSE(manager.isDeviceMotionActive());
        const auto recorded = manager.calls();
        EXPECT_EQ(recorded.starts, 1u);
        EXPECT_EQ(recorded.stops, 1u);
        EXPECT_EQ(recorded.referenceFrame, ZLVMotionManager::xArbitraryZVertical);
        EXPECT_DOUBLE_EQ(recorded.startedInterval, 0.1);
        EXPECT_TRUE(recorded.startedWithQueue);
    }
}

TEST_F(MotionManagerTest, ErrorsAndPushesTakeTheSameRoadAndNothingArrivesAfterStop) {
    const auto error =
        std::make_shared<const ZLVMotionError>(ZLVMotionError{"CMErrorDomain", 109, "no sensor"});
    ZLVMotionManager::setDeviceMotionFeed({{{0.05, nullptr, error}}, true});
    ZLVMotionManager manager;
    ZLVMotionManager idle; // never started: hears no push
    MotionHeard<ZLVDeviceMotion> heard;
    MotionHeard<ZLVDeviceMotion> idleHeard;
    manager.startDeviceMotionUpdatesUsingReferenceFrame(1, queue, heard.handler());
    loop->advance(0.05);
    ASSERT_TRUE(manager.waitUntilDelivered(1, kMotionTestWait));

    auto pushed = std::make_shared<ZLVDeviceMotion>();
    pushed->timestamp = 12.5;
    ZLVMotionManager::pushDeviceMotion(pushed);
    ASSERT_TRUE(manager.waitUntilDelivered(2, kMotionTestWait));

    // A push still queued when the updates stop is dropped.
    std::promise<void> release;
    queue->dispatch([gate = release.get_future().share()] { gate.wait(); });
    ZLVMotionManager::pushDeviceMotion(pushed);
    manager.stopDeviceMotionUpdates();
    release.set_value();
    queue->dispatchSync([] {});

    const auto calls = heard.taken();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].sample);
    ASSERT_TRUE(calls[0].error);
    EXPECT_EQ(calls[0].error->debugDescription(), "Error Domain=CMErrorDomain Code=109 \"no sensor\"");
    ASSERT_TRUE(calls[1].sample);
    EXPECT_EQ(calls[1].sample->timestamp, 12.5); // a push keeps its own time
    EXPECT_TRUE(idleHeard.taken().empty());
    EXPECT_EQ(idle.delivered(), 0u);
}

TEST_F(MotionManagerTest, StartingAStartedManagerOnlyReplacesItsHandler) {
    ZLVMotionManager::setDeviceMotionFeed(
        {{{0.1, motionWithRate(1), nullptr}, {0.2, motionWithRate(2), nullptr}}, true});
    ZLVMotionManager manager;
    MotionHeard<ZLVDeviceMotion> first;
    MotionHeard<ZLVDeviceMotion> second;
    manager.startDeviceMotionUpdatesUsingReferenceFrame(1, queue, first.handler());
    loop->advance(0.1);
    ASSERT_TRUE(manager.waitUntilDelivered(1, kMotionTestWait));
    manager.startDeviceMotionUpdatesUsingReferenceFrame(1, queue, second.handler());
    loop->advance(0.1);
    ASSERT_TRUE(manager.waitUntilDelivered(2, kMotionTestWait));
    manager.stopDeviceMotionUpdates();
    ASSERT_EQ(first.taken().size(), 1u);
    ASSERT_EQ(second.taken().size(), 1u);
    EXPECT_EQ(second.taken()[0].sample->rotationRate.x, 2.0);
    EXPECT_EQ(manager.calls().starts, 2u);
}

TEST_F(MotionManagerTest, AltimeterPlaysItsFeedAtThePlatformsPace) {
    auto data = std::make_shared<ZLVAltitudeData>();
    data->relativeAltitude = 3.5;
    data->pressure = 101.2;
    ZLVAltimeter::setAltitudeFeed({{{0.0, data, nullptr}, {0.0, data, nullptr}}, false});
    ZLVAltimeter altimeter;
    MotionHeard<ZLVAltitudeData> heard;
    const double started = uptime();
    altimeter.startRelativeAltitudeUpdatesToQueue(queue, heard.handler());
    loop->advance(2 * ZLVAltimeter::kUpdatePeriod);
    ASSERT_TRUE(altimeter.waitUntilDelivered(2, kMotionTestWait));
    altimeter.stopRelativeAltitudeUpdates();
    const auto calls = heard.taken();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].sample->relativeAltitude, 3.5);
    EXPECT_EQ(calls[1].sample->pressure, 101.2);
    EXPECT_DOUBLE_EQ(calls[1].sample->timestamp, started + 2 * ZLVAltimeter::kUpdatePeriod);
    EXPECT_EQ(altimeter.calls().starts, 1u);
    EXPECT_EQ(altimeter.calls().stops, 1u);
}

} // namespace
