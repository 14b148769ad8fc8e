#pragma once

// The widget's tests on the library Running on the sample mall, one library per program: the
// development backend serves the mall's content, style and tiles from a temporary folder, and the test's
// toolkit (window, main loop, manual clock) stays installed except while the library starts.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "api/ZLVConfiguration.h"
#include "api/ZLVSdkConfiguration.h"
#include "api/Zelvor.h"
#include "api/input/ZLVSensorDataSupplierInterface.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__Zelvor.h"
#include "platform/network/ZLVReachability.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "support/SampleMallLibraryStart.h"
#include "support/TempFolder.h"
#include "support/UIToolkitFixture.h"
#include "tools/dev-backend/DevelopmentBackend.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

class RunningSampleMallFixture : public UIToolkitFixture {
protected:
    // From the suite's set-up, under the program's own client.
    static void startBackend(std::string client, std::string secret) {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
        // Made before any test installs its main loop: the engine's queues keep the clock of the loop
        // installed when the entry object is made, and a test loop's clock moves only when told.
        Zelvor::shared();
        clientId = std::move(client);
        clientSecret = std::move(secret);
        folder = std::make_unique<TempFolder>();
        DevelopmentBackend::Options served;
        served.contentFolder = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content";
        served.clientId = clientId;
        served.clientSecret = clientSecret;
        backend = std::make_unique<DevelopmentBackend>(served);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;
        ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);
    }
    // From the suite's tear-down.
    static void stopLibraryAndBackend() {
        Zelvor::shared()->stop();
        Zelvor::shared()->sensorDataSupplier()->stop();
        if (addresses) {
            Zelvor::shared()->cpp()->getConfigurationManager()->withdrawRuntimeConfiguration(addresses);
            addresses.reset();
        }
        backend.reset();
    }

    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    }
    void TearDown() override {
        widget.reset();
        host.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }

    // Starts the library on the sample mall and waits until it is Running. The start runs on the system
    // clock and without the test's main loop (the engine's waits would otherwise wait for the test to
    // move its manual clock or pump its loop); both come back after.
    void startRunning() {
        if (Zelvor::shared()->state() == ZelvorStateRunning) {
            return;
        }
        ZLVMainLoop::install(nullptr);
        __ZLVClock::install(nullptr);
        const bool started =
            startLibraryOnSampleMall(folder->file("files"), backend->baseUrl(), clientId, clientSecret);
        // The offline content names the map's addresses with a placeholder for the backend's address,
        // which the backend's own configuration would fill in: the test gives them as run-time values.
        addresses = std::make_shared<__ZLVConfiguration>(true);
        EXPECT_TRUE(addresses->getSdkConfiguration()->setString(
            "styleJsonUrl", backend->baseUrl() + "/map/style.json", false));
        EXPECT_TRUE(addresses->getSdkConfiguration()->setString(
            "mapBaseUrl", backend->baseUrl() + "/map/tiles.json", false));
        Zelvor::shared()->cpp()->getConfigurationManager()->updateRuntimeConfiguration(addresses);
        __ZLVClock::install(&clock);
        ZLVMainLoop::install(loop);
        ASSERT_TRUE(started);
        ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateRunning);
        ASSERT_TRUE(hasMapAddresses());
    }

    // Stops the library when a test before left it Running, for a test that needs it Off; like the
    // start, on the system clock and without the test's main loop.
    void stopRunning() {
        if (Zelvor::shared()->state() == ZelvorStateOff) {
            return;
        }
        ZLVMainLoop::install(nullptr);
        __ZLVClock::install(nullptr);
        Zelvor::shared()->stop();
        Zelvor::shared()->sensorDataSupplier()->stop();
        if (addresses) {
            Zelvor::shared()->cpp()->getConfigurationManager()->withdrawRuntimeConfiguration(addresses);
            addresses.reset();
        }
        __ZLVClock::install(&clock);
        ZLVMainLoop::install(loop);
        ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
    }

    static bool hasMapAddresses() {
        const auto manager = Zelvor::shared()->configurationManager();
        const auto global = manager ? manager->globalConfiguration() : nullptr;
        const auto sdk = global ? global->sdkConfiguration() : nullptr;
        return sdk && sdk->styleJsonUrl().starts_with("http") && sdk->mapBaseUrl().starts_with("http");
    }

    // The level of `building` with `index`; a failure when it has none.
    static std::shared_ptr<ZLVLevel> levelOf(const ZLVBuilding& building, int32_t index) {
        for (const auto& level : building.levels()) {
            if (level->index() == index) {
                return level;
            }
        }
        ADD_FAILURE() << "no level " << index;
        return nullptr;
    }

    // Pumps the main loop until `done` holds, at most 60 s of real time: the library's own queues run on
    // their threads and hand what they publish to the main loop.
    bool pumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::mutex idle;
        std::condition_variable wake;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            settle();
            std::unique_lock lock(idle);
            wake.wait_for(lock, std::chrono::milliseconds(2));
        }
        return true;
    }

    static inline std::string clientId;
    static inline std::string clientSecret;
    static inline std::unique_ptr<TempFolder> folder;
    static inline std::shared_ptr<__ZLVConfiguration> addresses;
    static inline std::unique_ptr<DevelopmentBackend> backend;
    std::shared_ptr<ZLVViewController> host;
    std::shared_ptr<ZLVMapWidgetViewController> widget;
};
