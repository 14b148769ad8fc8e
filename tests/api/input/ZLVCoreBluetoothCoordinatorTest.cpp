// The Bluetooth coordinator: the central manager exists only once the configuration and the permission
// rule allow it, is created on the main thread by the coordinator's own steps and never by a query, and
// its state changes reach the listeners only while the coordinator is started.
#include "api/input/ZLVCoreBluetoothCoordinator.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "api/permissions/PermissionFixture.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "api/permissions/ZLVPermissionManagerDelegate.h"
#include "platform/device/ZLVDevice.h"
#include "support/FixedConfigurationManager.h"
#include "support/LogCapture.h"

namespace {

const char* const kBluetoothOn = R"({"positionManagerConfiguration": {"isCoreBluetoothEnabled": true}})";
const char* const kBluetoothOff = R"({"positionManagerConfiguration": {"isCoreBluetoothEnabled": false}})";

// An application that never lets the library ask for a permission.
struct BluetoothRefusingDelegate : ZLVPermissionManagerDelegate {
    bool permissionManagerShouldRequestBluetoothServicesPermission(ZLVPermissionManager&) override {
        return false;
    }
    bool permissionManagerShouldRequestBluetoothAuthorizationPermission(ZLVPermissionManager&) override {
        return false;
    }
};

struct BluetoothHeard : ZLVCoreBluetoothCoordinatorDelegate {
    std::mutex mutex;
    std::vector<int64_t> states;
    void onCoreBluetoothDidUpdateState(int64_t state) override {
        std::lock_guard lock(mutex);
        states.push_back(state);
    }
    std::vector<int64_t> taken() {
        std::lock_guard lock(mutex);
        return states;
    }
};

// The coordinator over the real permission manager, on the platform stand-ins (system version 14, a
// Bluetooth usage text given).
struct CoreBluetoothCoordinatorTest : PermissionFixture {
    std::shared_ptr<FixedConfigurationManager> configuration =
        std::make_shared<FixedConfigurationManager>(kBluetoothOn);
    std::shared_ptr<BluetoothRefusingDelegate> refusing = std::make_shared<BluetoothRefusingDelegate>();
    std::shared_ptr<ZLVPermissionManager> permissions;
    std::shared_ptr<ZLVCoreBluetoothCoordinator> coordinator;
    std::shared_ptr<BluetoothHeard> heard = std::make_shared<BluetoothHeard>();
    LogCapture log;

    void SetUp() override {
        PermissionFixture::SetUp();
        makeCoordinator();
    }
    void TearDown() override {
        settle();
        coordinator.reset();
        permissions.reset();
        PermissionFixture::TearDown();
    }
    // After the platform's side is set: the permission manager reads it at its creation.
    void makeCoordinator() {
        coordinator.reset();
        permissions = ZLVPermissionManager::initWithAppStateManager(appState);
        permissions->setDelegate(refusing);
        coordinator = ZLVCoreBluetoothCoordinator::initWithConfigurationManager(configuration, permissions);
        coordinator->addListener(heard);
        settle();
    }
    size_t centralsCreated() const { return ZLVCentralManager::systemCalls().managersCreated; }
};

TEST_F(CoreBluetoothCoordinatorTest, WithBluetoothInputOffNothingStartsAndEveryQueryAnswersZero) {
    configuration->setDocument(kBluetoothOff);
    const size_t before = centralsCreated();
    coordinator->start();
    settle();
    EXPECT_TRUE(
        log.contains("CoreBluetooth disabled in the configuration. CoreBluetoothCoordinator won't start."));
    EXPECT_FALSE(coordinator->isStarted());
    EXPECT_EQ(coordinator->coreBluetoothState(), 0); // the adapter is on
    EXPECT_EQ(coordinator->coreBluetoothAuthorization(), 0);
    EXPECT_FALSE(coordinator->shouldCreateCoreBluetoothManagers());
    EXPECT_FALSE(coordinator->existingCentralManager());
    EXPECT_EQ(centralsCreated(), before);
}

TEST_F(CoreBluetoothCoordinatorTest, NoCentralUntilTheUserTurnsBluetoothOnAndGrants) {
    // Bluetooth off and refused; the application never lets the library ask.
    ZLVCentralManager::setAdapterState(ZLVCentralManager::poweredOff);
    ZLVCentralManager::setAuthorization(ZLVCentralManager::denied);
    makeCoordinator();
    const size_t before = centralsCreated(); // the permission manager's own, if any
    coordinator->start();
    settle();
    EXPECT_TRUE(coordinator->isStarted());
    EXPECT_FALSE(coordinator->existingCentralManager());
    // A query from another thread before the manager exists answers 0 and creates nothing.
    int64_t fromElsewhere = -1;
    std::thread([&] { fromElsewhere = coordinator->coreBluetoothState(); }).join();
    EXPECT_EQ(fromElsewhere, 0);
    EXPECT_EQ(coordinator->coreBluetoothState(), 0);
    EXPECT_EQ(centralsCreated(), before);

    // Turned on, but still refused: nothing.
    ZLVCentralManager::setAdapterState(ZLVCentralManager::poweredOn);
    settle();
    EXPECT_FALSE(coordinator->existingCentralManager());
    EXPECT_TRUE(heard->taken().empty());

    // Granted: the permission manager's report makes the central, and its first state report arrives.
    ZLVCentralManager::setAuthorization(ZLVCentralManager::allowedAlways);
    settle();
    const auto central = coordinator->existingCentralManager();
    ASSERT_TRUE(central);
    EXPECT_EQ(central->delegate(), coordinator);
    EXPECT_EQ(centralsCreated(), before + 1);
    EXPECT_EQ(ZLVCentralManager::systemCalls().promptsShown, 0u);
    EXPECT_EQ(heard->taken(), std::vector<int64_t>{ZLVCentralManager::poweredOn});
    EXPECT_EQ(coordinator->coreBluetoothState(), ZLVCentralManager::poweredOn);
    EXPECT_EQ(coordinator->coreBluetoothAuthorization(), ZLVCentralManager::allowedAlways);
}

TEST_F(CoreBluetoothCoordinatorTest, StartingTwiceMakesOneCentralAndOneStartLine) {
    ZLVCentralManager::setAuthorization(ZLVCentralManager::allowedAlways);
    makeCoordinator();
    const size_t before = centralsCreated();
    coordinator->start();
    coordinator->start();
    settle();
    EXPECT_EQ(centralsCreated(), before + 1);
    EXPECT_EQ(log.count("[START] CoreBluetooth"), 1u);
    ASSERT_TRUE(coordinator->existingCentralManager());
    EXPECT_TRUE(coordinator->existingCentralManager()->options().showPowerAlert); // default options
    EXPECT_EQ(heard->taken(), std::vector<int64_t>{ZLVCentralManager::poweredOn});
}

TEST_F(CoreBluetoothCoordinatorTest, AfterStopAdapterChangesReachNobody) {
    ZLVCentralManager::setAuthorization(ZLVCentralManager::allowedAlways);
    makeCoordinator();
    coordinator->start();
    settle();
    ZLVCentralManager::setAdapterState(ZLVCentralManager::poweredOff);
    settle();
    EXPECT_EQ(heard->taken(),
              (std::vector<int64_t>{ZLVCentralManager::poweredOn, ZLVCentralManager::poweredOff}));

    coordinator->stop();
    settle();
    EXPECT_TRUE(log.contains("[STOP] CoreBluetooth"));
    EXPECT_FALSE(coordinator->isStarted());
    ZLVCentralManager::setAdapterState(ZLVCentralManager::poweredOn);
    ZLVCentralManager::setAdapterState(ZLVCentralManager::resetting);
    settle();
    EXPECT_EQ(heard->taken().size(), 2u);
    // The manager stays, detached; a permission change while stopped does not attach it again.
    ASSERT_TRUE(coordinator->existingCentralManager());
    EXPECT_FALSE(coordinator->existingCentralManager()->delegate());
    coordinator->updateManagersAfterPermissionStateChanges();
    settle();
    EXPECT_FALSE(coordinator->existingCentralManager()->delegate());
}

TEST_F(CoreBluetoothCoordinatorTest, Before13_1TheAuthorizationIsTheCentralsAndAQueryCreatesNone) {
    ZLVDevice::shared().setSystemVersion("13.0");
    ZLVCentralManager::setAuthorization(ZLVCentralManager::allowedAlways);
    makeCoordinator();
    // On 13.0 the permission manager learns nothing without a central: only asking lets one exist.
    permissions->setDelegate({});
    const size_t before = centralsCreated();
    EXPECT_EQ(coordinator->coreBluetoothAuthorization(), 0);
    EXPECT_EQ(centralsCreated(), before);
    coordinator->start();
    settle();
    ASSERT_TRUE(coordinator->existingCentralManager());
    const size_t reads = coordinator->existingCentralManager()->calls().authorizationReads;
    EXPECT_EQ(coordinator->coreBluetoothAuthorization(), ZLVCentralManager::allowedAlways);
    EXPECT_EQ(coordinator->existingCentralManager()->calls().authorizationReads, reads + 1);
}

} // namespace
