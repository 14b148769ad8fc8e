// The user facade over the engine's user manager logging in for real: against the development backend,
// and against a loopback backend that hands out the example token of RFC 7519 (section 3.1), which must
// appear in no text form of the login record and in no log line of the login.
#include "api/managers/ZLVUserManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "api/model/ZLVUserSession.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/poi/__ZLVLocalization.h"
#include "support/CoordinatorUserManager.h"
#include "support/FastCoordinator.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"
#include "tools/dev-backend/DevelopmentBackend.h"

namespace {

// RFC 7519, section 3.1: {"typ":"JWT","alg":"HS256"} and {"iss":"joe","exp":1300819380,...}.
const char* const kRfcToken =
    "eyJ0eXAiOiJKV1QiLA0KICJhbGciOiJIUzI1NiJ9."
    "eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290Ijp0cnVlfQ."
    "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
const char* const kDevice = "device-user-facade";

class Delegate : public ZLVUserManagerDelegate {
public:
    void onUserManagerSessionUpdatedTo(const std::shared_ptr<ZLVUserSession>& session) override {
        std::lock_guard lock(_mutex);
        _sessions.push_back(session);
        _changed.notify_all();
    }
    void onUserManagerPreferredLanguageUpdatedTo(const std::optional<std::string>& language) override {
        std::lock_guard lock(_mutex);
        _languages.push_back(language.value_or("(none)"));
        _changed.notify_all();
    }
    // Fails after 10 s: never hangs.
    bool awaitSessions(size_t count) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(10), [&] { return _sessions.size() >= count; });
    }
    std::vector<std::shared_ptr<ZLVUserSession>> sessions() const {
        std::lock_guard lock(_mutex);
        return _sessions;
    }
    std::vector<std::string> languages() const {
        std::lock_guard lock(_mutex);
        return _languages;
    }

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::shared_ptr<ZLVUserSession>> _sessions;
    std::vector<std::string> _languages;
};

struct VerboseUserFacadeLogging {
    VerboseUserFacadeLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseUserFacadeLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// An engine user manager logging in through a fast coordinator of `baseUrl`, with a storage of its own.
struct LoginRig {
    explicit LoginRig(const std::string& baseUrl, const std::string& client, const std::string& secret) {
        storage->init(folder.file("user-facade.sqlite3"),
                      std::string("user-facade-test-key-32-bytes!!!", 32));
        coordinator = makeFastCoordinator(baseUrl);
        coordinator->start();
        manager = std::make_shared<CoordinatorUserManager>(coordinator, storage);
        manager->setDeviceIdentifier(kDevice);
        manager->setClientIdentifier(client);
        manager->setClientSecret(secret);
    }
    ~LoginRig() {
        coordinator->stop();
        coordinator->stopQueues();
        // The preferred language also selects the process-wide localization.
        __ZLVLocalization::setLanguage("");
    }

    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
    std::shared_ptr<CoordinatorUserManager> manager;
};

TEST(ZLVUserManagerTest, ALoginAgainstTheDevelopmentBackendGivesTheRecordAndAReloginANewOne) {
    TestWatchdog watchdog(std::chrono::seconds(60));
    DevelopmentBackend::Options served;
    served.contentFolder = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content";
    served.clientId = "zelvor-user-facade-test";
    served.clientSecret = "user-facade-test-secret";
    DevelopmentBackend backend(served);
    std::string error;
    ASSERT_TRUE(backend.start(error)) << error;
    LoginRig rig(backend.baseUrl(), served.clientId, served.clientSecret);
    const auto facade = ZLVUserManager::initWithCpp(rig.manager);
    const auto delegate = std::make_shared<Delegate>();
    facade->addListener(delegate);

    EXPECT_EQ(facade->currentUserSession(), nullptr);
    EXPECT_EQ(facade->preferredLanguage(), std::nullopt);
    facade->setPreferredLanguage("en-GB");
    EXPECT_EQ(facade->preferredLanguage(), "en_GB");

    VerboseUserFacadeLogging verbose;
    LogCapture log;
    const auto login = rig.manager->authenticateDevice(false);
    ASSERT_TRUE(login.success) << login.error;
    const std::string token = login.value->getJwtToken();
    ASSERT_FALSE(token.empty());
    const auto record = facade->currentUserSession();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->authenticationToken(), token);
    EXPECT_EQ(record->username(), std::nullopt);
    EXPECT_EQ(record->deviceIdentifier(), kDevice);
    EXPECT_EQ(record->deviceShortIdentifier(), record->deviceIdentifier());
    EXPECT_EQ(record->preferredLanguage(), "en_GB");
    EXPECT_EQ(record->description(), std::string("<User session> Auth token '") + ZLVUserSession::kTokenMask +
                                         "' Device identifier '" + kDevice + "' Device short identifier '" +
                                         kDevice + "' Preferred language 'en_GB'");
    ASSERT_TRUE(delegate->awaitSessions(1));
    EXPECT_TRUE(*delegate->sessions()[0] == *record);

    // A forced re-login in the background: the delegate hears a new record of the same device.
    ASSERT_TRUE(rig.manager->authenticateDevice(true).success);
    ASSERT_TRUE(delegate->awaitSessions(2));
    const auto renewed = delegate->sessions()[1];
    EXPECT_NE(renewed.get(), delegate->sessions()[0].get());
    EXPECT_EQ(renewed->deviceIdentifier(), kDevice);
    // The backend's token carries the second it was issued in: within one second the same token comes
    // back, and then the records are equal.
    ASSERT_TRUE(renewed->authenticationToken());
    EXPECT_EQ(*renewed == *record, renewed->authenticationToken() == record->authenticationToken());
    EXPECT_EQ(backend.counters().logins, 2);

    // A language of language, script and region reaches the engine as such and is announced.
    facade->setPreferredLanguage("zh-Hant-TW");
    EXPECT_EQ(facade->preferredLanguage(), "zh-Hant_TW");
    EXPECT_EQ(facade->currentUserSession()->preferredLanguage(), "zh-Hant_TW");
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    // Each login carried the language kept for it, then the change.
    EXPECT_EQ(delegate->languages(), (std::vector<std::string>{"en_GB", "en_GB", "zh-Hant_TW"}));
    // The next session keeps the code whole.
    ASSERT_TRUE(rig.manager->authenticateDevice(true).success);
    ASSERT_TRUE(delegate->awaitSessions(3));
    EXPECT_EQ(delegate->sessions()[2]->preferredLanguage(), "zh-Hant_TW");
    EXPECT_EQ(facade->preferredLanguage(), "zh-Hant_TW");

    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(served.clientSecret), std::string::npos) << line;
    }
}

TEST(ZLVUserManagerTest, NoTextOfTheRecordOrOfTheLoginHoldsTheToken) {
    TestWatchdog watchdog(std::chrono::seconds(60));
    // The example token expired in 2011: the device's clock is set just before.
    ManualClock clock(1'300'819'000'000'000, __ZLVSystemClock::instance().steadyMicroseconds());
    LoopbackBackend backend;
    backend.respond("POST", "/api/v8/auth/token", 200,
                    std::string("{\"access_token\":\"") + kRfcToken + "\",\"token_type\":\"bearer\"}");
    auto rig = std::make_unique<LoginRig>(backend.baseUrl(), "client-rfc", "rfc-secret");
    const auto facade = ZLVUserManager::initWithCpp(rig->manager);
    const auto delegate = std::make_shared<Delegate>();
    facade->addListener(delegate);

    VerboseUserFacadeLogging verbose;
    LogCapture log;
    auto login = std::async(std::launch::async, [&rig] { return rig->manager->authenticateDevice(false); });
    // The coordinator sends on its dispatch cycles, which follow the manual clock.
    for (int cycle = 0;
         cycle < 2000 && login.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready; ++cycle) {
        clock.advanceMilliseconds(10);
    }
    const auto result = login.get();
    ASSERT_TRUE(result.success) << result.error;
    // The engine holds the token, so the checks below are not empty.
    ASSERT_EQ(rig->manager->getUserSession()->getJwtToken(), kRfcToken);

    const auto record = facade->currentUserSession();
    ASSERT_TRUE(record);
    ASSERT_TRUE(delegate->awaitSessions(1));
    // The application is handed the token itself.
    EXPECT_EQ(record->authenticationToken(), kRfcToken);
    EXPECT_EQ(delegate->sessions()[0]->authenticationToken(), kRfcToken);
    const std::string signature = std::string(kRfcToken).substr(std::string(kRfcToken).rfind('.') + 1);
    for (const auto& text : {record->description(), delegate->sessions()[0]->description()}) {
        EXPECT_EQ(text.find(kRfcToken), std::string::npos) << text;
        EXPECT_EQ(text.find(signature), std::string::npos) << text;
    }
    EXPECT_FALSE(log.lines().empty());
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(signature), std::string::npos) << line;
        EXPECT_EQ(line.find("rfc-secret"), std::string::npos) << line;
    }
    rig.reset(); // its queues end while the manual clock is still installed
}

TEST(ZLVUserManagerAloneTest, WithoutAnEngineManagerEveryOperationWarnsAndAnswersNone) {
    const auto facade = ZLVUserManager::initWithCpp(nullptr);
    ASSERT_TRUE(facade);
    LogCapture log;
    EXPECT_EQ(facade->preferredLanguage(), std::nullopt);
    facade->setPreferredLanguage("fr");
    EXPECT_EQ(facade->currentUserSession(), nullptr);
    facade->addListener(std::make_shared<Delegate>());
    const char* const warnings[] = {
        "Cannot get preferred language - no active multiplatform user manager found.",
        "Cannot set preferred language - no active multiplatform user manager found.",
        "Cannot get current user session - no active multiplatform user manager found.",
    };
    for (const char* warning : warnings) {
        EXPECT_EQ(log.count(warning), 1u) << warning;
    }
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.find("WARNING"), std::string::npos) << line;
    }
}

TEST(ZLVUserManagerAloneTest, LanguageCodesReachTheEngineAsLanguageScriptAndRegion) {
    struct Case {
        const char* identifier;
        const char* code;
    };
    const Case cases[] = {
        {"zh-Hant-TW", "zh-Hant_TW"},
        {"en-GB", "en_GB"},
        {"en_US.UTF-8", "en_US"},
        {"fr", "fr"},
        {"sr-Latn", "sr-Latn"},
        {"es-419", "es_419"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZLVUserManager::engineLanguageCode(c.identifier), c.code) << c.identifier;
    }

    // None changes nothing and logs nothing; a text that is not UTF-8 is refused with a warning.
    TempFolder folder;
    auto storage = std::make_shared<__ZLVDataStorage>();
    storage->init(folder.file("user-facade.sqlite3"), std::string("user-facade-test-key-32-bytes!!!", 32));
    const auto manager = std::make_shared<__ZLVUserManager>(nullptr, storage, nullptr);
    const auto facade = ZLVUserManager::initWithCpp(manager);
    facade->setPreferredLanguage("de-CH");
    LogCapture log;
    facade->setPreferredLanguage(std::nullopt);
    EXPECT_TRUE(log.lines().empty());
    facade->setPreferredLanguage(std::string("fr-\xff\xfe"));
    EXPECT_EQ(
        log.count("Cannot set preferred language - please check if given value is valid for UTF-8 encoding."),
        1u);
    EXPECT_EQ(manager->getPreferredLanguage(), "de_CH");
    __ZLVLocalization::setLanguage("");
}

} // namespace
