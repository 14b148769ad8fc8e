#include "engine/backend/__ZLVUserManager.h"

#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/poi/__ZLVLocalization.h"

#include <future>
#include <utility>

namespace {

constexpr const char* kUserManagerNoInternet = "No Internet";

} // namespace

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

bool __ZLVUserManager::hasInternet() const {
    return _dataManager && _dataManager->hasInternet();
}

const __ZLVNonVersionedRequests* __ZLVUserManager::getNonVersionedRequests() const {
    return _dataManager ? &_dataManager->getNonVersionedRequests() : nullptr;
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
        if (_currentSession) {
            _currentSession.reset();
            storeUserSession(nullptr);
            advertiseUserSessionUpdated(nullptr);
        }
    });
}

void __ZLVUserManager::setPreferredLanguage(const std::string& language) {
    _queue->dispatchSync([&] {
        _preferredLanguage = language;
        __ZLVLocalization::setLanguage(language);
        // "en-GB" becomes "en_GB". A code that already marks its region with "_" ("zh-Hant_TW": language,
        // script, region) is kept whole, so that the next session carries the code the current one does.
        const size_t dash = _preferredLanguage.find('-');
        if (dash != std::string::npos && _preferredLanguage.find('_') == std::string::npos) {
            _preferredLanguage[dash] = '_';
        }
        if (!_currentSession) {
            ZLV_LOG_VERBOSE("Trying to set preferred language but user session doesn't exist - will update "
                            "on new session");
            return;
        }
        if (_currentSession->getLangCode() == language) {
            ZLV_LOG_VERBOSE("Trying to set the same preferred language - won't update");
            return;
        }
        auto session = std::make_shared<__ZLVUserSession>(*_currentSession);
        session->setLangCode(language);
        _currentSession = session;
        storeUserSession(session);
        advertisePreferredLanguageUpdated(language);
    });
}

std::string __ZLVUserManager::getPreferredLanguage() {
    std::string language;
    _queue->dispatchSync(
        [&] { language = _currentSession ? _currentSession->getLangCode() : _preferredLanguage; });
    return language;
}

void __ZLVUserManager::resetCache() {
    _queue->dispatchSync([this] {
        _currentSession.reset();
        _preferredLanguage.clear();
        __ZLVLocalization::setLanguage("");
        ZLV_LOG_VERBOSE("UserManager cache reset");
    });
}

std::shared_ptr<__ZLVUserSession> __ZLVUserManager::getUserSession() {
    std::shared_ptr<__ZLVUserSession> session;
    _queue->dispatchSync([&] { session = loadUserSession(); });
    return session;
}

std::shared_ptr<__ZLVUserSession> __ZLVUserManager::loadUserSession() {
    if (!_currentSession && _dataStorage) {
        auto stored = _dataStorage->getUserSession();
        if (stored && stored->isValid()) {
            _currentSession = std::move(stored);
        }
    }
    return _currentSession;
}

__ZLVUserManager::AuthenticationResult __ZLVUserManager::authenticateDevice(bool forceRefresh) {
    AuthenticationResult result{false, kUserManagerNoInternet, nullptr};
    _queue->dispatchSync([&] {
        const std::string deviceIdentifier =
            _deviceIdentifier.empty() ? __ZLVUuid::random().toString() : _deviceIdentifier;
        const auto session = loadUserSession();
        if (!hasInternet()) {
            if (session && session->getSecondsUntilExpiration() > -kOfflineGrace) {
                result = {true, "", session};
            }
            return;
        }
        if (!session) {
            ZLV_LOG_INFO("Authenticating for the first time");
            result = loginAndWait(deviceIdentifier);
            return;
        }
        if (session->isExpired()) {
            ZLV_LOG_INFO("Session expired, will re-authenticate");
            result = loginAndWait(deviceIdentifier);
            return;
        }
        if (forceRefresh || session->getSecondsUntilExpiration() < kRefreshMargin) {
            ZLV_LOG_INFO("Refreshing auth token that will expire soon");
            refreshInBackground(deviceIdentifier);
        }
        result = {true, "", session};
    });
    return result;
}

__ZLVUserManager::AuthenticationResult __ZLVUserManager::loginAndWait(const std::string& deviceIdentifier) {
    AuthenticationResult result{false, "Login is not available", nullptr};
    if (const auto* requests = getNonVersionedRequests()) {
        // Only the completion holds the promise: a completion dropped unrun breaks it, which ends the
        // wait as well.
        auto signal = std::make_shared<std::promise<AuthenticationResult>>();
        auto answer = signal->get_future();
        requests->authenticateDevice(deviceIdentifier, _clientIdentifier, _clientSecret,
                                     [signal](const AuthenticationResult& outcome) {
                                         try {
                                             signal->set_value(outcome);
                                         } catch (const std::future_error&) {
                                             // Answered already: the first outcome stands.
                                         }
                                     });
        signal.reset();
        try {
            result = answer.get();
        } catch (const std::future_error&) {
            result = {false, "Login was not answered", nullptr};
        }
    }
    if (result.success) {
        ZLV_LOG_INFO("Successfully authenticated");
    }
    result.value = setUserSession(result.success ? result.value : nullptr);
    return result;
}

void __ZLVUserManager::refreshInBackground(const std::string& deviceIdentifier) {
    const auto* requests = getNonVersionedRequests();
    if (!requests) {
        ZLV_LOG_WARNING("Failed to refresh auth token: %s, keeping the current session",
                        "login is not available");
        return;
    }
    std::weak_ptr<__ZLVUserManager> weakSelf = weak_from_this();
    requests->authenticateDevice(deviceIdentifier, _clientIdentifier, _clientSecret,
                                 [weakSelf](const AuthenticationResult& outcome) {
                                     if (const auto self = weakSelf.lock()) {
                                         self->_queue->dispatch([weakSelf, outcome] {
                                             if (const auto alive = weakSelf.lock()) {
                                                 alive->finishRefresh(outcome);
                                             }
                                         });
                                     }
                                 });
}

void __ZLVUserManager::finishRefresh(const AuthenticationResult& result) {
    if (!result.success || !result.value) {
        // The current session is still good until it expires; the next authentication refreshes again.
        ZLV_LOG_WARNING("Failed to refresh auth token: %s, keeping the current session",
                        result.error.c_str());
        return;
    }
    ZLV_LOG_INFO("Successfully refreshed auth token");
    setUserSession(result.value);
}

std::shared_ptr<__ZLVUserSession>
__ZLVUserManager::setUserSession(const std::shared_ptr<__ZLVUserSession>& session) {
    std::shared_ptr<__ZLVUserSession> adopted = session;
    if (session && !_preferredLanguage.empty()) {
        adopted = std::make_shared<__ZLVUserSession>(*session);
        adopted->setLangCode(_preferredLanguage);
        advertisePreferredLanguageUpdated(_preferredLanguage);
    }
    _currentSession = adopted;
    storeUserSession(adopted);
    advertiseUserSessionUpdated(adopted);
    return adopted;
}

void __ZLVUserManager::storeUserSession(const std::shared_ptr<__ZLVUserSession>& session) {
    if (_dataStorage) {
        _dataStorage->setUserSession(session);
    }
}

void __ZLVUserManager::advertiseUserSessionUpdated(const std::shared_ptr<__ZLVUserSession>& session) {
    advertiseToAllListeners([session](const std::shared_ptr<__ZLVUserManagerListener>& listener) {
        listener->onUserManagerSessionUpdated(session);
    });
}

void __ZLVUserManager::advertisePreferredLanguageUpdated(const std::string& language) {
    advertiseToAllListeners([language](const std::shared_ptr<__ZLVUserManagerListener>& listener) {
        listener->onUserManagerPreferredLanguageUpdated(language);
    });
}
