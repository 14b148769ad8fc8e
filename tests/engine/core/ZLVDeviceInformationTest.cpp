#include "engine/core/ZLVDeviceInformation.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(DeviceInformationTest, DefaultsUntilSetThenCopies) {
    EXPECT_EQ(ZLV::getPlatformName() + " Version : " + ZLV::getPlatformVersion(), "Unknown Version : -.-.-");
    ZLV::setPlatformName("Linux");
    ZLV::setPlatformVersion("6.1.0");
    ZLV::setManufacturer("Acme");
    ZLV::setDeviceModel("Model 1");
    EXPECT_EQ(ZLV::getPlatformName(), "Linux");
    EXPECT_EQ(ZLV::getPlatformVersion(), "6.1.0");
    ZLV::setPlatformName("Unknown");
    ZLV::setPlatformVersion("-.-.-");
}

TEST(DeviceInformationTest, ReadersOnOtherThreadsSeeWholeTexts) {
    std::thread writer([] {
        for (int i = 0; i < 1000; ++i)
            ZLV::setPlatformName(i % 2 ? "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" : "b");
    });
    for (int i = 0; i < 1000; ++i) {
        const std::string name = ZLV::getPlatformName();
        ASSERT_TRUE(name == "Unknown" || name == "b" || name == "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")
            << name;
    }
    writer.join();
    ZLV::setPlatformName("Unknown");
}

} // namespace
