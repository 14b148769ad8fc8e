#pragma once

#include <memory>
#include <string>

#include "engine/backend/__ZLVResult.h"
#include "engine/backend/__ZLVUserManagerListener.h"
#include "engine/core/__ZLVManagerBase.h"

class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVNonVersionedRequests;
class __ZLVUserSession;

// Registers the device with the backend and keeps the resulting user session, the device identifier,
// the client credentials and the preferred content language. The session is stored (enciphered) in the
// cache database under "__storedUserSession", so that it survives restarts. Listeners hear of every
// session or language change, each on the queue it registered with.
//
// Each call of authenticateDevice chooses one course: keep the current session; refresh it in the
// background (forced, or less than kRefreshMargin left); log in again and wait (no session, or expired);
// offline, keep a session expired less than kOfflineGrace ago. A failed background refresh keeps the
// session it was meant to replace: the next call refreshes again.
//
// Concurrency: every public operation but the two credential setters runs as a synchronous job on the
// manager queue ("UserManagerQueue"), so the session, the device identifier and the language are only
// touched there. The client identifier and secret are set before the engine logs in (the synchronous
// authenticateDevice that follows orders them before their use). A login that is waited for blocks the
// manager queue, and the caller, until the network coordinator delivers its outcome on its own queue;
// that completion touches only the signal and the result the waiting job owns. Listener callbacks are
// posted and never run inside a manager operation.
class __ZLVUserManager : public __ZLVManagerBase<__ZLVUserManager, __ZLVUserManagerListener> {
public:
    using AuthenticationResult = __ZLVResult<std::shared_ptr<__ZLVUserSession>>;

    // A session with less left than this (seconds) is refreshed in the background.
    static constexpr double kRefreshMargin = 60.0;
    // Offline, a session expired less than this ago (seconds, 7 days) is still used.
    static constexpr double kOfflineGrace = 604800.0;

    __ZLVUserManager(std::shared_ptr<__ZLVDataManager> dataManager,
                     std::shared_ptr<__ZLVDataStorage> dataStorage,
                     std::shared_ptr<__ZLVConfigurationManager> configurationManager);
    ~__ZLVUserManager() override;

    // The application's client internal identifier, sent with the login.
    void setClientIdentifier(const std::string& clientIdentifier);
    // The login credential of the selected environment: handed only to the login, never logged or stored.
    void setClientSecret(const std::string& clientSecret);
    // Empty: every login draws a random device identifier. Another identifier than the current
    // session's drops that session, in memory and in storage, and advertises an empty session.
    void setDeviceIdentifier(const std::string& deviceIdentifier);
    // Selects the localization's language and keeps the code with its first "-" replaced by "_" (en-GB
    // becomes en_GB; a code holding "_" already, such as zh-Hant_TW, is kept whole) for the next session. A
    // current session with another language code takes the code as given, is stored again, and the code is
    // advertised.
    void setPreferredLanguage(const std::string& language);
    // The current session's language code; without a current session the kept preferred language.
    std::string getPreferredLanguage();
    // Forgets the current session (the stored one stays, the next getUserSession reloads it) and the
    // preferred language. Advertises nothing.
    void resetCache();
    // The current session, loaded from storage when there is none in memory and the stored one is valid
    // (expiry plays no part here); empty when there is none.
    std::shared_ptr<__ZLVUserSession> getUserSession();

    // See the class comment. Offline without a usable session: failure "No Internet". A failed login
    // returns the login's error text and leaves no session. Virtual so that tests can stand in a login of
    // their own.
    virtual AuthenticationResult authenticateDevice(bool forceRefresh);

protected:
    // Whether the backend can be reached: the data manager's answer, false without a data manager.
    virtual bool hasInternet() const;
    // The request set that carries the login exchange: the data manager's; null without one. Virtual,
    // with hasInternet, so that tests can reach a loopback backend without a whole data manager.
    virtual const __ZLVNonVersionedRequests* getNonVersionedRequests() const;

private:
    // Expect the manager queue.
    std::shared_ptr<__ZLVUserSession> loadUserSession();
    AuthenticationResult loginAndWait(const std::string& deviceIdentifier);
    void refreshInBackground(const std::string& deviceIdentifier);
    void finishRefresh(const AuthenticationResult& result);
    // Makes `session` (may be empty) current and stored, with the preferred language applied, and
    // advertises it; returns the session made current.
    std::shared_ptr<__ZLVUserSession> setUserSession(const std::shared_ptr<__ZLVUserSession>& session);
    void storeUserSession(const std::shared_ptr<__ZLVUserSession>& session);
    void advertiseUserSessionUpdated(const std::shared_ptr<__ZLVUserSession>& session);
    void advertisePreferredLanguageUpdated(const std::string& language);

    std::string _deviceIdentifier;
    std::string _clientIdentifier;
    // Never logged or stored.
    std::string _clientSecret;
    // Replaced, never changed in place: listeners and callers may still hold the one they were given.
    std::shared_ptr<__ZLVUserSession> _currentSession;
    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    // With its first "-" replaced by "_" unless it holds "_" already.
    std::string _preferredLanguage;
};
