#pragma once

#include <optional>
#include <string>

#include "ARPathLayerDictionaries.h"
#include "api/TestModeMainLoop.h"
#include "ui/kit/ZLVViewAssets.h"

// The main loop in test mode on a manual clock, the source tree's resources/ as the view assets.
class ARPathSceneTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    }
    void TearDown() override {
        ZLVViewAssets::setBundlePath(std::nullopt);
        TestModeMainLoop::TearDown();
    }
};
