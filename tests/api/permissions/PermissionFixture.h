#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/ZLVAppStateManagerDelegate.h"
#include "api/managers/ZLVAppStateManagerInterface.h"
#include "platform/application/ZLVApplicationInfo.h"
#include "platform/ar/ZLVARConfiguration.h"
#include "platform/bluetooth/ZLVCentralManager.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/device/ZLVDevice.h"
#include "platform/location/ZLVLocationManager.h"
#include "platform/notifications/ZLVUserNotificationCenter.h"

// An app-state facade the test drives: changeTo tells every listener still alive, on the calling thread
// (the real facade calls from "ZLVGlobalDispatchQueue").
class DrivenAppStateManager : public ZLVAppStateManagerInterface {
public:
    void addListener(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener) override {
        std::lock_guard lock(_mutex);
        _listeners.push_back(listener);
    }
    void removeListener(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener) override {
        std::lock_guard lock(_mutex);
        std::erase_if(_listeners, [&](const auto& weak) { return weak.lock() == listener; });
    }
    ZLVAppState getApplicationState() const override { return ZLVAppStateForeground; }

    void changeTo(ZLVAppState state) {
        std::vector<std::weak_ptr<ZLVAppStateManagerDelegate>> listeners;
        {
            std::lock_guard lock(_mutex);
            listeners = _listeners;
        }
        for (const auto& weak : listeners) {
            if (const auto listener = weak.lock()) {
                listener->onAppStateManagerChangedState(state);
            }
        }
    }
    size_t listenerCount() const {
        std::lock_guard lock(_mutex);
        return _listeners.size();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::weak_ptr<ZLVAppStateManagerDelegate>> _listeners;
};

// A main loop in test mode and every platform stand-in in its first state, put back afterwards: system
// version 14, Bluetooth powered on and undetermined, location undetermined with services on, camera and
// notifications undetermined, AR supported, a Bluetooth usage text given.
class PermissionFixture : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        resetPlatform();
        ZLVDevice::shared().setSystemVersion("14.0");
        ZLVApplicationInfo::shared().setBluetoothAlwaysUsageDescription("Finds you indoors");
    }
    void TearDown() override {
        // Completions still on the stand-ins' workers reach the loop before it goes.
        ZLVCaptureDevice::drainCompletions();
        ZLVUserNotificationCenter::drainCompletions();
        TestModeMainLoop::TearDown();
        resetPlatform();
        ZLVDevice::shared().setSystemVersion(ZLVDevice::kDefaultSystemVersion);
        ZLVApplicationInfo::shared().setBluetoothAlwaysUsageDescription("");
    }
    // Lets every platform answer in flight arrive and the main thread handle it.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            ZLVCaptureDevice::drainCompletions();
            ZLVUserNotificationCenter::drainCompletions();
            loop->runUntilIdle();
        }
    }
    static void resetPlatform() {
        ZLVLocationManager::resetSystem();
        ZLVCentralManager::resetSystem();
        ZLVCaptureDevice::resetSystem();
        ZLVUserNotificationCenter::resetSystem();
        ZLVARConfiguration::resetSystem();
    }

    std::shared_ptr<DrivenAppStateManager> appState = std::make_shared<DrivenAppStateManager>();
};
