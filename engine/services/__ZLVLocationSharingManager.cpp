#include "engine/services/__ZLVLocationSharingManager.h"

#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVLocationSharingConfiguration.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// A number of seconds from configuration as an integer: truncated toward zero, clamped to the type's
// range (a NaN reads as 0), since converting an out-of-range float is undefined.
template <typename Integer> Integer locationSharingSecondsToInteger(double seconds) {
    if (std::isnan(seconds)) {
        return 0;
    }
    constexpr double kLow = static_cast<double>(std::numeric_limits<Integer>::min());
    // The largest double below the type's upper bound + 1.
    constexpr double kHigh = static_cast<double>(std::numeric_limits<Integer>::max() / 2 + 1) * 2.0;
    const double truncated = std::trunc(seconds);
    if (truncated >= kHigh) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(std::max(truncated, kLow));
}

} // namespace

__ZLVLocationSharingManager::__ZLVLocationSharingManager(
    std::shared_ptr<__ZLVDataManager> dataManager, std::shared_ptr<__ZLVDataStorage> dataStorage,
    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
    std::shared_ptr<__ZLVAppStateManager> appStateManager, std::weak_ptr<__ZLVUserManager> userManager)
    : __ZLVPeriodicManagerBase("LocationSharingManager", std::chrono::seconds(10)),
      _dataManager(std::move(dataManager)), _dataStorage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)), _appStateManager(std::move(appStateManager)),
      _userManager(std::move(userManager)),
      _configuration(std::make_shared<__ZLVLocationSharingConfiguration>(true)) {}

__ZLVLocationSharingManager::~__ZLVLocationSharingManager() {
    stopQueue();
}

const __ZLVNonVersionedRequests* __ZLVLocationSharingManager::getNonVersionedRequests() const {
    return _dataManager ? &_dataManager->getNonVersionedRequests() : nullptr;
}

void __ZLVLocationSharingManager::start() {
    setStarted(
        true,
        [this] {
            auto self = shared_from_this();
            auto queue = std::static_pointer_cast<__ZLVDispatchQueue>(_queue);
            if (_configurationManager) {
                _configurationManager->addListener(
                    std::static_pointer_cast<__ZLVConfigurationManagerListener>(self), queue);
            }
            if (_appStateManager) {
                _appStateManager->addListener(std::static_pointer_cast<__ZLVAppStateManagerListener>(self),
                                              queue);
            }
            takeGlobalConfiguration();
            if (isForeground()) {
                applyPollPeriod();
                _queue->resumeTimer();
            }
            ZLV_LOG_VERBOSE("LocationSharingManager initialized");
        },
        [] { ZLV_LOG_WARNING("LocationSharingManager already started, won't start again"); });
}

void __ZLVLocationSharingManager::stop() {
    setStarted(
        false,
        [this] {
            auto self = shared_from_this();
            if (_configurationManager) {
                _configurationManager->removeListener(
                    std::static_pointer_cast<__ZLVConfigurationManagerListener>(self));
            }
            if (_appStateManager) {
                _appStateManager->removeListener(
                    std::static_pointer_cast<__ZLVAppStateManagerListener>(self));
            }
            _queue->pauseTimer();
            ZLV_LOG_VERBOSE("LocationSharingManager stopped");
        },
        [] {});
}

void __ZLVLocationSharingManager::takeGlobalConfiguration() {
    const auto configuration =
        _configurationManager ? _configurationManager->getGlobalConfiguration() : nullptr;
    if (auto section = configuration ? configuration->getLocationSharingConfiguration() : nullptr) {
        _configuration = std::move(section);
    }
}

bool __ZLVLocationSharingManager::isForeground() const {
    return _appStateManager && _appStateManager->getAppState() == __ZLVAppState::Foreground;
}

void __ZLVLocationSharingManager::applyPollPeriod() {
    const double seconds = _configuration->getFloat("onlineLocationPollFrequencyInSeconds");
    // A period the timer cannot keep (not positive, not finite, or beyond the clock's range) is refused.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 1e9) {
        ZLV_LOG_WARNING("Refusing timer period onlineLocationPollFrequencyInSeconds = %f", seconds);
        return;
    }
    _queue->setTimerPeriod(__ZLVTime::toDuration(seconds));
}

void __ZLVLocationSharingManager::onAppStateManagerChangedState(__ZLVAppState appState,
                                                                __ZLVPerformanceMode) {
    if (appState == __ZLVAppState::Foreground) {
        applyPollPeriod();
        _queue->resumeTimer();
    } else {
        _queue->pauseTimer();
    }
}

void __ZLVLocationSharingManager::onConfigurationManagerChangedGlobalConfiguration() {
    takeGlobalConfiguration();
    if (isForeground()) {
        applyPollPeriod();
    }
}

void __ZLVLocationSharingManager::onTimerTick() {
    if (isForeground()) {
        pollOnlineLocations();
    }
}

int64_t __ZLVLocationSharingManager::maxAgeSeconds() const {
    return locationSharingSecondsToInteger<int64_t>(
        _configuration->getFloat("maxAgeOnlineLocationsInSeconds"));
}

void __ZLVLocationSharingManager::pollOnlineLocations() {
    const double elapsed = __ZLVTime::secondsSince(_lastPollTime);
    if (!_configuration->getBoolean("isSeeOtherPeopleOnlineEnabled")) {
        return;
    }
    if (_configuration->getFloat("onlineLocationPollFrequencyInSeconds") > elapsed) {
        return;
    }
    std::weak_ptr<__ZLVLocationSharingManager> weakSelf = shared_from_this();
    requestOnlineLocations(__ZLVLocationSharingPeerType::Unknown, maxAgeSeconds(),
                           [weakSelf](const std::vector<__ZLVOnlineLocation>& locations) {
                               auto self = weakSelf.lock();
                               if (!self) {
                                   return;
                               }
                               self->_queue->dispatch([self, locations] {
                                   self->_lastPollTime = __ZLVTime::now();
                                   if (!locations.empty()) {
                                       self->advertiseOnlineLocationUpdated(locations);
                                   }
                               });
                           });
}

void __ZLVLocationSharingManager::requestOnlineLocations(__ZLVLocationSharingPeerType peerType,
                                                         int64_t maxAgeSeconds,
                                                         const OnlineLocationsHandler& handler) {
    if (maxAgeSeconds <= 0) {
        maxAgeSeconds = locationSharingSecondsToInteger<int32_t>(
            _configuration->getFloat("maxAgeOnlineLocationsInSeconds"));
    }
    if (const auto* requests = getNonVersionedRequests()) {
        requests->getLocationSharingLocations(peerType, maxAgeSeconds, handler);
    }
}

void __ZLVLocationSharingManager::advertiseOnlineLocationUpdated(
    const std::vector<__ZLVOnlineLocation>& locations) {
    advertiseToAllListeners([locations](__ZLVLocationSharingManagerListener* listener) {
        listener->onLocationSharingManagerUpdatedOnlineLocations(locations);
    });
}
