#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/backend/__ZLVUserManager.h"

// A user manager whose login the test decides: it succeeds, fails with "No Internet", fails with another
// reason, or blocks until the test releases it (and then succeeds).
class TestUserManager : public __ZLVUserManager {
public:
    enum class Login { Succeeds, NoInternet, Fails, BlocksUntilReleased };

    using __ZLVUserManager::__ZLVUserManager;

    // The factory the engine root takes, making a TestUserManager.
    static std::shared_ptr<__ZLVUserManager>
    make(std::shared_ptr<__ZLVDataManager> dataManager, std::shared_ptr<__ZLVDataStorage> dataStorage,
         std::shared_ptr<__ZLVConfigurationManager> configurationManager);

    // `failureText` is the error text of Login::Fails.
    void setLogin(Login login, const std::string& failureText = "Unauthorized client");
    // Blocks until a login is waiting for release (Login::BlocksUntilReleased).
    void awaitBlockedLogin();
    void release();
    int loginCount() const;

    AuthenticationResult authenticateDevice(bool forceRefresh) override;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Login login_ = Login::Succeeds;
    std::string failureText_;
    bool blocked_ = false;
    bool released_ = false;
    int loginCount_ = 0;
};
