#include "engine/services/__ZLVGeofenceManager.h"

#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceChecker.h"

__ZLVGeofenceManager::__ZLVGeofenceManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                           std::weak_ptr<__ZLVDataManager> dataManager,
                                           std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                           std::weak_ptr<__ZLVPositionManager> positionManager,
                                           std::weak_ptr<__ZLVAppStateManager> appStateManager,
                                           std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
                                           std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier)
    : __ZLVManagerBase("GeofenceManager"), _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)), _configurationManager(std::move(configurationManager)),
      _positionManager(std::move(positionManager)), _appStateManager(std::move(appStateManager)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _locationDataSupplier(std::move(locationDataSupplier)),
      _checker(std::make_shared<__ZLVGeofenceChecker>(_dataStorage, _configurationManager, _dataManager)),
      _configuration(_configurationManager->getGlobalConfiguration()->getGeofenceManagerConfiguration()) {
    // The callbacks hold the manager by plain pointer: the destructor stops the checker's queue before
    // the manager goes.
    _checker->setOnGeofenceEvent([this](const __ZLVGeofenceEvent& event) { advertiseGeofenceEvent(event); });
    _checker->setOnInsideGeofencesChanged([this] { advertiseGeofencesStateChanged(); });
    _checker->setOnGeofencesToRegister(
        [this](const std::vector<__ZLVGeofenceServiceEvent>& regions) { registerRegions(regions); });
    // No rechecks until the manager starts: a stopped manager causes no work every period.
    _checker->pauseRechecks();
}

__ZLVGeofenceManager::~__ZLVGeofenceManager() {
    stopQueue();
}

void __ZLVGeofenceManager::stopQueue() {
    _queue->stop();
    _checker->stop();
}

void __ZLVGeofenceManager::start() {
    setStarted(
        true,
        [this] {
            const auto checkerQueue = _checker->getQueue();
            if (auto dataManager = _dataManager.lock()) {
                dataManager->addListener(_checker, checkerQueue);
            }
            int32_t siteId = ZLV::kUnset;
            if (auto positionManager = _positionManager.lock()) {
                positionManager->addListener(_checker, checkerQueue);
                siteId = positionManager->getCurrentCalculatedLocation().getSiteId();
            }
            _configurationManager->addListener(
                std::static_pointer_cast<__ZLVConfigurationManagerListener>(shared_from_this()), _queue);
            _configurationManager->addListener(_checker, checkerQueue);
            if (auto supplier = _locationDataSupplier.lock()) {
                supplier->addListener(std::static_pointer_cast<__ZLVLocationDataListener>(shared_from_this()),
                                      _queue);
            }
            onConfigurationManagerChangedConfiguration();
            _checker->loadGeofences(siteId, 0);
            _checker->resumeRechecks();
            ZLV_LOG_VERBOSE("GeofenceManager initialized");
        },
        [] { ZLV_LOG_WARNING("GeofenceManager already started, won't start again"); });
}

void __ZLVGeofenceManager::stop() {
    setStarted(
        false,
        [this] {
            if (auto dataManager = _dataManager.lock()) {
                dataManager->removeListener(_checker);
            }
            if (auto positionManager = _positionManager.lock()) {
                positionManager->removeListener(_checker);
            }
            _configurationManager->removeListener(
                std::static_pointer_cast<__ZLVConfigurationManagerListener>(shared_from_this()));
            _configurationManager->removeListener(_checker);
            if (auto supplier = _locationDataSupplier.lock()) {
                supplier->removeListener(
                    std::static_pointer_cast<__ZLVLocationDataListener>(shared_from_this()));
            }
            _checker->pauseRechecks();
            ZLV_LOG_VERBOSE("GeofenceManager stopped");
        },
        [] {});
}

void __ZLVGeofenceManager::resetCache() {
    _queue->dispatchSync([this] {
        _checker->loadGeofences(ZLV::kUnset, 0);
        ZLV_LOG_VERBOSE("GeofenceManager cache reset");
    });
}

std::vector<std::shared_ptr<__ZLVGeofence>> __ZLVGeofenceManager::getInsideGeofences() const {
    return _checker->getInsideGeofences();
}

std::vector<std::shared_ptr<__ZLVGeofence>> __ZLVGeofenceManager::getGlobalGeofences() const {
    return _checker->getGlobalGeofences();
}

std::vector<std::shared_ptr<__ZLVGeofence>> __ZLVGeofenceManager::getLevelGeofences(int32_t siteId) const {
    // Stored rows name their level by identifiers only; a caller placing a position on the geofence (the
    // debug entry) needs the level itself. The records are fresh copies, so filling them races no one.
    std::vector<std::shared_ptr<__ZLVGeofence>> geofences = _checker->getLevelGeofences(siteId);
    for (const auto& geofence : geofences) {
        if (geofence) {
            geofence->populateLocation(_siteBuildingManager);
        }
    }
    return geofences;
}

void __ZLVGeofenceManager::advertiseGeofenceEvent(const __ZLVGeofenceEvent& event) {
    advertiseToAllListeners([event](const std::shared_ptr<__ZLVGeofenceManagerListener>& listener) {
        listener->onGeofenceManagerGeofenceEvent(event);
    });
}

void __ZLVGeofenceManager::advertiseGeofencesStateChanged() {
    advertiseToAllListeners([](const std::shared_ptr<__ZLVGeofenceManagerListener>& listener) {
        listener->onGeofenceManagerChangedGeofenceStates();
    });
}

void __ZLVGeofenceManager::advertiseGeofencesUpdated() {
    advertiseToAllListeners([](const std::shared_ptr<__ZLVGeofenceManagerListener>& listener) {
        listener->onGeofenceManagerUpdatedGeofences();
    });
}

void __ZLVGeofenceManager::onConfigurationManagerChangedConfiguration() {
    _queue->dispatchSync([this] {
        _configuration = _configurationManager->getGlobalConfiguration()->getGeofenceManagerConfiguration();
    });
}

void __ZLVGeofenceManager::onLocationDataSupplierReceivedGeofenceEvent(
    const __ZLVGeofenceServiceEvent& event) {
    _queue->dispatchSync([&] {
        if (!_configuration->getBoolean("isGlobalGeofencingEnabled")) {
            ZLV_LOG_VERBOSE("Outdoor Geofencing is not enabled, skipping checking location");
            return;
        }
        _checker->checkGeofenceServiceEvent(event, false);
    });
}

void __ZLVGeofenceManager::registerRegions(const std::vector<__ZLVGeofenceServiceEvent>& regions) {
    const auto supplier = _locationDataSupplier.lock();
    if (!supplier) {
        return;
    }
    supplier->registerToGeofenceEvents(regions);
    advertiseGeofencesUpdated();
}
