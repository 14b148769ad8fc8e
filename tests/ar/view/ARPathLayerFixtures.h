#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ARPathLayerDictionaries.h"
#include "api/TestModeMainLoop.h"
#include "support/TempFolder.h"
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

    // View assets in `folder` like the source tree's, but with the subfolder `replaced` empty (for the
    // test to fill or leave empty), and in use until the test ends.
    static void useViewAssetsReplacing(const std::string& replaced, const TempFolder& folder) {
        const std::string resources = std::string(ZELVOR_SOURCE_DIR) + "/resources";
        for (const auto& entry : std::filesystem::directory_iterator(resources)) {
            if (entry.path().filename() != replaced) {
                std::filesystem::create_directory_symlink(entry.path(), folder.file(entry.path().filename()));
            }
        }
        std::filesystem::create_directory(folder.file(replaced));
        ZLVViewAssets::setBundlePath(folder.path());
    }
};
