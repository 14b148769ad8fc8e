#include "engine/backend/__ZLVUserManager.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/poi/__ZLVLocalization.h"
#include "support/CoordinatorUserManager.h"
#include "support/FastCoordinator.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/ManualClock.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"
#include "support/TestTokens.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <future>
#include <mutex>

namespace {

constexpr const char* kAuthPath = "/api/v8/auth/token";
constexpr const char* kSecret = "s3cret-value";

int64_t realNowSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::string loginReply(const std::string& token) {
    return "{\"access_token\":\"" + token + "\",\"token_type\":\"bearer\"}";
}

// A session for `device` accepted `secondsAgo` ago (real time), its token valid for hours after now.
// Made under a manual clock whose monotonic time is the real one; call it while no engine thread runs,
// since a thread waiting on the installed clock would outlive the manual one.
std::shared_ptr<__ZLVUserSession> sessionMadeAgo(int64_t secondsAgo, const std::string& device = "device-7") {
    const int64_t now = realNowSeconds();
    ManualClock clock((now - secondsAgo) * 1'000'000, __ZLVSystemClock::instance().steadyMicroseconds());
    const JsonDocument reply(loginReply(TestTokens::unsignedToken(now + 4 * 3600)));
    return std::make_shared<__ZLVUserSession>(reply.root(), device);
}

struct UserManagerVerboseLogging {
    UserManagerVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~UserManagerVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// Records every event, on a queue of its own, so that the test can wait for the events posted so far.
class RecordingListener : public __ZLVUserManagerListener {
public:
    void onUserManagerSessionUpdated(std::shared_ptr<__ZLVUserSession> session) override {
        std::lock_guard lock(mutex);
        sessions.push_back(session);
        changed.notify_all();
    }
    void onUserManagerPreferredLanguageUpdated(const std::string& language) override {
        std::lock_guard lock(mutex);
        languages.push_back(language);
        changed.notify_all();
    }
    // Fails after 10 s: never hangs.
    bool awaitSessions(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return sessions.size() >= count; });
    }
    // Every event posted before this call has been delivered.
    void flush() {
        queue->dispatchSync([] {});
    }
    std::vector<std::shared_ptr<__ZLVUserSession>> sessionsSoFar() {
        std::lock_guard lock(mutex);
        return sessions;
    }
    std::vector<std::string> languagesSoFar() {
        std::lock_guard lock(mutex);
        return languages;
    }

    std::shared_ptr<__ZLVSerialDispatchQueue> queue =
        std::make_shared<__ZLVSerialDispatchQueue>("UserManagerTestListenerQueue");

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<__ZLVUserSession>> sessions;
    std::vector<std::string> languages;
};

class UserManagerTest : public ::testing::Test {
protected:
    UserManagerTest() {
        storage->init(folder.file("user-manager.sqlite3"),
                      std::string("user-manager-test-key-32-bytes!!", 32));
    }
    ~UserManagerTest() override {
        if (coordinator) {
            coordinator->stop();
            coordinator->stopQueues();
        }
        // The preferred language also selects the process-wide localization.
        __ZLVLocalization::setLanguage("");
    }

    // Starts the coordinator and a user manager on the storage; call after any sessionMadeAgo.
    std::shared_ptr<CoordinatorUserManager> start() {
        // Short dispatch cycles and back-off steps keep the test fast.
        coordinator = makeFastCoordinator(backend.baseUrl());
        coordinator->start();
        return restart();
    }
    // A new user manager on the same storage and coordinator, as after a restart of the engine.
    std::shared_ptr<CoordinatorUserManager> restart() {
        manager = std::make_shared<CoordinatorUserManager>(coordinator, storage);
        manager->setDeviceIdentifier("device-7");
        manager->setClientIdentifier("client-1");
        manager->setClientSecret(kSecret);
        listener = std::make_shared<RecordingListener>();
        manager->addListener(listener, listener->queue);
        return manager;
    }
    size_t loginRequests() const {
        size_t count = 0;
        for (const auto& request : backend.requests()) {
            count += request.path == kAuthPath ? 1 : 0;
        }
        return count;
    }

    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    LoopbackBackend backend;
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
    std::shared_ptr<CoordinatorUserManager> manager;
    std::shared_ptr<RecordingListener> listener;
};

TEST_F(UserManagerTest, FirstStartLogsInStoresTheSessionAndARestartUsesItWithoutARequest) {
    const std::string token = TestTokens::unsignedToken(realNowSeconds() + 7200);
    backend.respond("POST", kAuthPath, 200, loginReply(token));
    start();
    LogCapture log;
    const auto result = manager->authenticateDevice(false);
    ASSERT_TRUE(result.success) << result.error;
    EXPECT_EQ(result.error, "");
    ASSERT_NE(result.value, nullptr);
    EXPECT_EQ(result.value->getJwtToken(), token);
    EXPECT_EQ(result.value->getDeviceIdentifier(), "device-7");
    EXPECT_TRUE(log.contains("Authenticating for the first time"));
    EXPECT_TRUE(log.contains("Successfully authenticated"));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
    const auto stored = storage->getUserSession();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(*stored == *result.value);
    ASSERT_TRUE(listener->awaitSessions(1)) << "the session was never advertised";
    EXPECT_EQ(listener->sessionsSoFar()[0], result.value);
    EXPECT_EQ(loginRequests(), 1u);
    EXPECT_EQ(backend.requests()[0].body,
              "{\"client_id\":\"client-1\",\"client_secret\":\"s3cret-value\",\"grant_type\":\"client_"
              "credentials\"}");

    // The engine starts again: the stored session is used as it is.
    restart();
    const auto again = manager->authenticateDevice(false);
    ASSERT_TRUE(again.success);
    ASSERT_NE(again.value, nullptr);
    EXPECT_EQ(again.value->getJwtToken(), token);
    listener->flush();
    EXPECT_TRUE(listener->sessionsSoFar().empty());
    EXPECT_EQ(loginRequests(), 1u);
}

TEST_F(UserManagerTest, ASessionMadeTenMinutesAgoIsReturnedAtOnce) {
    storage->setUserSession(sessionMadeAgo(600));
    start();
    ASSERT_NE(manager->getUserSession(), nullptr);
    const auto result = manager->authenticateDevice(false);
    ASSERT_TRUE(result.success);
    EXPECT_TRUE(*result.value == *storage->getUserSession());
    listener->flush();
    EXPECT_TRUE(listener->sessionsSoFar().empty());
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(UserManagerTest, ASessionAboutToExpireOrAForcedRefreshIsRenewedInTheBackground) {
    struct Case {
        const char* name;
        int64_t madeSecondsAgo;
        bool force;
    };
    const Case cases[] = {{"30 s left", 1770, false}, {"forced", 60, true}};
    // Made before the coordinator's threads run: each installs a manual clock for a moment.
    std::vector<std::shared_ptr<__ZLVUserSession>> sessions;
    for (const Case& c : cases) {
        sessions.push_back(sessionMadeAgo(c.madeSecondsAgo));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string fresh = TestTokens::unsignedToken(realNowSeconds() + 7200 + c.madeSecondsAgo);
        const auto& old = sessions[i];
        storage->setUserSession(old);
        if (!coordinator) {
            start();
        } else {
            restart();
        }
        backend.respond("POST", kAuthPath, 200, loginReply(fresh));
        const size_t loginsBefore = loginRequests();
        LogCapture log;
        const auto result = manager->authenticateDevice(c.force);
        ASSERT_TRUE(result.success);
        EXPECT_TRUE(*result.value == *old) << "the caller gets the current session without waiting";
        EXPECT_TRUE(log.contains("Refreshing auth token that will expire soon"));
        ASSERT_TRUE(log.waitFor("Successfully refreshed auth token", std::chrono::seconds(10)));
        ASSERT_TRUE(listener->awaitSessions(1));
        EXPECT_EQ(listener->sessionsSoFar()[0]->getJwtToken(), fresh);
        EXPECT_EQ(manager->getUserSession()->getJwtToken(), fresh);
        EXPECT_EQ(storage->getUserSession()->getJwtToken(), fresh);
        EXPECT_EQ(loginRequests(), loginsBefore + 1);
    }
}

TEST_F(UserManagerTest, AFailedRefreshKeepsTheCurrentSession) {
    const auto old = sessionMadeAgo(1770);
    storage->setUserSession(old);
    start();
    backend.respond("POST", kAuthPath, 400, "{\"error\":{\"message\":\"Unauthorized client\"}}");
    LogCapture log;
    const auto result = manager->authenticateDevice(false);
    ASSERT_TRUE(result.success);
    ASSERT_TRUE(log.waitFor("Failed to refresh auth token", std::chrono::seconds(10)));
    manager->getUserSession(); // orders the refresh's own job before the checks
    EXPECT_TRUE(*manager->getUserSession() == *old);
    EXPECT_TRUE(*storage->getUserSession() == *old);
    listener->flush();
    EXPECT_TRUE(listener->sessionsSoFar().empty());

    // The next call tries again.
    const std::string fresh = TestTokens::unsignedToken(realNowSeconds() + 7200);
    backend.respond("POST", kAuthPath, 200, loginReply(fresh));
    EXPECT_TRUE(manager->authenticateDevice(false).success);
    ASSERT_TRUE(listener->awaitSessions(1));
    EXPECT_EQ(manager->getUserSession()->getJwtToken(), fresh);
}

TEST_F(UserManagerTest, OfflineARecentlyExpiredSessionStillServes) {
    struct Case {
        const char* name;
        int64_t madeSecondsAgo; // -1: no stored session
        bool success;
    };
    const int64_t lifetime = 1800;
    const int64_t day = 24 * 3600;
    const std::vector<Case> cases = {
        {"valid", 60, true},
        {"expired 6 days ago", lifetime + 6 * day, true},
        {"expired 8 days ago", lifetime + 8 * day, false},
        {"no session", -1, false},
    };
    // Made before the coordinator's threads run: each installs a manual clock for a moment.
    std::vector<std::shared_ptr<__ZLVUserSession>> sessions;
    for (const auto& c : cases) {
        sessions.push_back(c.madeSecondsAgo >= 0 ? sessionMadeAgo(c.madeSecondsAgo) : nullptr);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        storage->setUserSession(sessions[i]);
        if (!coordinator) {
            start();
        } else {
            restart();
        }
        coordinator->setHasInternet(false);
        const auto result = manager->authenticateDevice(false);
        EXPECT_EQ(result.success, c.success);
        if (c.success) {
            ASSERT_NE(result.value, nullptr);
            EXPECT_TRUE(*result.value == *storage->getUserSession());
        } else {
            EXPECT_EQ(result.error, "No Internet");
            EXPECT_EQ(result.value, nullptr);
        }
    }
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(UserManagerTest, ARefusedLoginLeavesNoSessionInMemoryOrStorage) {
    storage->setUserSession(sessionMadeAgo(1900));
    start();
    backend.respond("POST", kAuthPath, 400, "{\"error\":{\"message\":\"Unauthorized client\"}}");
    LogCapture log;
    const auto result = manager->authenticateDevice(false);
    EXPECT_TRUE(log.contains("Session expired, will re-authenticate"));
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.value, nullptr);
    EXPECT_EQ(manager->getUserSession(), nullptr);
    EXPECT_EQ(storage->getUserSession(), nullptr);
    ASSERT_TRUE(listener->awaitSessions(1));
    EXPECT_EQ(listener->sessionsSoFar()[0], nullptr);
}

TEST_F(UserManagerTest, WithoutADeviceIdentifierEveryLoginDrawsAFreshUuid) {
    backend.respond("POST", kAuthPath, 200, loginReply(TestTokens::unsignedToken(realNowSeconds() + 7200)));
    start();
    std::vector<std::string> identifiers;
    for (int login = 0; login < 2; ++login) {
        LogCapture log;
        manager->setDeviceIdentifier(""); // drops the session of the previous login
        EXPECT_TRUE(
            log.contains("Device identifier is not set, will use a random UUID on every register request"));
        const auto result = manager->authenticateDevice(false);
        ASSERT_TRUE(result.success) << result.error;
        identifiers.push_back(result.value->getDeviceIdentifier());
        EXPECT_TRUE(__ZLVUuid::isValidUuidString(identifiers.back(), false)) << identifiers.back();
    }
    EXPECT_NE(identifiers[0], identifiers[1]);
    EXPECT_EQ(loginRequests(), 2u);
}

TEST_F(UserManagerTest, ThePreferredLanguageReachesTheNextSessionAndChangesTheCurrentOne) {
    backend.respond("POST", kAuthPath, 200, loginReply(TestTokens::unsignedToken(realNowSeconds() + 7200)));
    start();
    manager->setPreferredLanguage("en-GB");
    EXPECT_EQ(manager->getPreferredLanguage(), "en_GB");
    const auto result = manager->authenticateDevice(false);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.value->getLangCode(), "en_GB");
    EXPECT_EQ(storage->getUserSession()->getLangCode(), "en_GB");
    ASSERT_TRUE(listener->awaitSessions(1));
    EXPECT_EQ(listener->languagesSoFar(), std::vector<std::string>{"en_GB"});

    manager->setPreferredLanguage("de");
    EXPECT_EQ(manager->getUserSession()->getLangCode(), "de");
    EXPECT_EQ(manager->getPreferredLanguage(), "de");
    EXPECT_EQ(storage->getUserSession()->getLangCode(), "de");
    // The session the listeners were given earlier is not changed under them.
    EXPECT_EQ(listener->sessionsSoFar()[0]->getLangCode(), "en_GB");
    UserManagerVerboseLogging verbose;
    LogCapture log;
    manager->setPreferredLanguage("de");
    EXPECT_TRUE(log.contains("Trying to set the same preferred language - won't update"));
    listener->flush();
    EXPECT_EQ(listener->languagesSoFar(), (std::vector<std::string>{"en_GB", "de"}));
}

TEST_F(UserManagerTest, ANewDeviceIdentifierDropsTheSessionAndResetCacheReloadsIt) {
    storage->setUserSession(sessionMadeAgo(60));
    start();
    ASSERT_NE(manager->getUserSession(), nullptr);
    manager->setDeviceIdentifier("device-7");
    EXPECT_NE(storage->getUserSession(), nullptr);

    // resetCache forgets only what is in memory.
    manager->setPreferredLanguage("fr");
    EXPECT_EQ(manager->getPreferredLanguage(), "fr");
    manager->resetCache();
    const auto reloaded = manager->getUserSession();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(manager->getPreferredLanguage(), "fr");

    manager->setDeviceIdentifier("device-8");
    EXPECT_EQ(manager->getUserSession(), nullptr);
    EXPECT_EQ(storage->getUserSession(), nullptr);
    listener->flush();
    const auto sessions = listener->sessionsSoFar();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0], nullptr);
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(UserManagerTest, ARejectedTokenCausesExactlyOneForcedRefreshAndTheHeldPackagesGoOutWithTheNewOne) {
    const std::string first = TestTokens::unsignedToken(realNowSeconds() + 7200);
    const std::string second = TestTokens::unsignedToken(realNowSeconds() + 7300);
    backend.respond("POST", kAuthPath, 200, loginReply(first));
    backend.route(
        "POST", "/api/v8/private", [second](const httplib::Request& request, httplib::Response& response) {
            response.status = request.get_header_value("Authorization") == "Bearer " + second ? 200 : 401;
            response.set_content("{}", "application/json");
        });
    start();
    coordinator->setUserManager(manager);
    ASSERT_TRUE(manager->authenticateDevice(false).success);
    ASSERT_TRUE(listener->awaitSessions(1));
    // The backend now takes only the next token.
    backend.respond("POST", kAuthPath, 200, loginReply(second));

    std::vector<std::future<int>> answers;
    for (int package = 0; package < 2; ++package) {
        auto promise = std::make_shared<std::promise<int>>();
        answers.push_back(promise->get_future());
        // Two bodies: two equal packages would be one duplicate.
        const std::string body = "{\"n\":" + std::to_string(package) + "}";
        coordinator->sendApiRequest(
            std::make_shared<__ZLVApiRequest>("/private", __ZLVHttpMethod::Post, body,
                                              __ZLVHttpTaskType::Data),
            __ZLVHttpPriority::High, false, true,
            [promise](std::shared_ptr<__ZLVApiResponse> response) {
                promise->set_value(static_cast<int>(response->getCode()));
            },
            -1);
    }
    for (auto& answer : answers) {
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "a held package never went out again";
        EXPECT_EQ(answer.get(), 200);
    }
    EXPECT_EQ(loginRequests(), 2u) << "one login, one forced refresh";
    EXPECT_EQ(manager->getUserSession()->getJwtToken(), second);
    for (const auto& request : backend.requests()) {
        if (request.path == "/api/v8/private" && request.header("Authorization") != "Bearer " + first) {
            EXPECT_EQ(request.header("Authorization"), "Bearer " + second);
        }
    }
}

TEST(UserManagerAloneTest, WithoutAConnectionAnswerFromTheDataManagerItIsOffline) {
    // The data manager double holds no network coordinator, so it has no connection to offer.
    auto manager =
        std::make_shared<__ZLVUserManager>(std::make_shared<RecordingDataManager>(), nullptr, nullptr);
    const auto result = manager->authenticateDevice(false);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.error, "No Internet");
    EXPECT_EQ(manager->getUserSession(), nullptr);
}

} // namespace
