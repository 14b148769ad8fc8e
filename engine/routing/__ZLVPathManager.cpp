#include "engine/routing/__ZLVPathManager.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVGraphManager.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVObstacleManager.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "engine/routing/__ZLVPathfinderHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <utility>

namespace {

// Metres walked while changing one level in the building: typicalLevelTransitionTime (minutes) times
// typicalWalkingSpeed (metres per minute); the catalogue defaults without a configuration manager.
double pathManagerLevelFactor(const std::shared_ptr<__ZLVConfigurationManager>& configurationManager,
                              int32_t buildingId) {
    std::shared_ptr<__ZLVConfiguration> configuration =
        configurationManager ? configurationManager->getConfiguration(buildingId) : nullptr;
    if (!configuration) {
        configuration = std::make_shared<__ZLVConfiguration>(false);
    }
    const auto section = configuration->getPathManagerConfiguration();
    return section->getFloat("typicalLevelTransitionTime") * section->getFloat("typicalWalkingSpeed");
}

// The building's "PathManager" section; catalogue defaults without a configuration manager or one for the
// building.
__ZLVConfiguration::Section
pathManagerSection(const std::shared_ptr<__ZLVConfigurationManager>& configurationManager,
                   int32_t buildingId) {
    std::shared_ptr<__ZLVConfiguration> configuration =
        configurationManager ? configurationManager->getConfiguration(buildingId) : nullptr;
    if (!configuration) {
        configuration = std::make_shared<__ZLVConfiguration>(false);
    }
    return configuration->getPathManagerConfiguration();
}

bool pathManagerHasValidLocation(const std::shared_ptr<__ZLVLocationAware>& place) {
    return place && place->getLocation().isValid();
}

} // namespace

__ZLVPathManager::__ZLVPathManager(std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                   std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                                   std::shared_ptr<__ZLVGraphManager> graphManager,
                                   std::shared_ptr<__ZLVObstacleManager> obstacleManager,
                                   std::weak_ptr<__ZLVPositionManager> positionManager)
    : __ZLVPeriodicManagerBase("PathManager", std::chrono::milliseconds(250)),
      _configurationManager(std::move(configurationManager)),
      _siteBuildingManager(std::move(siteBuildingManager)), _graphManager(std::move(graphManager)),
      _obstacleManager(std::move(obstacleManager)), _positionManager(std::move(positionManager)) {}

__ZLVPathManager::~__ZLVPathManager() {
    stopQueue();
}

void __ZLVPathManager::start() {
    setStarted(
        true,
        [this] {
            const auto self = shared_from_this();
            if (_configurationManager) {
                _configurationManager->addListener(self, _queue);
            }
            if (_graphManager) {
                _graphManager->addListener(self, _queue);
            }
            if (_obstacleManager) {
                _obstacleManager->addListener(self, _queue);
            }
            if (const auto positionManager = _positionManager.lock()) {
                positionManager->addListener(self, _queue);
            }
            ZLV_LOG_VERBOSE("PathManager initialized");
        },
        [] { ZLV_LOG_WARNING("PathManager already started, won't start again"); });
}

void __ZLVPathManager::stop() {
    setStarted(
        false,
        [this] {
            const auto self = shared_from_this();
            if (_configurationManager) {
                _configurationManager->removeListener(self);
            }
            if (_graphManager) {
                _graphManager->removeListener(self);
            }
            if (_obstacleManager) {
                _obstacleManager->removeListener(self);
            }
            if (const auto positionManager = _positionManager.lock()) {
                positionManager->removeListener(self);
            }
            endPathSession();
            pauseTimerIfRunning();
            ZLV_LOG_VERBOSE("PathManager stopped");
        },
        [] {});
}

void __ZLVPathManager::onTimerTick() {
    if (_pathSession) {
        _pathSession->recalculatePath(__ZLVTime::now());
    }
}

std::shared_ptr<__ZLVPathSession> __ZLVPathManager::startPathSession(const Destinations& destinations) {
    std::shared_ptr<__ZLVPathSession> result;
    _queue->dispatchSync([&] {
        if (!_isStarted) {
            ZLV_LOG_WARNING("PathManager is not started, won't start path session");
            return;
        }
        if (_pathSession) {
            // Before the new route is tried, so that a failed start leaves no session at all.
            ZLV_LOG_WARNING("Multiple sessions are not supported yet, aborting existing session...");
            endPathSession();
            pauseTimerIfRunning();
        }
        const auto path = calculatePath(_lastCalculatedLocation, destinations);
        if (!path) {
            ZLV_LOG_WARNING("Could not find path, cannot start path session");
            return;
        }
        const auto pathfinder = getPathfinder(_lastCalculatedLocation->getSiteId());
        if (!pathfinder) {
            ZLV_LOG_WARNING("Cannot get valid Pathfinder, cannot start path session");
            return;
        }
        const auto configurations =
            _configurationManager
                ? _configurationManager->getConfigurations(_lastCalculatedLocation->getSiteId())
                : __ZLVPathfinderHelper::Configurations();
        _pathSession =
            std::make_shared<__ZLVPathSession>(pathfinder, path, configurations, _siteBuildingManager);
        _pathSession->addListener(shared_from_this(), _queue);
        _pathSession->recalculatePath(__ZLVTime::now());
        resumeTimerIfPaused();
        advertiseStartedPathSession(_pathSession);
        result = _pathSession;
    });
    return result;
}

std::shared_ptr<__ZLVPath> __ZLVPathManager::calculatePath(const Destinations& destinations) {
    std::shared_ptr<__ZLVPath> result;
    _queue->dispatchSync([&] { result = calculatePath(_lastCalculatedLocation, destinations); });
    return result;
}

std::shared_ptr<__ZLVPath> __ZLVPathManager::calculatePath(const std::shared_ptr<__ZLVLocationAware>& source,
                                                           const Destinations& destinations) {
    std::shared_ptr<__ZLVPath> result;
    _queue->dispatchSync([&] {
        if (!_isStarted) {
            ZLV_LOG_WARNING("PathManager is not started, won't calculate path");
            return;
        }
        if (!pathManagerHasValidLocation(source)) {
            ZLV_LOG_WARNING("Pathfinding source location is not valid, cannot calculate path");
            return;
        }
        const auto destination = getClosestDestination(source, destinations);
        if (!pathManagerHasValidLocation(destination)) {
            ZLV_LOG_WARNING("Pathfinding destination location is not valid, cannot calculate path");
            return;
        }
        const int32_t siteId = source->getLocation().getSiteId();
        if (siteId != destination->getLocation().getSiteId()) {
            ZLV_LOG_WARNING("Multi-site pathfinding is not supported");
            return;
        }
        result = findPath(getPathfinder(siteId), source, destination);
    });
    return result;
}

void __ZLVPathManager::setCurrentMode(__ZLVPathfindingMode mode) {
    std::weak_ptr<__ZLVPathManager> weakSelf = weak_from_this();
    _queue->dispatch([this, weakSelf, mode] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (mode == _currentMode) {
            ZLV_LOG_VERBOSE("Given pathfinding mode is the same as current mode, won't change");
            return;
        }
        _currentMode = mode;
        ZLV_LOG_INFO("Pathfinding mode changed to %d", static_cast<int>(mode));
        for (const auto& [siteId, pathfinder] : _pathfinders) {
            pathfinder->setPathfindingMode(mode);
        }
    });
}

void __ZLVPathManager::onConfigurationManagerChangedConfiguration() {
    for (const auto& [siteId, pathfinder] : _pathfinders) {
        if (_configurationManager) {
            pathfinder->updateConfigurations(_configurationManager->getConfigurations(siteId));
        }
    }
    if (_lastCalculatedLocation) {
        configureForLocation(*_lastCalculatedLocation);
    }
}

void __ZLVPathManager::onGraphManagerChangedGraphForSite(std::shared_ptr<__ZLVSite> site) {
    if (!site) {
        return;
    }
    const __ZLVGeoPoint centre = site->getCenter();
    if (!centre.isValid()) {
        ZLV_LOG_WARNING("Site center point is not valid, won't update graph");
        return;
    }
    const auto found = _pathfinders.find(site->getInternalIdentifier());
    if (found == _pathfinders.end() || !_graphManager) {
        return;
    }
    found->second->updateGraph(__ZLVInternalGraphHelper::toInternalSiteGraph(
        _graphManager->getGraphForSite(site->getInternalIdentifier()), centre));
}

void __ZLVPathManager::onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__ZLVSite> site) {
    if (!site) {
        return;
    }
    const __ZLVGeoPoint centre = site->getCenter();
    if (!centre.isValid()) {
        ZLV_LOG_WARNING("Site center point is not valid, won't update obstacles");
        return;
    }
    const auto found = _pathfinders.find(site->getInternalIdentifier());
    if (found == _pathfinders.end() || !_obstacleManager) {
        return;
    }
    const auto configurations = _configurationManager
                                    ? _configurationManager->getConfigurations(site->getInternalIdentifier())
                                    : __ZLVPathfinderHelper::Configurations();
    found->second->updateObstacles(__ZLVPathfinderHelper::getObstaclePolygons(
        _obstacleManager->getObstaclesForSite(site->getInternalIdentifier()), centre, configurations));
}

void __ZLVPathManager::onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) {
    const int32_t lastBuildingId =
        _lastCalculatedLocation ? _lastCalculatedLocation->getBuildingId() : ZLV::kUnset;
    if (location.getBuildingId() != lastBuildingId) {
        configureForLocation(location);
    }
    _lastCalculatedLocation = std::make_shared<__ZLVCalculatedLocation>(location);
    if (_pathSession) {
        _pathSession->setSource(_lastCalculatedLocation);
    }
}

void __ZLVPathManager::onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession> session,
                                                 __ZLVPathSessionState state) {
    if (!session || !isFinalPathSessionState(state)) {
        return;
    }
    session->removeListener(shared_from_this());
    if (session == _pathSession) {
        _pathSession.reset();
        pauseTimerIfRunning();
    }
}

std::shared_ptr<__ZLVPathfinder> __ZLVPathManager::createPathfinder(int32_t siteId) {
    ZLV_LOG_VERBOSE("Creating Pathfinder for siteId = %d", siteId);
    const auto site = _siteBuildingManager ? _siteBuildingManager->getSite(siteId) : nullptr;
    if (!site) {
        ZLV_LOG_WARNING("Site does not exist, cannot create Pathfinder");
        return nullptr;
    }
    const __ZLVGeoPoint centre = site->getCenter();
    if (!centre.isValid()) {
        ZLV_LOG_WARNING("Site center point is not valid, cannot create Pathfinder");
        return nullptr;
    }
    const auto graph = __ZLVInternalGraphHelper::toInternalSiteGraph(
        _graphManager ? _graphManager->getGraphForSite(siteId) : nullptr, centre);
    const auto configurations = _configurationManager ? _configurationManager->getConfigurations(siteId)
                                                      : __ZLVPathfinderHelper::Configurations();
    const auto obstacles = __ZLVPathfinderHelper::getObstaclePolygons(
        _obstacleManager ? _obstacleManager->getObstaclesForSite(siteId) : __ZLVPathfinderHelper::Obstacles(),
        centre, configurations);
    return std::make_shared<__ZLVPathfinder>(graph, obstacles, configurations, _currentMode,
                                             _siteBuildingManager);
}

std::shared_ptr<__ZLVPathfinder> __ZLVPathManager::getPathfinder(int32_t siteId) {
    const auto found = _pathfinders.find(siteId);
    if (found != _pathfinders.end()) {
        return found->second;
    }
    auto pathfinder = createPathfinder(siteId);
    if (pathfinder) {
        _pathfinders.emplace(siteId, pathfinder);
    }
    return pathfinder;
}

std::shared_ptr<__ZLVLocationAware>
__ZLVPathManager::getClosestDestination(const std::shared_ptr<__ZLVLocationAware>& source,
                                        const Destinations& destinations) {
    if (destinations.empty()) {
        ZLV_LOG_WARNING("Destinations is empty, returning null location");
        return nullptr;
    }
    if (destinations.size() == 1) {
        return destinations.front();
    }
    const __ZLVLocation from = source->getLocation();
    // Destinations of another site cannot be routed to; searching one would fail the whole request.
    struct Ranked {
        double distance;
        std::shared_ptr<__ZLVLocationAware> destination;
    };
    std::vector<Ranked> ranked;
    for (const auto& destination : destinations) {
        if (destination && destination->getLocation().getSiteId() == from.getSiteId()) {
            ranked.push_back({getApproximateDistance(from, destination->getLocation()), destination});
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        const bool aUnset = a.distance == ZLV::kUnsetReal;
        const bool bUnset = b.distance == ZLV::kUnsetReal;
        return aUnset != bUnset ? bUnset : (!aUnset && a.distance < b.distance);
    });
    const int64_t limit = pathManagerSection(_configurationManager, from.getBuildingId())
                              ->getInteger("closestPathCalculationLimit");
    // A negative limit, compared unsigned, tries all.
    const size_t tried = static_cast<size_t>(std::min<uint64_t>(ranked.size(), static_cast<uint64_t>(limit)));

    double bestTime = 0.0;
    std::shared_ptr<__ZLVLocationAware> best;
    for (size_t i = 0; i < tried; ++i) {
        const auto path = findPath(getPathfinder(ranked[i].destination->getLocation().getSiteId()), source,
                                   ranked[i].destination);
        if (!path) {
            continue;
        }
        ZLV_LOG_VERBOSE("Travel time of path alternative: %f", path->getTravelTime());
        // The first of equal travel times (the nearer by approximate distance) wins.
        if (!best || path->getTravelTime() < bestTime) {
            best = ranked[i].destination;
            bestTime = path->getTravelTime();
        }
    }
    if (!best) {
        ZLV_LOG_WARNING("Could not find a path to any of the destinations, returning invalid destination");
        return nullptr;
    }
    ZLV_LOG_VERBOSE("Travel time of best path: %f", bestTime);
    return best;
}

std::shared_ptr<__ZLVPath>
__ZLVPathManager::findPath(const std::shared_ptr<__ZLVPathfinder>& pathfinder,
                           const std::shared_ptr<__ZLVLocationAware>& source,
                           const std::shared_ptr<__ZLVLocationAware>& destination) const {
    if (!pathfinder) {
        return nullptr;
    }
    const __ZLVLocation from = source->getLocation();
    const auto site = _siteBuildingManager ? _siteBuildingManager->getSite(from.getSiteId()) : nullptr;
    if (!site) {
        ZLV_LOG_WARNING("Site does not exist, won't calculate path");
        return nullptr;
    }
    const __ZLVGeoPoint centre = site->getCenter();
    if (!centre.isValid()) {
        ZLV_LOG_WARNING("Site center point is not valid, won't calculate path");
        return nullptr;
    }
    const auto calculated = std::dynamic_pointer_cast<__ZLVCalculatedLocation>(source);
    const double heading =
        calculated ? __ZLVConversionHelper::toInternalHeading(calculated->getHeading()) : ZLV::kUnsetReal;
    const auto internalPath = pathfinder->findPath(
        __ZLVInternalPosition::fromLocation(from, centre),
        __ZLVInternalPosition::fromLocation(destination->getLocation(), centre), heading, __ZLVTime::now());
    if (!internalPath) {
        return nullptr;
    }
    return __ZLVInternalGraphHelper::toPath(internalPath, source, destination, centre, _siteBuildingManager);
}

void __ZLVPathManager::configureForLocation(const __ZLVLocation& location) {
    if (location.getSiteId() == ZLV::kUnset || location.getBuildingId() == ZLV::kUnset) {
        ZLV_LOG_VERBOSE("Won't configure PathManager for location with invalid site/building");
        return;
    }
    getPathfinder(location.getSiteId()); // built ahead of the first route
    _queue->setTimerPeriod(
        __ZLVTime::toDuration(pathManagerSection(_configurationManager, location.getBuildingId())
                                  ->getFloat("pathfindingPeriodInSeconds")));
}

void __ZLVPathManager::advertiseStartedPathSession(const std::shared_ptr<__ZLVPathSession>& session) {
    advertiseToAllListeners([session](const std::shared_ptr<__ZLVPathManagerListener>& listener) {
        listener->onPathManagerStartedPathSession(session);
    });
}

void __ZLVPathManager::endPathSession() {
    if (!_pathSession) {
        return;
    }
    _pathSession->removeListener(shared_from_this());
    _pathSession->abort();
    _pathSession.reset();
}

void __ZLVPathManager::pauseTimerIfRunning() {
    if (!_queue->isTimerPaused()) {
        _queue->pauseTimer();
    }
}

void __ZLVPathManager::resumeTimerIfPaused() {
    if (_queue->isTimerPaused()) {
        _queue->resumeTimer();
    }
}

double __ZLVPathManager::getApproximateDistance(const __ZLVLocation& first,
                                                const __ZLVLocation& second) const {
    if (!first.isGeoValid() || !second.isGeoValid()) {
        ZLV_LOG_WARNING("Given location(s) do not have valid geo-coordinates, cannot calculate distance");
        return ZLV::kUnsetReal;
    }
    const double distance = first.distanceTo(second);
    if (first.getBuildingId() != ZLV::kUnset && first.getBuildingId() == second.getBuildingId()) {
        return distance + std::abs(static_cast<double>(first.getLevelIndex()) - second.getLevelIndex()) *
                              pathManagerLevelFactor(_configurationManager, first.getBuildingId());
    }
    // Each location's way to level 0 of its own building.
    double levels = 0.0;
    for (const __ZLVLocation* location : {&first, &second}) {
        if (location->getBuildingId() != ZLV::kUnset && location->getLevelIndex() != ZLV::kUnset) {
            levels += std::abs(static_cast<double>(location->getLevelIndex())) *
                      pathManagerLevelFactor(_configurationManager, location->getBuildingId());
        }
    }
    return distance + levels;
}
