#pragma once

// Runs one simulated walk (WalkSimulator.h) through a position manager wired to the real suppliers,
// configuration, app-state, obstacle, graph and beacon codec managers over the sample mall, and compares
// every published location with where the walker truly was at its timestamp. Header-only apart from
// FakeSiteBuildingManager.cpp and BeaconFixtures.cpp, which the including program links; the caller
// installs a PacedClock (tools/walk-simulator/PacedClock.h) and moves it through the `advance`
// callback, and names a folder for the storage file.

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
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVBeaconCodecManager.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/input/__ZLVRawBeaconData.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSite.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/routing/__ZLVGraphManager.h"
#include "engine/routing/__ZLVObstacleManager.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVNativeAppState.h"
#include "tests/support/BeaconFixtures.h"
#include "tests/support/FakeSiteBuildingManager.h"
#include "tools/walk-simulator/PacedClock.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

// The mall's beacons as the content update stores them. With no codec list stored, a codec manager builds
// one lookup codec from them: what the mall's own list ("lookup") names.
inline std::vector<std::shared_ptr<__ZLVMappedBeacon>>
mappedMallBeacons(const std::vector<sample_mall::Beacon>& beacons) {
    std::vector<std::shared_ptr<__ZLVMappedBeacon>> mapped;
    for (const auto& beacon : beacons) {
        beacon_fixtures::MappedBeaconSpec spec;
        spec.major = beacon.major;
        spec.minor = beacon.minor;
        spec.uuid = beacon.uuid;
        spec.latitude = beacon.location.getLat();
        spec.longitude = beacon.location.getLon();
        spec.site = beacon.location.getSiteId();
        spec.building = beacon.location.getBuildingId();
        spec.level = beacon.location.getLevelIndex();
        mapped.push_back(beacon_fixtures::mappedBeacon(spec));
    }
    return mapped;
}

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
    size_t onWalkLevel = 0; // of those, how many named the level the walker was on then (Walk::levelAt)
    std::vector<std::pair<double, __ZLVPoint>> estimates; // seconds into the walk, published point
    std::vector<int32_t> levels;                          // the published level, one per estimate
    size_t published() const { return horizontalErrors.size(); }
};

// The position manager over the sample mall's walls and graph, wired to the real suppliers,
// configuration, app-state, obstacle, graph and beacon codec managers, started, with the app active. Walks
// hand their readings to the two suppliers as the platform layer would and read what the manager
// published.
class PositionManagerRig {
public:
    // `outline`: the beacons whose box outlines the building, also the mapped beacons that raw readings are
    // decoded by. `configure` may change the runtime configuration's position-manager values before the
    // manager starts; `beforeStart` may register native suppliers, which the manager's start switches on.
    PositionManagerRig(const std::vector<sample_mall::Beacon>& outline, bool fusion,
                       const std::string& storagePath,
                       const std::function<void(__ZLVConfigurationSection&)>& configure = {},
                       const std::function<void(PositionManagerRig&)>& beforeStart = {}) {
        static const std::string kWalkStorageKey("walk-simulator-storage-key-32by!", 32);
        _storage = std::make_shared<__ZLVDataStorage>();
        _storage->init(storagePath, kWalkStorageKey);

        // The mall's obstacles and graph, stored as the content update would store them.
        __ZLVJsonToObstacleConverter obstacles;
        obstacles.convertJson(sample_mall::readText("1/obstacles.json"), sample_mall::kSiteId);
        _storage->setObstacles(sample_mall::kSiteId, obstacles.getObstacles().at(sample_mall::kSiteId));
        __ZLVJsonToGraphConverter graphs;
        graphs.convertJson(sample_mall::readText("1/graphs.json"), sample_mall::kSiteId);
        _storage->setGraph(sample_mall::kSiteId, graphs.getSiteGraphs().at(sample_mall::kSiteId));

        _siteBuildingManager = std::make_shared<FakeSiteBuildingManager>();
        addSampleMallSite(*_siteBuildingManager, outline);

        _configurationManager =
            std::make_shared<__ZLVConfigurationManager>(_storage, _siteBuildingManager, "");
        auto runtime = std::make_shared<__ZLVConfiguration>(true);
        runtime->getPositionManagerConfiguration()->setBoolean("isFusionEnabled", fusion, false);
        if (configure) {
            configure(*runtime->getPositionManagerConfiguration());
        }
        _configurationManager->updateRuntimeConfiguration(runtime);
        _appStateManager = std::make_shared<__ZLVAppStateManager>(_configurationManager);
        _appStateManager->onAppStateChanged(__ZLVNativeAppState::DidBecomeActive);
        _obstacleManager =
            std::make_shared<__ZLVObstacleManager>(_storage, std::weak_ptr<__ZLVDataManager>());
        _graphManager = std::make_shared<__ZLVGraphManager>(_storage, std::weak_ptr<__ZLVDataManager>());
        _obstacleManager->hasContentForSite(sample_mall::kSiteId);
        _graphManager->hasContentForSite(sample_mall::kSiteId);
        _storage->setMappedBeacons(mappedMallBeacons(outline));
        _codecManager =
            std::make_shared<__ZLVBeaconCodecManager>(_storage, std::weak_ptr<__ZLVDataManager>());
        _codecManager->start();
        _locationSupplier = std::make_shared<__ZLVLocationDataSupplier>(_configurationManager,
                                                                        _siteBuildingManager, _codecManager);
        _sensorSupplier = std::make_shared<__ZLVSensorDataSupplier>();
        _listenerQueue = std::make_shared<__ZLVSerialDispatchQueue>("WalkSimulatorListenerQueue");
        _listener = std::make_shared<PublishedLocations>();
        _manager = std::make_shared<__ZLVPositionManager>(_locationSupplier, _sensorSupplier,
                                                          _siteBuildingManager, _configurationManager,
                                                          _appStateManager, _obstacleManager, _graphManager);
        _manager->addListener(_listener, _listenerQueue);
        if (beforeStart) {
            beforeStart(*this);
        }
        _manager->start();
    }
    ~PositionManagerRig() {
        _manager->stop();
        _manager->stopQueue();
        _listenerQueue->stop();
        _codecManager->stop();
        _codecManager->stopQueue();
    }
    PositionManagerRig(const PositionManagerRig&) = delete;
    PositionManagerRig& operator=(const PositionManagerRig&) = delete;

    // A beacon reading at the location the beacon is mapped to, received now.
    void hearBeacon(uint16_t major, uint16_t minor, const __ZLVUuid& uuid, int32_t rssi,
                    const __ZLVLocation& location) {
        const __ZLVRawBeaconData raw(__ZLVBeaconSource::CoreLocation, major, minor, uuid, rssi, {},
                                     __ZLVTime::now());
        _locationSupplier->advertiseBeaconData(__ZLVBeaconData(raw, location, true, {}));
    }
    void feelMotion(const __ZLVInertialData& sample) { _sensorSupplier->advertiseInertialData(sample); }
    void feelAltitude(const __ZLVBarometerData& sample) { _sensorSupplier->advertiseBarometerData(sample); }

    // Waits until the manager and the listener have handled everything handed to them so far.
    void settle() {
        _manager->getQueue()->dispatchSync([] {});
        _listenerQueue->dispatchSync([] {});
    }
    std::vector<__ZLVCalculatedLocation> published() const { return _listener->locations(); }
    __ZLVPositionManager& manager() { return *_manager; }
    const std::shared_ptr<__ZLVLocationDataSupplier>& locationSupplier() const { return _locationSupplier; }
    const std::shared_ptr<__ZLVSensorDataSupplier>& sensorSupplier() const { return _sensorSupplier; }

private:
    std::shared_ptr<__ZLVDataStorage> _storage;
    std::shared_ptr<FakeSiteBuildingManager> _siteBuildingManager;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVAppStateManager> _appStateManager;
    std::shared_ptr<__ZLVObstacleManager> _obstacleManager;
    std::shared_ptr<__ZLVGraphManager> _graphManager;
    std::shared_ptr<__ZLVBeaconCodecManager> _codecManager;
    std::shared_ptr<__ZLVLocationDataSupplier> _locationSupplier;
    std::shared_ptr<__ZLVSensorDataSupplier> _sensorSupplier;
    std::shared_ptr<__ZLVSerialDispatchQueue> _listenerQueue;
    std::shared_ptr<PublishedLocations> _listener;
    std::shared_ptr<__ZLVPositionManager> _manager;
};

// Compares every indoor location published from `start` on with where the walker truly was then.
inline WalkResult scoreWalk(const Mall& mall, const Walk& walk,
                            const std::vector<__ZLVCalculatedLocation>& published,
                            __ZLVTime::TimePoint start) {
    WalkResult result;
    const auto& reference = mall.reference();
    for (const auto& location : published) {
        if (location.getType() != __ZLVCalculatedLocationType::Indoor || location.getTimestamp() < start) {
            continue;
        }
        const double t = std::chrono::duration<double>(location.getTimestamp() - start).count();
        const __ZLVPoint estimate = __ZLVConversionHelper::toInternalCoordinates(
            __ZLVGeoPoint(location.getLat(), location.getLon()), reference);
        result.horizontalErrors.push_back(estimate.distanceTo(walk.positionAt(t)));
        result.estimates.emplace_back(t, estimate);
        result.levels.push_back(location.getLevelIndex());
        if (location.getLevelIndex() == walk.levelAt(t)) {
            ++result.onWalkLevel;
        }
    }
    return result;
}

// `advance` moves the installed clock by that many microseconds. The walk's motion, ranging and altimeter
// samples reach the suppliers at their moments, an altimeter sample after the motion sample of its moment.
inline WalkResult runWalk(const Mall& mall, const Walk& walk, bool fusion,
                          const std::function<void(int64_t)>& advance, const std::string& storagePath) {
    PositionManagerRig rig(mall.beacons(), fusion, storagePath);
    // Past the indoor/outdoor warm-up, the phone lying still.
    for (int second = 0; second < 6; ++second) {
        advance(1'000'000);
        rig.settle();
    }

    const __ZLVTime::TimePoint start = __ZLVTime::now();
    size_t nextRanging = 0;
    size_t nextAltitude = 0;
    size_t index = 0;
    for (const InertialSample& sample : walk.inertial) {
        advance(static_cast<int64_t>(kInertialPeriod * 1e6));
        rig.feelMotion(sample.toInertialData(__ZLVTime::now()));
        while (nextAltitude < walk.barometer.size() &&
               walk.barometer[nextAltitude].seconds <= sample.seconds + kInertialPeriod + 1e-9) {
            rig.feelAltitude(walk.barometer[nextAltitude].toBarometerData(__ZLVTime::now()));
            ++nextAltitude;
        }
        if (nextRanging < walk.ranging.size() &&
            sample.seconds + kInertialPeriod >=
                static_cast<double>(walk.ranging[nextRanging].second) - 1e-9) {
            for (const Reading& reading : walk.ranging[nextRanging].readings) {
                rig.hearBeacon(reading.beacon->major, reading.beacon->minor, reading.beacon->uuid,
                               reading.rssi, reading.beacon->location);
            }
            ++nextRanging;
        }
        // Lets the engines' timer threads keep pace with the clock.
        if (++index % 5 == 0) {
            rig.settle();
        }
    }
    rig.settle();
    return scoreWalk(mall, walk, rig.published(), start);
}
} // namespace walk_simulator
