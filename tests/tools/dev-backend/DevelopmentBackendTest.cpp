#include "tools/dev-backend/DevelopmentBackend.h"

#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <future>

namespace {

using LoginResult = __ZLVResult<std::shared_ptr<__ZLVUserSession>>;

const char* const kDevClient = "client-1";
const char* const kDevSecret = "correct horse battery staple";

class DevelopmentBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        DevelopmentBackend::Options options;
        options.contentFolder = ZELVOR_SOURCE_DIR "/resources/sample-site/content";
        options.clientId = kDevClient;
        options.clientSecret = kDevSecret;
        backend = std::make_unique<DevelopmentBackend>(options);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;

        coordinator = std::make_shared<__ZLVNetworkCoordinator>("", backend->baseUrl(), "");
        auto section = std::make_shared<__ZLVDataManagerConfiguration>(true);
        // A refused login is retried after back-off steps: keep them short.
        section->setFloat("networkCoordinatorDispatchPeriod", 0.01, false);
        section->setFloat("networkCoordinatorFlushingPeriod", 0.02, false);
        coordinator->updateConfiguration(section);
        coordinator->start();
    }
    void TearDown() override {
        coordinator->stop();
        coordinator->stopQueues();
    }

    // The engine's own login exchange; fails after 10 s, never hangs.
    LoginResult login(const std::string& client, const std::string& secret) {
        auto promise = std::make_shared<std::promise<LoginResult>>();
        auto future = promise->get_future();
        __ZLVNonVersionedRequests(coordinator)
            .authenticateDevice("device-1", client, secret,
                                [promise](const LoginResult& result) { promise->set_value(result); });
        if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the login never answered";
            return {};
        }
        return future.get();
    }

    httplib::Result get(const std::string& path, const std::string& token) {
        httplib::Client client("127.0.0.1", backend->port());
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        return client.Get(path, headers);
    }

    std::unique_ptr<DevelopmentBackend> backend;
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
};

TEST_F(DevelopmentBackendTest, OnlyTheConfiguredClientLogsIn) {
    for (const auto& [client, secret] :
         {std::pair{kDevClient, "wrong"}, std::pair{"client-2", kDevSecret}, std::pair{kDevClient, ""}}) {
        const LoginResult refused = login(client, secret);
        EXPECT_FALSE(refused.success) << client << " / " << secret;
    }
    const LoginResult accepted = login(kDevClient, kDevSecret);
    ASSERT_TRUE(accepted.success) << accepted.error;
    ASSERT_NE(accepted.value, nullptr);
    EXPECT_FALSE(accepted.value->isExpired());
    EXPECT_EQ(backend->counters().logins, 1);
    // Each refused login is tried four times (its retry budget).
    EXPECT_EQ(backend->counters().refusedLogins, 12);
}

TEST_F(DevelopmentBackendTest, ContentNeedsAnIssuedTokenAndStaysInsideItsFolder) {
    const LoginResult session = login(kDevClient, kDevSecret);
    ASSERT_TRUE(session.success) << session.error;
    const std::string token = session.value->getJwtToken();

    const auto pois = get("/api/v8/sites/1/pois", token);
    ASSERT_TRUE(pois);
    EXPECT_EQ(pois->status, 200);
    EXPECT_TRUE(nlohmann::json::parse(pois->body).is_object());
    EXPECT_EQ(get("/api/v8/clients/client-1/sites", token)->status, 200);
    EXPECT_EQ(get("/api/v8/versions", token)->status, 200);

    // A changed signature, another client's path, paths that try to leave the folder.
    std::string forged = token;
    forged.back() = forged.back() == 'A' ? 'B' : 'A';
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"/api/v8/sites/1/pois", ""},
        {"/api/v8/sites/1/pois", forged},
        {"/api/v8/sites/1/pois", "not.a.token"},
        {"/api/v8/clients/client-2/sites", token},
        {"/api/v8/sites/1/../../../../etc/passwd", token},
        {"/api/v8/sites/..%2f..%2fetc/pois", token},
        {"/api/v8/sites/1/secret.json", token},
    };
    for (const auto& [path, bearer] : refused) {
        const auto answer = get(path, bearer);
        ASSERT_TRUE(answer) << path;
        EXPECT_GE(answer->status, 400) << path;
        EXPECT_EQ(answer->body.find("\"type\""), std::string::npos) << path; // no content leaked
    }
}

TEST_F(DevelopmentBackendTest, PostedPositionsAreSharedBack) {
    const LoginResult session = login(kDevClient, kDevSecret);
    ASSERT_TRUE(session.success) << session.error;
    httplib::Client client("127.0.0.1", backend->port());
    const httplib::Headers headers = {{"Authorization", "Bearer " + session.value->getJwtToken()}};
    const std::string positions =
        R"([{"deviceIdentifier":"device-9","timestampUtcEpochSeconds":1700000000.5,"rotationDegrees":90.0,)"
        R"("geometry":{"type":"Point","coordinates":[13.4,52.5]},"properties":{"lvl":2,"sid":1,"bid":10}}])";
    ASSERT_EQ(client.Post("/api/v8/positions", headers, positions, "application/json")->status, 200);
    EXPECT_EQ(client.Post("/api/v8/positions", headers, "{not json", "application/json")->status, 400);

    const auto shared =
        client.Get("/api/v8/location-sharing/positions?lastNSeconds=60&peerType=All", headers);
    ASSERT_TRUE(shared);
    ASSERT_EQ(shared->status, 200);
    const auto body = nlohmann::json::parse(shared->body).at("body");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].at("deviceIdentifier"), "device-9");
    EXPECT_EQ(body[0].at("lat"), 52.5);
    EXPECT_EQ(body[0].at("lon"), 13.4);
    EXPECT_EQ(body[0].at("level"), 2);
    EXPECT_EQ(body[0].at("timestamp"), 1700000000);
    EXPECT_EQ(client.Get("/api/v8/location-sharing/positions?lastNSeconds=-1", headers)->status, 400);
}

} // namespace
