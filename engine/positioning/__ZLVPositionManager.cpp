/*
 * Turns beacon readings, satellite fixes and motion samples into one published location. A beacon
 * reading first votes for a building, then goes to the raw position engine in that building's
 * planar frame; the result returns over the manager's queue and passes through the fusion engine,
 * or directly, to processCalculatedLocation, which stores and advertises it. Outdoors a satellite
 * fix goes there without the engines. A periodic tick keeps the silence flags, the building and
 * the indoor/outdoor state that steer these paths. Engine results are posted to the queue, while
 * the augmented reality coordinator and the two readable locations have their own mutexes.
 */
#include "engine/positioning/__ZLVPositionManager.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTransform2D.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVBeaconCoverageEstimator.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/input/__ZLVMahonyAttitudeEstimator.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVPolygonHelper.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/positioning/__ZLVBuildingEstimator.h"
#include "engine/positioning/__ZLVFusionEngine.h"
#include "engine/positioning/__ZLVFusionPosition.h"
#include "engine/positioning/__ZLVInternalBeaconData.h"
#include "engine/positioning/__ZLVInternalCalculatedLocation.h"
#include "engine/positioning/__ZLVPositionManagerDebugListener.h"
#include "engine/positioning/__ZLVRawPositionEngine.h"
#include "engine/routing/__ZLVGraphManager.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVObstacleManager.h"
#include "engine/services/__ZLVAppStateManager.h"

namespace {

// The platform supplier's samples; the compass heading applies to them only.
constexpr int32_t kPositionManagerPlatformSampleType = 0;
// Satellite locations are rebuilt from inertial samples at most this often (seconds).
constexpr double kPositionManagerGpsHeadingRefreshPeriod = 0.1;

// Gives the manager a configuration in every case, with a default one when there is no manager or
// no global configuration. updateConfiguration ignores a null replacement too, so the setting
// readers at the end can dereference _configuration unchecked.
std::shared_ptr<__ZLVConfiguration>
positionManagerInitialConfiguration(const std::shared_ptr<__ZLVConfigurationManager>& configurationManager) {
    if (configurationManager) {
        if (auto configuration = configurationManager->getGlobalConfiguration()) {
            return configuration;
        }
    }
    return std::make_shared<__ZLVConfiguration>(false);
}

} // namespace

// The initialisers for _configuration and _siteBuildingCache read members, because the parameters
// have been moved from. The two manager members must therefore be declared before them in the
// class, as members are initialised in declaration order.
__ZLVPositionManager::__ZLVPositionManager(std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier,
                                           std::weak_ptr<__ZLVSensorDataSupplier> sensorDataSupplier,
                                           std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                                           std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                           std::shared_ptr<__ZLVAppStateManager> appStateManager,
                                           std::shared_ptr<__ZLVObstacleManager> obstacleManager,
                                           std::shared_ptr<__ZLVGraphManager> graphManager)
    : __ZLVPeriodicManagerBase("PositionManager", std::chrono::seconds(1)),
      _locationDataSupplier(std::move(locationDataSupplier)),
      _sensorDataSupplier(std::move(sensorDataSupplier)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _configurationManager(std::move(configurationManager)), _appStateManager(std::move(appStateManager)),
      _obstacleManager(std::move(obstacleManager)), _graphManager(std::move(graphManager)),
      _configuration(positionManagerInitialConfiguration(_configurationManager)),
      _siteBuildingCache(_siteBuildingManager), _currentBuildingId(ZLV::kUnset), _currentSiteId(ZLV::kUnset),
      _lastRawPosition(__ZLVRawPosition::kBeaconType, __ZLVTime::now()), _heading(ZLV::kUnsetReal),
      _compassHeading(ZLV::kUnsetReal), _lastProcessedBuildingId(ZLV::kUnset) {
    // Both engines are handed the bare this pointer, as shared_from_this cannot be used in a
    // constructor. Their queues have to be stopped before the manager goes away, which the
    // destructor does through stopQueue.
    _rawPositionEngine =
        std::make_shared<__ZLVRawPositionEngine>(_configuration->getPositionManagerConfiguration(), this);
    _fusionEngine = std::make_shared<__ZLVFusionEngine>(_configuration, this);
    _buildingEstimator =
        std::make_shared<__ZLVBuildingEstimator>(_configuration->getGeofenceManagerConfiguration());
    _beaconCoverageEstimator =
        std::make_shared<__ZLVBeaconCoverageEstimator>(_configuration->getPositionManagerConfiguration());
    _attitudeEstimator = std::make_shared<__ZLVMahonyAttitudeEstimator>(1.0, 0.0);
}

__ZLVPositionManager::~__ZLVPositionManager() {
    stopQueue();
}

void __ZLVPositionManager::stopQueue() {
    // The manager's own queue goes first, because its tasks feed the engines; the engines follow.
    // The coordinator is released under its mutex, since it is also reached from outside the
    // queue.
    __ZLVPeriodicManagerBase::stopQueue();
    _rawPositionEngine->stopQueue();
    _fusionEngine->stopQueue();
    std::lock_guard lock(_arMutex);
    _arCoordinator.reset();
}

// ---- Life cycle -------------------------------------------------------------------------------------

void __ZLVPositionManager::start() {
    setStarted(
        true,
        [this] {
            startOnQueue();
            ZLV_LOG_VERBOSE("PositionManager initialized");
        },
        [] { ZLV_LOG_WARNING("PositionManager already started, won't start again"); });
}

void __ZLVPositionManager::stop() {
    // Stopping a manager that is not started is silent, while a second start logs a warning.
    setStarted(
        false,
        [this] {
            stopOnQueue();
            ZLV_LOG_VERBOSE("PositionManager stopped");
        },
        [] {});
}

// Needs the manager to be owned by a shared_ptr, since shared_from_this throws otherwise.
// Listeners are registered before configuration, obstacles and graph are fetched, so a change made
// in between arrives as a notification and is not missed.
void __ZLVPositionManager::startOnQueue() {
    const auto self = shared_from_this();
    if (const auto supplier = _locationDataSupplier.lock()) {
        // Taken once from the supplier, so that later callbacks are compared with the real state
        // and only a change is advertised.
        _serviceState = supplier->getServiceState();
    }
    registerWithSuppliers(true, true);
    if (_siteBuildingManager) {
        _siteBuildingManager->addListener(self, _queue);
    }
    if (_configurationManager) {
        _configurationManager->addListener(self, _queue);
    }
    if (_obstacleManager) {
        _obstacleManager->addListener(self, _queue);
    }
    if (_appStateManager) {
        _appStateManager->addListener(self, _queue);
    }
    if (_graphManager) {
        _graphManager->addListener(self, _queue);
    }
    // Without an app state manager the app counts as being in the foreground. This must be known
    // before updateEngineStates below, which picks the engines by it.
    _isInForeground = !_appStateManager || _appStateManager->getAppState() == __ZLVAppState::Foreground;
    updateConfiguration();
    // This call and updateGraph do nothing while no building is known; checkForBuildingChange
    // repeats both once there is one.
    updateObstacles();
    updateGraph();
    _queue->resumeTimer();
    updateEngineStates();
    // Starts the warm-up during which the indoor/outdoor state is left as it is.
    _startTime = __ZLVTime::steadyMicroseconds();
}

// Undoes startOnQueue: every listener is removed and the timer paused before the state is cleared,
// so that no new input is asked for while it is reset.
void __ZLVPositionManager::stopOnQueue() {
    const auto self = shared_from_this();
    if (const auto supplier = _locationDataSupplier.lock()) {
        supplier->removeListener(self);
    }
    if (const auto supplier = _sensorDataSupplier.lock()) {
        supplier->removeListener(self);
    }
    if (_siteBuildingManager) {
        _siteBuildingManager->removeListener(self);
    }
    if (_configurationManager) {
        _configurationManager->removeListener(self);
    }
    if (_obstacleManager) {
        _obstacleManager->removeListener(self);
    }
    if (_appStateManager) {
        _appStateManager->removeListener(self);
    }
    if (_graphManager) {
        _graphManager->removeListener(self);
    }
    if (!_queue->isTimerPaused()) {
        _queue->pauseTimer();
    }
    resetState();
    // Comes after resetState, which has set beacon silence; that alone makes this call stop both
    // engines, whatever building is still set.
    updateEngineStates();
    _startTime = 0;
}

// Also used when the app returns to the foreground, to restore what onAppStateManagerChangedState
// removed. The suppliers are held weakly, and one that is gone is skipped.
void __ZLVPositionManager::registerWithSuppliers(bool location, bool sensors) {
    const auto self = shared_from_this();
    if (location) {
        if (const auto supplier = _locationDataSupplier.lock()) {
            supplier->addListener(self, _queue);
        }
    }
    if (sensors) {
        if (const auto supplier = _sensorDataSupplier.lock()) {
            supplier->addListener(self, _queue);
        }
    }
}

void __ZLVPositionManager::resetState() {
    // Goes through the setter to keep the building id for the augmented reality callbacks in step.
    // The stored locations become empty without a call to the listeners.
    setLastProcessedLocation(__ZLVCalculatedLocation());
    setCurrentCalculatedLocation(_lastProcessedLocation);
    setLastValidCalculatedLocation(_lastProcessedLocation);
    _lastRawPosition = __ZLVRawPosition(__ZLVRawPosition::kBeaconType, __ZLVTime::now());
    _lastGpsLocation = __ZLVGpsLocation();
    _gpsCalculatedLocation = __ZLVCalculatedLocation();
    _heading = ZLV::kUnsetReal;
    _isInBeaconSilence = true;
    _isInGpsSilence = true;
    // Starting as faded and lost keeps both warnings quiet until a beacon has been heard and then
    // missed.
    _isPositionFaded = true;
    _isPositionLost = true;
    // Zero means that nothing has been received yet; the silence checks return at once on it
    // instead of measuring a silence from the clock's origin.
    _lastBeaconTime = 0;
    _lastGpsTime = 0;
    _buildingEstimator->reset();
    _siteBuildingCache.clear();
}

__ZLVPositioningServiceState __ZLVPositionManager::getServiceState() const {
    __ZLVPositioningServiceState state = __ZLVPositioningServiceState::Unknown;
    // Read on the queue, where the state is written, so the caller waits for its turn there. If
    // the task does not run, Unknown is returned.
    _queue->dispatchSync([&] { state = _serviceState; });
    return state;
}

// Derives what should run from the started flag, beacon silence, building, foreground flag and
// settings. It keeps no memory of its own, so it has to be called after a change to one of these
// and may be called again without one.
void __ZLVPositionManager::updateEngineStates() {
    // The engines work on beacon readings in the frame of a building's site: without fresh
    // readings or a building they have nothing to work on.
    if (!_isStarted || _isInBeaconSilence || _currentBuildingId == ZLV::kUnset) {
        _rawPositionEngine->stop();
        _fusionEngine->stop();
        return;
    }
    if (_isInForeground) {
        _rawPositionEngine->start();
        if (positionBoolean("isFusionEnabled")) {
            _fusionEngine->start();
        } else {
            _fusionEngine->stop();
        }
        return;
    }
    // The fusion engine never runs in the background.
    _rawPositionEngine->stop();
    // In the background the raw engine is stopped as well and started again only if the setting
    // allows it, so one that ran in the foreground passes through a stop here.
    _fusionEngine->stop();
    if (positionBoolean("isBackgroundPositioningEnabled")) {
        _rawPositionEngine->start();
    }
}

// Chooses the building's configuration, or the global one while no building is known, and hands
// its parts to the components that hold a section.
void __ZLVPositionManager::updateConfiguration() {
    if (!_configurationManager) {
        return;
    }
    auto configuration = _currentBuildingId == ZLV::kUnset
                             ? _configurationManager->getGlobalConfiguration()
                             : _configurationManager->getConfiguration(_currentBuildingId);
    // Compared by value: an equal configuration is not pushed again, even if it is another object.
    // This also absorbs the notification that follows a change already taken over in the inertial
    // callback.
    if (!configuration || *configuration == *_configuration) {
        return;
    }
    // Assigned before the rest, because the timer period and the engine choice below are read from
    // _configuration and must come from the new one.
    _configuration = std::move(configuration);
    _fusionEngine->updateConfiguration(_configuration);
    _rawPositionEngine->updateConfiguration(_configuration->getPositionManagerConfiguration());
    _buildingEstimator->updateConfiguration(_configuration->getGeofenceManagerConfiguration());
    _beaconCoverageEstimator->setConfiguration(_configuration->getPositionManagerConfiguration());
    _queue->setTimerPeriod(__ZLVTime::toDuration(positionFloat("beaconSilenceTimerPeriodInSeconds")));
    // The new settings may switch fusion or background positioning on or off.
    updateEngineStates();
}

void __ZLVPositionManager::updateObstacles() {
    if (!_obstacleManager || _currentBuildingId == ZLV::kUnset || _currentSiteId == ZLV::kUnset) {
        return;
    }
    // The shapes are converted relative to _siteCenter, so the centre must already belong to this
    // building's site. Both engines get trees from the same obstacles, and the raw engine gets the
    // polygons as well.
    const auto obstacles = _obstacleManager->getObstaclesForBuilding(_currentSiteId, _currentBuildingId);
    const auto trees = __ZLVPolygonHelper::createBspTrees(obstacles, _siteCenter);
    const auto polygons = __ZLVPolygonHelper::createObstaclePolygons(obstacles, _siteCenter);
    _fusionEngine->updateBspTrees(__ZLVFusionEngine::BspTrees(trees.begin(), trees.end()));
    _rawPositionEngine->updatePolygons(polygons);
    _rawPositionEngine->updateBspTrees(trees);
}

void __ZLVPositionManager::updateGraph() {
    if (!_graphManager || _currentBuildingId == ZLV::kUnset || _currentSiteId == ZLV::kUnset) {
        return;
    }
    const auto graph = _graphManager->getGraphForSite(_currentSiteId);
    if (!graph) {
        ZLV_LOG_WARNING("Couldn't find graph for site (id: %d)", _currentSiteId);
        // The portals of a building left behind must not stand for this one's.
        _fusionEngine->updatePortalNodes({});
        _rawPositionEngine->updatePortalPositions({});
        return;
    }
    const auto internalGraph = __ZLVInternalGraphHelper::toInternalSiteGraph(graph, _siteCenter);
    if (internalGraph) {
        const auto portals = internalGraph->getPortalNodesForBuilding(_currentBuildingId);
        _fusionEngine->updatePortalNodes(portals);
        // The raw engine takes plain points grouped by level: two portals on level 0 and one on
        // level 1 become a list of two points under 0 and a list of one under 1.
        __ZLVRawPositionEngine::PortalPositions portalPositions;
        for (const auto& [identifier, portal] : portals) {
            const __ZLVInternalPosition position = portal->getPosition();
            portalPositions[position.getLevelIndex()].push_back(position.getPoint());
        }
        _rawPositionEngine->updatePortalPositions(portalPositions);
    }
}

void __ZLVPositionManager::onConfigurationManagerChangedConfiguration() {
    updateConfiguration();
}

void __ZLVPositionManager::onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__ZLVSite> site) {
    // Obstacles are in use for the current site only. Those of another site are fetched when the
    // user enters one of its buildings.
    if (site && site->getInternalIdentifier() == _currentSiteId) {
        updateObstacles();
    }
}

void __ZLVPositionManager::onGraphManagerChangedGraphForSite(std::shared_ptr<__ZLVSite> site) {
    if (site && site->getInternalIdentifier() == _currentSiteId) {
        updateGraph();
    }
}

void __ZLVPositionManager::onAppStateManagerChangedState(__ZLVAppState appState,
                                                         __ZLVPerformanceMode /*performanceMode*/) {
    const auto self = shared_from_this();
    if (appState == __ZLVAppState::Background) {
        _isInForeground = false;
        // Beacon and satellite input goes on in the background only if positioning is allowed
        // there. The sensors are given up in either case, as the fusion engine they feed does not
        // run then.
        if (!positionBoolean("isBackgroundPositioningEnabled")) {
            if (const auto supplier = _locationDataSupplier.lock()) {
                supplier->removeListener(self);
            }
        }
        if (const auto supplier = _sensorDataSupplier.lock()) {
            supplier->removeListener(self);
        }
    } else if (appState == __ZLVAppState::Foreground) {
        // A repeated foreground notice must not register with the suppliers again.
        if (_isInForeground) {
            return;
        }
        _isInForeground = true;
        registerWithSuppliers(true, true);
    }
    updateEngineStates();
}

void __ZLVPositionManager::onSiteBuildingManagerDataChanged() {
    // Levels and site centres looked up earlier may no longer match the new data.
    _siteBuildingCache.clear();
}

// ---- The tick ---------------------------------------------------------------------------------------

void __ZLVPositionManager::onTimerTick() {
    // A tick the worker had already found due may follow a stop.
    if (!_isStarted) {
        return;
    }
    // The order matters: the building check may start the engines according to the beacon silence
    // flag, and the indoor/outdoor state at the end reads both silence flags and the building.
    checkAndUpdateBeaconSilenceState();
    checkAndUpdateGpsSilenceState();
    checkForBuildingChange();
    updateIndoorOutdoorState();
}

// Called by the tick and also directly by the beacon callback, so that silence ends with the first
// usable reading and not up to one period later.
void __ZLVPositionManager::checkAndUpdateBeaconSilenceState() {
    if (_lastBeaconTime == 0) {
        return;
    }
    const double silence = steadySecondsSince(_lastBeaconTime);
    const double silenceThreshold = positionFloat("beaconSilenceTimeInSeconds");
    // One threshold serves both directions. With 10 s, a silence of 9.9 s ends the silent state
    // and one of 10.0 s begins it.
    if (_isInBeaconSilence) {
        if (silenceThreshold > silence) {
            _isInBeaconSilence = false;
            updateEngineStates();
            ZLV_LOG_VERBOSE("Exited beacon silence");
        }
    } else if (silence >= silenceThreshold) {
        _isInBeaconSilence = true;
        // The old raw position is replaced by one without coordinates. Otherwise the GPS silence
        // check would take it for a live position and leave a stale location published.
        _lastRawPosition = __ZLVRawPosition(__ZLVRawPosition::kBeaconType, __ZLVTime::now());
        updateEngineStates();
        ZLV_LOG_VERBOSE("Entered beacon silence");
        // A known satellite location takes over at once. Without one an empty location is
        // published, so that listeners do not keep showing the old place; the last valid location
        // is left untouched for those who ask for it.
        if (_lastGpsLocation.isValid()) {
            _gpsCalculatedLocation = makeGpsCalculatedLocation();
            processCalculatedLocation(_gpsCalculatedLocation);
        } else {
            setLastProcessedLocation(__ZLVCalculatedLocation());
            setCurrentCalculatedLocation(_lastProcessedLocation);
            advertiseCurrentCalculatedLocation();
        }
    }

    // A recent reading clears both flags and so arms both warnings again.
    if (positionFloat("thresholdForFadingPositionInSeconds") > silence) {
        _isPositionFaded = false;
        _isPositionLost = false;
        return;
    }
    // With limits of 10 s for fading and 30 s for losing, a silence of 15 s reports fading and one
    // of 31 s reports the loss. Each flag keeps its warning from being repeated on the following
    // ticks.
    if (!_isPositionFaded && silence > positionFloat("thresholdForFadingPositionInSeconds")) {
        _isPositionFaded = true;
        advertisePositionIsFading();
        ZLV_LOG_VERBOSE("Position is faded");
    }
    if (!_isPositionLost && silence > positionFloat("thresholdForLosingPositionInSeconds")) {
        _isPositionLost = true;
        advertisePositionIsLost();
        ZLV_LOG_VERBOSE("Position is lost");
    }
}

void __ZLVPositionManager::checkAndUpdateGpsSilenceState() {
    if (_lastGpsTime == 0) {
        return;
    }
    const double silence = steadySecondsSince(_lastGpsTime);
    const double silenceThreshold = positionFloat("gpsSilenceTimeInSeconds");
    // While silent the only way on is out; the exit test needs a fix younger than the threshold.
    if (_isInGpsSilence) {
        if (silenceThreshold > silence) {
            _isInGpsSilence = false;
            ZLV_LOG_VERBOSE("Exited GPS silence");
        }
        return;
    }
    if (silence < silenceThreshold) {
        return;
    }
    _isInGpsSilence = true;
    // The fix is forgotten and not merely marked old, so neither beacon silence nor the inertial
    // callback can publish it again.
    _lastGpsLocation = __ZLVGpsLocation();
    _gpsCalculatedLocation = __ZLVCalculatedLocation();
    ZLV_LOG_VERBOSE("Entered GPS silence");
    // With a valid raw position the beacons still carry the published location, and it stays.
    // Otherwise nothing supports it any more, and an empty one is sent.
    if (!_lastRawPosition.isValid()) {
        setLastProcessedLocation(__ZLVCalculatedLocation());
        setCurrentCalculatedLocation(_lastProcessedLocation);
        advertiseCurrentCalculatedLocation();
    }
}

// Runs on each tick and after each accepted beacon reading. The tick is needed because leaving a
// building shows in readings that no longer come, which checkForExit has to notice without one.
void __ZLVPositionManager::checkForBuildingChange() {
    _buildingEstimator->checkForExit();
    const int32_t candidate = _buildingEstimator->getCurrentBuilding();
    if (candidate == _currentBuildingId) {
        return;
    }
    if (candidate == ZLV::kUnset) {
        // The engines keep their state until the next updateEngineStates.
        _currentBuildingId = ZLV::kUnset;
        _currentSiteId = ZLV::kUnset;
        _siteCenter = __ZLVGeoPoint();
        return;
    }
    _currentBuildingId = candidate;
    // Building, site and centre are set in this order because each is found from the one before.
    // The three updates further down use all of them to choose settings and to convert shapes into
    // the site's frame.
    _currentSiteId = _siteBuildingCache.resolveSiteIdFromBuilding(candidate);
    _siteCenter = _siteBuildingCache.getSiteCenter(_currentSiteId);
    // Only logged: the change of building goes on, and conversions that use the centre will not
    // give usable results.
    if (!_siteCenter.isValid()) {
        ZLV_LOG_ERROR("Center point for site %d is not valid, positioning won't work correctly",
                      _currentSiteId);
    }
    updateConfiguration();
    updateObstacles();
    updateGraph();
    // Positions computed before this moment are in the old building's frame. The reset time lets
    // handleRawPosition and handleFusionPosition drop those that are still waiting in the queue.
    _rawPositionEngine->reset();
    _fusionEngine->reset();
    updateEngineStates();
}

// Right after the start one source may be heard before the others. Until the time has passed
// updateIndoorOutdoorState returns before it looks at any of them.
bool __ZLVPositionManager::isInIndoorOutdoorWarmup() const {
    return steadySecondsSince(_startTime) < positionFloat("indoorOutdoorWarmupDuration");
}

// More than a plain query: the estimator is updated to the present time, which is why the method
// is not const. The state machine calls it at most once per pass.
bool __ZLVPositionManager::isBeaconCoverageHigh() {
    return _beaconCoverageEstimator->update(__ZLVTime::now()) >= positionFloat("highBeaconCoverageThreshold");
}

void __ZLVPositionManager::updateIndoorOutdoorState() {
    if (isInIndoorOutdoorWarmup()) {
        return;
    }
    // A stored raw position counts only while beacons are heard and a building is known; the
    // satellite fix below is likewise tied to its own silence flag.
    const bool rawValid =
        !_isInBeaconSilence && _currentBuildingId != ZLV::kUnset && _lastRawPosition.isValid();
    const bool gpsValid = !_isInGpsSilence && _lastGpsLocation.isValid();
    switch (_indoorOutdoorState) {
    case kUnknownState:
        // High coverage speaks for indoors even when a satellite fix exists, but the state waits
        // for a raw position. With low coverage the fix wins, and a raw position decides only
        // without one.
        if (!_isInBeaconSilence) {
            if (isBeaconCoverageHigh()) {
                if (rawValid) {
                    _indoorOutdoorState = kIndoorState;
                }
            } else if (gpsValid) {
                _indoorOutdoorState = kOutdoorState;
            } else if (rawValid) {
                _indoorOutdoorState = kIndoorState;
            }
        } else if (gpsValid) {
            _indoorOutdoorState = kOutdoorState;
        }
        break;
    case kOutdoorState:
        // A few beacons heard from outside do not lead straight indoors: it takes high coverage
        // and a raw position. With low coverage and no fix left the state falls back to unknown,
        // where a raw position alone may lead indoors.
        if (isBeaconCoverageHigh()) {
            if (rawValid) {
                _indoorOutdoorState = kIndoorState;
            }
        } else if (!gpsValid) {
            _indoorOutdoorState = kUnknownState;
        }
        break;
    case kTransitionState:
        // The state is entered from indoors only and feeds both beacon and satellite positions to
        // fusion. Losing the fix does not end it; it lasts until coverage is high again with a raw
        // position, or until beacons fall silent.
        if (!_isInBeaconSilence) {
            if (rawValid && isBeaconCoverageHigh()) {
                _indoorOutdoorState = kIndoorState;
            }
        } else {
            _indoorOutdoorState = gpsValid ? kOutdoorState : kUnknownState;
        }
        break;
    case kIndoorState:
        // Silent beacons leave nothing to be indoors by. With beacons still heard, low coverage
        // leads to the transition only if a fix exists, so a weak spot inside a building changes
        // nothing.
        if (_isInBeaconSilence) {
            _indoorOutdoorState = gpsValid ? kOutdoorState : kUnknownState;
        } else if (!isBeaconCoverageHigh() && gpsValid) {
            _indoorOutdoorState = kTransitionState;
        }
        break;
    default:
        break;
    }
}

// ---- Inputs -----------------------------------------------------------------------------------------

bool __ZLVPositionManager::isStartedOrLog() const {
    // A callback queued before a stop may still arrive after it and must not bring back state that
    // resetState has cleared.
    if (!_isStarted) {
        ZLV_LOG_VERBOSE("Call ignored, since PositionManager is not started");
    }
    return _isStarted;
}

void __ZLVPositionManager::onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) {
    if (!isStartedOrLog()) {
        return;
    }
    if (!beaconData.isValid()) {
        ZLV_LOG_VERBOSE("Beacon is invalid for positioning, will ignore");
        return;
    }
    const __ZLVLocation location = beaconData.getLocation();
    // Checked before the beacon time is taken, so a beacon on an unknown level neither ends
    // silence nor votes for a building.
    if (!_siteBuildingCache.getLevel(location.getBuildingId(), location.getLevelIndex())) {
        ZLV_LOG_VERBOSE("Level %d does not exist in building %d, will ignore beacon reading",
                        location.getLevelIndex(), location.getBuildingId());
        return;
    }
    _lastBeaconTime = __ZLVTime::steadyMicroseconds();
    // Silence has to end before the building check below, because updateEngineStates keeps the
    // engines stopped as long as it lasts.
    if (_isInBeaconSilence) {
        checkAndUpdateBeaconSilenceState();
    }
    // The reading votes first and the building is checked afterwards, so the reading that tips the
    // balance is already used in the new building's frame.
    _buildingEstimator->feedBeaconData(beaconData);
    checkForBuildingChange();
    // Readings from another building take part in the choice of building but would mix floors and
    // frames in the engine.
    if (location.getBuildingId() != _currentBuildingId) {
        return;
    }
    const double distance = ZLV::rssiToDistance(beaconData.getRssi(), positionInteger("beaconPowerLevel"));
    // The conversion uses _siteCenter and so has to follow the building check, which may have
    // moved it. Coverage estimator and engine receive the same converted reading.
    const auto internal = __ZLVConversionHelper::toInternalBeaconData(beaconData, _siteCenter, distance);
    _beaconCoverageEstimator->feedBeaconData(internal);
    _rawPositionEngine->feedBeaconData(internal);
}

void __ZLVPositionManager::onLocationDataSupplierChangedServiceState(__ZLVPositioningServiceState state) {
    if (!isStartedOrLog()) {
        return;
    }
    // Suppliers may report a state again; listeners hear of changes only.
    if (state == _serviceState) {
        return;
    }
    _serviceState = state;
    advertisePositioningServiceStateChanged(state);
}

void __ZLVPositionManager::onLocationDataSupplierReceivedGpsLocation(const __ZLVGpsLocation& location) {
    // No started check: while stopped the manager is not registered with the supplier.
    ZLV_LOG_VERBOSE("Received GPS location <lat=%f, lon=%f, accuracy=%f>", location.getLat(),
                    location.getLon(), location.getAccuracy());
    if (!location.isValid()) {
        ZLV_LOG_INFO("Received GPS location is not valid, will ignore");
        return;
    }
    // The time is taken before the silence check, which measures from it and can then clear the
    // flag at once. The state update below would otherwise treat the new fix as absent.
    _lastGpsTime = __ZLVTime::steadyMicroseconds();
    if (_isInGpsSilence) {
        checkAndUpdateGpsSilenceState();
    }
    _lastGpsLocation = location;
    // Rebuilt for each fix, whatever the state: if beacons fall silent later, the fix is ready to
    // take over. In the unknown and indoor states it is only kept.
    _gpsCalculatedLocation = makeGpsCalculatedLocation();
    updateIndoorOutdoorState();
    if (_indoorOutdoorState == kOutdoorState) {
        ZLV_LOG_VERBOSE(
            "GPS location changed and location type is outdoor, processing GPS location directly");
        processCalculatedLocation(_gpsCalculatedLocation);
    } else if (_indoorOutdoorState == kTransitionState) {
        // During a transition the fix joins the beacon positions in the site's planar frame, which
        // needs a centre.
        if (!_siteCenter.isValid()) {
            return;
        }
        const __ZLVGeoPoint fix(location.getLat(), location.getLon());
        // The planar frame is meant for the surroundings of its centre; a fix further away than
        // the extent is left out and not projected.
        if (_siteCenter.distanceTo(fix) > positionFloat("internalCoordinatesProjectionExtent")) {
            ZLV_LOG_INFO(
                "Received GPS location is too far from the current site, won't feed into positioning engine");
            return;
        }
        const __ZLVRawPosition position = toRawPosition(location);
        processRawPosition(position);
        advertiseRawPosition(position);
    }
}

// A satellite fix carries no level, so the raw position takes the level of the last processed
// location and fusion sees no change of floor from it.
__ZLVRawPosition __ZLVPositionManager::toRawPosition(const __ZLVGpsLocation& location) {
    const __ZLVPoint point = __ZLVConversionHelper::toInternalCoordinates(
        __ZLVGeoPoint(location.getLat(), location.getLon()), _siteCenter);
    return __ZLVRawPosition(__ZLVRawPosition::kGpsType, _lastProcessedLocation.getLevelIndex(),
                            location.getTimestamp(), point.getX(), point.getY(), location.getAccuracy());
}

void __ZLVPositionManager::onRawPositionEngineCalculatedPosition(const __ZLVRawPosition& position) {
    // Moves the engine's result to the manager's queue, where the state may be touched. The task
    // holds a copy of the position and a weak pointer, so it neither keeps the manager alive nor
    // runs on one that is gone.
    _queue->dispatch([weak = weak_from_this(), position] {
        if (const auto self = weak.lock()) {
            self->handleRawPosition(position);
        }
    });
}

void __ZLVPositionManager::handleRawPosition(const __ZLVRawPosition& position) {
    if (!isStartedOrLog()) {
        return;
    }
    // Computed before the engine was reset: it belongs to the building or state left behind.
    if (position.getTimestamp() < _rawPositionEngine->getLastResetTime()) {
        return;
    }
    // Stored even if invalid or received outdoors, because the indoor/outdoor state is derived
    // from it. The state is updated before the test below, so the position that brings the user
    // indoors is itself processed.
    _lastRawPosition = position;
    updateIndoorOutdoorState();
    // Outdoors the satellite fixes supply the published location, and a beacon position must not
    // compete with them.
    if (position.isValid() && _indoorOutdoorState != kOutdoorState) {
        processRawPosition(position);
    }
    advertiseRawPosition(position);
}

void __ZLVPositionManager::onRawPositionEngineChoseBeacons(
    const std::vector<__ZLVInternalBeaconData>& beacons) {
    // The beacons are copied into the task, as the engine's vector need not outlive this call.
    _queue->dispatch([weak = weak_from_this(), beacons] {
        if (const auto self = weak.lock()) {
            if (self->isStartedOrLog()) {
                self->advertiseChosenBeacons(beacons);
            }
        }
    });
}

void __ZLVPositionManager::onFusionEngineCalculatedPosition(const __ZLVFusionPosition& position) {
    _queue->dispatch([weak = weak_from_this(), position] {
        if (const auto self = weak.lock()) {
            self->handleFusionPosition(position);
        }
    });
}

void __ZLVPositionManager::handleFusionPosition(const __ZLVFusionPosition& position) {
    if (!isStartedOrLog()) {
        return;
    }
    // Computed before the last reset or restart of the fusion engine, so it may be in another
    // building's frame.
    if (position.getTimestamp() < _fusionEngine->getLastResetTime()) {
        return;
    }
    ZLV_LOG_VERBOSE("Fusion position calculated (%f, %f) ± %f, heading: %f ± %f, level: %d", position.getX(),
                    position.getY(), position.getAccuracy(), position.getHeading(),
                    position.getHeadingAccuracy(), position.getLevel());
    // The location is labelled with the state, site and building of this moment, which is why
    // results from before a reset must have been dropped above.
    processCalculatedLocation(__ZLVConversionHelper::toExternalCalculatedLocation(
        position, _indoorOutdoorState, engineLocationState(), _currentSiteId, _currentBuildingId,
        _siteCenter));
}

void __ZLVPositionManager::onFusionEngineUpdatedState(const __ZLVTransform2D& transform) {
    _queue->dispatch([weak = weak_from_this(), transform] {
        if (const auto self = weak.lock()) {
            if (self->isStartedOrLog()) {
                self->advertiseFusionState(transform);
            }
        }
    });
}

void __ZLVPositionManager::onSensorDataSupplierReceivedInertialData(const __ZLVInertialData& data) {
    if (!isStartedOrLog()) {
        return;
    }
    // With a period of 0.02 s, samples less than 0.014 s after the last accepted one are dropped;
    // gaps above 0.03 s are logged but used. The time of a dropped sample is not kept, so a fast
    // source is thinned out and not blocked.
    const double period = positionFloat("sensorSamplingPeriodInSeconds");
    const double interval = __ZLVTime::toSeconds(data.getTimestamp() - _lastInertialSampleTime);
    // A sample older than the last one means the sample clock was set back: it starts over from this
    // sample instead of dropping everything until the clock catches up.
    if (interval >= 0.0 && 0.7 * period > interval) {
        ZLV_LOG_VERBOSE("Sensor rate is faster than expected, ignoring sensor data");
        return;
    }
    if (interval > 1.5 * period) {
        ZLV_LOG_VERBOSE("Sensor rate is slower than expected, positioning might not work properly");
    }
    _lastInertialSampleTime = data.getTimestamp();

    if (data.hasAccelerometer() && data.hasGyroscope()) {
        _fusionEngine->feedSensorData(data);
    } else if (positionBoolean("isFusionEnabled")) {
        ZLV_LOG_WARNING("Critical sensors are missing, fusion will be disabled");
        if (_configurationManager) {
            auto runtime = std::make_shared<__ZLVConfiguration>(true);
            // Fusion needs accelerometer and gyroscope. The runtime configuration carries just
            // this setting, and once it is merged processRawPosition publishes raw positions
            // directly instead of waiting for an engine without input.
            runtime->getPositionManagerConfiguration()->setBoolean("isFusionEnabled", false, false);
            _configurationManager->updateRuntimeConfiguration(runtime);
            // The merge is done when the call returns: take it now, so that the samples queued before the
            // change notification do not ask again.
            updateConfiguration();
        }
    }

    updateHeading(data);

    // Satellite fixes may be far apart while the user turns. Outdoors the last fix is therefore
    // published again with the heading just updated, which is why updateHeading comes first.
    if (_indoorOutdoorState == kOutdoorState && _lastGpsLocation.isValid() &&
        __ZLVTime::secondsSince(_gpsCalculatedLocation.getTimestamp()) >=
            kPositionManagerGpsHeadingRefreshPeriod) {
        _gpsCalculatedLocation = makeGpsCalculatedLocation();
        processCalculatedLocation(_gpsCalculatedLocation);
    }
}

void __ZLVPositionManager::updateHeading(const __ZLVInertialData& data) {
    bool updated = false;
    // A platform sample prefers the compass heading, once one has been received. Other samples,
    // and platform samples before that, use the direction found from accelerometer and
    // magnetometer; without both the old heading stays.
    if (data.getType() == kPositionManagerPlatformSampleType && _compassHeading != ZLV::kUnsetReal) {
        _heading = _compassHeading;
        updated = true;
    } else if (data.hasAccelerometer() && data.hasMagnetometer()) {
        const __ZLVQuaternion rotation = _attitudeEstimator->orientationFromAccelerometerAndMagnetometer(
            *data.accelerometer(), *data.getMagnetometer());
        // The rotation gives a heading in the engine's own convention, which is converted to the
        // one used in published locations.
        _heading = __ZLVConversionHelper::toExternalHeading(ZLV::headingFromRotation(rotation));
        updated = true;
    }
    const double offset = positionFloat("headingOffset");
    // The offset is in degrees and the heading in radians. It is added only to a heading set in
    // this call: with an offset of 10 degrees, a heading left over from before would otherwise
    // turn by another 10 degrees on each sample.
    if (updated && offset != ZLV::kUnsetReal) {
        _heading = ZLV::normalizeAngle(ZLV::toRadians(offset) + _heading);
    }
}

void __ZLVPositionManager::onSensorDataSupplierReceivedBarometerData(const __ZLVBarometerData& data) {
    if (!isStartedOrLog()) {
        return;
    }
    _fusionEngine->feedBarometerData(data);
    _rawPositionEngine->onAltitudeChanged(data);
}

void __ZLVPositionManager::onSensorDataSupplierReceivedCompassOrientation(double heading) {
    if (!isStartedOrLog()) {
        return;
    }
    // Only stored here. It reaches _heading with the next inertial sample of the platform type,
    // where the offset is added.
    _compassHeading = ZLV::normalizeAngle(heading);
}

// ---- Processing and publishing ----------------------------------------------------------------------

__ZLVCalculatedLocation __ZLVPositionManager::makeGpsCalculatedLocation() const {
    return __ZLVCalculatedLocation(_lastGpsLocation, __ZLVCalculatedLocation::Heading(_heading));
}

int32_t __ZLVPositionManager::engineLocationState() const {
    // Faded and lost follow the silence of the beacons, which says little while satellite fixes
    // also support the location.
    if (_indoorOutdoorState == kOutdoorState || _indoorOutdoorState == kTransitionState) {
        return static_cast<int32_t>(__ZLVCalculatedLocationState::Active);
    }
    // Tested before the faded flag, as a lost position is normally faded too and the stronger
    // state has to win.
    if (_isPositionLost) {
        return static_cast<int32_t>(__ZLVCalculatedLocationState::Lost);
    }
    if (_isPositionFaded) {
        return static_cast<int32_t>(__ZLVCalculatedLocationState::Faded);
    }
    return static_cast<int32_t>(__ZLVCalculatedLocationState::Active);
}

void __ZLVPositionManager::processRawPosition(const __ZLVRawPosition& position) {
    ZLV_LOG_VERBOSE("Raw position <%.2f, %.2f> on lvl %d with accuracy = %f", position.getX(),
                    position.getY(), position.getLevel(), position.getAccuracy());
    // Must match updateEngineStates, which runs the fusion engine under these conditions only: a
    // position handed to a stopped engine would not lead to a location.
    const bool fusionOn = _isInForeground && positionBoolean("isFusionEnabled");
    if (position.getType() == __ZLVRawPosition::kBeaconType) {
        if (fusionOn) {
            // Restarted before the new position is fed, so that fusion begins on the new level
            // with it. Both locations must be valid, or the first position after a reset would
            // count as a level change.
            if (positionBoolean("shouldResetFusionOnLevelChange") && _lastProcessedLocation.isValid() &&
                position.isValid() && _lastProcessedLocation.getLevelIndex() != position.getLevel()) {
                ZLV_LOG_VERBOSE("Level changed, restarting fusion");
                _fusionEngine->restart();
            }
            ZLV_LOG_VERBOSE("Sending raw beacon position to fusion engine");
            // Nothing is published here: the location follows when the engine calls back through
            // handleFusionPosition.
            _fusionEngine->feedRawPosition(position);
            return;
        }
        ZLV_LOG_VERBOSE("App is not active or engine is disabled, using raw beacon position directly");
        processCalculatedLocation(__ZLVConversionHelper::toExternalCalculatedLocation(
            position, _indoorOutdoorState, engineLocationState(), _currentSiteId, _currentBuildingId,
            _siteCenter));
        return;
    }
    // Satellite positions are used through fusion or not at all. A smaller accuracy value is
    // better: with a threshold of 20, a fix of 15 or 20 passes and one of 25 is dropped.
    if (position.getType() == __ZLVRawPosition::kGpsType && fusionOn &&
        positionFloat("gpsAccuracyThresholdForFusion") >= position.getAccuracy()) {
        ZLV_LOG_VERBOSE("Sending raw GPS position to fusion engine");
        _fusionEngine->feedRawPosition(position);
    }
}

bool __ZLVPositionManager::isPublishable(const __ZLVCalculatedLocation& location) {
    switch (location.getType()) {
    case __ZLVCalculatedLocationType::Indoor:
    case __ZLVCalculatedLocationType::Transition:
    case __ZLVCalculatedLocationType::Unknown:
        if (!location.isValid()) {
            ZLV_LOG_WARNING("Calculated invalid indoor location (%s), won't process further",
                            location.toString().c_str());
            return false;
        }
        return true;
    // Coordinates are enough outdoors, as a fix has no level or building. assignOutdoorBuilding
    // adds them later, if a building is configured for it.
    case __ZLVCalculatedLocationType::Outdoor:
        if (!location.isGeoValid()) {
            ZLV_LOG_WARNING("Calculated invalid outdoor location (%s), won't process further",
                            location.toString().c_str());
            return false;
        }
        return true;
    }
    return true;
}

// The common end of the beacon, fusion and satellite paths. The location is taken by value,
// because building, heading and the augmented reality correction are written into it on the way.
void __ZLVPositionManager::processCalculatedLocation(__ZLVCalculatedLocation location) {
    if (!isPublishable(location)) {
        return;
    }
    // The location type is compared with the state constants as a number, so the two enumerations
    // must keep the same values for the same meaning.
    const int32_t type = static_cast<int32_t>(location.getType());
    if (type == kOutdoorState) {
        assignOutdoorBuilding(location);
    } else if (type == kIndoorState || type == kTransitionState || type == kUnknownState) {
        // A raw position converted directly may have no heading. The sensor heading fills in only
        // if a heading offset is configured, and a heading already present, such as one from
        // fusion, is kept.
        if (location.getHeading() == ZLV::kUnsetReal && positionFloat("headingOffset") != ZLV::kUnsetReal) {
            location.setHeading(_heading);
        }
    }
    // Compared before the last processed location is overwritten below. Listeners therefore hear
    // of the new level before they get the location on it.
    const int32_t previousLevel = _lastProcessedLocation.getLevelIndex();
    if (location.getLevelIndex() != previousLevel) {
        ZLV_LOG_VERBOSE("Level changed from %d to %d", previousLevel, location.getLevelIndex());
        advertiseDetectedPositionLevelChange(location.getBuildingId(), location.getLevelIndex());
    }
    // Has to run before setLastProcessedLocation: it compares the building with that of the
    // previous location to see whether the coordinator must be replaced.
    location = feedLocationToAr(location);
    setLastProcessedLocation(location);
    setCurrentCalculatedLocation(location);
    setLastValidCalculatedLocation(location);
    advertiseCurrentCalculatedLocation();
}

void __ZLVPositionManager::assignOutdoorBuilding(__ZLVCalculatedLocation& location) {
    const int32_t outdoorBuildingId = positionInteger("outdoorBuildingInternalIdentifier");
    // Without a configured outdoor building the location keeps its own level, site and building
    // ids.
    if (outdoorBuildingId == ZLV::kUnset) {
        return;
    }
    location.setLevelIndex(positionInteger("outdoorLevelIndex"));
    location.setSiteId(_siteBuildingCache.resolveSiteIdFromBuilding(outdoorBuildingId));
    location.setBuildingId(outdoorBuildingId);
}

void __ZLVPositionManager::setLastProcessedLocation(const __ZLVCalculatedLocation& location) {
    _lastProcessedLocation = location;
    // An atomic copy of the building id for the augmented reality callbacks, which read it without
    // going through the queue.
    _lastProcessedBuildingId.store(location.getBuildingId());
}

// ---- Augmented reality ------------------------------------------------------------------------------

void __ZLVPositionManager::setArCoordinatorFactory(ArCoordinatorFactory factory) {
    std::lock_guard lock(_arMutex);
    // Used from the next coordinator on; an existing one is not replaced.
    _arCoordinatorFactory = std::move(factory);
}

std::shared_ptr<__ZLVARCoordinator> __ZLVPositionManager::currentArCoordinator() const {
    // The returned pointer keeps the coordinator alive after the lock is released, even if another
    // thread replaces or drops it meanwhile.
    std::lock_guard lock(_arMutex);
    return _arCoordinator;
}

std::shared_ptr<__ZLVARCoordinator> __ZLVPositionManager::makeArCoordinator(int32_t buildingId) {
    if (buildingId == ZLV::kUnset) {
        ZLV_LOG_WARNING("Cannot initialize ARCoordinator for invalid building");
        return nullptr;
    }
    const int32_t siteId = _siteBuildingCache.resolveSiteIdFromBuilding(buildingId);
    // The centre of the requested building's site and not _siteCenter, since this building need
    // not be the one chosen by the estimator. Without an obstacle manager the trees stay empty.
    const __ZLVGeoPoint reference = _siteBuildingCache.getSiteCenter(siteId);
    __ZLVARCoordinator::BspTrees trees;
    if (_obstacleManager) {
        trees = __ZLVPolygonHelper::createBspTrees(
            _obstacleManager->getObstaclesForBuilding(siteId, buildingId), reference);
    }
    ZLV_LOG_VERBOSE("Initializing ARCoordinator for buildingId = %d", buildingId);
    std::shared_ptr<__ZLVConfiguration> configuration =
        _configurationManager ? _configurationManager->getConfiguration(buildingId) : nullptr;
    // Falls back to the configuration in use when the building has none or there is no manager.
    if (!configuration) {
        configuration = _configuration;
    }
    const __ZLVConfiguration::Section section = configuration->getAugmentingRealityConfiguration();
    ArCoordinatorFactory factory;
    {
        std::lock_guard lock(_arMutex);
        // Copied under the lock and called after it, so the factory does not run with the mutex
        // held.
        factory = _arCoordinatorFactory;
    }
    if (factory) {
        return factory(buildingId, section, std::move(trees));
    }
    return std::make_shared<__ZLVARCoordinator>(section, std::move(trees));
}

bool __ZLVPositionManager::initializeArCoordinator(int32_t buildingId) {
    // Made before the mutex is taken: making it waits on the obstacle, site-building and configuration
    // managers' queues.
    auto coordinator = makeArCoordinator(buildingId);
    // Noted before the move, which leaves the local pointer null. A failed attempt also replaces
    // the old coordinator, so none for a former building stays in use.
    const bool made = coordinator != nullptr;
    std::lock_guard lock(_arMutex);
    _arCoordinator = std::move(coordinator);
    return made;
}

void __ZLVPositionManager::onARControllerChangedState(__ZLVARControllerState state) {
    if (state == __ZLVARControllerState::Stopped) {
        ZLV_LOG_VERBOSE("Destroying ARCoordinator");
        std::lock_guard lock(_arMutex);
        _arCoordinator.reset();
    } else if (state == __ZLVARControllerState::Started) {
        // The building of the last processed location. If there is none yet no coordinator is
        // made, and feedLocationToAr does not make one later: it takes another started callback.
        const int32_t buildingId = _lastProcessedBuildingId.load();
        if (!initializeArCoordinator(buildingId)) {
            ZLV_LOG_WARNING("Cannot initialize ARCoordinator for buildingId = %d, won't start AR session",
                            buildingId);
        }
    }
}

void __ZLVPositionManager::onARControllerUpdatedCameraTransform(const __ZLVARCameraTransform& transform,
                                                                double timestamp,
                                                                __ZLVARTrackingState trackingState,
                                                                __ZLVARTrackingStateReason reason) {
    // Camera poses enter the alignment only while tracking is normal.
    if (trackingState != __ZLVARTrackingState::Normal) {
        return;
    }
    const auto coordinator = currentArCoordinator();
    if (!coordinator) {
        ZLV_LOG_WARNING(
            "ARCoordinator is not initialized yet, possibly missed ARController started callback");
        return;
    }
    const double floorX = transform.getFloorX();
    const double floorY = transform.getFloorY();
    ZLV_LOG_VERBOSE("Passing AR position update to ARCoordinator: <%f, %f>, state/reason: <%d, %d>", floorX,
                    floorY, static_cast<int>(trackingState), static_cast<int>(reason));
    coordinator->addARPosition(floorX, floorY, transform.getPitchCompensatedYaw(), timestamp);
}

__ZLVAffineTransform __ZLVPositionManager::getArTransform() const {
    const auto coordinator = currentArCoordinator();
    // Without a coordinator callers get a default transform and not an error.
    return coordinator ? coordinator->getTransform() : __ZLVAffineTransform();
}

// Gives the location to the coordinator and returns the corrected one. Whenever a step is not
// possible the location comes back unchanged, so positioning goes on without augmented reality.
__ZLVCalculatedLocation __ZLVPositionManager::feedLocationToAr(const __ZLVCalculatedLocation& location) {
    auto coordinator = currentArCoordinator();
    if (!coordinator || !location.isValid()) {
        return location;
    }
    // The coordinator holds the obstacle trees of one building and is made anew for another. The
    // local pointer has to be fetched again afterwards, because it still refers to the old one.
    if (location.getBuildingId() != _lastProcessedLocation.getBuildingId()) {
        if (!initializeArCoordinator(location.getBuildingId())) {
            ZLV_LOG_WARNING("Cannot reinitialize ARCoordinator for new buildingId = %d, stopping AR session",
                            location.getBuildingId());
            return location;
        }
        coordinator = currentArCoordinator();
    }
    // The same centre serves for the way into the planar frame and back, so the correction is not
    // mixed with a shift between two sites.
    const __ZLVGeoPoint reference = _siteBuildingCache.getSiteCenter(location.getSiteId());
    if (!reference.isValid()) {
        ZLV_LOG_WARNING("Conversion reference is not valid, won't feed location to AR");
        return location;
    }
    const __ZLVInternalCalculatedLocation internal =
        __ZLVConversionHelper::toInternalCalculatedLocation(location, reference);
    ZLV_LOG_VERBOSE("Passing Zelvor position update to ARCoordinator: <%f, %f> %f rad.",
                    internal.position.getX(), internal.position.getY(), internal.getHeading());
    coordinator->addZelvorLocation(internal, __ZLVTime::toSeconds(location.getTimestamp()));

    // Read after the location was added, so the corrected values already take it into account.
    const __ZLVPoint correctedPoint = coordinator->getCorrectedZelvorPosition();
    const double correctedInternalHeading = coordinator->getCorrectedZelvorHeading();
    const double headingSpread = coordinator->getHeadingSpread();
    const __ZLVGeoPoint corrected = __ZLVConversionHelper::toExternalCoordinates(correctedPoint, reference);
    // Unset is a marker and not an angle; converted, it would look like a real heading.
    const double correctedHeading = correctedInternalHeading == ZLV::kUnsetReal
                                        ? ZLV::kUnsetReal
                                        : __ZLVConversionHelper::toExternalHeading(correctedInternalHeading);
    ZLV_LOG_VERBOSE("AR-corrected Zelvor position: <%f, %f>, heading: %f, heading spread: %f",
                    corrected.getLat(), corrected.getLon(), correctedHeading, headingSpread);

    __ZLVCalculatedLocation arLocation = location;
    arLocation.setGeoPoint(corrected);
    arLocation.setHeading(correctedHeading);
    arLocation.setHeadingAccuracy(headingSpread);
    // Debug listeners receive both versions, corrected and uncorrected, for each location that
    // gets this far.
    advertiseCalculatedARLocation(arLocation);
    advertiseCalculatedFusionLocation(location);
    // Until the coordinator's estimate exists its corrected position is unset: the location goes out
    // as it came.
    return arLocation.isValid() ? arLocation : location;
}

void __ZLVPositionManager::feedExternalCalculatedLocation(const __ZLVCalculatedLocation& location) {
    _queue->dispatch([weak = weak_from_this(), location] {
        if (const auto self = weak.lock()) {
            self->handleExternalCalculatedLocation(location);
        }
    });
}

void __ZLVPositionManager::handleExternalCalculatedLocation(const __ZLVCalculatedLocation& location) {
    // An external location replaces the manager's own positioning, which would otherwise soon
    // overwrite it.
    if (_isStarted) {
        stop();
    }
    if (!isPublishable(location)) {
        return;
    }
    // Compared with the current location, as this path does not set the last processed one. A run
    // of external locations on one level thus reports the level once.
    const int32_t currentLevel = getCurrentCalculatedLocation().getLevelIndex();
    if (location.getLevelIndex() != currentLevel) {
        ZLV_LOG_VERBOSE("Level changed from %d to %d", currentLevel, location.getLevelIndex());
        advertiseDetectedPositionLevelChange(location.getBuildingId(), location.getLevelIndex());
    }
    setCurrentCalculatedLocation(location);
    setLastValidCalculatedLocation(location);
    advertiseCurrentCalculatedLocation();
}

void __ZLVPositionManager::populateLocationObjects(__ZLVCalculatedLocation& location) {
    // Each object is found through the one below it, so an unknown level leaves all three null.
    // They are set even then, to clear objects that came with the location.
    const auto level = _siteBuildingCache.getLevel(location.getBuildingId(), location.getLevelIndex());
    const auto building = level ? level->getBuilding() : nullptr;
    const auto site = building ? building->getSite() : nullptr;
    location.setLevel(level);
    location.setBuilding(building);
    location.setSite(site);
}

void __ZLVPositionManager::setCurrentCalculatedLocation(__ZLVCalculatedLocation location) {
    // The objects are looked up before the mutex is taken, so that readers on other threads do not
    // wait for the lookup. The last valid location works the same way with its own mutex.
    populateLocationObjects(location);
    std::lock_guard lock(_locationMutex);
    _currentCalculatedLocation = std::move(location);
}

void __ZLVPositionManager::setLastValidCalculatedLocation(__ZLVCalculatedLocation location) {
    populateLocationObjects(location);
    std::lock_guard lock(_lastValidLocationMutex);
    _lastValidCalculatedLocation = std::move(location);
}

__ZLVCalculatedLocation __ZLVPositionManager::getCurrentCalculatedLocation() const {
    // Returns a copy made under the lock, so a caller on any thread keeps a consistent location
    // while the manager goes on.
    std::lock_guard lock(_locationMutex);
    return _currentCalculatedLocation;
}

__ZLVCalculatedLocation __ZLVPositionManager::getLastValidCalculatedLocation() const {
    std::lock_guard lock(_lastValidLocationMutex);
    return _lastValidCalculatedLocation;
}

void __ZLVPositionManager::advertiseCurrentCalculatedLocation() {
    // One copy is taken for all listeners, so they get the same location even if a newer one is
    // stored meanwhile.
    const __ZLVCalculatedLocation location = getCurrentCalculatedLocation();
    advertiseToAllListeners([location](__ZLVPositionManagerListener* listener) {
        listener->onPositionManagerCalculatedLocation(location);
    });
}

void __ZLVPositionManager::advertisePositioningServiceStateChanged(__ZLVPositioningServiceState state) {
    advertiseToAllListeners([state](__ZLVPositionManagerListener* listener) {
        listener->onPositionManagerPositioningServiceStateChanged(state);
    });
}

void __ZLVPositionManager::advertiseDetectedPositionLevelChange(int32_t buildingId, int32_t levelIndex) {
    auto level = _siteBuildingCache.getLevel(buildingId, levelIndex);
    if (!level) {
        ZLV_LOG_WARNING("Could not find level object for buildingId = %d, levelIndex = %d", buildingId,
                        levelIndex);
        level = std::make_shared<__ZLVLevel>(levelIndex, "", "", nullptr, "");
    }
    advertiseToAllListeners([level](__ZLVPositionManagerListener* listener) {
        listener->onPositionManagerDetectedPositionLevelChange(level);
    });
}

void __ZLVPositionManager::advertisePositionIsFading() {
    advertiseToAllListeners(
        [](__ZLVPositionManagerListener* listener) { listener->onPositionManagerPositionIsFading(); });
}

void __ZLVPositionManager::advertisePositionIsLost() {
    advertiseToAllListeners(
        [](__ZLVPositionManagerListener* listener) { listener->onPositionManagerPositionIsLost(); });
}

void __ZLVPositionManager::advertiseRawPosition(const __ZLVRawPosition& position) {
    // Always marked active, also in silence: the raw output is shown as computed, apart from the
    // faded and lost states of the published location.
    const auto location = __ZLVConversionHelper::toExternalCalculatedLocation(
        position, _indoorOutdoorState, static_cast<int32_t>(__ZLVCalculatedLocationState::Active),
        _currentSiteId, _currentBuildingId, _siteCenter);
    advertiseToAllListeners([position, location](__ZLVPositionManagerListener* listener) {
        // Debug listeners are registered in the same list as the others and recognised by their
        // type; the rest are skipped without a call.
        if (auto* debug = dynamic_cast<__ZLVPositionManagerDebugListener*>(listener)) {
            debug->onPositionManagerCalculatedRawPosition(position);
            debug->onPositionManagerCalculatedRawLocation(location);
        }
    });
}

void __ZLVPositionManager::advertiseChosenBeacons(const std::vector<__ZLVInternalBeaconData>& beacons) {
    advertiseToAllListeners([beacons](__ZLVPositionManagerListener* listener) {
        if (auto* debug = dynamic_cast<__ZLVPositionManagerDebugListener*>(listener)) {
            debug->onPositionManagerChosenBeacons(beacons);
        }
    });
}

void __ZLVPositionManager::advertiseCalculatedARLocation(const __ZLVCalculatedLocation& location) {
    advertiseToAllListeners([location](__ZLVPositionManagerListener* listener) {
        if (auto* debug = dynamic_cast<__ZLVPositionManagerDebugListener*>(listener)) {
            debug->onPositionManagerCalculatedARLocation(location);
        }
    });
}

void __ZLVPositionManager::advertiseCalculatedFusionLocation(const __ZLVCalculatedLocation& location) {
    advertiseToAllListeners([location](__ZLVPositionManagerListener* listener) {
        if (auto* debug = dynamic_cast<__ZLVPositionManagerDebugListener*>(listener)) {
            debug->onPositionManagerCalculatedFusionLocation(location);
        }
    });
}

void __ZLVPositionManager::advertiseFusionState(const __ZLVTransform2D& transform) {
    advertiseToAllListeners([transform](__ZLVPositionManagerListener* listener) {
        if (auto* debug = dynamic_cast<__ZLVPositionManagerDebugListener*>(listener)) {
            debug->onPositionManagerUpdatedFusionState(transform);
        }
    });
}

// ---- Configuration ----------------------------------------------------------------------------------

double __ZLVPositionManager::positionFloat(const char* key) const {
    // Read from the current configuration on each call, so new settings apply from the next use on
    // and callers need not keep values.
    return _configuration->getPositionManagerConfiguration()->getFloat(std::string(key));
}

bool __ZLVPositionManager::positionBoolean(const char* key) const {
    return _configuration->getPositionManagerConfiguration()->getBoolean(std::string(key));
}

int32_t __ZLVPositionManager::positionInteger(const char* key) const {
    return static_cast<int32_t>(
        _configuration->getPositionManagerConfiguration()->getInteger(std::string(key)));
}

double __ZLVPositionManager::steadySecondsSince(int64_t steadyMicroseconds) {
    // Measured on the steady clock, so setting the system time neither starts nor ends a silence.
    // The times are in microseconds: a difference of 2500000 gives 2.5 s.
    return static_cast<double>(__ZLVTime::steadyMicroseconds() - steadyMicroseconds) / 1e6;
}
