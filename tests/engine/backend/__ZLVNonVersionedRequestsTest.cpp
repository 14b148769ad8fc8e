#include "engine/backend/__ZLVNonVersionedRequests.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/services/__ZLVAnalyticsData.h"
#include "engine/services/__ZLVAnalyticsPathFindingData.h"
#include "engine/services/__ZLVMaintenanceBeaconData.h"
#include "support/FastCoordinator.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/ManualClock.h"
#include "support/TestTokens.h"
#include "support/TestUserManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <future>
#include <numbers>

namespace {

using LoginResult = __ZLVResult<std::shared_ptr<__ZLVUserSession>>;

// The client does not check signatures.
std::string loginToken(int64_t expFromNow) {
    return TestTokens::unsignedToken(static_cast<int64_t>(std::time(nullptr)) + expFromNow);
}

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Short dispatch cycles and back-off steps keep the test fast.
        coordinator = makeFastCoordinator(backend.baseUrl());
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
    coordinator->updateConfiguration(fastCoordinatorSection(1));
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

namespace {

const __ZLVUuid kFirstPoi = __ZLVUuid::fromString("0f8fad5b-d9cb-469f-a165-70867728950e");
const __ZLVUuid kSecondPoi = __ZLVUuid::fromString("7c9e6679-7425-40de-944b-e07fc1f90ae7");
constexpr const char* kGeofence = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
// A point with level 2 of building 20 of site 10, as its two GeoJSON members.
const std::string kIndoorGeometry = R"("geometry":{"coordinates":[8.5,47.5],"type":"Point"})";
const std::string kIndoorProperties = R"("properties":{"bid":20,"lvl":2,"sid":10})";

struct ReportVerboseLogging {
    ReportVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~ReportVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// The bodies in sorted order: packages of one priority may leave in any order.
std::vector<std::string> sortedBodies(const std::vector<LoopbackBackend::RecordedRequest>& requests) {
    std::vector<std::string> bodies;
    for (const auto& request : requests) {
        bodies.push_back(request.body);
    }
    std::sort(bodies.begin(), bodies.end());
    return bodies;
}

__ZLVLocation indoorLocation() {
    return __ZLVLocation(__ZLVGeoPoint(47.5, 8.5), 2, 10, 20);
}

__ZLVCalculatedLocation calculatedAt(const __ZLVLocation& location, double seconds, double heading) {
    __ZLVCalculatedLocation calculated(
        location, __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
        __ZLVCalculatedLocation::Accuracy(3.0), __ZLVCalculatedLocation::Heading(heading),
        __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High);
    calculated.setTimestamp(__ZLVTime::toTimePoint(seconds));
    return calculated;
}

// The coordinator sends with the device identifier and a token, one package at a time; every report path
// answers 200.
class ReportTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        coordinator->stop();
        coordinator->updateConfiguration(fastCoordinatorSection(1));
        coordinator->start();
        coordinator->setDeviceIdentifier("device-7");
        coordinator->setJwtToken("token-1");
        for (const char* path : {"/api/v8/mobile-sdk-analytics", "/api/v8/device-permissions/",
                                 "/api/v8/beacons/all/statuses", "/api/v8/positions"}) {
            backend.respond("POST", path, 200, "{}");
        }
        for (const char* event : {"enter", "exit"}) {
            backend.respond("POST", std::string("/api/v8/geofences/") + kGeofence + "/events/" + event, 200,
                            "{}");
        }
    }

    // The recorded requests once `count` have arrived; a test failure when they do not come.
    std::vector<LoopbackBackend::RecordedRequest> awaitRequests(size_t count) {
        EXPECT_TRUE(backend.waitForRequests(count, std::chrono::seconds(10)))
            << "expected " << count << " requests";
        return backend.requests();
    }

    // The body's "timestampEpochSeconds" when it lies between `before` and now, else -1.
    static int64_t nowStamp(const std::string& body, int64_t before) {
        const auto value = nlohmann::json::parse(body, nullptr, false);
        if (!value.is_object() || !value.contains("timestampEpochSeconds")) {
            return -1;
        }
        const auto stamp = value["timestampEpochSeconds"].get<int64_t>();
        return stamp >= before && stamp <= static_cast<int64_t>(std::time(nullptr)) ? stamp : -1;
    }
};

TEST_F(ReportTest, AnalyticsGoesOutAsOneRequestPerActionAndSkipsARecordThatIsNotText) {
    __ZLVAnalyticsData analytics;
    {
        // The navigation's duration runs on the wall clock; the monotonic one stays, so the coordinator's
        // timer does not notice.
        ManualClock clock(1'700'000'000'000'000, __ZLVSystemClock::instance().steadyMicroseconds());
        analytics.addPoiSearchData("Café", true, calculatedAt(indoorLocation(), 1700000000.25, 0.0),
                                   {kFirstPoi, kSecondPoi});
        analytics.addPoiSearchData(std::string("bad \xff text"), false,
                                   calculatedAt(indoorLocation(), 1.0, 0.0), {});
        analytics.addPoiSearchData("shoes", false, calculatedAt(__ZLVLocation(), 1700000001.5, 0.0), {});
        __ZLVAnalyticsPathFindingData navigation(kFirstPoi, true,
                                                 calculatedAt(indoorLocation(), 1700000002.75, 0.0), "Café");
        clock.stepSystemClock(65'900'000);
        navigation.updateDuration();
        analytics.addPathFindingData(navigation);
    }
    LogCapture log;
    __ZLVNonVersionedRequests(coordinator).postAnalytics(analytics);
    EXPECT_TRUE(log.contains("Skipping search analytics record that cannot be written"));
    const auto requests = awaitRequests(3);
    ASSERT_EQ(requests.size(), 3u);
    const std::string first = kFirstPoi.toString();
    // In sorted order.
    const std::vector<std::string> bodies = {
        R"({"action":"Browse","actionTimestampSeconds":1700000000.25,)" + kIndoorGeometry +
            R"(,"keyword":"Café","poiIdentifier":")" + first + R"(",)" + kIndoorProperties + "}",
        R"({"action":"NavigationComplete","actionDurationSeconds":65,"actionTimestampSeconds":1700000002.75,)" +
            kIndoorGeometry + R"(,"keyword":"Café","poiIdentifier":")" + first + R"(",)" + kIndoorProperties +
            "}",
        R"({"action":"Search","actionTimestampSeconds":1700000001.5,"keyword":"shoes","results":[]})",
    };
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/api/v8/mobile-sdk-analytics");
        EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
    }
    EXPECT_EQ(sortedBodies(requests), bodies);
}

TEST_F(ReportTest, DevicePermissionsSendOnlySetEntriesByTheirTexts) {
    using Feature = __ZLVNativeFeature;
    using State = __ZLVNativeFeatureState;
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    __ZLVNonVersionedRequests requests(coordinator);
    // Nothing set: nothing sent.
    requests.postNativeFeaturesState(
        {{Feature::Location, static_cast<State>(0)}, {static_cast<Feature>(0), State::On}});
    requests.postNativeFeaturesState({{Feature::ARSupport, State::Supported}});
    requests.postNativeFeaturesState({{static_cast<Feature>(7), static_cast<State>(17)},
                                      {Feature::Location, State::WhenInUse},
                                      {Feature::BluetoothPermission, State::Denied}});
    const auto recorded = awaitRequests(2);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].path, "/api/v8/device-permissions/");
    const auto bodies = sortedBodies(recorded);
    EXPECT_EQ(bodies[0], R"({"ARSupport":"supported","timestampEpochSeconds":)" +
                             std::to_string(nowStamp(bodies[0], before)) + "}");
    EXPECT_EQ(bodies[1],
              R"({"bluetoothPermission":"denied","location":"whenInUse","timestampEpochSeconds":)" +
                  std::to_string(nowStamp(bodies[1], before)) + R"(,"unknown":"unknown"})");
}

TEST(NativeFeatureTextsTest, EveryValueHasTheBackendsText) {
    const std::vector<std::string> features = {"unknown",
                                               "location",
                                               "bluetooth",
                                               "locationPermission",
                                               "bluetoothPermission",
                                               "notificationsPermission",
                                               "ARSupport",
                                               "unknown"};
    for (size_t value = 0; value < features.size(); ++value) {
        EXPECT_EQ(__ZLVNativeFeatureToString(static_cast<__ZLVNativeFeature>(value)), features[value])
            << value;
    }
    EXPECT_STREQ(__ZLVNativeFeatureToString(static_cast<__ZLVNativeFeature>(-1)), "unknown");
    const std::vector<std::string> states = {"unknown",
                                             "notDetermined",
                                             "off",
                                             "on",
                                             "whenInUse",
                                             "always",
                                             "unsupported",
                                             "restricted",
                                             "denied",
                                             "resetting",
                                             "bleCorrupted",
                                             "provisional",
                                             "deviceNotCompatible",
                                             "osNotCompatible",
                                             "supported",
                                             "unknown",
                                             "unknown",
                                             "unknown",
                                             "unknown",
                                             "unknown",
                                             "arCoreNotInstalled",
                                             "arCoreUserDeclinedInstallation",
                                             "apkTooOld",
                                             "sdkTooOld",
                                             "unknown"};
    for (size_t value = 0; value < states.size(); ++value) {
        EXPECT_EQ(__ZLVNativeFeatureStateToString(static_cast<__ZLVNativeFeatureState>(value)), states[value])
            << value;
    }
    EXPECT_STREQ(__ZLVNativeFeatureStateToString(static_cast<__ZLVNativeFeatureState>(-3)), "unknown");
}

TEST_F(ReportTest, GeofenceEventsGoToTheirPathAndOnlyForAUuid) {
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    __ZLVNonVersionedRequests requests(coordinator);
    LogCapture log;
    for (const std::string& refused : {std::string("../../auth/token"), std::string("a/b"), std::string(""),
                                       std::string(kGeofence) + "?x=1", std::string(kGeofence) + "#",
                                       std::string(kGeofence).replace(8, 1, "/")}) {
        requests.postGeofenceUpdate(refused, __ZLVGeofenceEventType::Enter);
    }
    EXPECT_EQ(log.count("Refusing geofence update: the geofence identifier is not a UUID"), 6u);
    // Another geofence for the third event: the same path and body within one second would be a duplicate.
    const std::string other = "3F2504E0-4F89-11D3-9A0C-0305E82C3302";
    backend.respond("POST", "/api/v8/geofences/" + other + "/events/exit", 200, "{}");
    requests.postGeofenceUpdate(kGeofence, __ZLVGeofenceEventType::Enter);
    requests.postGeofenceUpdate(kGeofence, __ZLVGeofenceEventType::Exit);
    requests.postGeofenceUpdate(other, static_cast<__ZLVGeofenceEventType>(5));
    const auto recorded = awaitRequests(3);
    ASSERT_EQ(recorded.size(), 3u);
    std::vector<std::string> paths;
    for (const auto& request : recorded) {
        paths.push_back(request.path);
        EXPECT_EQ(request.body,
                  "{\"timestampEpochSeconds\":" + std::to_string(nowStamp(request.body, before)) + "}");
    }
    std::sort(paths.begin(), paths.end());
    const std::string base = std::string("/api/v8/geofences/") + kGeofence + "/events/";
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/v8/geofences/" + other + "/events/exit", base + "enter",
                                               base + "exit"}));
}

TEST_F(ReportTest, BeaconStatusesCarryTheirBytesAsHexDigits) {
    __ZLVNonVersionedRequests requests(coordinator);
    requests.postBeaconStatuses({});
    __ZLVMaintenanceBeaconData seen;
    seen.major = 65535;
    seen.minor = 2;
    seen.uniqueName = std::string("\x01\xAB\xFF", 3);
    seen.firmware = std::string("\x02\x00", 2);
    seen.batteryLevel = 87;
    seen.timestamp = 1'700'000'000;
    seen.advertisementInterval = 100;
    seen.txPowerLevel = std::string("\xC5\x00", 2);
    seen.location = indoorLocation();
    seen.detectedFrom = __ZLVLocation(47.25, 8.25);
    __ZLVMaintenanceBeaconData unplaced;
    unplaced.uniqueName = "A";
    requests.postBeaconStatuses({{"b-key", unplaced}, {"a-key", seen}});
    const auto recorded = awaitRequests(1);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].path, "/api/v8/beacons/all/statuses");
    EXPECT_EQ(
        recorded[0].body,
        R"([{"advertisementInterval":100,"batteryLevel":87,"beaconIdentifier":"01 ab ff",)"
        R"("detectedFrom":{"geometry":{"coordinates":[8.25,47.25],"type":"Point"}},"firmware":"02 00",)" +
            kIndoorGeometry + R"(,"major":65535,"minor":2,)" + kIndoorProperties +
            R"(,"timestampUtcEpochSeconds":1700000000,"txPowerLevel":"c500"},)"
            R"({"advertisementInterval":-999999,"batteryLevel":-999999,"beaconIdentifier":"41",)"
            R"("detectedFrom":null,"firmware":"","major":0,"minor":0,"timestampUtcEpochSeconds":0,)"
            R"("txPowerLevel":""}])");
}

TEST_F(ReportTest, PositionsGoOutWithTheDeviceIdentifierAndTheirHeadingInDegrees) {
    __ZLVNonVersionedRequests requests(coordinator);
    EXPECT_EQ(requests.postSavedLocations({}), 0u);
    const std::vector<__ZLVCalculatedLocation> locations = {
        calculatedAt(indoorLocation(), 1700000000.5, std::numbers::pi / 2),
        calculatedAt(__ZLVLocation(47.25, 8.25), 1700000001.0, ZLV::kUnsetReal),
        calculatedAt(__ZLVLocation(), 1700000002.125, -std::numbers::pi),
    };
    coordinator->setDeviceIdentifier("");
    {
        ReportVerboseLogging verbose;
        LogCapture log;
        EXPECT_EQ(requests.postSavedLocations(locations), 0u);
        EXPECT_EQ(log.count("Device identifier is not available, cannot upload positions for now"), 1u);
    }
    coordinator->setDeviceIdentifier("device-7");
    EXPECT_EQ(requests.postSavedLocations(locations), 3u);
    const auto recorded = awaitRequests(1);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].path, "/api/v8/positions");
    EXPECT_EQ(
        recorded[0].body,
        R"([{"deviceIdentifier":"device-7",)" + kIndoorGeometry + "," + kIndoorProperties +
            R"(,"rotationDegrees":90.0,"timestampUtcEpochSeconds":1700000000.5},)"
            R"({"deviceIdentifier":"device-7","geometry":{"coordinates":[8.25,47.25],"type":"Point"},)"
            R"("rotationDegrees":-999999.0,"timestampUtcEpochSeconds":1700000001.0},)"
            R"({"deviceIdentifier":"device-7","rotationDegrees":-180.0,"timestampUtcEpochSeconds":1700000002.125}])");
}

TEST_F(ReportTest, LocationSharingAsksForItsWindowAndPeerTypeAndHandsOnTheReadPositions) {
    backend.route(
        "GET", "/api/v8/location-sharing/positions",
        [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                R"({"body":[{"deviceIdentifier":"d-1","userName":"Alice","lat":47.5,"lon":8.5,"level":1,)"
                R"("rotation":90,"timestamp":1700000000,"buildingInternalIdentifier":20,"siteInternalIdentifier":10},)"
                R"({"deviceIdentifier":"","userName":"Nobody"}]})",
                "application/json");
        });
    struct Case {
        __ZLVLocationSharingPeerType peerType;
        int64_t lastNSeconds;
        std::string query;
    };
    const std::vector<Case> cases = {
        {__ZLVLocationSharingPeerType::Unknown, 60, "lastNSeconds=60"},
        {__ZLVLocationSharingPeerType::Group, 300, "lastNSeconds=300&peerType=Group"},
        {__ZLVLocationSharingPeerType::Geofence, 0, "lastNSeconds=0&peerType=Geofence"},
        {__ZLVLocationSharingPeerType::All, -5, "lastNSeconds=-5&peerType=All"},
    };
    __ZLVNonVersionedRequests requests(coordinator);
    for (size_t index = 0; index < cases.size(); ++index) {
        std::promise<std::vector<__ZLVOnlineLocation>> answered;
        auto future = answered.get_future();
        LogCapture log;
        requests.getLocationSharingLocations(cases[index].peerType, cases[index].lastNSeconds,
                                             [&answered](const std::vector<__ZLVOnlineLocation>& locations) {
                                                 answered.set_value(locations);
                                             });
        ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const auto locations = future.get();
        EXPECT_EQ(log.count("device Identifier is empty, skipping"), 1u);
        ASSERT_EQ(locations.size(), 1u);
        EXPECT_EQ(locations[0].getDeviceIdentifier(), "d-1");
        EXPECT_EQ(locations[0].getName(), "Alice");
        EXPECT_DOUBLE_EQ(locations[0].getRotation(), std::numbers::pi / 2);
        EXPECT_EQ(locations[0].getTimestamp(), 1700000000);
        EXPECT_EQ(locations[0].getLocation(), __ZLVLocation(__ZLVGeoPoint(47.5, 8.5), 1, 10, 20));
        const auto recorded = backend.requests();
        ASSERT_EQ(recorded.size(), index + 1);
        EXPECT_EQ(recorded[index].method, "GET");
        EXPECT_EQ(recorded[index].path, "/api/v8/location-sharing/positions");
        EXPECT_EQ(recorded[index].query, cases[index].query);
        EXPECT_EQ(recorded[index].header("Authorization"), "Bearer token-1");
    }

    // A refused poll is logged and not handed on.
    backend.respond("GET", "/api/v8/location-sharing/positions", 404, R"({"error":{"message":"gone"}})");
    LogCapture log;
    bool called = false;
    requests.getLocationSharingLocations(
        __ZLVLocationSharingPeerType::All, 60,
        [&called](const std::vector<__ZLVOnlineLocation>&) { called = true; });
    EXPECT_TRUE(log.waitFor("Failed to get locations response: ", std::chrono::seconds(10)));
    EXPECT_FALSE(called);
}

TEST(OnlineLocationsTest, RepliesAreReadEntryByEntry) {
    struct Case {
        const char* name;
        std::string reply;
        std::vector<std::string> devices;
        size_t warnings;
    };
    const std::vector<Case> cases = {
        {"empty body", R"({"body":[]})", {}, 0},
        {"no body", R"({"data":[{"deviceIdentifier":"d-1"}]})", {}, 0},
        {"an entry without device",
         R"({"body":[{"deviceIdentifier":"d-1"},{"deviceIdentifier":""},{"deviceIdentifier":"d-3"}]})",
         {"d-1", "d-3"},
         1},
        {"a wrong type ends the reading",
         R"({"body":[{"deviceIdentifier":"d-1"},{"deviceIdentifier":"d-2","lat":"Alice's"},{"deviceIdentifier":"d-3"}]})",
         {"d-1"},
         1},
        {"a device that is a number", R"({"body":[{"deviceIdentifier":7}]})", {}, 1},
        {"an entry that is not an object", R"({"body":[{"deviceIdentifier":"d-1"},"Alice's"]})", {"d-1"}, 1},
        {"body as an object, by key",
         R"({"body":{"b":{"deviceIdentifier":"d-b"},"a":{"deviceIdentifier":"d-a"}}})",
         {"d-a", "d-b"},
         0},
        {"not JSON", "Alice's position", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto locations = __ZLVNonVersionedRequests::parseOnlineLocations(c.reply);
        std::vector<std::string> devices;
        for (const auto& location : locations) {
            devices.push_back(location.getDeviceIdentifier());
        }
        EXPECT_EQ(devices, c.devices);
        size_t warnings = 0;
        for (const auto& line : log.lines()) {
            warnings += line.find("device Identifier is empty, skipping") != std::string::npos ||
                        line.find("Failed to parse JSON data of " + std::to_string(c.reply.size()) +
                                  " bytes") != std::string::npos;
            // Other people's positions stay out of the log.
            EXPECT_EQ(line.find("Alice"), std::string::npos) << line;
        }
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST(OnlineLocationsTest, MembersAreReadWithTheirDefaults) {
    const auto one = [](const std::string& entry) {
        const auto locations = __ZLVNonVersionedRequests::parseOnlineLocations(R"({"body":[)" + entry + "]}");
        EXPECT_EQ(locations.size(), 1u) << entry;
        return locations.empty() ? __ZLVOnlineLocation() : locations[0];
    };
    const auto bare = one(R"({"deviceIdentifier":"d"})");
    EXPECT_FALSE(bare.getLocation().isGeoValid());
    EXPECT_EQ(bare.getLocation().getLevelIndex(), -999999);
    EXPECT_EQ(bare.getLocation().getSiteId(), -999999);
    EXPECT_EQ(bare.getLocation().getBuildingId(), -999999);
    EXPECT_EQ(bare.getRotation(), -999999.0);
    EXPECT_EQ(bare.getTimestamp(), 0);
    EXPECT_EQ(bare.getName(), "");
    EXPECT_EQ(bare.getExternalUserIdentifier(), "");

    EXPECT_EQ(one(R"({"deviceIdentifier":"d","userName":"u","assetIdentifier":"a"})").getName(), "u");
    EXPECT_EQ(one(R"({"deviceIdentifier":"d","userName":null,"assetIdentifier":"a"})").getName(), "a");
    EXPECT_EQ(one(R"({"deviceIdentifier":"d","externalUserId":"x-1"})").getExternalUserIdentifier(), "x-1");
    EXPECT_DOUBLE_EQ(one(R"({"deviceIdentifier":"d","rotation":180})").getRotation(), std::numbers::pi);
    EXPECT_DOUBLE_EQ(one(R"({"deviceIdentifier":"d","rotation":-45.0})").getRotation(),
                     -std::numbers::pi / 4);
    EXPECT_EQ(one(R"({"deviceIdentifier":"d","rotation":"north"})").getRotation(), -999999.0);
    const auto placed = one(R"({"deviceIdentifier":"d","lat":47.5,"lon":8.5,"level":-1,)"
                            R"("buildingInternalIdentifier":12.9,"siteInternalIdentifier":"s"})");
    EXPECT_EQ(placed.getLocation().getLat(), 47.5);
    EXPECT_EQ(placed.getLocation().getLon(), 8.5);
    EXPECT_EQ(placed.getLocation().getLevelIndex(), -1);
    EXPECT_EQ(placed.getLocation().getBuildingId(), 12);
    EXPECT_EQ(placed.getLocation().getSiteId(), -999999);
}

TEST(OnlineLocationsTest, IntegersBeyondTheirRangeAreNotWrapped) {
    // Found by fuzzing: a "level" of 1e30 was converted to an integer with undefined behaviour, and
    // larger integers wrapped around into some other level, identifier or time.
    struct Case {
        const char* member;
        std::vector<std::string> devices;
    };
    const Case ends[] = {
        {R"("level":1e30)", {"d-1"}},
        {R"("level":4294967297)", {"d-1"}},
        {R"("level":-2147483649)", {"d-1"}},
        {R"("timestamp":1e19)", {"d-1"}},
        {R"("timestamp":18446744073709551615)", {"d-1"}},
        {R"("timestamp":true)", {"d-1"}},
        {R"("level":-2147483648)", {"d-1", "d-2", "d-3"}},
        {R"("level":2147483647.9)", {"d-1", "d-2", "d-3"}},
        {R"("timestamp":-9.2e18)", {"d-1", "d-2", "d-3"}},
    };
    for (const Case& c : ends) {
        SCOPED_TRACE(c.member);
        LogCapture log;
        const auto locations = __ZLVNonVersionedRequests::parseOnlineLocations(
            R"({"body":[{"deviceIdentifier":"d-1"},{"deviceIdentifier":"d-2",)" + std::string(c.member) +
            R"(},{"deviceIdentifier":"d-3"}]})");
        std::vector<std::string> devices;
        for (const auto& location : locations) {
            devices.push_back(location.getDeviceIdentifier());
        }
        EXPECT_EQ(devices, c.devices);
        EXPECT_EQ(log.count("Failed to parse JSON data of "), c.devices.size() == 1 ? 1u : 0u);
    }

    const auto one = [](const std::string& members) {
        const auto locations = __ZLVNonVersionedRequests::parseOnlineLocations(
            R"({"body":[{"deviceIdentifier":"d",)" + members + "}]}");
        EXPECT_EQ(locations.size(), 1u) << members;
        return locations.empty() ? __ZLVOnlineLocation() : locations[0];
    };
    // A time in milliseconds needs more than 32 bits.
    EXPECT_EQ(one(R"("timestamp":1700000000000)").getTimestamp(), 1700000000000);
    EXPECT_EQ(one(R"("level":2147483647.9)").getLocation().getLevelIndex(), 2147483647);
    const auto identifiers = one(R"("buildingInternalIdentifier":1e30,"siteInternalIdentifier":4294967296)");
    EXPECT_EQ(identifiers.getLocation().getBuildingId(), -999999);
    EXPECT_EQ(identifiers.getLocation().getSiteId(), -999999);
    EXPECT_EQ(one(R"("buildingInternalIdentifier":-2147483648)").getLocation().getBuildingId(), -2147483648);
}

} // namespace
