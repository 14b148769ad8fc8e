#include "engine/content/__ZLVDataManagerConfiguration.h"

#include "engine/core/JsonReader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(DataManagerConfigurationTest, DefaultsByIdentifier) {
    const __ZLVDataManagerConfiguration section(true);
    EXPECT_EQ(section.getInteger(0), 900);
    EXPECT_DOUBLE_EQ(section.getFloat(3), 0.1);
    EXPECT_EQ(section.getInteger(4), 4);
    EXPECT_DOUBLE_EQ(section.getFloat(5), 5.0);
    EXPECT_EQ(section.getInteger(6), 2);
    EXPECT_EQ(section.getInteger(7), 10);
    EXPECT_DOUBLE_EQ(section.getFloat(8), 60.0);
    EXPECT_FALSE(section.getBoolean(9));
    EXPECT_FALSE(section.getBoolean(10));
}

TEST(DataManagerConfigurationTest, PackageSlotsAreReadOnlyAtRunTime) {
    __ZLVDataManagerConfiguration section(true);
    LogCapture log;
    EXPECT_FALSE(section.setInteger("networkCoordinatorCountPackageSlots", 8, true));
    EXPECT_TRUE(log.contains("Config item networkCoordinatorCountPackageSlots is read-only"));
    EXPECT_TRUE(section.setInteger("dataCacheMaxAgeSeconds", 60, true));

    JsonDocument document(R"({"dataCacheMaxAgeSeconds": 0, "networkCoordinatorCountPackageSlots": 2})");
    const __ZLVDataManagerConfiguration loaded(document.root());
    EXPECT_EQ(loaded.getInteger(0), 0);
    EXPECT_EQ(loaded.getInteger(4), 2);
}

} // namespace
