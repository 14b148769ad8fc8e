#include "engine/backend/__ZLVUserManager.h"

#include "engine/backend/__ZLVUserSession.h"
#include "engine/core/__ZLVLogger.h"

#include <utility>

__ZLVUserManager::__ZLVUserManager(std::shared_ptr<__ZLVDataManager> dataManager,
                                   std::shared_ptr<__ZLVDataStorage> dataStorage,
                                   std::shared_ptr<__ZLVConfigurationManager> configurationManager)
    : __ZLVManagerBase("UserManager"), _dataManager(std::move(dataManager)),
      _dataStorage(std::move(dataStorage)), _configurationManager(std::move(configurationManager)) {}

__ZLVUserManager::~__ZLVUserManager() {
    stopQueue();
}

void __ZLVUserManager::setClientIdentifier(const std::string& clientIdentifier) {
    _clientIdentifier = clientIdentifier;
}

void __ZLVUserManager::setClientSecret(const std::string& clientSecret) {
    _clientSecret = clientSecret;
}

void __ZLVUserManager::setDeviceIdentifier(const std::string& deviceIdentifier) {
    _queue->dispatchSync([&] {
        if (_currentSession && _currentSession->getDeviceIdentifier() == deviceIdentifier) {
            return;
        }
        if (deviceIdentifier.empty()) {
            ZLV_LOG_INFO("Device identifier is not set, will use a random UUID on every register request");
        }
        _deviceIdentifier = deviceIdentifier;
        _currentSession.reset();
    });
}

void __ZLVUserManager::setPreferredLanguage(const std::string& language) {
    _queue->dispatchSync([&] {
        _preferredLanguage = language;
        const size_t dash = _preferredLanguage.find('-');
        if (dash != std::string::npos) {
            _preferredLanguage[dash] = '_';
        }
        if (!_currentSession) {
            ZLV_LOG_VERBOSE("Trying to set preferred language but user session doesn't exist - will update "
                            "on new session");
        }
    });
}

std::string __ZLVUserManager::getPreferredLanguage() {
    std::string language;
    _queue->dispatchSync([&] { language = _preferredLanguage; });
    return language;
}

void __ZLVUserManager::resetCache() {
    _queue->dispatchSync([this] {
        _currentSession.reset();
        _preferredLanguage.clear();
        ZLV_LOG_VERBOSE("UserManager cache reset");
    });
}

std::shared_ptr<__ZLVUserSession> __ZLVUserManager::getUserSession() {
    std::shared_ptr<__ZLVUserSession> session;
    _queue->dispatchSync([&] { session = _currentSession; });
    return session;
}

__ZLVUserManager::AuthenticationResult __ZLVUserManager::authenticateDevice(bool forceRefresh) {
    (void)forceRefresh;
    // This build has no backend login exchange, so no session can be obtained.
    return {false, "Device registration is not available in this build", nullptr};
}
