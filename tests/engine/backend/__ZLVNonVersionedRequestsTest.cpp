#include "engine/backend/__ZLVNonVersionedRequests.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/TestUserManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <ctime>
#include <future>

namespace {

using LoginResult = __ZLVResult<std::shared_ptr<__ZLVUserSession>>;

std::string loginBase64Url(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(length));
    std::replace(out.begin(), out.end(), '+', '-');
    std::replace(out.begin(), out.end(), '/', '_');
    out.erase(std::remove(out.begin(), out.end(), '='), out.end());
    return out;
}

// The client does not check signatures, so any third part will do.
std::string loginToken(int64_t expFromNow) {
    return loginBase64Url(R"({"alg":"HS256","typ":"JWT"})") + "." +
           loginBase64Url(
               nlohmann::json{{"exp", static_cast<int64_t>(std::time(nullptr)) + expFromNow}}.dump()) +
           ".c2ln";
}

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        coordinator = std::make_shared<__ZLVNetworkCoordinator>("", backend.baseUrl(), "");
        auto section = std::make_shared<__ZLVDataManagerConfiguration>(true);
        section->setFloat("networkCoordinatorDispatchPeriod", 0.01, false);
        section->setFloat("networkCoordinatorFlushingPeriod", 0.02, false);
        coordinator->updateConfiguration(section);
        coordinator->start();
    }
    void TearDown() override {
        coordinator->stop();
        coordinator->stopQueues();
    }

    // Fails after 10 s: never hangs.
    LoginResult login(const std::string& secret = "s3cret-value") {
        auto promise = std::make_shared<std::promise<LoginResult>>();
        auto future = promise->get_future();
        __ZLVNonVersionedRequests(coordinator)
            .authenticateDevice("device-7", "client-1", secret,
                                [promise](const LoginResult& result) { promise->set_value(result); });
        if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the login never answered";
            return {};
        }
        return future.get();
    }

    LoopbackBackend backend;
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
};

TEST_F(LoginTest, ReplyBecomesASessionAndNeitherSecretNorTokenIsLogged) {
    const std::string token = loginToken(7200);
    const std::vector<std::string> replies = {
        "{\"access_token\":\"" + token + "\",\"token_type\":\"bearer\"}",
        "{\"body\":{\"ACCESS_TOKEN\":\"" + token + "\"}}",
        "{\"result\":{\"data\":{\" access_token \":\"" + token + "\"}}}",
    };
    for (const auto& reply : replies) {
        backend.respond("POST", "/api/v8/auth/token", 200, reply);
        LogCapture log;
        const auto result = login();
        ASSERT_TRUE(result.success) << reply << ": " << result.error;
        EXPECT_TRUE(result.error.empty());
        ASSERT_NE(result.value, nullptr);
        EXPECT_EQ(result.value->getJwtToken(), token);
        EXPECT_EQ(result.value->getDeviceIdentifier(), "device-7");
        // The session's own lifetime, not the token's two hours.
        EXPECT_GT(result.value->getSecondsUntilExpiration(), 1790.0);
        EXPECT_LE(result.value->getSecondsUntilExpiration(), 1800.0);
        EXPECT_FALSE(result.value->isExpired());
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find("s3cret-value"), std::string::npos) << line;
            EXPECT_EQ(line.find(token), std::string::npos) << line;
        }
    }
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), replies.size());
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body,
              "{\"client_id\":\"client-1\",\"client_secret\":\"s3cret-value\",\"grant_type\":\"client_"
              "credentials\"}");
    EXPECT_TRUE(requests[0].header("Authorization").empty());
}

TEST_F(LoginTest, FailuresReachTheCallerWithTheirReason) {
    struct Case {
        int status;
        std::string reply;
        std::string error;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {200, "not json", "Failed to parse device registration response", ""},
        {200, "{\"token_type\":\"bearer\"}", "Failed to parse device registration response", ""},
        {200, "{\"access_token\":\"" + loginToken(-3600) + "\"}",
         "Failed to parse device registration response", "Expired token"},
        {200, "{\"access_token\":\"a.b\"}", "Failed to parse device registration response", ""},
    };
    for (const auto& c : cases) {
        backend.respond("POST", "/api/v8/auth/token", c.status, c.reply);
        LogCapture log;
        const auto result = login();
        EXPECT_FALSE(result.success) << c.reply;
        EXPECT_EQ(result.value, nullptr);
        EXPECT_EQ(result.error, c.error) << c.reply;
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.contains(c.logged)) << c.reply;
        }
    }

    // A refused login gives the response's error text.
    backend.respond("POST", "/api/v8/auth/token", 401, "{\"error\":{\"message\":\"Unauthorized client\"}}");
    LogCapture log;
    const auto refused = login();
    EXPECT_FALSE(refused.success);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_TRUE(log.contains("Device registration request failed: " + refused.error));
}

TEST_F(LoginTest, CredentialsThatAreNotTextFailWithoutARequest) {
    const auto result = login(std::string("\xff\xfe", 2));
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(backend.requests().empty());
}

// A user manager whose forced login goes to the backend through the coordinator and waits for it, as the
// engine's does: the login needs a dispatch slot while the re-login waits.
class LoopbackUserManager : public TestUserManager {
public:
    LoopbackUserManager() : TestUserManager(nullptr, nullptr, nullptr) {}
    std::weak_ptr<__ZLVNetworkCoordinator> coordinator;
    std::atomic<int> forcedLogins{0};

    AuthenticationResult authenticateDevice(bool forceRefresh) override {
        if (forceRefresh) {
            ++forcedLogins;
        }
        auto strong = coordinator.lock();
        if (!strong) {
            return {false, "gone", nullptr};
        }
        auto promise = std::make_shared<std::promise<AuthenticationResult>>();
        auto future = promise->get_future();
        __ZLVNonVersionedRequests(strong).authenticateDevice(
            "device-7", "client-1", "s3cret-value",
            [promise](const AuthenticationResult& result) { promise->set_value(result); });
        if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            return {false, "timed out", nullptr};
        }
        const auto result = future.get();
        if (result.success) {
            strong->onUserManagerSessionUpdated(result.value);
        }
        return result;
    }
};

TEST_F(LoginTest, RejectedTokenLogsInAgainOnceWithoutHoldingTheOnlySlot) {
    coordinator->stop();
    auto section = std::make_shared<__ZLVDataManagerConfiguration>(true);
    section->setFloat("networkCoordinatorDispatchPeriod", 0.01, false);
    section->setFloat("networkCoordinatorFlushingPeriod", 0.02, false);
    section->setInteger("networkCoordinatorCountPackageSlots", 1, false);
    coordinator->updateConfiguration(section);
    coordinator->start();

    const std::string fresh = loginToken(3600);
    backend.respond("POST", "/api/v8/auth/token", 200, "{\"access_token\":\"" + fresh + "\"}");
    backend.route(
        "POST", "/api/v8/private", [fresh](const httplib::Request& request, httplib::Response& response) {
            response.status = request.get_header_value("Authorization") == "Bearer " + fresh ? 200 : 401;
            response.set_content("{}", "application/json");
        });
    auto userManager = std::make_shared<LoopbackUserManager>();
    userManager->coordinator = coordinator;
    coordinator->setUserManager(userManager);
    coordinator->setDeviceIdentifier("device-7");
    coordinator->setJwtToken("stale");

    std::promise<int> answered;
    auto future = answered.get_future();
    coordinator->sendApiRequest(
        std::make_shared<__ZLVApiRequest>("/private", __ZLVHttpMethod::Post, "{}", __ZLVHttpTaskType::Data),
        __ZLVHttpPriority::High, false, true,
        [&answered](std::shared_ptr<__ZLVApiResponse> response) {
            answered.set_value(static_cast<int>(response->getCode()));
        },
        -1);
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the held package never went out again";
    EXPECT_EQ(future.get(), 200);
    EXPECT_EQ(userManager->forcedLogins.load(), 1);
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer stale");
    EXPECT_EQ(requests[1].path, "/api/v8/auth/token");
    EXPECT_EQ(requests[2].header("Authorization"), "Bearer " + fresh);
}

TEST_F(LoginTest, RejectedTokenWithoutAUserManagerStillHoldsThePackage) {
    backend.respond("POST", "/api/v8/private", 401, "{}");
    auto userManager = std::make_shared<LoopbackUserManager>();
    coordinator->setUserManager(userManager);
    userManager.reset();
    coordinator->setDeviceIdentifier("device-7");
    coordinator->setJwtToken("stale");
    LogCapture log;
    coordinator->sendApiRequest(
        std::make_shared<__ZLVApiRequest>("/private", __ZLVHttpMethod::Post, "{}", __ZLVHttpTaskType::Data),
        __ZLVHttpPriority::High, false, true, nullptr, -1);
    EXPECT_TRUE(
        log.waitFor("Detected Unauthorized response, refreshing authentication", std::chrono::seconds(10)));
    EXPECT_TRUE(log.waitFor("Putting package on [auth] hold", std::chrono::seconds(10)));
    EXPECT_EQ(backend.requests().size(), 1u);
}

} // namespace
