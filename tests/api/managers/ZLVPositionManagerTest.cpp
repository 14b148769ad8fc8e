// The position facade over a real engine position manager: locations, levels, service states and the
// debug stages reach public delegates as public objects on the process-wide queue, converted only for a
// delegate that takes them.
#include "api/managers/ZLVPositionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/ZLVPositionManagerDebugDelegate.h"
#include "api/managers/__ZLVPositionManagerDebugListenerWrapper.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVDisplayBeacon.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "support/AllocationCounter.h"
#include "support/CallJournal.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ManualReplayPacer.h"
#include "support/PositionWalkRun.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"
#include "tools/walk-simulator/PacedClock.h"
#include "tools/walk-simulator/SampleMall.h"
#include "tools/walk-simulator/WalkReplay.h"

namespace {

using Operation = ZLVPositionManagerDelegate::Operation;

// A plain delegate implementing every ordinary operation.
class Delegate : public ZLVPositionManagerDelegate {
public:
    explicit Delegate(std::shared_ptr<CallJournal> journal) : _journal(std::move(journal)) {}
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) override {
        lastLocation = location;
        _journal->record("location " + std::to_string(location->cppCalculatedLocation()->getLevelIndex()));
    }
    void onPositionManagerPositioningServiceStateChangedTo(ZLVPositioningServiceState state) override {
        _journal->record("service " + std::to_string(state));
    }
    void onPositionManagerDetectedPositionLevelChange(const std::shared_ptr<ZLVLevel>& level) override {
        _journal->record("level " + std::to_string(level->cppLevel()->getIndex()));
    }
    void onPositionManagerPositionIsFading() override { _journal->record("fading"); }
    void onPositionManagerPositionIsLost() override { _journal->record("lost"); }

    std::shared_ptr<ZLVCalculatedLocation> lastLocation;

private:
    std::shared_ptr<CallJournal> _journal;
};

// A debug delegate that implements the operations it is built with, and says so.
class DebugDelegate : public ZLVPositionManagerDebugDelegate {
public:
    DebugDelegate(std::shared_ptr<CallJournal> journal, std::vector<Operation> implemented)
        : _journal(std::move(journal)), _implemented(std::move(implemented)) {}
    bool respondsTo(Operation operation) const override {
        return std::find(_implemented.begin(), _implemented.end(), operation) != _implemented.end();
    }
    void onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>&) override {
        _journal->record("location");
    }
    void onPositionManagerCalculatedRawLocation(const std::shared_ptr<ZLVLocation>& location) override {
        _journal->record("raw " + std::to_string(location->cppLocation()->getLocation().getLevelIndex()));
    }
    void
    onPositionManagerChosenBeacons(const std::vector<std::shared_ptr<ZLVDisplayBeacon>>& beacons) override {
        std::string entry = "beacons";
        for (const auto& beacon : beacons) {
            entry += " " + std::to_string(beacon->level()) + "@" + std::to_string(beacon->distance());
        }
        _journal->record(entry);
    }
    void onPositionManagerCalculatedARLocation(const std::shared_ptr<ZLVCalculatedLocation>&) override {
        _journal->record("ar");
    }
    void onPositionManagerCalculatedFusionLocation(const std::shared_ptr<ZLVCalculatedLocation>&) override {
        _journal->record("fusion");
    }

private:
    std::shared_ptr<CallJournal> _journal;
    std::vector<Operation> _implemented;
};

__ZLVCalculatedLocation indoorAt(int32_t level) {
    return __ZLVCalculatedLocation(
        __ZLVLocation(__ZLVGeoPoint(41.4, 2.1), level, 1, 10), __ZLVCalculatedLocationType::Indoor,
        __ZLVCalculatedLocationState::Active, __ZLVCalculatedLocation::Accuracy(3),
        __ZLVCalculatedLocation::Heading(0.5), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
        __ZLVHeadingAccuracyClass::High);
}

__ZLVInternalBeaconData chosen(int32_t level, double distance) {
    const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, 1, 2,
                                 __ZLVUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e"), -60, {},
                                 __ZLVTime::TimePoint(__ZLVTime::Duration(1)));
    return __ZLVInternalBeaconData(raw, __ZLVInternalPosition(1.0, 2.0, level, 1, 10), distance);
}

class ZLVPositionManagerTest : public ::testing::Test {
protected:
    ~ZLVPositionManagerTest() override {
        manager->stop();
        manager->stopQueue();
    }
    // The manager's jobs so far have run, then the notifications they posted.
    void settle() {
        manager->getQueue()->dispatchSync([] {});
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    }
    static std::thread::id globalThread() {
        std::thread::id id;
        __ZLVGlobalDispatchQueue::instance().dispatchSync([&id] { id = std::this_thread::get_id(); });
        return id;
    }

    TestWatchdog watchdog;
    // No inputs: positions come only from outside.
    std::shared_ptr<__ZLVPositionManager> manager = std::make_shared<__ZLVPositionManager>(
        std::weak_ptr<__ZLVLocationDataSupplier>(), std::weak_ptr<__ZLVSensorDataSupplier>(), nullptr,
        nullptr, nullptr, nullptr, nullptr);
    std::shared_ptr<ZLVPositionManager> facade = ZLVPositionManager::initWithCpp(manager);
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();
};

TEST_F(ZLVPositionManagerTest, BeforeAnyPositionBothLocationsAreTheUnsetDefault) {
    EXPECT_EQ(ZLVPositionManager::initWithCpp(nullptr), nullptr);
    for (const auto& location :
         {facade->currentCalculatedLocation(), facade->lastValidCalculatedLocation()}) {
        ASSERT_TRUE(location);
        EXPECT_EQ(location->coordinate().latitude, -999999);
        EXPECT_EQ(location->coordinate().longitude, -999999);
        EXPECT_EQ(location->cppCalculatedLocation()->getLevelIndex(), -999999);
        EXPECT_EQ(location->cppCalculatedLocation()->getSiteId(), -999999);
        EXPECT_EQ(location->cppCalculatedLocation()->getBuildingId(), -999999);
        EXPECT_EQ(location->type(), ZLVCalculatedLocationTypeNone);
        EXPECT_EQ(location->state(), ZLVCalculatedLocationStateUndetermined);
    }
    // A new object on each read, equal to the one before.
    const auto first = facade->lastValidCalculatedLocation();
    const auto second = facade->lastValidCalculatedLocation();
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isEqual(*second));
}

TEST_F(ZLVPositionManagerTest, AnExternalLocationReachesTheDelegateAfterItsLevelOnTheGlobalQueue) {
    const auto delegate = std::make_shared<Delegate>(journal);
    facade->addListener(delegate);
    {
        LogCapture log;
        facade->addListener(delegate);
        EXPECT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);
    }
    const auto external =
        ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(indoorAt(2));
    facade->processExternalCalculatedLocation(external);
    facade->processExternalCalculatedLocation(nullptr); // ignored
    settle();
    facade->processExternalCalculatedLocation(
        ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
            indoorAt(2)));
    settle();
    EXPECT_EQ(journal->entries(), (std::vector<std::string>{"level 2", "location 2", "location 2"}));
    const std::thread::id global = globalThread();
    for (const auto& thread : journal->threads()) {
        EXPECT_EQ(thread, global);
    }
    ASSERT_TRUE(delegate->lastLocation);
    EXPECT_TRUE(delegate->lastLocation->isEqual(*external));
    EXPECT_EQ(delegate->lastLocation->accuracy(), 3.0);
    EXPECT_TRUE(facade->currentCalculatedLocation()->isEqual(*external));
    EXPECT_TRUE(facade->lastValidCalculatedLocation()->isEqual(*external));

    // An invalid one is dropped; removed or released delegates hear nothing more.
    facade->processExternalCalculatedLocation(ZLVCalculatedLocation::invalidLocation());
    facade->removeListener(delegate);
    facade->processExternalCalculatedLocation(
        ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
            indoorAt(3)));
    settle();
    EXPECT_EQ(journal->entries().size(), 3u);
}

TEST_F(ZLVPositionManagerTest, RestartWhileRunningOnlyWarns) {
    facade->restartListeningToDataSupplier();
    LogCapture log;
    facade->restartListeningToDataSupplier();
    EXPECT_TRUE(log.contains("PositionManager already started, won't start again"));
}

TEST(ZLVPositionManagerWrapperTest, ServiceStatesArriveConvertedInTheEngineOrder) {
    const auto journal = std::make_shared<CallJournal>();
    const auto delegate = std::make_shared<Delegate>(journal);
    const auto wrapper = __ZLVPositionManagerListenerWrapper::make(delegate);
    for (const int32_t state : {4, 6, 0, 7, 5}) {
        wrapper->onPositionManagerPositioningServiceStateChanged(
            static_cast<__ZLVPositioningServiceState>(state));
    }
    wrapper->onPositionManagerPositionIsFading();
    wrapper->onPositionManagerPositionIsLost();
    wrapper->onPositionManagerDetectedPositionLevelChange(nullptr); // no level: no call
    EXPECT_EQ(journal->entries(), (std::vector<std::string>{"service 4", "service 6", "service 0",
                                                            "service 0", "service 5", "fading", "lost"}));
}

// Fading and loss are told apart: a delegate hears each it implements, whether or not it implements the
// other.
TEST(ZLVPositionManagerWrapperTest, FadingAndLossEachReachADelegateThatImplementsOnlyIt) {
    // Writes what it implements; answers false for every other operation.
    class OneOperation : public Delegate {
    public:
        OneOperation(std::shared_ptr<CallJournal> journal, Operation implemented)
            : Delegate(std::move(journal)), _implemented(implemented) {}
        bool respondsTo(Operation operation) const override { return operation == _implemented; }

    private:
        Operation _implemented;
    };
    struct Case {
        Operation implemented;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {Operation::PositionIsLost, {"lost"}},
        {Operation::PositionIsFading, {"fading"}},
        {Operation::CalculatedLocation, {}},
    };
    for (const Case& c : cases) {
        const auto journal = std::make_shared<CallJournal>();
        const auto delegate = std::make_shared<OneOperation>(journal, c.implemented);
        const auto wrapper = __ZLVPositionManagerListenerWrapper::make(delegate);
        wrapper->onPositionManagerPositionIsFading();
        wrapper->onPositionManagerPositionIsLost();
        EXPECT_EQ(journal->entries(), c.heard) << static_cast<int>(c.implemented);
    }
}

TEST(ZLVPositionManagerWrapperTest, OnlyADebugDelegateGetsTheDebugStagesAndOnlyThoseItImplements) {
    const auto journal = std::make_shared<CallJournal>();
    const auto plain = __ZLVPositionManagerListenerWrapper::make(std::make_shared<Delegate>(journal));
    // A plain delegate's wrapper is no debug listener: the engine sends it no debug event at all.
    EXPECT_EQ(dynamic_cast<__ZLVPositionManagerDebugListener*>(plain.get()), nullptr);

    const auto debugDelegate = std::make_shared<DebugDelegate>(
        journal,
        std::vector<Operation>{Operation::ChosenBeacons, Operation::CalculatedRawLocation,
                               Operation::CalculatedARLocation, Operation::CalculatedFusionLocation});
    const std::shared_ptr<__ZLVPositionManagerListener> registered =
        __ZLVPositionManagerListenerWrapper::make(debugDelegate);
    auto* debug = dynamic_cast<__ZLVPositionManagerDebugListener*>(registered.get());
    ASSERT_NE(debug, nullptr);
    debug->onPositionManagerChosenBeacons({chosen(2, 2.5), chosen(3, 4.0)});
    debug->onPositionManagerChosenBeacons({});
    debug->onPositionManagerCalculatedRawPosition(__ZLVRawPosition(0, __ZLVTime::TimePoint()));
    debug->onPositionManagerCalculatedRawLocation(indoorAt(2));
    debug->onPositionManagerCalculatedARLocation(indoorAt(2));
    debug->onPositionManagerCalculatedFusionLocation(indoorAt(2));
    // The ordinary location is not among what this delegate implements.
    registered->onPositionManagerCalculatedLocation(indoorAt(2));
    EXPECT_EQ(journal->entries(), (std::vector<std::string>{"beacons 2@2.500000 3@4.000000", "beacons",
                                                            "raw 2", "ar", "fusion"}));

    // A debug delegate that does not take the beacons: nothing is built for it.
    const auto silent = std::make_shared<DebugDelegate>(journal, std::vector<Operation>{});
    const std::shared_ptr<__ZLVPositionManagerListener> silentWrapper =
        __ZLVPositionManagerListenerWrapper::make(silent);
    auto* silentDebug = dynamic_cast<__ZLVPositionManagerDebugListener*>(silentWrapper.get());
    const std::vector<__ZLVInternalBeaconData> beacons{chosen(1, 1.0), chosen(2, 2.0)};
    const __ZLVCalculatedLocation location = indoorAt(1);
    const int64_t before = threadAllocationCount();
    silentDebug->onPositionManagerChosenBeacons(beacons);
    silentDebug->onPositionManagerCalculatedRawLocation(location);
    silentDebug->onPositionManagerCalculatedARLocation(location);
    silentDebug->onPositionManagerCalculatedFusionLocation(location);
    silentWrapper->onPositionManagerCalculatedLocation(location);
    EXPECT_EQ(threadAllocationCount() - before, 0);
    EXPECT_EQ(journal->entries().size(), 5u);
}

// The engine over the sample mall, fed by stand-in suppliers and a clock the test moves: one beacon
// heard, then silence. Fading and loss reach the public delegate once each, in the engine's order.
TEST(ZLVPositionManagerSilenceTest, FadingThenLossReachThePublicDelegateOnceEach) {
    // Loading the mall's beacons into a fresh store takes seconds under the sanitizers on a busy machine;
    // the watchdog only guards against a hang.
    TestWatchdog watchdog{std::chrono::seconds(120)};
    TempFolder folder;
    ManualClock clock;
    const auto beacons = sample_mall::beacons();
    walk_simulator::PositionManagerRig rig(beacons, false, folder.file("zelvor-position-facade.sqlite3"));
    // The rig owns the engine manager and outlives the facade: the facade holds it without owning it.
    const auto facade = ZLVPositionManager::initWithCpp(
        std::shared_ptr<__ZLVPositionManager>(std::shared_ptr<void>(), &rig.manager()));
    const auto journal = std::make_shared<CallJournal>();
    const auto delegate = std::make_shared<Delegate>(journal);
    facade->addListener(delegate);
    const auto settle = [&](int seconds) {
        for (int second = 0; second < seconds; ++second) {
            clock.advance(1'000'000);
            rig.settle();
        }
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    };
    settle(6);
    const sample_mall::Beacon& beacon = beacons.front();
    rig.hearBeacon(beacon.major, beacon.minor, beacon.uuid, -60, beacon.location);
    settle(40);
    std::vector<std::string> silence;
    for (const auto& entry : journal->entries()) {
        if (entry == "fading" || entry == "lost") {
            silence.push_back(entry);
        }
    }
    EXPECT_EQ(silence, (std::vector<std::string>{"fading", "lost"}));
    facade->removeListener(delegate);
}

// Every calculated location a delegate is told, as the engine's own objects, in arrival order.
class LocationRecorder : public ZLVPositionManagerDelegate {
public:
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) override {
        std::lock_guard lock(_mutex);
        _locations.push_back(*location->cppCalculatedLocation());
    }
    std::vector<__ZLVCalculatedLocation> locations() const {
        std::lock_guard lock(_mutex);
        return _locations;
    }

private:
    mutable std::mutex _mutex;
    std::vector<__ZLVCalculatedLocation> _locations;
};

// On the sample mall: a walk's ranging and motion, played by the platform's stand-ins into the engine's
// suppliers (the ranging raw, decoded by the mall's codec), reach a public delegate as calculated
// locations on the walked level, in time order, as the same walk handed straight to the engine reaches an
// engine listener. Fusion is off: with it, positions depend on how far its thread keeps up.
TEST(ZLVPositionManagerWalkTest, AWalkPlayedByThePlatformStandInsReachesThePublicDelegate) {
    TestWatchdog watchdog{std::chrono::seconds(240)};
    const walk_simulator::Mall mall;
    const auto walk = mall.walk(3, 40.0, 1);
    TempFolder folder;

    walk_simulator::WalkResult engine;
    {
        walk_simulator::PacedClock clock;
        engine = walk_simulator::runWalk(
            mall, walk, false, [&](int64_t microseconds) { clock.advance(microseconds); },
            folder.file("zelvor-engine-walk.sqlite3"));
    }

    walk_simulator::PacedClock clock;
    const auto rangingPacer = std::make_shared<ManualReplayPacer>();
    const auto motionPacer = std::make_shared<ManualReplayPacer>();
    std::shared_ptr<walk_simulator::WalkBeaconRanging> ranging;
    std::shared_ptr<walk_simulator::WalkMotion> motion;
    walk_simulator::PositionManagerRig rig(mall.beacons(), false, folder.file("zelvor-public-walk.sqlite3"),
                                           {}, [&](walk_simulator::PositionManagerRig& engineRig) {
                                               ranging = std::make_shared<walk_simulator::WalkBeaconRanging>(
                                                   walk, engineRig.locationSupplier(), rangingPacer);
                                               motion = std::make_shared<walk_simulator::WalkMotion>(
                                                   walk, engineRig.sensorSupplier(), motionPacer);
                                               engineRig.locationSupplier()->setNativeSupplier(ranging);
                                               engineRig.sensorSupplier()->setNativeSupplier(motion);
                                           });
    const auto facade = ZLVPositionManager::initWithCpp(
        std::shared_ptr<__ZLVPositionManager>(std::shared_ptr<void>(), &rig.manager()));
    const auto recorder = std::make_shared<LocationRecorder>();
    facade->addListener(recorder);
    for (int second = 0; second < 6; ++second) {
        clock.advance(1'000'000);
        rig.settle();
    }
    // The suppliers switched their stand-ins on when the manager started; the walk begins now.
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    ASSERT_TRUE(ranging->replay().isRunning());
    ASSERT_TRUE(motion->replay().isRunning());

    // In lock step with the clock and in the engine-level run's order: each motion sample as its period
    // ends, then the second's ranging once it is over. A stand-in has handed over everything due once it
    // waits for its next moment.
    const __ZLVTime::TimePoint start = __ZLVTime::now();
    size_t nextRanging = 0;
    for (size_t index = 0; index < walk.inertial.size(); ++index) {
        const double now = walk.inertial[index].seconds + walk_simulator::kInertialPeriod;
        clock.advance(static_cast<int64_t>(walk_simulator::kInertialPeriod * 1e6));
        motionPacer->allowUntil(now);
        if (index + 1 < walk.inertial.size()) {
            ASSERT_TRUE(motionPacer->waitForWaitAt(walk.inertial[index + 1].seconds +
                                                   walk_simulator::kInertialPeriod));
        }
        if (nextRanging < walk.ranging.size() &&
            now >= static_cast<double>(walk.ranging[nextRanging].second) - 1e-9) {
            rangingPacer->allowUntil(now + 1e-9);
            ++nextRanging;
            if (nextRanging < walk.ranging.size()) {
                ASSERT_TRUE(
                    rangingPacer->waitForWaitAt(static_cast<double>(walk.ranging[nextRanging].second)));
            }
        }
        if ((index + 1) % 5 == 0) {
            rig.settle();
        }
    }
    ASSERT_TRUE(motion->replay().waitUntilFinished(std::chrono::seconds(5)));
    ASSERT_TRUE(ranging->replay().waitUntilFinished(std::chrono::seconds(5)));
    rig.settle();
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    facade->removeListener(recorder);

    const auto delivered = recorder->locations();
    for (size_t i = 1; i < delivered.size(); ++i) {
        EXPECT_LT(delivered[i - 1].getTimestamp(), delivered[i].getTimestamp()) << "location " << i;
    }
    const auto result = walk_simulator::scoreWalk(mall, walk, delivered, start);
    ASSERT_GE(engine.published(), 20u);
    EXPECT_GE(static_cast<double>(result.onWalkLevel), 0.9 * static_cast<double>(result.published()));
    // The same readings at the same moments: as many positions as the engine-level run, as close.
    EXPECT_NEAR(static_cast<double>(result.published()), static_cast<double>(engine.published()), 2.0);
    const auto publicFigures = walk_simulator::errorFigures(result.horizontalErrors);
    const auto engineFigures = walk_simulator::errorFigures(engine.horizontalErrors);
    EXPECT_NEAR(publicFigures.median, engineFigures.median, 0.5);
    EXPECT_NEAR(publicFigures.mean, engineFigures.mean, 0.5);
}

} // namespace
