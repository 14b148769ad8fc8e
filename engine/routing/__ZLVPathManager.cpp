/*
 * Estimates the walking distance between two locations without searching for a route, and switches
 * the path manager on and off. The estimate adds a surcharge for levels, taken from the
 * configuration of the buildings concerned, to the direct distance. Start and stop go through the
 * base's started flag, and a stop while stopped logs nothing.
 */
#include "engine/routing/__ZLVPathManager.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVLocation.h"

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
    // The fallback covers both a missing manager and a building for which getConfiguration returns
    // null, so the section below can be read in either case. With 0.5 minutes per level and 80
    // metres per minute the factor is 40 metres.
    if (!configuration) {
        configuration = std::make_shared<__ZLVConfiguration>(false);
    }
    const auto section = configuration->getPathManagerConfiguration();
    return section->getFloat("typicalLevelTransitionTime") * section->getFloat("typicalWalkingSpeed");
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
    // The members are destroyed once this body ends, so the queue is stopped first, while whatever
    // a job could still use exists.
    stopQueue();
}

void __ZLVPathManager::start() {
    setStarted(
        true, [] { ZLV_LOG_VERBOSE("PathManager initialized"); },
        [] { ZLV_LOG_WARNING("PathManager already started, won't start again"); });
}

void __ZLVPathManager::stop() {
    setStarted(
        false, [] { ZLV_LOG_VERBOSE("PathManager stopped"); }, [] {});
}

void __ZLVPathManager::onTimerTick() {
    // The timer stays paused: this manager has no periodic work yet.
}

double __ZLVPathManager::getApproximateDistance(const __ZLVLocation& first,
                                                const __ZLVLocation& second) const {
    if (!first.isGeoValid() || !second.isGeoValid()) {
        ZLV_LOG_WARNING("Given location(s) do not have valid geo-coordinates, cannot calculate distance");
        return ZLV::kUnsetReal;
    }
    const double distance = first.distanceTo(second);
    // At a factor of 40 metres, levels 1 and 3 of one building add 80 metres. The cast to double
    // comes before the subtraction, so the difference is not computed in integers and cannot
    // overflow.
    if (first.getBuildingId() != ZLV::kUnset && first.getBuildingId() == second.getBuildingId()) {
        return distance + std::abs(static_cast<double>(first.getLevelIndex()) - second.getLevelIndex()) *
                              pathManagerLevelFactor(_configurationManager, first.getBuildingId());
    }
    // Each location's way to level 0 of its own building.
    double levels = 0.0;
    // Level 2 in one building and level -1 in another, both at a factor of 40 metres, add 80 + 40
    // = 120 metres; a location on level 0 adds nothing.
    for (const __ZLVLocation* location : {&first, &second}) {
        if (location->getBuildingId() != ZLV::kUnset && location->getLevelIndex() != ZLV::kUnset) {
            levels += std::abs(static_cast<double>(location->getLevelIndex())) *
                      pathManagerLevelFactor(_configurationManager, location->getBuildingId());
        }
    }
    return distance + levels;
}
