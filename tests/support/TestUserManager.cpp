/*
 * Answers logins from a setting the test may change from another thread, with all state under one
 * mutex. One condition variable serves both directions: a login announces that it is blocked, and
 * the test announces the release. For a blocking login, call setLogin, start the login on another
 * thread, then awaitBlockedLogin, then release.
 */
#include "support/TestUserManager.h"

#include "engine/backend/__ZLVUserSession.h"

std::shared_ptr<__ZLVUserManager>
TestUserManager::make(std::shared_ptr<__ZLVDataManager> dataManager,
                      std::shared_ptr<__ZLVDataStorage> dataStorage,
                      std::shared_ptr<__ZLVConfigurationManager> configurationManager) {
    return std::make_shared<TestUserManager>(std::move(dataManager), std::move(dataStorage),
                                             std::move(configurationManager));
}

void TestUserManager::setLogin(Login login, const std::string& failureText) {
    std::lock_guard lock(mutex_);
    login_ = login;
    failureText_ = failureText;
    // Forgets an earlier release, which would otherwise let the next blocking login straight
    // through.
    released_ = false;
}

void TestUserManager::awaitBlockedLogin() {
    std::unique_lock lock(mutex_);
    // Testing the flag makes this return at once if the login blocked before the call.
    changed_.wait(lock, [this] { return blocked_; });
}

void TestUserManager::release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

int TestUserManager::loginCount() const {
    std::lock_guard lock(mutex_);
    return loginCount_;
}

TestUserManager::AuthenticationResult TestUserManager::authenticateDevice(bool) {
    std::unique_lock lock(mutex_);
    ++loginCount_;
    switch (login_) {
    case Login::Succeeds:
        return {true, "", std::make_shared<__ZLVUserSession>()};
    case Login::NoInternet:
        return {false, "No Internet", nullptr};
    case Login::Fails:
        return {false, failureText_, nullptr};
    case Login::BlocksUntilReleased:
        blocked_ = true;
        changed_.notify_all();
        // Waiting gives up the mutex, so release and loginCount can run meanwhile.
        changed_.wait(lock, [this] { return released_; });
        blocked_ = false;
        return {true, "", std::make_shared<__ZLVUserSession>()};
    }
    return {};
}
