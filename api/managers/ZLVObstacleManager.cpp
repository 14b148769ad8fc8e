/*
 * Forwards the application's calls to the engine's obstacle manager and flattens its answer. The
 * engine groups a site's obstacles by building and then level; the facade walks both groupings and
 * appends one public model per record to a single list, dropping the keys. Registering and
 * unregistering go through the same wrapper set with the same engine manager.
 */
#include "api/managers/ZLVObstacleManager.h"

#include <utility>

#include "api/model/ZLVObstacle.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/routing/__ZLVObstacleManager.h"

std::shared_ptr<ZLVObstacleManager>
ZLVObstacleManager::initWithCpp(std::shared_ptr<__ZLVObstacleManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVObstacleManager>(new ZLVObstacleManager(std::move(cpp)));
}

ZLVObstacleManager::ZLVObstacleManager(std::shared_ptr<__ZLVObstacleManager> cpp) : _cpp(std::move(cpp)) {}

void ZLVObstacleManager::addListener(const std::shared_ptr<ZLVObstacleManagerDelegate>& listener) {
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVObstacleManager::removeListener(const std::shared_ptr<ZLVObstacleManagerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

ZLVObstacleManager::ObstacleList ZLVObstacleManager::obstaclesForSite(int32_t siteInternalIdentifier) const {
    ObstacleList models;
    // The loop keeps the returned container alive while its records are moved out. A building with
    // two levels of 3 and 2 obstacles adds up to five models.
    for (auto& [building, levels] : _cpp->getObstaclesForSite(siteInternalIdentifier)) {
        (void)building;
        for (auto& [level, obstacles] : levels) {
            (void)level;
            for (auto& obstacle : obstacles) {
                // The manager's answer is this call's own copy: each record moves into its model.
                if (auto model =
                        ZLVObstacle::initWithObstacle(std::make_shared<__ZLVObstacle>(std::move(obstacle)))) {
                    // A record that yields no model is skipped, so the list never holds an empty
                    // pointer.
                    models.push_back(std::move(model));
                }
            }
        }
    }
    return models;
}

bool ZLVObstacleManager::hasContentForSite(int32_t siteInternalIdentifier) const {
    return _cpp->hasContentForSite(siteInternalIdentifier);
}
