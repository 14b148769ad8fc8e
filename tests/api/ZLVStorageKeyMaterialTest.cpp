#include "api/ZLVStorageKeyMaterial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>

#include "engine/core/ZLVStorageKey.h"
#include "support/TempFolder.h"

// The public and the engine's declarations must name one function: were their signatures to part,
// the name would be overloaded and taking its address ambiguous.
static_assert(std::is_same_v<decltype(&ZLV::setStorageKeyMaterial), void (*)(const std::string&)>);

namespace {

class StorageKeyMaterialTest : public ::testing::Test {
protected:
    ~StorageKeyMaterialTest() override { ZLV::setStorageKeyMaterial(""); }

    TempFolder folder;
};

TEST_F(StorageKeyMaterialTest, TheApplicationsMaterialKeysTheCacheInsteadOfTheInstallationSecret) {
    const std::string secretPath = folder.file(ZLV::kStorageKeyMaterialFileName);
    ASSERT_TRUE(ZLV::useInstallationKeyMaterial(folder.path()));
    const std::string installationKey = ZLV::buildStorageKey("tenant");

    ZLV::setStorageKeyMaterial("the application's secret");
    const std::string applicationKey = ZLV::buildStorageKey("tenant");
    EXPECT_NE(applicationKey, installationKey);
    // The installation secret no longer counts, even when the engine asks for it at start.
    std::filesystem::remove(secretPath);
    EXPECT_TRUE(ZLV::useInstallationKeyMaterial(folder.path()));
    EXPECT_FALSE(std::filesystem::exists(secretPath));
    EXPECT_EQ(ZLV::buildStorageKey("tenant"), applicationKey);

    ZLV::setStorageKeyMaterial("another secret");
    EXPECT_NE(ZLV::buildStorageKey("tenant"), applicationKey);
    ZLV::setStorageKeyMaterial("the application's secret");
    EXPECT_EQ(ZLV::buildStorageKey("tenant"), applicationKey);
}

} // namespace
