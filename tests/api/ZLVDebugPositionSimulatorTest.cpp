// The debug position simulator over a real position facade and engine position manager, on the sample
// mall's building: what it pushes, when, and how the joystick and level steps move it.
#include "api/ZLVDebugPositionSimulator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "TestModeMainLoop.h"
#include "api/ZLVPositionManagerDelegate.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVLevel.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "support/LogCapture.h"
#include "tools/walk-simulator/SampleMall.h"

namespace {

const char* const kNoLevelPush = "ZelvorDebug: Attemted to send simulated location without setting level.";

// Every calculated location the facade announces.
class LocationRecorder : public ZLVPositionManagerDelegate {
public:
    void
    onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) override {
        std::lock_guard lock(_mutex);
        _locations.push_back(location);
    }
    std::vector<std::shared_ptr<ZLVCalculatedLocation>> locations() const {
        std::lock_guard lock(_mutex);
        return _locations;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<ZLVCalculatedLocation>> _locations;
};

// The sample mall's one building, read by the content reader.
std::shared_ptr<ZLVBuilding> sampleMallBuilding() {
    __ZLVJsonToSitesConverter sites;
    EXPECT_TRUE(sites.convertJson(sample_mall::readText("sites.json"), ZLV::kUnset));
    static std::vector<std::shared_ptr<__ZLVSite>> kept; // the levels refer to their building weakly
    kept.push_back(sites.getSites().at(0));
    // Linked as the site-building manager links what it stores.
    const auto record = kept.back()->getBuildings().at(0);
    record->setSite(kept.back());
    for (const auto& level : record->getLevels()) {
        level->setBuilding(record);
    }
    return ZLVBuilding::initWithBuilding(record);
}

class ZLVDebugPositionSimulatorTest : public TestModeMainLoop {
protected:
    ZLVDebugPositionSimulatorTest() { facade->addListener(recorder); }
    ~ZLVDebugPositionSimulatorTest() override {
        simulator->stopSendingPositionsPeriodically();
        manager->stop();
        manager->stopQueue();
    }
    // The pushes so far have reached the engine and its announcements the recorder.
    size_t pushed() {
        manager->getQueue()->dispatchSync([] {});
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        return recorder->locations().size();
    }
    std::shared_ptr<ZLVLevel> levelAt(size_t position) const { return building->levels().at(position); }

    std::shared_ptr<__ZLVPositionManager> manager = std::make_shared<__ZLVPositionManager>(
        std::weak_ptr<__ZLVLocationDataSupplier>(), std::weak_ptr<__ZLVSensorDataSupplier>(), nullptr,
        nullptr, nullptr, nullptr, nullptr);
    std::shared_ptr<ZLVPositionManager> facade = ZLVPositionManager::initWithCpp(manager);
    std::shared_ptr<LocationRecorder> recorder = std::make_shared<LocationRecorder>();
    std::shared_ptr<ZLVDebugPositionSimulator> simulator =
        ZLVDebugPositionSimulator::initPositionManager(facade, nullptr);
    std::shared_ptr<ZLVBuilding> building = sampleMallBuilding();
};

TEST_F(ZLVDebugPositionSimulatorTest, WithoutALevelNothingIsPushedAndNothingMoves) {
    EXPECT_EQ(simulator->level(), nullptr);
    EXPECT_EQ(simulator->coordinate(), ZLVDebugPositionSimulator::kInvalidCoordinate);
    LogCapture log;
    simulator->sendLocationToPositionManager();
    simulator->sendInvalidLocation();
    simulator->startSendingPositionsPeriodically();
    loop->advance(0.35);
    EXPECT_EQ(pushed(), 0u);
    EXPECT_GE(log.count(kNoLevelPush), 2u);

    simulator->upOneLevel();
    EXPECT_TRUE(log.contains("ZelvorDebug: Attemted to change level without setting level."));
    simulator->updatePositionWithDeltaX(10, 10);
    EXPECT_EQ(simulator->coordinate(), ZLVDebugPositionSimulator::kInvalidCoordinate);
}

TEST_F(ZLVDebugPositionSimulatorTest, AResetCentresOnTheBuildingWithTheFixedValues) {
    ASSERT_EQ(building->levels().size(), 5u);
    simulator->setAccuracy(40);
    simulator->setType(ZLVCalculatedLocationTypeSatellite);
    simulator->resetVariablesForLevel(levelAt(1));

    const auto centre = building->geometry()->enclosingCircle()->center()->coordinate();
    EXPECT_EQ(simulator->coordinate(), centre);
    EXPECT_TRUE(simulator->level()->isEqual(*levelAt(1)));
    EXPECT_EQ(simulator->type(), ZLVCalculatedLocationTypeBeacons);
    EXPECT_EQ(simulator->state(), ZLVCalculatedLocationStateCurrent);
    EXPECT_EQ(simulator->accuracy(), 5.0);
    EXPECT_EQ(simulator->heading(), 0.0);
    EXPECT_DOUBLE_EQ(simulator->headingAccuracy(), M_PI / 6);
    EXPECT_EQ(simulator->headingAccurracyClass(), ZLVHeadingAccuracyClassEstimated);

    // The pushed location carries exactly those values.
    simulator->sendLocationToPositionManager();
    ASSERT_EQ(pushed(), 1u);
    const auto location = recorder->locations().at(0);
    EXPECT_EQ(location->coordinate(), centre);
    EXPECT_EQ(location->cppCalculatedLocation()->getLevelIndex(), levelAt(1)->index());
    EXPECT_EQ(location->cppCalculatedLocation()->getBuildingId(), building->internalIdentifier());
    EXPECT_EQ(location->type(), ZLVCalculatedLocationTypeBeacons);
    EXPECT_EQ(location->accuracy(), 5.0);

    // Without a level: the invalid coordinate again.
    simulator->resetVariablesForLevel(nullptr);
    EXPECT_EQ(simulator->coordinate(), ZLVDebugPositionSimulator::kInvalidCoordinate);
}

TEST_F(ZLVDebugPositionSimulatorTest, LevelStepsWrapAroundTheBuildingsLevels) {
    const int64_t kMin = std::numeric_limits<int64_t>::min();
    const int64_t kMax = std::numeric_limits<int64_t>::max();
    const struct {
        size_t from;
        int64_t diff;
        size_t to;
    } cases[] = {
        {4, 1, 0},    // up from the top gives the bottom
        {0, -1, 4},   // down from the bottom gives the top
        {2, 0, 2},    //
        {1, 7, 3},    // more than one round
        {1, -7, 4},   //
        {0, kMin, 2}, // no wrap of the step itself: kMin is -3 modulo 5
        {0, kMax, 2}, // kMax is 2 modulo 5
        {3, -12, 1},  //
    };
    for (const auto& c : cases) {
        simulator->resetVariablesForLevel(levelAt(c.from));
        const auto coordinate = simulator->coordinate();
        simulator->changeLevelWithDiff(c.diff);
        EXPECT_TRUE(simulator->level()->isEqual(*levelAt(c.to))) << c.from << " by " << c.diff;
        EXPECT_EQ(simulator->coordinate(), coordinate) << "only the level changes";
    }
    simulator->resetVariablesForLevel(levelAt(4));
    simulator->upOneLevel();
    EXPECT_TRUE(simulator->level()->isEqual(*levelAt(0)));
    simulator->downOneLevel();
    EXPECT_TRUE(simulator->level()->isEqual(*levelAt(4)));
}

TEST_F(ZLVDebugPositionSimulatorTest, ALevelWithoutItsBuildingWarnsAndStays) {
    const auto orphan = ZLVLevel::initWithLevel(std::make_shared<__ZLVLevel>());
    simulator->setLevel(orphan);
    LogCapture log;
    simulator->changeLevelWithDiff(1);
    EXPECT_TRUE(log.contains("ZelvorDebug: Attemted to change level of a building without levels."));
    EXPECT_EQ(simulator->level(), orphan);
}

TEST_F(ZLVDebugPositionSimulatorTest, TheJoystickMovesOnlyWithinTheBuildingsCircle) {
    simulator->resetVariablesForLevel(levelAt(1));
    const auto start = simulator->coordinate();
    simulator->updatePositionWithDeltaX(10, 0);
    EXPECT_DOUBLE_EQ(simulator->coordinate().longitude, start.longitude + 2e-5);
    EXPECT_EQ(simulator->coordinate().latitude, start.latitude);
    // Screen y grows downwards: a push up (negative y) moves north.
    simulator->updatePositionWithDeltaX(0, -5);
    EXPECT_DOUBLE_EQ(simulator->coordinate().latitude, start.latitude + 1e-5);

    const auto inside = simulator->coordinate();
    const double radius = building->geometry()->enclosingCircle()->radius();
    ASSERT_LT(radius, 2000.0);
    simulator->updatePositionWithDeltaX(1e5, 0); // 0.2 degrees east: about 19 km
    EXPECT_EQ(simulator->coordinate(), inside);
}

TEST_F(ZLVDebugPositionSimulatorTest, PeriodicPushesStartAtOnceAndStopWithTheHandBack) {
    simulator->resetVariablesForLevel(levelAt(1));
    simulator->startSendingPositionsPeriodically();
    EXPECT_EQ(pushed(), 1u) << "one push on the caller's thread";
    loop->runUntilIdle();
    EXPECT_EQ(pushed(), 2u) << "and the timer's first tick at once";
    loop->advance(0.1);
    EXPECT_EQ(pushed(), 3u);
    loop->advance(0.4);
    EXPECT_EQ(pushed(), 7u);

    // A new start replaces the timer: still one push per interval.
    simulator->startSendingPositionsPeriodicallyWithIntervals(0.5);
    loop->runUntilIdle();
    EXPECT_EQ(pushed(), 9u);
    loop->advance(1.0);
    EXPECT_EQ(pushed(), 11u);

    simulator->stopExternalLocationProcessing();
    loop->advance(2.0);
    EXPECT_EQ(pushed(), 11u);
    // The engine runs its own positioning again: a second start only warns.
    LogCapture log;
    facade->restartListeningToDataSupplier();
    EXPECT_TRUE(log.contains("PositionManager already started, won't start again"));
}

TEST_F(ZLVDebugPositionSimulatorTest, AGoneFacadeMakesPushesSilent) {
    auto ownFacade = ZLVPositionManager::initWithCpp(manager);
    const auto orphaned = ZLVDebugPositionSimulator::initPositionManager(ownFacade, nullptr);
    orphaned->resetVariablesForLevel(levelAt(1));
    ownFacade.reset();
    LogCapture log;
    orphaned->sendLocationToPositionManager();
    orphaned->stopExternalLocationProcessing();
    EXPECT_EQ(pushed(), 0u);
    EXPECT_EQ(log.count(kNoLevelPush), 0u);
}

// Joystick steps on the main thread while the periodic ticks read the position on other threads: every
// pushed location is one whole snapshot (longitude and latitude moved together).
TEST_F(ZLVDebugPositionSimulatorTest, PushesReadWholeJoystickSteps) {
    simulator->resetVariablesForLevel(levelAt(1));
    const auto start = simulator->coordinate();
    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (int pushes = 0; pushes < 2000 && !done.load(); ++pushes) {
            simulator->sendLocationToPositionManager();
        }
    });
    for (int step = 0; step < 200; ++step) {
        simulator->updatePositionWithDeltaX(1, -1); // east and north by the same amount
    }
    done = true;
    reader.join();
    pushed();
    for (const auto& location : recorder->locations()) {
        const double east = location->coordinate().longitude - start.longitude;
        const double north = location->coordinate().latitude - start.latitude;
        EXPECT_NEAR(east, north, 1e-9);
    }
    EXPECT_NEAR(simulator->coordinate().longitude - start.longitude, 200 * 2e-6, 1e-9);
}

} // namespace
