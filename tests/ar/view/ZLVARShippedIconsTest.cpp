// The AR screen's default configuration names icons that the view assets really ship: each resolves to
// an image that decodes, as the screen looks it up when it draws a portal-change card.
#include "ar/api/ZLVARUserInterfaceConfiguration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/resources/ZLVImage.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

TEST(ARShippedIconsTest, TheDefaultsIconsAreImagesOfTheViewAssets) {
    ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    const auto configuration = ZLVARUserInterfaceConfiguration::defaultConfiguration();
    const struct {
        const char* portal;
        ZLVARUserInterfaceConfiguration::Icon icon;
    } icons[] = {{"lift", configuration->portalChangeLiftIcon()},
                 {"stairs", configuration->portalChangeStairsIcon()},
                 {"escalator", configuration->portalChangeEscalatorIcon()},
                 {"ramp", configuration->portalChangeRampIcon()}};
    for (const auto& each : icons) {
        SCOPED_TRACE(each.portal);
        ASSERT_TRUE(each.icon.has_value());
        ASSERT_FALSE(each.icon->getName().empty()) << "a shipped icon is named";
        const auto image = ZLVImageZelvor::zlv_imageNamed(each.icon->getName());
        ASSERT_NE(image, nullptr) << each.icon->getName() << " is not among the view assets' images";
        EXPECT_GT(image->size().width, 0.0);
        EXPECT_GT(image->size().height, 0.0);
    }
    EXPECT_FALSE(configuration->portalChangeInterBuildingIcon().has_value());
    ZLVViewAssets::setBundlePath(std::nullopt);
}

} // namespace
