#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "ar/engine/__ZLVARControllerListener.h"
#include "ar/engine/__ZLVARCoordinator.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/core/__ZLVAffineTransform.h"
#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/input/__ZLVGpsLocation.h"
#include "engine/input/__ZLVLocationDataListener.h"
#include "engine/input/__ZLVPositioningServiceState.h"
#include "engine/input/__ZLVRawPosition.h"
#include "engine/input/__ZLVSensorDataListener.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVSiteBuildingCache.h"
#include "engine/model/__ZLVSiteBuildingManagerListener.h"
#include "engine/positioning/__ZLVFusionEngineListener.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/positioning/__ZLVRawPositionEngineListener.h"
#include "engine/routing/__ZLVGraphManagerListener.h"
#include "engine/routing/__ZLVObstacleManagerListener.h"
#include "engine/services/__ZLVAppStateManagerListener.h"

class __ZLVAppStateManager;
class __ZLVBeaconCoverageEstimator;
class __ZLVBuildingEstimator;
class __ZLVConfigurationManager;
class __ZLVFusionEngine;
class __ZLVFusionPosition;
class __ZLVGraphManager;
class __ZLVInternalBeaconData;
class __ZLVLocationDataSupplier;
class __ZLVMahonyAttitudeEstimator;
class __ZLVObstacleManager;
class __ZLVRawPositionEngine;
class __ZLVSensorDataSupplier;
class __ZLVSiteBuildingManager;
class __ZLVTransform2D;

// The hub of positioning: turns beacon readings, satellite fixes and motion samples into calculated
// locations and publishes them, with level changes, fading, loss and the positioning service state, to
// its listeners. Owns and drives the raw position engine, the fusion engine, the building estimator, the
// beacon coverage estimator and an attitude estimator.
//
// Which source is published: in the foreground with fusion on, beacon positions only as fused
// positions; with fusion off or in the background, raw beacon positions directly (not while Outdoor);
// satellite fixes directly while Outdoor, and only fed to fusion while in Transition. Beacon silence
// (no accepted reading for beaconSilenceTimeInSeconds) stops both engines and publishes the satellite
// location, or the default location without a fix.
//
// Time: every duration (silence, fading, loss, warm-up) is measured on the monotonic clock, so a wall
// clock set back or forward neither freezes nor rushes them. Sample and position timestamps are on the
// system clock, as their sources stamp them.
//
// Augmented reality: while the AR session runs (from the AR controller's Started to its Stopped), an AR
// coordinator bound to the building of the last processed location aligns the camera's floor plane with
// the site. Every published location is fed to it first and replaced by its corrected location once it
// has one; every normally tracked camera pose is fed to it. A published location on another building
// re-creates it for that building.
//
// Concurrency: one timer queue ("PositionManagerQueue") runs every job and the tick. The suppliers and
// managers deliver their events there because the manager registers with that queue; the engine
// callbacks only copy their argument and post it there; the AR controller's callbacks run there because
// the engine root registers the manager with that queue. Everything but the two locations, the AR
// coordinator and the last processed building below is touched only on that queue. `_locationMutex`
// and `_lastValidLocationMutex` each guard one record and are held only while it is copied; never both
// at once. `_arMutex` guards the coordinator pointer (and the factory) and is held only while the pointer
// is read or replaced: the coordinator is made (obstacle trees, content and configuration lookups that
// wait on other managers' queues) before the mutex is taken, and called through a copy of the pointer.
class __ZLVPositionManager
    : public __ZLVPeriodicManagerBase<__ZLVPositionManager, __ZLVPositionManagerListener>,
      public __ZLVLocationDataListener,
      public __ZLVSensorDataListener,
      public __ZLVRawPositionEngineListener,
      public __ZLVFusionEngineListener,
      public __ZLVConfigurationManagerListener,
      public __ZLVObstacleManagerListener,
      public __ZLVAppStateManagerListener,
      public __ZLVGraphManagerListener,
      public __ZLVSiteBuildingManagerListener,
      public __ZLVARControllerListener {
public:
    // Every collaborator may be empty (a stand-in in tests): a missing one is skipped; without a
    // configuration manager the catalogue defaults are in force. Registers with nobody until start.
    __ZLVPositionManager(std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier,
                         std::weak_ptr<__ZLVSensorDataSupplier> sensorDataSupplier,
                         std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                         std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                         std::shared_ptr<__ZLVAppStateManager> appStateManager,
                         std::shared_ptr<__ZLVObstacleManager> obstacleManager,
                         std::shared_ptr<__ZLVGraphManager> graphManager);
    // Stops the queues; does not stop the manager (the engine root stops it before letting it go).
    ~__ZLVPositionManager() override;

    // Each runs as one synchronous job on the manager queue (at once from the queue itself). Start
    // registers with the suppliers and managers, applies the configuration, obstacles and graph, and
    // resumes the tick; a second start only warns. Stop unregisters, pauses the tick, stops the engines
    // and forgets every position without advertising anything; a stop while stopped does nothing.
    void start();
    void stop();
    // The last service state the location data supplier reported; waits for the manager queue.
    __ZLVPositioningServiceState getServiceState() const;
    // Publishes a location made outside the engine (the application, a simulator): stops the manager
    // first when it runs, so the external locations take over. Asynchronous.
    void feedExternalCalculatedLocation(const __ZLVCalculatedLocation& location);

    // Ends the manager's timer queue and the two engines' queues for good.
    void stopQueue() override;
    // Beacon and satellite silence, fading and loss, the building and the indoor/outdoor state.
    void onTimerTick() override;

    // A copy of the current calculated location, taken under `_locationMutex` without waiting on the
    // manager queue; the default calculated location until a position has been published.
    virtual __ZLVCalculatedLocation getCurrentCalculatedLocation() const;
    // A copy of the last valid calculated location, taken under `_lastValidLocationMutex` without waiting
    // on the manager queue; the default calculated location before the first valid position.
    virtual __ZLVCalculatedLocation getLastValidCalculatedLocation() const;
    // From the site's planar frame (metres east and north of the site centre) to the AR floor plane: the
    // AR coordinator's estimate, or the identity while there is no coordinator or no estimate. Any thread.
    virtual __ZLVAffineTransform getArTransform() const;

    // Makes the AR coordinator for a building (its id, its augmented-reality section, its obstacles' wall
    // trees per level). Tests install a stand-in; the default makes the real coordinator.
    using ArCoordinatorFactory = std::function<std::shared_ptr<__ZLVARCoordinator>(
        int32_t buildingId, __ZLVConfiguration::Section configuration, __ZLVARCoordinator::BspTrees trees)>;
    // Used from the next coordinator made on; an empty factory restores the default.
    void setArCoordinatorFactory(ArCoordinatorFactory factory);

    // Engine callbacks: on the engines' queues; each posts a copy of its argument to the manager queue.
    void onRawPositionEngineCalculatedPosition(const __ZLVRawPosition& position) override;
    void onRawPositionEngineChoseBeacons(const std::vector<__ZLVInternalBeaconData>& beacons) override;
    void onFusionEngineCalculatedPosition(const __ZLVFusionPosition& position) override;
    void onFusionEngineUpdatedState(const __ZLVTransform2D& transform) override;

    // Supplier and manager events: on the manager queue.
    void onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) override;
    void onLocationDataSupplierChangedServiceState(__ZLVPositioningServiceState state) override;
    void onLocationDataSupplierReceivedGpsLocation(const __ZLVGpsLocation& location) override;
    void onSensorDataSupplierReceivedInertialData(const __ZLVInertialData& data) override;
    void onSensorDataSupplierReceivedBarometerData(const __ZLVBarometerData& data) override;
    // `heading`: compass heading in radians.
    void onSensorDataSupplierReceivedCompassOrientation(double heading) override;
    void onConfigurationManagerChangedConfiguration() override;
    void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__ZLVSite> site) override;
    void onGraphManagerChangedGraphForSite(std::shared_ptr<__ZLVSite> site) override;
    void onAppStateManagerChangedState(__ZLVAppState appState, __ZLVPerformanceMode performanceMode) override;
    void onSiteBuildingManagerDataChanged() override;

    // AR controller events, on the manager queue (the manager must be registered with it). Started makes
    // the coordinator for the building of the last processed location, Stopped drops it. A camera pose is
    // fed to the coordinator only while tracking is Normal; others are dropped silently.
    void onARControllerChangedState(__ZLVARControllerState state) override;
    void onARControllerUpdatedCameraTransform(const __ZLVARCameraTransform& transform, double timestamp,
                                              __ZLVARTrackingState trackingState,
                                              __ZLVARTrackingStateReason reason) override;

    // The indoor/outdoor state and the calculated-location type share these numbers.
    enum IndoorOutdoorState : int32_t {
        kUnknownState = 0,
        kOutdoorState = 1,
        kTransitionState = 2,
        kIndoorState = 3
    };

private:
    // Life cycle and reactions (manager queue).
    void startOnQueue();
    void stopOnQueue();
    void resetState();
    void registerWithSuppliers(bool location, bool sensors);
    void updateEngineStates();
    void updateConfiguration();
    void updateObstacles();
    void updateGraph();

    // The periodic checks (manager queue).
    void checkAndUpdateBeaconSilenceState();
    void checkAndUpdateGpsSilenceState();
    void checkForBuildingChange();
    void updateIndoorOutdoorState();
    bool isInIndoorOutdoorWarmup() const;
    bool isBeaconCoverageHigh();

    // Inputs and processing (manager queue).
    bool isStartedOrLog() const;
    void handleRawPosition(const __ZLVRawPosition& position);
    void handleFusionPosition(const __ZLVFusionPosition& position);
    void updateHeading(const __ZLVInertialData& data);
    __ZLVRawPosition toRawPosition(const __ZLVGpsLocation& location);
    __ZLVCalculatedLocation makeGpsCalculatedLocation() const;
    int32_t engineLocationState() const;
    void processRawPosition(const __ZLVRawPosition& position);
    void processCalculatedLocation(__ZLVCalculatedLocation location);
    // False, with the warning, for a location that may not be published.
    static bool isPublishable(const __ZLVCalculatedLocation& location);
    void assignOutdoorBuilding(__ZLVCalculatedLocation& location);
    // The augmented-reality correction; the location unchanged while there is none.
    __ZLVCalculatedLocation feedLocationToAr(const __ZLVCalculatedLocation& location);
    // Makes the coordinator for the building (without holding the AR mutex) and installs it; false, with
    // the coordinator dropped, for an unset building.
    bool initializeArCoordinator(int32_t buildingId);
    std::shared_ptr<__ZLVARCoordinator> makeArCoordinator(int32_t buildingId);
    std::shared_ptr<__ZLVARCoordinator> currentArCoordinator() const;
    void setLastProcessedLocation(const __ZLVCalculatedLocation& location);
    void handleExternalCalculatedLocation(const __ZLVCalculatedLocation& location);
    void populateLocationObjects(__ZLVCalculatedLocation& location);
    void setCurrentCalculatedLocation(__ZLVCalculatedLocation location);
    void setLastValidCalculatedLocation(__ZLVCalculatedLocation location);

    void advertiseCurrentCalculatedLocation();
    void advertisePositioningServiceStateChanged(__ZLVPositioningServiceState state);
    void advertiseDetectedPositionLevelChange(int32_t buildingId, int32_t levelIndex);
    void advertisePositionIsFading();
    void advertisePositionIsLost();
    void advertiseRawPosition(const __ZLVRawPosition& position);
    void advertiseChosenBeacons(const std::vector<__ZLVInternalBeaconData>& beacons);
    void advertiseFusionState(const __ZLVTransform2D& transform);
    void advertiseCalculatedARLocation(const __ZLVCalculatedLocation& location);
    void advertiseCalculatedFusionLocation(const __ZLVCalculatedLocation& location);

    // Items of the configuration in force.
    double positionFloat(const char* key) const;
    bool positionBoolean(const char* key) const;
    int32_t positionInteger(const char* key) const;
    // Monotonic seconds since `steadyMicroseconds` (0 stands for never).
    static double steadySecondsSince(int64_t steadyMicroseconds);

    // Collaborators.
    std::weak_ptr<__ZLVLocationDataSupplier> _locationDataSupplier;
    std::weak_ptr<__ZLVSensorDataSupplier> _sensorDataSupplier;
    std::shared_ptr<__ZLVSiteBuildingManager> _siteBuildingManager;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVAppStateManager> _appStateManager;
    std::shared_ptr<__ZLVObstacleManager> _obstacleManager;
    std::shared_ptr<__ZLVGraphManager> _graphManager;

    // Owned.
    std::shared_ptr<__ZLVMahonyAttitudeEstimator> _attitudeEstimator;
    std::shared_ptr<__ZLVConfiguration> _configuration;
    __ZLVSiteBuildingCache _siteBuildingCache;
    std::shared_ptr<__ZLVRawPositionEngine> _rawPositionEngine;
    std::shared_ptr<__ZLVFusionEngine> _fusionEngine;
    std::shared_ptr<__ZLVBuildingEstimator> _buildingEstimator;
    std::shared_ptr<__ZLVBeaconCoverageEstimator> _beaconCoverageEstimator;

    // State, on the manager queue.
    bool _isInForeground = true;
    int32_t _currentBuildingId;
    int32_t _currentSiteId;
    __ZLVGeoPoint _siteCenter;
    __ZLVPositioningServiceState _serviceState = __ZLVPositioningServiceState::Unknown;
    __ZLVCalculatedLocation _lastProcessedLocation; // set through setLastProcessedLocation
    __ZLVRawPosition _lastRawPosition;
    __ZLVGpsLocation _lastGpsLocation;
    __ZLVCalculatedLocation _gpsCalculatedLocation;
    double _heading;        // compass convention, radians
    double _compassHeading; // radians in (-pi, pi]
    bool _isInBeaconSilence = true;
    bool _isInGpsSilence = true;
    bool _isPositionFaded = true;
    bool _isPositionLost = true;
    int32_t _indoorOutdoorState = kUnknownState;
    // Monotonic microseconds (__ZLVTime::steadyMicroseconds); 0 stands for never.
    int64_t _startTime = 0;
    int64_t _lastBeaconTime = 0;
    int64_t _lastGpsTime = 0;
    // The timestamp of the last accepted inertial sample (system clock, as the sample has it).
    __ZLVTime::TimePoint _lastInertialSampleTime{};

    mutable std::mutex _locationMutex;
    __ZLVCalculatedLocation _currentCalculatedLocation; // guarded by _locationMutex
    mutable std::mutex _lastValidLocationMutex;
    __ZLVCalculatedLocation _lastValidCalculatedLocation; // guarded by _lastValidLocationMutex
    // The building of _lastProcessedLocation, readable off the manager queue.
    std::atomic<int32_t> _lastProcessedBuildingId;
    mutable std::mutex _arMutex;
    std::shared_ptr<__ZLVARCoordinator> _arCoordinator; // guarded by _arMutex; empty while no AR session
    ArCoordinatorFactory _arCoordinatorFactory;         // guarded by _arMutex
};
