// The network coordinator facade between the reachability stand-in and a real engine coordinator that
// sends to the development backend: what the monitor says reaches the engine at start and at every change
// while observed, and the engine holds its packages while told there is no Internet.
#include "api/managers/ZLVNetworkCoordinator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/services/__ZLVGeofenceEventType.h"
#include "platform/network/ZLVReachability.h"
#include "platform/notifications/ZLVNotificationCenter.h"
#include "support/CoordinatorUserManager.h"
#include "support/FastCoordinator.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"
#include "tools/dev-backend/DevelopmentBackend.h"

namespace {

// The process-wide reachability status for one test, Wi-Fi again after it.
struct ReachabilityStatus {
    explicit ReachabilityStatus(int32_t status) { ZLVReachability::setStatus(status); }
    ~ReachabilityStatus() { ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi); }
};

int64_t geofenceReports(const DevelopmentBackend& backend) {
    const auto counters = backend.counters();
    const auto found = counters.reports.find("/geofences/events");
    return found == counters.reports.end() ? 0 : found->second;
}

// True once `count` geofence reports have arrived; false after 10 s.
bool awaitGeofenceReports(const DevelopmentBackend& backend, int64_t count) {
    for (int i = 0; i < 2000 && geofenceReports(backend) < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return geofenceReports(backend) >= count;
}

TEST(ZLVNetworkCoordinatorTest, ReachabilityHoldsAndResumesTheEnginesPackagesToTheDevelopmentBackend) {
    TestWatchdog watchdog(std::chrono::seconds(60));
    ReachabilityStatus wifi(ZLVReachability::reachableViaWiFi);
    DevelopmentBackend::Options served;
    served.contentFolder = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content";
    served.clientId = "zelvor-network-facade-test";
    served.clientSecret = "network-facade-test-secret";
    DevelopmentBackend backend(served);
    std::string error;
    ASSERT_TRUE(backend.start(error)) << error;

    const auto coordinator = makeFastCoordinator(backend.baseUrl());
    coordinator->setHasInternet(false);
    EXPECT_EQ(ZLVNetworkCoordinator::initWithMultiplatformCoordinator(nullptr), nullptr);
    const auto facade = ZLVNetworkCoordinator::initWithMultiplatformCoordinator(coordinator);
    EXPECT_FALSE(coordinator->hasInternet()); // nothing is reported before start
    // Started twice (as after a library start that failed): one registration.
    facade->start();
    facade->start();
    EXPECT_EQ(ZLVNotificationCenter::defaultCenter().observerCount(ZLVReachability::kChangedNotification),
              1u);
    // Told before the engine's own start.
    EXPECT_TRUE(coordinator->hasInternet());
    coordinator->start();

    TempFolder folder;
    auto storage = std::make_shared<__ZLVDataStorage>();
    storage->init(folder.file("network-facade.sqlite3"), std::string("network-facade-test-key-32-byte!", 32));
    const auto users = std::make_shared<CoordinatorUserManager>(coordinator, storage);
    users->setDeviceIdentifier("device-network-facade");
    users->setClientIdentifier(served.clientId);
    users->setClientSecret(served.clientSecret);
    const auto login = users->authenticateDevice(false);
    ASSERT_TRUE(login.success) << login.error;
    coordinator->setDeviceIdentifier(login.value->getDeviceIdentifier());
    coordinator->setJwtToken(login.value->getJwtToken());
    const __ZLVNonVersionedRequests requests(coordinator);
    const char* const geofence = "4e9adfdf-aa16-5824-917e-b0ecba5ce995";

    // Lost: the engine holds what it is given.
    ZLVReachability::setStatus(ZLVReachability::notReachable);
    EXPECT_FALSE(coordinator->hasInternet());
    EXPECT_EQ(ZLVNetworkCoordinator::getNetworkStatusDescription(), "Not Reachable");
    requests.postGeofenceUpdate(geofence, __ZLVGeofenceEventType::Enter);
    // Thirty dispatch cycles of the fast coordinator go by without a report.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(geofenceReports(backend), 0);

    // Back on Wi-Fi: the held report goes out; over a mobile network the engine still sends.
    ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);
    EXPECT_TRUE(coordinator->hasInternet());
    EXPECT_EQ(ZLVNetworkCoordinator::getNetworkStatusDescription(), "WiFi");
    EXPECT_TRUE(awaitGeofenceReports(backend, 1));
    ZLVReachability::setStatus(ZLVReachability::reachableViaMobile);
    EXPECT_TRUE(coordinator->hasInternet());
    EXPECT_EQ(ZLVNetworkCoordinator::getNetworkStatusDescription(), "Mobile");
    requests.postGeofenceUpdate(geofence, __ZLVGeofenceEventType::Exit);
    EXPECT_TRUE(awaitGeofenceReports(backend, 2));

    // Stopped: the engine keeps the last value it was told.
    facade->stop();
    EXPECT_EQ(ZLVNotificationCenter::defaultCenter().observerCount(ZLVReachability::kChangedNotification),
              0u);
    ZLVReachability::setStatus(ZLVReachability::notReachable);
    EXPECT_TRUE(coordinator->hasInternet());
    EXPECT_FALSE(facade->networkReachability()->isNotifying());

    coordinator->stop();
    coordinator->stopQueues();
}

TEST(ZLVNetworkCoordinatorTest, EachChangeWhileObservedIsOneFreshReadAndOneReport) {
    ReachabilityStatus wifi(ZLVReachability::reachableViaWiFi);
    const auto coordinator = makeFastCoordinator("http://127.0.0.1:9");
    const auto facade = ZLVNetworkCoordinator::initWithMultiplatformCoordinator(coordinator);
    const auto monitor = facade->networkReachability();
    ASSERT_TRUE(monitor);
    facade->start();
    facade->start();
    const size_t readsAtStart = monitor->calls().statusReads;
    ZLVReachability::setStatus(ZLVReachability::reachableViaMobile);
    ZLVReachability::setStatus(ZLVReachability::notReachable);
    EXPECT_FALSE(coordinator->hasInternet());
    EXPECT_EQ(monitor->calls().notificationsPosted, 2u);
    EXPECT_EQ(monitor->calls().statusReads - readsAtStart, 2u);
    facade->stop();
    ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);
    EXPECT_EQ(monitor->calls().notificationsPosted, 2u);
    EXPECT_FALSE(coordinator->hasInternet());
    coordinator->stopQueues();
}

} // namespace
