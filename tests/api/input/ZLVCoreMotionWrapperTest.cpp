// The motion wrapper: sampling runs exactly while somebody listens, at the configured period; every
// sample, and every platform error, reaches every listener in time order on the wrapper's queue.
#include "api/input/ZLVCoreMotionWrapper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "api/input/ZLVCoreMotionDelegate.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/motion/ZLVAltimeter.h"
#include "platform/motion/ZLVMotionManager.h"
#include "support/FixedConfigurationManager.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

namespace {

// The callbacks come on the wrapper's queue while the test reads from its own thread, so both
// sides take the mutex. A null sample is stored like any other, which lets the error test count
// it.
struct WrapperHeard : ZLVCoreMotionDelegate {
    std::mutex mutex;
    std::vector<std::shared_ptr<const ZLVDeviceMotion>> motions;
    std::vector<std::shared_ptr<const ZLVAltitudeData>> altitudes;
    // One entry per motion, at the same index as in motions; altitudes leave none.
    std::vector<std::thread::id> threads;
    void onCoreMotionMeasuredDeviceMotion(const std::shared_ptr<const ZLVDeviceMotion>& motion) override {
        std::lock_guard lock(mutex);
        motions.push_back(motion);
        threads.push_back(std::this_thread::get_id());
    }
    void onCoreMotionMeasuredAltitudeData(const std::shared_ptr<const ZLVAltitudeData>& data) override {
        std::lock_guard lock(mutex);
        altitudes.push_back(data);
    }
};

struct CoreMotionWrapperTest : ::testing::Test {
    ManualClock clock;
    // The loop reports each advance in microseconds and the manual clock follows, so the two keep
    // the same time without real waiting.
    std::shared_ptr<ZLVMainLoop> loop =
        ZLVMainLoop::makeForTests([this](int64_t microseconds) { clock.advance(microseconds); });
    std::shared_ptr<FixedConfigurationManager> configuration = std::make_shared<FixedConfigurationManager>(
        R"({"positionManagerConfiguration": {"sensorSamplingPeriodInSeconds": 0.1}})");
    std::shared_ptr<ZLVCoreMotionWrapper> wrapper;
    LogCapture log;

    void SetUp() override {
        // The loop is in place before the wrapper is made and is taken out only after the fixture
        // has let go of the wrapper.
        ZLVMainLoop::install(loop);
        wrapper = ZLVCoreMotionWrapper::initWithConfigurationManager(configuration);
    }
    void TearDown() override {
        wrapper.reset();
        // The feeds are set through static calls, so they are emptied here or the next test could
        // receive them.
        ZLVMotionManager::setDeviceMotionFeed({});
        ZLVAltimeter::setAltitudeFeed({});
        ZLVMainLoop::install(nullptr);
    }
};

TEST_F(CoreMotionWrapperTest, SamplingRunsFromTheFirstListenerToTheLastAtTheConfiguredPeriod) {
    auto first = std::make_shared<WrapperHeard>();
    auto second = std::make_shared<WrapperHeard>();
    EXPECT_FALSE(wrapper->motionManager().isDeviceMotionActive()); // construction starts nothing
    EXPECT_EQ(wrapper->motionManager().calls().intervalSets, 0u);

    wrapper->addListener(first);
    // Adding a listener leaves its work to the wrapper's queue, so the queue is drained before the
    // managers are looked at.
    wrapper->drainQueue();
    EXPECT_TRUE(wrapper->motionManager().isDeviceMotionActive());
    EXPECT_TRUE(wrapper->altimeter().isActive());
    const auto calls = wrapper->motionManager().calls();
    // The float setting widened to double, as the platform receives it.
    EXPECT_EQ(calls.startedInterval, static_cast<double>(0.1f));
    // The nearest float to 0.1 is about 0.1000000015; a setting read straight as a double would
    // miss it by 1.5e-9, far beyond the tolerance.
    EXPECT_NEAR(calls.startedInterval, 0.100000001490116, 1e-15);
    EXPECT_EQ(wrapper->samplingRate(), static_cast<double>(0.1f));
    EXPECT_EQ(calls.referenceFrame, ZLVMotionManager::xArbitraryZVertical);
    EXPECT_TRUE(calls.startedWithQueue);
    EXPECT_TRUE(wrapper->motionManager().showsDeviceMovementDisplay());
    EXPECT_EQ(log.count("[START]"), 1u);

    configuration->setDocument(
        R"({"positionManagerConfiguration": {"sensorSamplingPeriodInSeconds": 0.05}})");
    // The second listener joins before the first leaves, so the count goes 1, 2, 1 and does not
    // reach zero. Sampling therefore runs on with its one start, and the new period alone restarts
    // nothing.
    wrapper->addListener(second);
    wrapper->removeListener(first);
    wrapper->drainQueue();
    EXPECT_EQ(wrapper->motionManager().calls().starts, 1u);
    EXPECT_TRUE(wrapper->motionManager().isDeviceMotionActive());
    EXPECT_EQ(log.count("[STOP]"), 0u);

    wrapper->removeListener(second);
    wrapper->drainQueue();
    EXPECT_FALSE(wrapper->motionManager().isDeviceMotionActive());
    EXPECT_FALSE(wrapper->altimeter().isActive());
    EXPECT_EQ(wrapper->altimeter().calls().stops, 1u);
    EXPECT_EQ(log.count("[STOP]"), 1u);
    // The stop read the configuration again.
    EXPECT_EQ(wrapper->samplingRate(), static_cast<double>(0.05f));
}

TEST_F(CoreMotionWrapperTest, EveryListenerHearsTheSamplesInTimeOrderOnTheWrappersQueue) {
    ZLVMotionManager::Feed feed;
    for (int i = 0; i < 40; ++i) {
        auto motion = std::make_shared<ZLVDeviceMotion>();
        // The rate carries the sample's number, so order and completeness can be checked on
        // arrival.
        motion->rotationRate.z = i;
        feed.entries.push_back({0.0, std::move(motion), nullptr});
    }
    ZLVMotionManager::setDeviceMotionFeed(feed);
    std::vector<std::shared_ptr<WrapperHeard>> listeners = {std::make_shared<WrapperHeard>(),
                                                            std::make_shared<WrapperHeard>()};
    for (const auto& listener : listeners) {
        wrapper->addListener(listener);
    }
    wrapper->drainQueue();
    loop->advance(5.0);
    // Two waits are needed: the first for the manager to hand over its 40 samples, the second for
    // the wrapper's queue to pass them to the listeners.
    ASSERT_TRUE(wrapper->motionManager().waitUntilDelivered(40, std::chrono::seconds(10)));
    wrapper->drainQueue();

    std::thread::id queueThread;
    for (const auto& listener : listeners) {
        std::lock_guard lock(listener->mutex);
        ASSERT_EQ(listener->motions.size(), 40u);
        for (size_t i = 0; i < listener->motions.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(listener->motions[i]->rotationRate.z, static_cast<double>(i));
            if (i > 0) {
                EXPECT_GT(listener->motions[i]->timestamp, listener->motions[i - 1]->timestamp);
            }
            // A default id belongs to no running thread and means none seen yet. The first sample
            // sets it, and the later samples of both listeners must match it.
            if (queueThread == std::thread::id()) {
                queueThread = listener->threads[i];
            }
            EXPECT_EQ(listener->threads[i], queueThread);
        }
    }
    EXPECT_NE(queueThread, std::this_thread::get_id());
}

TEST_F(CoreMotionWrapperTest, APlatformErrorIsLoggedAndStillReachesTheListeners) {
    auto listener = std::make_shared<WrapperHeard>();
    wrapper->addListener(listener);
    wrapper->drainQueue();
    // One error goes to both platform sources, each time with a null sample. Each source leads to
    // one log line, hence the count of 2, and the listener still gets the null.
    const auto error =
        std::make_shared<const ZLVMotionError>(ZLVMotionError{"CMErrorDomain", 105, "altimeter"});
    ZLVAltimeter::pushAltitude(nullptr, error);
    ZLVMotionManager::pushDeviceMotion(nullptr, error);
    ASSERT_TRUE(wrapper->altimeter().waitUntilDelivered(1, std::chrono::seconds(10)));
    ASSERT_TRUE(wrapper->motionManager().waitUntilDelivered(1, std::chrono::seconds(10)));
    wrapper->drainQueue();

    EXPECT_EQ(
        log.count("Problem in device motion updates - Error Domain=CMErrorDomain Code=105 \"altimeter\""),
        2u);
    std::lock_guard lock(listener->mutex);
    ASSERT_EQ(listener->altitudes.size(), 1u);
    EXPECT_FALSE(listener->altitudes[0]);
    ASSERT_EQ(listener->motions.size(), 1u);
    EXPECT_FALSE(listener->motions[0]);
}

} // namespace
