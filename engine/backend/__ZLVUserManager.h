#pragma once

#include <memory>
#include <string>

#include "engine/backend/__ZLVResult.h"
#include "engine/backend/__ZLVUserManagerListener.h"
#include "engine/core/__ZLVManagerBase.h"

class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVUserSession;

// Registers the device with the backend and keeps the resulting user session, the device identifier,
// the client credentials and the preferred content language.
//
// Concurrency: the session, the device identifier and the language are touched only by jobs on the
// manager queue ("UserManagerQueue"); the client identifier and secret are set before the engine logs
// in and read by the login on that queue.
class __ZLVUserManager : public __ZLVManagerBase<__ZLVUserManager, __ZLVUserManagerListener> {
public:
    using AuthenticationResult = __ZLVResult<std::shared_ptr<__ZLVUserSession>>;

    __ZLVUserManager(std::shared_ptr<__ZLVDataManager> dataManager,
                     std::shared_ptr<__ZLVDataStorage> dataStorage,
                     std::shared_ptr<__ZLVConfigurationManager> configurationManager);
    ~__ZLVUserManager() override;

    // The application's client internal identifier, sent with the login.
    void setClientIdentifier(const std::string& clientIdentifier);
    // The login credential of the selected environment: handed only to the login, never logged or stored.
    void setClientSecret(const std::string& clientSecret);
    // Empty: every login draws a random device identifier. A new identifier drops the current session.
    void setDeviceIdentifier(const std::string& deviceIdentifier);
    // Stored with its first "-" replaced by "_" (en-GB becomes en_GB).
    void setPreferredLanguage(const std::string& language);
    // The stored preferred language (as setPreferredLanguage stored it); empty when none is set.
    std::string getPreferredLanguage();
    // Forgets the current session and the preferred language.
    void resetCache();
    // The current session; empty when there is none.
    std::shared_ptr<__ZLVUserSession> getUserSession();

    // Logs the device in and waits for the outcome: on success the session, otherwise the reason
    // ("No Internet" when the backend cannot be reached). Virtual so that tests can stand in a login of
    // their own.
    virtual AuthenticationResult authenticateDevice(bool forceRefresh);

private:
    std::string _deviceIdentifier;
    std::string _clientIdentifier;
    std::string _clientSecret;
    std::shared_ptr<__ZLVUserSession> _currentSession;
    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::string _preferredLanguage;
};
