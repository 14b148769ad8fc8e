#include "engine/services/__ZLVMaintenanceManager.h"

#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"
#include "engine/input/ZLVBeaconPayload.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVLocationDataSupplier.h"
#include "engine/positioning/__ZLVPositionManager.h"

#include <chrono>
#include <limits>
#include <utility>

namespace {

// Gaps shorter than this (milliseconds) are one advertisement heard twice, not its interval.
constexpr int64_t kMaintenanceShortestInterval = 49;

} // namespace

__ZLVMaintenanceManager::__ZLVMaintenanceManager(
    std::shared_ptr<__ZLVDataManager> dataManager,
    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
    std::weak_ptr<__ZLVLocationDataSupplier> locationDataSupplier,
    std::weak_ptr<__ZLVPositionManager> positionManager)
    : __ZLVPeriodicManagerBase("MaintenanceManager", std::chrono::seconds(300)),
      _dataManager(std::move(dataManager)), _configurationManager(std::move(configurationManager)),
      _locationDataSupplier(std::move(locationDataSupplier)), _positionManager(std::move(positionManager)) {}

__ZLVMaintenanceManager::~__ZLVMaintenanceManager() {
    stopQueue();
}

const __ZLVNonVersionedRequests* __ZLVMaintenanceManager::getNonVersionedRequests() const {
    return _dataManager ? &_dataManager->getNonVersionedRequests() : nullptr;
}

bool __ZLVMaintenanceManager::isPositioningEnabled() const {
    const auto configuration =
        _configurationManager ? _configurationManager->getGlobalConfiguration() : nullptr;
    const auto section = configuration ? configuration->getPositionManagerConfiguration() : nullptr;
    return section && section->getBoolean("isCoreLocationEnabled");
}

void __ZLVMaintenanceManager::start() {
    start(true);
}

void __ZLVMaintenanceManager::stop() {
    stop(true);
}

void __ZLVMaintenanceManager::start(bool byEngine) {
    _queue->dispatchSync([&] {
        if (_isStarted) {
            ZLV_LOG_WARNING("Maintenance manager already started, won't start again");
            return;
        }
        if (byEngine) {
            _isEngineRunning = true;
        }
        if (_configurationManager) {
            // Registered once, also after an earlier stop, which leaves this registration in place.
            auto listener = std::static_pointer_cast<__ZLVConfigurationManagerListener>(shared_from_this());
            _configurationManager->removeListener(listener);
            _configurationManager->addListener(listener, _queue);
        }
        if (!isPositioningEnabled()) {
            ZLV_LOG_VERBOSE("Positioning is disabled, not starting maintenance manager");
            return;
        }
        if (auto supplier = _locationDataSupplier.lock()) {
            supplier->addListener(std::static_pointer_cast<__ZLVLocationDataListener>(shared_from_this()),
                                  _queue);
        }
        _isStarted = true;
        flushCache();
        _queue->resumeTimer();
        ZLV_LOG_VERBOSE("MaintenanceManager initialized");
    });
}

void __ZLVMaintenanceManager::stop(bool byEngine) {
    _queue->dispatchSync([&] {
        if (byEngine) {
            _isEngineRunning = false;
        }
        if (!_isStarted) {
            return;
        }
        if (auto supplier = _locationDataSupplier.lock()) {
            supplier->removeListener(std::static_pointer_cast<__ZLVLocationDataListener>(shared_from_this()));
        }
        _isStarted = false;
        flushCache();
        _queue->pauseTimer();
        ZLV_LOG_VERBOSE("MaintenanceManager stopped");
    });
}

void __ZLVMaintenanceManager::onConfigurationManagerChangedConfiguration() {
    const bool enabled = isPositioningEnabled();
    if (enabled && !_isStarted) {
        // A manager the engine stopped stays stopped: scanning must not start while the engine is off.
        if (!_isEngineRunning) {
            return;
        }
        ZLV_LOG_INFO("Positioning is enabled, starting maintenance manager");
        start(false);
    } else if (!enabled && _isStarted) {
        ZLV_LOG_INFO("Positioning is disabled, stoping maintenance manager");
        stop(false);
    }
}

void __ZLVMaintenanceManager::onTimerTick() {
    flushCache();
}

void __ZLVMaintenanceManager::flushCache() {
    _queue->dispatchSync([this] {
        const auto configuration =
            _configurationManager ? _configurationManager->getGlobalConfiguration() : nullptr;
        const auto section = configuration ? configuration->getDataManagerConfiguration() : nullptr;
        if (section && section->getBoolean("isBeaconStatusesUploadEnabled")) {
            if (const auto* requests = getNonVersionedRequests()) {
                requests->postBeaconStatuses(_maintenanceData);
            }
        }
        _maintenanceData.clear();
    });
}

void __ZLVMaintenanceManager::onLocationDataSupplierReceivedBeaconData(const __ZLVBeaconData& beaconData) {
    if (!_isStarted) {
        return;
    }
    const auto data = createMaintenanceData(beaconData);
    if (!isMaintenanceDataValid(data)) {
        ZLV_LOG_VERBOSE("Maintenance data is not valid, skipping");
        return;
    }
    addMaintenanceData(beaconData.getMajor(), beaconData.getMinor(), beaconData.getUuid(), data);
}

__ZLVMaintenanceBeaconData
__ZLVMaintenanceManager::createMaintenanceData(const __ZLVBeaconData& beaconData) const {
    __ZLVMaintenanceBeaconData data;
    const auto advertisement = beaconData.getAdvertisementData();
    const auto text = [&](const char* key) {
        const auto found = advertisement.find(key);
        return found != advertisement.end() ? found->second : std::string();
    };
    data.uniqueName = text("kZLVUniqueNameKey");
    data.txPowerLevel = text("kZLVTxPowerKey");
    data.firmware = text("kZLVFirmwareKey");
    // An empty battery entry is as missing: there is no first byte to read.
    if (const std::string battery = text("kZLVBatteryKey"); !battery.empty()) {
        data.batteryLevel = static_cast<int8_t>(static_cast<unsigned char>(battery[0]));
    }
    data.uuid = beaconData.getUuid().toString();
    data.major = beaconData.getMajor();
    data.minor = beaconData.getMinor();
    data.advertisementInterval = ZLV::kUnset;
    data.timestamp = __ZLVTime::nowInMilliseconds();
    data.location = beaconData.getLocation();
    if (!beaconData.isEnabled()) {
        ZLV_LOG_VERBOSE("Uploading maintenance data for disabled beacon");
    }
    if (auto positionManager = _positionManager.lock()) {
        data.detectedFrom = __ZLVLocation(positionManager->getCurrentCalculatedLocation());
    }
    return data;
}

bool __ZLVMaintenanceManager::isMaintenanceDataValid(const __ZLVMaintenanceBeaconData& data) {
    return !data.uniqueName.empty() && !data.txPowerLevel.empty() && !data.firmware.empty() &&
           data.detectedFrom.isValid();
}

void __ZLVMaintenanceManager::addMaintenanceData(uint16_t major, uint16_t minor, const __ZLVUuid& uuid,
                                                 const __ZLVMaintenanceBeaconData& data) {
    const std::string key = ZLV::makeBeaconKey(major, minor, uuid);
    const auto found = _maintenanceData.find(key);
    if (found == _maintenanceData.end()) {
        _maintenanceData.emplace(key, data);
        return;
    }
    auto& entry = found->second;
    entry.batteryLevel = data.batteryLevel;
    const int64_t now = __ZLVTime::nowInMilliseconds();
    const int64_t gap = now - entry.timestamp;
    if (gap >= kMaintenanceShortestInterval && gap <= std::numeric_limits<int32_t>::max() &&
        (entry.advertisementInterval == ZLV::kUnset || gap < entry.advertisementInterval)) {
        entry.advertisementInterval = static_cast<int32_t>(gap);
    }
    entry.timestamp = now;
}
