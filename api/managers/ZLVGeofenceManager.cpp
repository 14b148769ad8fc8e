/*
 * Passes geofence queries to the engine manager and rebuilds each returned list as public models,
 * while delegates are registered through the wrapper set. No list is kept, so each call asks the
 * engine again and returns newly built models. The factory turns an empty manager away, so the
 * methods dereference _cpp unchecked.
 */
#include "api/managers/ZLVGeofenceManager.h"

#include <utility>
#include <vector>

#include "api/model/ZLVGeofence.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceManager.h"

namespace {

ZLVGeofenceManagerInterface::GeofenceList
geofenceFacadeModels(const std::vector<std::shared_ptr<__ZLVGeofence>>& records) {
    ZLVGeofenceManagerInterface::GeofenceList models;
    models.reserve(records.size());
    for (const auto& record : records) {
        // A record that yields no model is left out, so callers get no empty pointers, and the
        // list may be shorter than the engine's.
        if (auto model = ZLVGeofence::initWithGeofence(record)) {
            models.push_back(std::move(model));
        }
    }
    return models;
}

} // namespace

std::shared_ptr<ZLVGeofenceManager>
ZLVGeofenceManager::initWithCpp(std::shared_ptr<__ZLVGeofenceManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGeofenceManager>(new ZLVGeofenceManager(std::move(cpp)));
}

ZLVGeofenceManager::ZLVGeofenceManager(std::shared_ptr<__ZLVGeofenceManager> cpp) : _cpp(std::move(cpp)) {}

void ZLVGeofenceManager::addListener(const std::shared_ptr<ZLVGeofenceManagerDelegate>& listener) {
    // False means a duplicate only: an empty listener is ignored with true and logs nothing.
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVGeofenceManager::removeListener(const std::shared_ptr<ZLVGeofenceManagerDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

ZLVGeofenceManagerInterface::GeofenceList ZLVGeofenceManager::getInsideGeofences() const {
    return geofenceFacadeModels(_cpp->getInsideGeofences());
}

ZLVGeofenceManagerInterface::GeofenceList ZLVGeofenceManager::getGlobalGeofences() const {
    return geofenceFacadeModels(_cpp->getGlobalGeofences());
}

ZLVGeofenceManagerInterface::GeofenceList
ZLVGeofenceManager::getLevelGeofences(int32_t siteIdentifier) const {
    return geofenceFacadeModels(_cpp->getLevelGeofences(siteIdentifier));
}
