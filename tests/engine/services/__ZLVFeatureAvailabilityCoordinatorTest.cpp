// The feature availability coordinator over a real storage file and the loopback backend: one store,
// announcement and upload per change, and the stored states read back by a new coordinator.
#include "engine/services/__ZLVFeatureAvailabilityCoordinator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/ReportBackend.h"
#include "support/TempFolder.h"

namespace {

// Gives the base class a null first argument and supplies the requests through the overridden
// accessor instead, which sends uploads to the loopback backend. The pointer is not owned, so the
// requests must outlive the coordinator.
class LoopbackFeatureAvailabilityCoordinator : public __ZLVFeatureAvailabilityCoordinator {
public:
    LoopbackFeatureAvailabilityCoordinator(std::shared_ptr<__ZLVDataStorage> storage,
                                           std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                           const __ZLVNonVersionedRequests* requests)
        : __ZLVFeatureAvailabilityCoordinator(nullptr, std::move(storage), std::move(configurationManager)),
          _requests(requests) {}

protected:
    const __ZLVNonVersionedRequests* getNonVersionedRequests() const override { return _requests; }

private:
    const __ZLVNonVersionedRequests* _requests;
};

class RecordingFeatureListener : public __ZLVFeatureAvailabilityCoordinatorListener {
public:
    void onFeatureAvailabilityCoordinatorChangedFeatureState(__ZLVNativeFeature feature,
                                                             __ZLVNativeFeatureState state) override {
        std::lock_guard lock(_mutex);
        // Stored as plain numbers, so the expected lists below are written as feature and state
        // values.
        _seen.emplace_back(static_cast<int>(feature), static_cast<int>(state));
    }
    // Returns a copy and keeps the list, so every call gives everything heard since the test
    // began, from every coordinator it made.
    std::vector<std::pair<int, int>> seen() {
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    std::mutex _mutex;
    std::vector<std::pair<int, int>> _seen;
};

class FeatureAvailabilityCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage.sqlite3"),
                      std::string("feature-availability-key-32bytes", 32));
        configurationManager = std::make_shared<__ZLVConfigurationManager>(
            storage, std::make_shared<FakeSiteBuildingManager>(), "");
    }

    // Each call makes a fresh coordinator over the same storage, configuration and listener.
    // Calling it a second time within a test therefore plays the part of a restart.
    std::shared_ptr<LoopbackFeatureAvailabilityCoordinator> coordinator() {
        auto made = std::make_shared<LoopbackFeatureAvailabilityCoordinator>(storage, configurationManager,
                                                                             reports.requests());
        made->addListener(listener, listenerQueue);
        return made;
    }
    // Uploads stay off until a test calls this, and the moment of the call matters: states set
    // earlier are not uploaded.
    void enableUpload() {
        auto overrides = std::make_shared<__ZLVConfiguration>(true);
        ASSERT_TRUE(overrides->getDataManagerConfiguration()->setBoolean(
            "isNativeFeatureAvailabilityUploadEnabled", true, false));
        configurationManager->updateRuntimeConfiguration(overrides);
    }
    std::vector<std::pair<int, int>> heard() {
        // An empty job run synchronously on the serial queue returns only after the announcements
        // posted before it have been delivered.
        listenerQueue->dispatchSync([] {});
        return listener->seen();
    }

    TempFolder folder;
    // Coordinators keep a raw pointer to this object's requests. Those the tests make are locals,
    // gone before the fixture's members are destroyed.
    ReportBackend reports;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVConfigurationManager> configurationManager;
    std::shared_ptr<RecordingFeatureListener> listener = std::make_shared<RecordingFeatureListener>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("FeatureListener");
};

TEST_F(FeatureAvailabilityCoordinatorTest, SameStateTwiceStoresAnnouncesAndUploadsOnce) {
    enableUpload();
    auto features = coordinator();
    features->setFeatureState(__ZLVNativeFeature::Bluetooth, __ZLVNativeFeatureState::On);
    features->setFeatureState(__ZLVNativeFeature::Bluetooth, __ZLVNativeFeatureState::On);

    // The state is stored as its number under a key that ends in the feature's name: On is 3. The
    // listener sees the same value, as {2, 3} for Bluetooth and On.
    EXPECT_EQ(storage->getKeyValueStoreNumber("featureAvailability-bluetooth"), 3.0);
    EXPECT_EQ(heard(), (std::vector<std::pair<int, int>>{{2, 3}}));
    const auto requests = reports.await(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/v8/device-permissions/");
    EXPECT_EQ(nlohmann::json::parse(requests[0].body).value("bluetooth", ""), "on");
    // The wait for one request can end before a second has arrived, so this allows 300 ms more to
    // show that the repeated state sent nothing.
    EXPECT_FALSE(reports.backend().waitForRequests(2, std::chrono::milliseconds(300)));
}

TEST_F(FeatureAvailabilityCoordinatorTest, ANewCoordinatorReadsTheStoredStateBack) {
    // The temporary coordinator is released when the statement ends, leaving the storage to carry
    // the state over. The upload switch is still off, which keeps this first state out of the
    // single request expected later.
    coordinator()->setFeatureState(__ZLVNativeFeature::LocationPermission,
                                   __ZLVNativeFeatureState::WhenInUse);
    enableUpload();
    auto restarted = coordinator();
    EXPECT_EQ(restarted->getFeatureState(__ZLVNativeFeature::LocationPermission),
              __ZLVNativeFeatureState::WhenInUse);
    // A feature that was never reported reads as the value-initialised state, that is, the one
    // numbered zero.
    EXPECT_EQ(restarted->getFeatureState(__ZLVNativeFeature::ARSupport), __ZLVNativeFeatureState{});

    // Reporting the stored state again changes nothing; another state announces and uploads.
    restarted->setFeatureState(__ZLVNativeFeature::LocationPermission, __ZLVNativeFeatureState::WhenInUse);
    restarted->setFeatureState(__ZLVNativeFeature::LocationPermission, __ZLVNativeFeatureState::Denied);
    // {3, 4} is the first coordinator's announcement, still in the list; {3, 8} is the change to
    // Denied. Had the repeated WhenInUse been announced, a second {3, 4} would stand between them.
    EXPECT_EQ(heard(), (std::vector<std::pair<int, int>>{{3, 4}, {3, 8}}));
    const auto requests = reports.await(1);
    ASSERT_EQ(requests.size(), 1u);
    // A missing key would give the empty default and fail the comparison instead of throwing.
    EXPECT_EQ(nlohmann::json::parse(requests[0].body).value("locationPermission", ""), "denied");
}

TEST_F(FeatureAvailabilityCoordinatorTest, WithoutTheSwitchNothingIsUploaded) {
    auto features = coordinator();
    features->setFeatureState(__ZLVNativeFeature::ARSupport, __ZLVNativeFeatureState::Supported);
    // The switch governs the upload alone: the state is still kept and announced, here as {6, 14}.
    EXPECT_EQ(features->getFeatureState(__ZLVNativeFeature::ARSupport), __ZLVNativeFeatureState::Supported);
    EXPECT_EQ(heard(), (std::vector<std::pair<int, int>>{{6, 14}}));
    EXPECT_FALSE(reports.backend().waitForRequests(1, std::chrono::milliseconds(300)));
}

} // namespace
