// What the application declared: the location background mode and the Bluetooth usage gate.
#include "api/ZLVApplicationInfoHelper.h"

#include <gtest/gtest.h>

#include "platform/application/ZLVApplicationInfo.h"
#include "platform/device/ZLVDevice.h"

namespace {

TEST(ZLVApplicationInfoHelperTest, BluetoothNeedsAUsageTextFromSystemVersion13On) {
    struct Case {
        const char* version;
        bool withText;
        bool enabled;
    };
    const Case cases[] = {
        {"12.4", false, true},  {"12.4", true, true},    {"9.3.5", false, true}, {"12", false, true},
        {"13.0", false, false}, {"13.0", true, true},    {"13", false, false},   {"14.2", false, false},
        {"14.2", true, true},   {"100.1", false, false}, {"012.9", false, true}, {"", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << (c.withText ? " with text" : " without text"));
        ZLVApplicationInfo info;
        if (c.withText) {
            info.setBluetoothAlwaysUsageDescription("Finds you indoors");
        }
        EXPECT_EQ(ZLVApplicationInfoHelper::isBluetoothPrivacyDescriptionEnabled(c.version, info), c.enabled);
    }
}

TEST(ZLVApplicationInfoHelperTest, TheGateReadsTheVersionSetOnTheApplicationsDevice) {
    ZLVDevice& device = ZLVDevice::shared();
    const std::string version = device.systemVersion();
    ASSERT_TRUE(ZLVApplicationInfo::shared().bluetoothAlwaysUsageDescription().empty());
    device.setSystemVersion("12.4");
    EXPECT_TRUE(ZLVApplicationInfoHelper::isBluetoothPrivacyDescriptionEnabled());
    device.setSystemVersion("13.0");
    EXPECT_FALSE(ZLVApplicationInfoHelper::isBluetoothPrivacyDescriptionEnabled());
    device.setSystemVersion(version);
}

TEST(ZLVApplicationInfoHelperTest, TheLocationBackgroundModeMustBeDeclared) {
    ZLVApplicationInfo info;
    EXPECT_FALSE(ZLVApplicationInfoHelper::isLocationBackgroundModeEnabled(info));
    info.setBackgroundModes({"audio", "bluetooth-central"});
    EXPECT_FALSE(ZLVApplicationInfoHelper::isLocationBackgroundModeEnabled(info));
    info.setBackgroundModes({"audio", "location"});
    EXPECT_TRUE(ZLVApplicationInfoHelper::isLocationBackgroundModeEnabled(info));
}

} // namespace
