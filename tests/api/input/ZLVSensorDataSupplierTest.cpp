// The public sensor data supplier on the whole platform road: samples pushed into the motion stand-ins,
// through the motion wrapper and this supplier, to an engine listener, started and stopped by the engine
// supplier. Conversions against known answers, the walk simulator's own conversion and a real phone walk
// fed to the navigator directly.
#include "api/input/ZLVSensorDataSupplier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVCoreMotionWrapper.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVSensorDataListener.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/motion/ZLVAltimeter.h"
#include "platform/motion/ZLVMotionManager.h"
#include "support/FixedConfigurationManager.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/PhoneWalks.h"
#include "tools/walk-simulator/WalkMotionFeed.h"
#include "tools/walk-simulator/WalkSimulator.h"

namespace {

// Upper limit given to the waitUntilDelivered calls. Their results go through ASSERT_TRUE, so a
// sample that does not come fails the test instead of hanging it.
constexpr std::chrono::seconds kSupplierTestWait{60};

// Keeps what the engine supplier hands out, in order of arrival, so that a test can compare by
// index. The callbacks run on the listener's own queue while the tests read from their thread,
// hence the mutex. A test must not hold that mutex while it waits for the queue: a callback would
// block on the lock and the wait would never end.
class SupplierEngineListener : public __ZLVSensorDataListener {
public:
    void onSensorDataSupplierReceivedInertialData(const __ZLVInertialData& data) override {
        std::lock_guard lock(mutex);
        // Stores a copy, because the reference is only promised for the length of the callback.
        inertial.push_back(data);
    }
    void onSensorDataSupplierReceivedBarometerData(const __ZLVBarometerData& data) override {
        std::lock_guard lock(mutex);
        barometer.push_back(data);
    }
    void onSensorDataSupplierReceivedCompassOrientation(double heading) override {
        std::lock_guard lock(mutex);
        compass.push_back(heading);
    }

    // The queue passed to addListener. It is serial, so an empty task sent with dispatchSync
    // returns after the callbacks queued before it; settle() relies on that order.
    const std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("SensorDataSupplierTestListener");
    std::mutex mutex;
    std::vector<__ZLVInertialData> inertial;
    std::vector<__ZLVBarometerData> barometer;
    std::vector<double> compass;
};

// Builds the whole road from the platform's motion classes to an engine listener. Members are
// initialised in the order of their declaration, and the supplier takes the engine, wrapper and
// compass pointers, so those three must stay above it or it would be given empty ones. Tests start
// the road with startThroughEngine(), push or feed samples, call settle(), and then read the
// listener under its mutex.
struct SensorDataSupplierTest : ::testing::Test {
    ManualClock clock; // wall 1'700'000'000 s, uptime 1 s: the boot epoch is 1'699'999'999 s
    // Time moved on the loop moves the manual clock by the same microseconds, so one
    // loop->advance() drives both. The callback reaches the clock through this, which is why the
    // clock is declared first.
    std::shared_ptr<ZLVMainLoop> loop =
        ZLVMainLoop::makeForTests([this](int64_t microseconds) { clock.advance(microseconds); });
    std::shared_ptr<__ZLVSensorDataSupplier> engine = std::make_shared<__ZLVSensorDataSupplier>();
    std::shared_ptr<ZLVCoreMotionWrapper> wrapper =
        ZLVCoreMotionWrapper::initWithConfigurationManager(std::make_shared<FixedConfigurationManager>());
    // No app state and no permission requests: only its listener set is used here.
    std::shared_ptr<ZLVCoreLocationCoordinator> compass =
        ZLVCoreLocationCoordinator::initWithAppStateManager(nullptr);
    std::shared_ptr<ZLVSensorDataSupplier> supplier =
        ZLVSensorDataSupplier::initWithMultiplatformSupplier(engine, wrapper, compass);
    std::shared_ptr<SupplierEngineListener> listener = std::make_shared<SupplierEngineListener>();

    // Members are built before SetUp runs, so none of their constructors sees this loop installed.
    // It has to be in place before the first start or feed.
    void SetUp() override { ZLVMainLoop::install(loop); }
    // The order matters: the listener leaves first, which stops the supplier, settle() lets that
    // stop and late samples finish, and then the feed and the loop are taken away. One test has
    // removed the listener itself by now, so for it removeListener is a repeated call.
    void TearDown() override {
        engine->removeListener(listener);
        settle();
        // The feed is set on the class and not on one manager, so a walk left here would still be
        // there for the next test's manager.
        ZLVMotionManager::setDeviceMotionFeed({});
        ZLVMainLoop::install(nullptr);
    }

    // The engine supplier's first listener starts the public supplier (on the process-wide queue).
    void startThroughEngine() {
        // The start is a task on another queue, so the settle() that follows is needed before
        // anyone asks whether device motion is active. A failed assertion in this helper returns
        // from the helper alone; the calling test carries on with the failure recorded.
        engine->addListener(listener, listener->queue);
        settle();
        ASSERT_TRUE(wrapper->motionManager().isDeviceMotionActive());
    }
    // Everything in flight has reached the listener.
    void settle() {
        // The three waits follow the path of a sample: the process-wide queue for starts and
        // stops, the wrapper's queue for platform samples, and the listener's queue for callbacks.
        // Turned round, the listener's queue could be found empty just before the wrapper posts to
        // it, and the test would read too early.
        ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
        wrapper->drainQueue();
        ASSERT_TRUE(listener->queue->dispatchSync([] {}));
    }
    void pushAndSettle(std::shared_ptr<const ZLVDeviceMotion> motion) {
        // Read before the push. Were it read afterwards, the new sample might be counted already
        // and the wait would be for one more that never comes. With one sample delivered so far,
        // before is 1 and the wait is for 2.
        const size_t before = wrapper->motionManager().delivered();
        ZLVMotionManager::pushDeviceMotion(std::move(motion));
        // settle() alone would not do: it empties queues, while this wait makes sure the sample
        // has got as far as being delivered.
        ASSERT_TRUE(wrapper->motionManager().waitUntilDelivered(before + 1, kSupplierTestWait));
        settle();
    }
};

TEST_F(SensorDataSupplierTest, PlatformSamplesBecomeEngineSamplesOnTheEpochClock) {
    struct Case {
        const char* name;
        ZLVDeviceMotion motion;
        double ax, ay, az;
    };
    // The expected acceleration is the negated sum of the second and third triples, in g, times
    // 9.80665. For the tilted case x is -(0.5 + 0.0) = -0.5, y is -(0.0 - 0.5) = 0.5 and z is
    // -(-0.25 - 0.5) = 0.75. The flat case turns a gravity of -1 on z into +9.80665.
    const std::vector<Case> cases = {
        {"flat at rest",
         {{{0.0, 0.0, 0.0, 1.0}}, {0.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, {0.0, 0.0, 0.0}, 12.5},
         0.0,
         0.0,
         9.80665},
        {"tilted and moving",
         {{{0.1, 0.2, 0.3, 0.9}}, {0.5, 0.0, -0.25}, {0.0, -0.5, -0.5}, {0.01, -0.02, 0.03}, 13.25},
         -0.5 * 9.80665,
         0.5 * 9.80665,
         0.75 * 9.80665},
    };
    startThroughEngine();
    // Wall time less uptime, 1'700'000'000 - 1. The time stamps checked below are counted from
    // this value.
    EXPECT_EQ(supplier->startTimestamp(), 1'699'999'999.0);
    // One sample at a time, settled before the next, so that entry i of the listener belongs to
    // case i.
    for (const Case& c : cases) {
        pushAndSettle(std::make_shared<ZLVDeviceMotion>(c.motion));
    }
    std::lock_guard lock(listener->mutex);
    // Asserted, not just expected, because the loop indexes the received samples by the case
    // number.
    ASSERT_EQ(listener->inertial.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const __ZLVInertialData& sample = listener->inertial[i];
        EXPECT_EQ(sample.getType(), 0);
        // The acceleration is computed, so a difference in the last bits is allowed. The rotation
        // rate and the quaternion are passed through without arithmetic and are compared exactly.
        // A negated zero in the flat case is no trouble, since -0.0 and 0.0 compare as equal.
        EXPECT_DOUBLE_EQ(sample.getAccelerometer()->getX(), cases[i].ax);
        EXPECT_DOUBLE_EQ(sample.getAccelerometer()->getY(), cases[i].ay);
        EXPECT_DOUBLE_EQ(sample.getAccelerometer()->getZ(), cases[i].az);
        EXPECT_EQ(sample.getGyroscope()->getX(), cases[i].motion.rotationRate.x);
        EXPECT_EQ(sample.getGyroscope()->getZ(), cases[i].motion.rotationRate.z);
        EXPECT_FALSE(sample.hasMagnetometer());
        const auto& q = cases[i].motion.attitude.quaternion;
        // The platform quaternion is written x, y, z, w in the table, while the engine's is read
        // by component name. The tilted case has four different values, so swapped components show
        // up there; the flat one could not tell x from y.
        EXPECT_EQ(sample.getOrientation()->getW(), q.w);
        EXPECT_EQ(sample.getOrientation()->getX(), q.x);
        EXPECT_EQ(sample.getOrientation()->getY(), q.y);
        EXPECT_EQ(sample.getOrientation()->getZ(), q.z);
    }
    // Boot epoch plus sample time, in microseconds.
    EXPECT_EQ(listener->inertial[0].getTimestamp().time_since_epoch().count(), 1'700'000'011'500'000);
    // 1'699'999'999 s + 13.25 s = 1'700'000'012.25 s. Quarter and half seconds are exact in
    // binary, so the count can be compared for equality.
    EXPECT_EQ(listener->inertial[1].getTimestamp().time_since_epoch().count(), 1'700'000'012'250'000);
    // The supplier keeps the attitude of the latest sample: 0.9 is the tilted case's w, where the
    // flat one had 1.0.
    ASSERT_TRUE(supplier->attitude());
    EXPECT_EQ(supplier->attitude()->quaternion.w, 0.9);
}

TEST_F(SensorDataSupplierTest, CompassAltitudeAndAbsentSamplesReachTheEngineAsTheyShould) {
    LogCapture log;
    startThroughEngine();
    // Calls the delegates in the coordinator's listener set directly, so no location manager has
    // to produce a heading. 1.5 is exact as a float, and so arrives as exactly 1.5 in the double
    // that the listener stores.
    compass->notifyAllListeners([](ZLVCoreLocationCoordinatorDelegate& listener) {
        listener.onCoreLocationDidUpdateCompassHeading(1.5f);
    });
    loop->runUntilIdle(); // the coordinator's listener tasks run on the loop's global queue
    auto altitude = std::make_shared<ZLVAltitudeData>();
    altitude->relativeAltitude = -3.25;
    altitude->pressure = 100.5;
    altitude->timestamp = 20.0;
    ZLVAltimeter::pushAltitude(altitude);
    // A platform error: no altitude reads as 0 at the boot epoch; no device motion is dropped.
    const auto error = std::make_shared<const ZLVMotionError>(ZLVMotionError{"CMErrorDomain", 102, "gone"});
    // A missing altitude is still passed on as a sample, unlike the missing device motion pushed
    // next, which ends at the supplier with a log line.
    ZLVAltimeter::pushAltitude(nullptr, error);
    ZLVMotionManager::pushDeviceMotion(nullptr, error);
    // The delivered counts include the updates without data: two altitudes, of which one is null,
    // and one null motion. Waiting for them first means that the drop and its log line have
    // happened once settle() returns.
    ASSERT_TRUE(wrapper->altimeter().waitUntilDelivered(2, kSupplierTestWait));
    ASSERT_TRUE(wrapper->motionManager().waitUntilDelivered(1, kSupplierTestWait));
    settle();

    EXPECT_EQ(log.count("Device motion update without a sample dropped"), 1u);
    std::lock_guard lock(listener->mutex);
    EXPECT_EQ(listener->compass, std::vector<double>{1.5});
    EXPECT_TRUE(listener->inertial.empty());
    ASSERT_EQ(listener->barometer.size(), 2u);
    EXPECT_EQ(listener->barometer[0].getType(), 0);
    EXPECT_EQ(listener->barometer[0].getRelativeAltitude(), -3.25);
    // 1'699'999'999 s + 20 s = 1'700'000'019 s, the same clock as for the inertial samples.
    EXPECT_EQ(listener->barometer[0].getTimestamp().time_since_epoch().count(), 1'700'000'019'000'000);
    EXPECT_EQ(listener->barometer[1].getRelativeAltitude(), 0.0);
    // A time of 0 since boot gives the boot epoch itself, so this sample is stamped 20 s earlier
    // than the one that arrived before it. Order of arrival and order of time differ here.
    EXPECT_EQ(listener->barometer[1].getTimestamp().time_since_epoch().count(), 1'699'999'999'000'000);
}

// Simulated motion as the entry and debug objects hand it on: through the supplier's interface alone.
TEST_F(SensorDataSupplierTest, SimulatedMotionAndTheEnginesLastListenerLeaving) {
    startThroughEngine();
    const std::shared_ptr<ZLVSensorDataSupplierInterface> through = supplier;
    EXPECT_FALSE(through->isSimulating());
    // No attitude until the first sample has been handled, even though the supplier is running.
    EXPECT_FALSE(through->attitude());
    auto motion = std::make_shared<ZLVDeviceMotion>();
    motion->gravity = {0.0, 0.0, -1.0};
    motion->attitude.quaternion = {0.1, 0.2, 0.3, 0.9};
    motion->timestamp = 2.0;
    // Enters the supplier directly and does not pass through the motion manager, so there is no
    // delivered count to wait for. The listener's queue is the one stage left to empty.
    through->processCoreMotionSimulatedData(motion);
    ASSERT_TRUE(listener->queue->dispatchSync([] {}));
    ASSERT_TRUE(through->attitude());
    EXPECT_EQ(through->attitude()->quaternion.x, 0.1);
    EXPECT_EQ(through->attitude()->quaternion.w, 0.9);
    EXPECT_FALSE(through->isSimulating()) << "simulated samples are not marked as such";
    // Removing the engine's last listener stops the public supplier on another queue; settle()
    // waits for that before the two sensors are asked whether they still run.
    engine->removeListener(listener);
    settle();
    EXPECT_FALSE(wrapper->motionManager().isDeviceMotionActive());
    EXPECT_FALSE(wrapper->altimeter().isActive());
    std::lock_guard lock(listener->mutex);
    ASSERT_EQ(listener->inertial.size(), 1u);
    EXPECT_EQ(listener->inertial[0].getType(), 0);
    // Gravity alone was set, so the sum is exactly -1 and the product is exactly 9.80665; no
    // tolerance is needed.
    EXPECT_EQ(listener->inertial[0].getAccelerometer()->getZ(), 9.80665);
    // 1'699'999'999 s + 2 s = 1'700'000'001 s.
    EXPECT_EQ(listener->inertial[0].getTimestamp().time_since_epoch().count(), 1'700'000'001'000'000);
    EXPECT_EQ(listener->inertial[0].getOrientation()->getW(), 0.9);
}

TEST_F(SensorDataSupplierTest, AWalksSamplesOnThePlatformRoadAreThoseItsOwnConversionGives) {
    const walk_simulator::Mall mall;
    const walk_simulator::Walk walk = mall.walk(29, 2.0, 1);
    // Keeps the comparison from passing on a nearly empty walk, and makes the back() call below
    // valid.
    ASSERT_GT(walk.inertial.size(), 50u);
    ZLVMotionManager::setDeviceMotionFeed(walk_simulator::motionFeedOf(walk));
    startThroughEngine();
    // One second past the last sample, so that the last one is due as well and not left on the
    // edge of the advanced time.
    loop->advance(walk.inertial.back().seconds + 1.0);
    ASSERT_TRUE(wrapper->motionManager().waitUntilDelivered(walk.inertial.size(), kSupplierTestWait));
    settle();

    std::lock_guard lock(listener->mutex);
    ASSERT_EQ(listener->inertial.size(), walk.inertial.size());
    for (size_t i = 0; i < walk.inertial.size(); ++i) {
        SCOPED_TRACE(i);
        const __ZLVInertialData& got = listener->inertial[i];
        // The expected sample borrows the time stamp that arrived, so this comparison is about the
        // values alone. The time is checked at the end of the loop, by the spacing of neighbours.
        const __ZLVInertialData expected = walk.inertial[i].toInertialData(got.getTimestamp());
        EXPECT_EQ(got.getType(), expected.getType());
        EXPECT_DOUBLE_EQ(got.getAccelerometer()->getX(), expected.getAccelerometer()->getX());
        EXPECT_DOUBLE_EQ(got.getAccelerometer()->getY(), expected.getAccelerometer()->getY());
        EXPECT_DOUBLE_EQ(got.getAccelerometer()->getZ(), expected.getAccelerometer()->getZ());
        EXPECT_EQ(got.getGyroscope()->getX(), expected.getGyroscope()->getX());
        EXPECT_EQ(got.getGyroscope()->getY(), expected.getGyroscope()->getY());
        EXPECT_EQ(got.getGyroscope()->getZ(), expected.getGyroscope()->getZ());
        ASSERT_TRUE(expected.hasOrientation());
        EXPECT_EQ(got.getOrientation()->getW(), expected.getOrientation()->getW());
        EXPECT_EQ(got.getOrientation()->getX(), expected.getOrientation()->getX());
        EXPECT_EQ(got.getOrientation()->getY(), expected.getOrientation()->getY());
        EXPECT_EQ(got.getOrientation()->getZ(), expected.getOrientation()->getZ());
        if (i > 0) {
            // The walk's spacing, kept to the microsecond.
            const double spacing = walk.inertial[i].seconds - walk.inertial[i - 1].seconds;
            // Both stamps are cut to whole microseconds, so their difference can be off by almost
            // 1e-6 s. Around 1.7e9 s neighbouring doubles lie about 2.4e-7 s apart, which adds a
            // little rounding. 2e-6 covers both.
            EXPECT_NEAR(__ZLVTime::toSeconds(got.getTimestamp()) -
                            __ZLVTime::toSeconds(listener->inertial[i - 1].getTimestamp()),
                        spacing, 2e-6);
        }
    }
}

// A real phone walk as the platform would sense it: the whole measured acceleration as gravity, in g.
ZLVMotionManager::Feed supplierPhoneWalkFeed(const std::vector<__ZLVInertialData>& samples) {
    // The samples must not be empty, and each needs an accelerometer, a gyroscope and an
    // orientation, since all three are dereferenced without a check.
    ZLVMotionManager::Feed feed;
    feed.timed = true;
    // Entry times count from the first sample: with a first stamp of 100.00 s, a sample at 100.02
    // s is fed at 0.02.
    const double first = __ZLVTime::toSeconds(samples.front().getTimestamp());
    for (const __ZLVInertialData& sample : samples) {
        auto motion = std::make_shared<ZLVDeviceMotion>();
        const auto& a = *sample.getAccelerometer();
        const auto& g = *sample.getGyroscope();
        const auto& q = *sample.getOrientation();
        // The inverse of the supplier's conversion: 9.80665 on z becomes a gravity of -1, which
        // the supplier turns back into 9.80665. The user acceleration keeps its default of zero,
        // so the measured value is not counted twice.
        motion->gravity = {-a.getX() / ZLVSensorDataSupplier::kStandardGravity,
                           -a.getY() / ZLVSensorDataSupplier::kStandardGravity,
                           -a.getZ() / ZLVSensorDataSupplier::kStandardGravity};
        motion->rotationRate = {g.getX(), g.getY(), g.getZ()};
        motion->attitude.quaternion = {q.getX(), q.getY(), q.getZ(), q.getW()};
        // The motion can be moved into the entry because it is not used again in this pass. The
        // null after it means that no platform error goes with the sample.
        feed.entries.push_back(
            {__ZLVTime::toSeconds(sample.getTimestamp()) - first, std::move(motion), nullptr});
    }
    return feed;
}

TEST_F(SensorDataSupplierTest, ARealPhoneWalkOnThePlatformRoadWalksAsFedDirectly) {
    const phone_walks::Walk walk = phone_walks::load(ZELVOR_FIXTURES_DIR "/walks", phone_walks::kNames[1]);
    ASSERT_EQ(walk.name, phone_walks::kNames[1]) << "cannot read the walk";
    // What the platform road carries: no magnetometer.
    std::vector<__ZLVInertialData> direct;
    for (const __ZLVInertialData& sample : walk.withOrientation) {
        // The supplier never sets a magnetometer, so it is taken out of the direct samples too.
        // Otherwise the navigator would get an input on one road that it lacks on the other, and
        // the two results could not be compared.
        direct.emplace_back(0, sample.getAccelerometer(), nullptr, sample.getGyroscope(),
                            sample.getOrientation(), sample.getTimestamp());
    }
    ZLVMotionManager::setDeviceMotionFeed(supplierPhoneWalkFeed(direct));
    startThroughEngine();
    // The length of the walk plus a second, so that the last sample falls due.
    loop->advance(__ZLVTime::toSeconds(direct.back().getTimestamp()) -
                  __ZLVTime::toSeconds(direct.front().getTimestamp()) + 1.0);
    ASSERT_TRUE(wrapper->motionManager().waitUntilDelivered(direct.size(), kSupplierTestWait));
    settle();

    std::vector<__ZLVInertialData> arrived;
    {
        // Copied under the lock, so that the two navigator runs below work without holding it.
        std::lock_guard lock(listener->mutex);
        arrived = listener->inertial;
    }
    ASSERT_EQ(arrived.size(), direct.size());
    const phone_walks::Run fedDirectly = phone_walks::run(direct, walk.waypoints);
    // The arrivals' clock is the device's: the same walk shifted in time, so the survey shifts with it.
    std::vector<phone_walks::Waypoint> shifted = walk.waypoints;
    for (auto& waypoint : shifted) {
        // Moves the survey by the gap between the two clocks. If the walk began at 100 s and the
        // first arrival is stamped 1'700'000'000 s, a waypoint at 110 s moves to 1'700'000'010 s
        // and stays 10 s into the walk.
        waypoint.time += arrived.front().getTimestamp() - direct.front().getTimestamp();
    }
    const phone_walks::Run onThePlatformRoad = phone_walks::run(arrived, shifted);
    // The same steps and distance: the time stamps agree to the microsecond they are cut to.
    ASSERT_GT(fedDirectly.stepDistance, 10.0);
    // The tolerance grows with the distance: 0.005 for a distance of 50. The lower bound asserted
    // before it rules out two runs agreeing because neither took a step.
    EXPECT_NEAR(onThePlatformRoad.stepDistance, fedDirectly.stepDistance, 1e-4 * fedDirectly.stepDistance);
    EXPECT_NEAR(onThePlatformRoad.trackLength, fedDirectly.trackLength, 1e-4 * fedDirectly.trackLength);
    ASSERT_EQ(onThePlatformRoad.legHeadings.size(), fedDirectly.legHeadings.size());
    for (size_t i = 0; i < fedDirectly.legHeadings.size(); ++i) {
        // An absolute tolerance here, because a heading can be close to zero, where a relative one
        // would shrink to nothing.
        EXPECT_NEAR(onThePlatformRoad.legHeadings[i], fedDirectly.legHeadings[i], 1e-4) << "leg " << i;
    }
}

} // namespace
