// The walk's platform stand-ins, registered as the engine suppliers' native suppliers: the suppliers
// switch them on and off with their listeners, the ranging reaches listeners decoded by the sample mall's
// own lookup codec, and the motion samples arrive in the walk's order until the stand-in stops, the
// altimeter samples among them at their moments.
#include "tools/walk-simulator/WalkReplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVBeaconCodecManager.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVLocationDataListener.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/input/__ZLVSensorDataListener.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "support/BeaconFixtures.h"
#include "support/ManualReplayPacer.h"
#include "support/PositionWalkRun.h"
#include "support/TempFolder.h"

namespace {

void settleWalkReplayGlobalQueue() {
    ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
}

// The mall is read once for the whole program: it is the slow part.
const walk_simulator::Mall& walkReplayMall() {
    static const walk_simulator::Mall mall;
    return mall;
}

class RecordedBeacons : public __ZLVLocationDataListener {
public:
    void onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) override {
        std::lock_guard lock(_mutex);
        _beacons.push_back(beaconData);
    }
    std::vector<__ZLVBeaconData> beacons() {
        queue->dispatchSync([] {});
        std::lock_guard lock(_mutex);
        return _beacons;
    }
    const std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("WalkReplayTestBeacons");

private:
    std::mutex _mutex;
    std::vector<__ZLVBeaconData> _beacons;
};

class RecordedMotion : public __ZLVSensorDataListener {
public:
    void onSensorDataSupplierReceivedInertialData(const __ZLVInertialData& data) override {
        std::lock_guard lock(_mutex);
        _samples.push_back(data);
    }
    void onSensorDataSupplierReceivedBarometerData(const __ZLVBarometerData& data) override {
        std::lock_guard lock(_mutex);
        _altitudes.push_back(data);
        _motionBeforeAltitude.push_back(_samples.size());
    }
    void onSensorDataSupplierReceivedCompassOrientation(double) override {}
    std::vector<__ZLVInertialData> samples() {
        queue->dispatchSync([] {});
        std::lock_guard lock(_mutex);
        return _samples;
    }
    const std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("WalkReplayTestMotion");

    std::vector<__ZLVBarometerData> altitudes() {
        queue->dispatchSync([] {});
        std::lock_guard lock(_mutex);
        return _altitudes;
    }
    // How many motion samples had arrived before each altimeter sample.
    std::vector<size_t> motionBeforeAltitude() {
        queue->dispatchSync([] {});
        std::lock_guard lock(_mutex);
        return _motionBeforeAltitude;
    }

private:
    std::mutex _mutex;
    std::vector<__ZLVInertialData> _samples;
    std::vector<__ZLVBarometerData> _altitudes;
    std::vector<size_t> _motionBeforeAltitude;
};

TEST(WalkReplayTest, TheRangingIsDecodedByTheMallsLookupCodecInTheWalksOrder) {
    const auto& mall = walkReplayMall();
    const walk_simulator::Walk walk = mall.walk(29, 6.0, 1);

    // The mall's mapped beacons, from which the codec manager builds its lookup codec.
    TempFolder folder;
    auto storage = beacon_fixtures::openStorage(folder.file("zelvor-walk-replay.sqlite3"));
    storage->setMappedBeacons(walk_simulator::mappedMallBeacons(mall.beacons()));
    auto codecManager = std::make_shared<__ZLVBeaconCodecManager>(storage, std::weak_ptr<__ZLVDataManager>());
    codecManager->start();
    auto supplier = std::make_shared<__ZLVLocationDataSupplier>(
        std::make_shared<__ZLVConfigurationManager>(nullptr, nullptr, ""), nullptr, codecManager);

    auto pacer = std::make_shared<ManualReplayPacer>();
    auto ranging = std::make_shared<walk_simulator::WalkBeaconRanging>(walk, supplier, pacer);
    supplier->setNativeSupplier(ranging);
    EXPECT_TRUE(supplier->isSimulating());
    EXPECT_EQ(supplier->getServiceState(), __ZLVPositioningServiceState::Available);
    EXPECT_FALSE(ranging->replay().isRunning());

    auto listener = std::make_shared<RecordedBeacons>();
    supplier->addListener(listener, listener->queue);
    settleWalkReplayGlobalQueue(); // the supplier's start, which switches the ranging on
    EXPECT_TRUE(ranging->replay().isRunning());
    // Each second's readings are heard by its end.
    ASSERT_TRUE(pacer->waitForWaitAt(1.0)) << "the ranging did not wait for the end of the first second";
    EXPECT_TRUE(listener->beacons().empty());
    pacer->allowAll();
    ASSERT_TRUE(ranging->replay().waitUntilFinished(std::chrono::seconds(5))) << "the ranging did not finish";

    std::vector<walk_simulator::Reading> heard;
    for (const auto& second : walk.ranging) {
        heard.insert(heard.end(), second.readings.begin(), second.readings.end());
    }
    ASSERT_FALSE(heard.empty());
    const auto received = listener->beacons();
    ASSERT_EQ(received.size(), heard.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i].getMajor(), heard[i].beacon->major);
        EXPECT_EQ(received[i].getMinor(), heard[i].beacon->minor);
        EXPECT_EQ(received[i].getRssi(), heard[i].rssi);
        ASSERT_TRUE(received[i].isValid());
        EXPECT_NEAR(received[i].getLocation().getLat(), heard[i].beacon->location.getLat(), 1e-9);
        EXPECT_NEAR(received[i].getLocation().getLon(), heard[i].beacon->location.getLon(), 1e-9);
        EXPECT_EQ(received[i].getLocation().getLevelIndex(), heard[i].beacon->location.getLevelIndex());
    }

    supplier->removeListener(listener);
    settleWalkReplayGlobalQueue(); // the supplier's stop, which switches the ranging off
    EXPECT_FALSE(ranging->replay().isRunning());
    codecManager->stop();
    codecManager->stopQueue();
}

TEST(WalkReplayTest, MotionSamplesArriveInTheWalksOrderUntilTheSupplierStops) {
    const walk_simulator::Walk walk = walkReplayMall().walk(29, 2.0, 1);
    ASSERT_GT(walk.inertial.size(), 20u);
    auto supplier = std::make_shared<__ZLVSensorDataSupplier>();
    auto pacer = std::make_shared<ManualReplayPacer>();
    auto motion = std::make_shared<walk_simulator::WalkMotion>(walk, supplier, pacer);
    supplier->setNativeSupplier(motion);
    EXPECT_TRUE(motion->isSimulating());

    auto listener = std::make_shared<RecordedMotion>();
    supplier->addListener(listener, listener->queue);
    settleWalkReplayGlobalQueue();
    ASSERT_TRUE(motion->replay().isRunning());
    // The first ten samples are due; the walk then waits for the eleventh.
    pacer->allowUntil(walk.inertial[9].seconds + walk_simulator::kInertialPeriod);
    ASSERT_TRUE(pacer->waitForWaitAt(walk.inertial[10].seconds + walk_simulator::kInertialPeriod))
        << "the motion did not reach its eleventh sample";
    supplier->removeListener(listener);
    settleWalkReplayGlobalQueue();
    EXPECT_FALSE(motion->replay().isRunning());
    pacer->allowAll(); // stopped: nothing more arrives

    const auto samples = listener->samples();
    ASSERT_EQ(samples.size(), 10u);
    for (size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& expected = walk.inertial[i];
        EXPECT_EQ(samples[i].getAccelerometer()->getZ(), expected.az);
        EXPECT_EQ(samples[i].getGyroscope()->getZ(), expected.gz);
        if (i > 0) {
            EXPECT_GE(samples[i].getTimestamp(), samples[i - 1].getTimestamp());
        }
    }
}

TEST(WalkReplayTest, AltimeterSamplesArriveAfterTheMotionSampleOfTheirMoment) {
    const walk_simulator::Walk walk = walkReplayMall().walk(29, 3.0, 1);
    ASSERT_EQ(walk.barometer.size(), 3u);
    auto supplier = std::make_shared<__ZLVSensorDataSupplier>();
    auto pacer = std::make_shared<ManualReplayPacer>();
    auto motion = std::make_shared<walk_simulator::WalkMotion>(walk, supplier, pacer);
    supplier->setNativeSupplier(motion);
    auto listener = std::make_shared<RecordedMotion>();
    supplier->addListener(listener, listener->queue);
    settleWalkReplayGlobalQueue();
    pacer->allowAll();
    ASSERT_TRUE(motion->replay().waitUntilFinished(std::chrono::seconds(5))) << "the motion did not finish";

    const auto altitudes = listener->altitudes();
    const auto motionBefore = listener->motionBeforeAltitude();
    ASSERT_EQ(altitudes.size(), walk.barometer.size());
    for (size_t i = 0; i < altitudes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(altitudes[i].getRelativeAltitude(), walk.barometer[i].relativeAltitude);
        // Motion sample k covers the period ending at (k + 1) x 20 ms: 50 of them end by each second.
        EXPECT_EQ(motionBefore[i], 50u * (i + 1));
    }
    EXPECT_EQ(listener->samples().size(), walk.inertial.size());
    supplier->removeListener(listener);
    settleWalkReplayGlobalQueue();
}

} // namespace
