#pragma once

// Runs one simulated walk (WalkSimulator.h) through a position manager wired to the real suppliers,
// configuration, app-state, obstacle and graph managers over the sample mall, and compares every
// published location with where the walker truly was at its timestamp. Header-only apart from
// FakeSiteBuildingManager.cpp, which the including program links; the caller installs a PacedClock (below)
// and moves it through the `advance` callback, and names a folder for the storage file.

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/input/__ZLVRawBeaconData.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/routing/__ZLVGraphManager.h"
#include "engine/routing/__ZLVObstacleManager.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVNativeAppState.h"
#include "tests/support/FakeSiteBuildingManager.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace walk_simulator {

// Adds the mall's site to `manager`: its building, outlined by the box of the mapped beacons, with the
// levels -1 to 4.
inline void addSampleMallSite(FakeSiteBuildingManager& manager,
                              const std::vector<sample_mall::Beacon>& beacons) {
    auto site = manager.addSite(sample_mall::kSiteId, {sample_mall::kBuildingId});
    auto building = manager.getBuilding(sample_mall::kBuildingId);
    double south = 90, north = -90, west = 180, east = -180;
    for (const auto& beacon : beacons) {
        south = std::min(south, beacon.location.getLat());
        north = std::max(north, beacon.location.getLat());
        west = std::min(west, beacon.location.getLon());
        east = std::max(east, beacon.location.getLon());
    }
    building->setGeometry(
        __ZLVGeoPolygon({{south, west}, {south, east}, {north, east}, {north, west}, {south, west}}));
    for (int32_t index = -1; index <= 4; ++index) {
        building->addLevel(std::make_shared<__ZLVLevel>(index, "L", "Level", building, ""));
    }
    site->calculateBoundingBox();
}

// A clock that moves only when the walk says so. After each move it waits (5 ms of real time at most)
// until every thread that waits on it has looked at the new time once, so that the engines' timers keep
// pace with the walk instead of falling behind and catching up in batches. A thread that misses a move
// (its queue ended, or it now waits for work rather than time) is waited for again only once it waits
// on the clock again. Installed for its lifetime.
class PacedClock final : public __ZLVClock {
public:
    PacedClock() { __ZLVClock::install(this); }
    ~PacedClock() override { __ZLVClock::install(nullptr); }
    int64_t systemMicroseconds() const override { return _system.load(); }
    int64_t steadyMicroseconds() const override { return _steady.load(); }
    void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   int64_t deadlineMicroseconds) const override {
        {
            std::lock_guard seenLock(_seenMutex);
            _seen[std::this_thread::get_id()] = _generation;
        }
        _seenChanged.notify_all();
        if (_steady.load() < deadlineMicroseconds) {
            cv.wait_for(lock, std::chrono::milliseconds(1));
        }
    }
    void advance(int64_t microseconds) {
        std::unique_lock seenLock(_seenMutex);
        ++_generation;
        _system += microseconds;
        _steady += microseconds;
        const auto caughtUp = [&] {
            return std::all_of(_seen.begin(), _seen.end(),
                               [&](const auto& entry) { return entry.second == _generation; });
        };
        if (!_seenChanged.wait_for(seenLock, std::chrono::milliseconds(5), caughtUp)) {
            std::erase_if(_seen, [&](const auto& entry) { return entry.second != _generation; });
        }
    }

private:
    std::atomic<int64_t> _system{1'700'000'000'000'000};
    std::atomic<int64_t> _steady{1'000'000};
    mutable std::mutex _seenMutex;
    mutable std::condition_variable _seenChanged;
    mutable std::unordered_map<std::thread::id, uint64_t> _seen;
    uint64_t _generation = 0;
};

// Every published location, in arrival order.
class PublishedLocations : public __ZLVPositionManagerListener {
public:
    void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) override {
        std::lock_guard lock(_mutex);
        _locations.push_back(location);
    }
    std::vector<__ZLVCalculatedLocation> locations() const {
        std::lock_guard lock(_mutex);
        return _locations;
    }

private:
    mutable std::mutex _mutex;
    std::vector<__ZLVCalculatedLocation> _locations;
};

struct WalkResult {
    std::vector<double> horizontalErrors; // metres, one per published indoor location during the walk
    size_t onWalkLevel = 0;               // of those, how many named the walk's level
    std::vector<std::pair<double, __ZLVPoint>> estimates; // seconds into the walk, published point
    size_t published() const { return horizontalErrors.size(); }
};

// `advance` moves the installed clock by that many microseconds.
inline WalkResult runWalk(const Mall& mall, const Walk& walk, bool fusion,
                          const std::function<void(int64_t)>& advance, const std::string& storagePath) {
    static const std::string kWalkStorageKey("walk-simulator-storage-key-32by!", 32);
    auto storage = std::make_shared<__ZLVDataStorage>();
    storage->init(storagePath, kWalkStorageKey);

    // The mall's obstacles and graph, stored as the content update would store them.
    __ZLVJsonToObstacleConverter obstacles;
    obstacles.convertJson(sample_mall::readText("1/obstacles.json"), sample_mall::kSiteId);
    storage->setObstacles(sample_mall::kSiteId, obstacles.getObstacles().at(sample_mall::kSiteId));
    __ZLVJsonToGraphConverter graphs;
    graphs.convertJson(sample_mall::readText("1/graphs.json"), sample_mall::kSiteId);
    storage->setGraph(sample_mall::kSiteId, graphs.getSiteGraphs().at(sample_mall::kSiteId));

    auto siteBuildingManager = std::make_shared<FakeSiteBuildingManager>();
    addSampleMallSite(*siteBuildingManager, mall.beacons());

    auto configurationManager = std::make_shared<__ZLVConfigurationManager>(storage, siteBuildingManager, "");
    auto runtime = std::make_shared<__ZLVConfiguration>(true);
    runtime->getPositionManagerConfiguration()->setBoolean("isFusionEnabled", fusion, false);
    configurationManager->updateRuntimeConfiguration(runtime);
    auto appStateManager = std::make_shared<__ZLVAppStateManager>(configurationManager);
    appStateManager->onAppStateChanged(__ZLVNativeAppState::DidBecomeActive);
    auto obstacleManager = std::make_shared<__ZLVObstacleManager>(storage, std::weak_ptr<__ZLVDataManager>());
    auto graphManager = std::make_shared<__ZLVGraphManager>(storage, std::weak_ptr<__ZLVDataManager>());
    obstacleManager->hasContentForSite(sample_mall::kSiteId);
    graphManager->hasContentForSite(sample_mall::kSiteId);
    auto locationSupplier =
        std::make_shared<__ZLVLocationDataSupplier>(configurationManager, siteBuildingManager, nullptr);
    auto sensorSupplier = std::make_shared<__ZLVSensorDataSupplier>();
    auto listenerQueue = std::make_shared<__ZLVSerialDispatchQueue>("WalkSimulatorListenerQueue");
    auto listener = std::make_shared<PublishedLocations>();
    auto manager = std::make_shared<__ZLVPositionManager>(locationSupplier, sensorSupplier,
                                                          siteBuildingManager, configurationManager,
                                                          appStateManager, obstacleManager, graphManager);
    manager->addListener(listener, listenerQueue);
    manager->start();
    const auto settle = [&] {
        manager->getQueue()->dispatchSync([] {});
        listenerQueue->dispatchSync([] {});
    };
    // Past the indoor/outdoor warm-up, the phone lying still.
    for (int second = 0; second < 6; ++second) {
        advance(1'000'000);
        settle();
    }

    const __ZLVTime::TimePoint start = __ZLVTime::now();
    size_t nextRanging = 0;
    size_t index = 0;
    for (const InertialSample& sample : walk.inertial) {
        advance(static_cast<int64_t>(kInertialPeriod * 1e6));
        const auto now = __ZLVTime::now();
        sensorSupplier->advertiseInertialData(sample.toInertialData(now));
        if (nextRanging < walk.ranging.size() &&
            sample.seconds + kInertialPeriod >=
                static_cast<double>(walk.ranging[nextRanging].second) - 1e-9) {
            for (const Reading& reading : walk.ranging[nextRanging].readings) {
                const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, reading.beacon->major,
                                             reading.beacon->minor, reading.beacon->uuid, reading.rssi, {},
                                             now);
                locationSupplier->advertiseBeaconData(
                    __ZLVBeaconData(raw, reading.beacon->location, true, {}));
            }
            ++nextRanging;
        }
        // Lets the engines' timer threads keep pace with the clock.
        if (++index % 5 == 0) {
            settle();
        }
    }
    settle();

    WalkResult result;
    const auto& reference = mall.reference();
    for (const auto& location : listener->locations()) {
        if (location.getType() != __ZLVCalculatedLocationType::Indoor || location.getTimestamp() < start) {
            continue;
        }
        const double t = std::chrono::duration<double>(location.getTimestamp() - start).count();
        const __ZLVPoint estimate = __ZLVConversionHelper::toInternalCoordinates(
            __ZLVGeoPoint(location.getLat(), location.getLon()), reference);
        result.horizontalErrors.push_back(estimate.distanceTo(walk.positionAt(t)));
        result.estimates.emplace_back(t, estimate);
        if (location.getLevelIndex() == walk.level) {
            ++result.onWalkLevel;
        }
    }

    manager->stop();
    manager->stopQueue();
    listenerQueue->stop();
    return result;
}

} // namespace walk_simulator
