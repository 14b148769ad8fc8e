// The AR screen's configuration: the shipped default names the four portal icons and no inter-building
// icon, each default is an object of its own, and an icon can be taken away or replaced by bytes.
#include "ar/api/ZLVARUserInterfaceConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Icon = ZLVARUserInterfaceConfiguration::Icon;

// The inter-building icon is an empty optional in the default, so code that draws icons has to
// handle a missing one even when nobody changed the configuration.
TEST(ARUserInterfaceConfigurationTest, TheDefaultNamesTheFourShippedIconsAndNoInterBuildingIcon) {
    const auto configuration = ZLVARUserInterfaceConfiguration::defaultConfiguration();
    EXPECT_EQ(configuration->portalChangeLiftIcon(), ZLVImageReference::named("portal-lift-icon"));
    EXPECT_EQ(configuration->portalChangeStairsIcon(), ZLVImageReference::named("portal-stairs-icon"));
    EXPECT_EQ(configuration->portalChangeEscalatorIcon(), ZLVImageReference::named("portal-escalators-icon"));
    EXPECT_EQ(configuration->portalChangeRampIcon(), ZLVImageReference::named("portal-ramp-icon"));
    EXPECT_EQ(configuration->portalChangeInterBuildingIcon(), std::nullopt);

    const auto plain = ZLVARUserInterfaceConfiguration::make();
    // Unlike the default, make() leaves all five icons unset, and a caller has to set each one it
    // wants.
    for (const Icon& icon :
         {plain->portalChangeLiftIcon(), plain->portalChangeStairsIcon(), plain->portalChangeEscalatorIcon(),
          plain->portalChangeRampIcon(), plain->portalChangeInterBuildingIcon()}) {
        EXPECT_EQ(icon, std::nullopt);
    }
}

TEST(ARUserInterfaceConfigurationTest, TwoDefaultsAreSeparateObjectsAndAnIconCanBeRemovedOrReplaced) {
    const auto first = ZLVARUserInterfaceConfiguration::defaultConfiguration();
    const auto second = ZLVARUserInterfaceConfiguration::defaultConfiguration();
    // This compares the pointers. If both were one object, the changes to the first below would
    // also show in the second.
    ASSERT_NE(first, second);

    first->setPortalChangeLiftIcon(std::nullopt);
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    first->setPortalChangeInterBuildingIcon(ZLVImageReference::withData(png));
    EXPECT_EQ(first->portalChangeLiftIcon(), std::nullopt);
    // The next checks reach into the optional, which is undefined when it is empty, so the test
    // stops here if the icon is not set.
    ASSERT_TRUE(first->portalChangeInterBuildingIcon().has_value());
    EXPECT_EQ(first->portalChangeInterBuildingIcon()->getData(), png);
    // An image made from bytes has an empty name, which tells it apart from a named one.
    EXPECT_TRUE(first->portalChangeInterBuildingIcon()->getName().empty());
    EXPECT_EQ(first->portalChangeStairsIcon(), ZLVImageReference::named("portal-stairs-icon"))
        << "the other icons stay";

    // Removing and adding icons on the first object must leave the second as it was shipped.
    EXPECT_EQ(second->portalChangeLiftIcon(), ZLVImageReference::named("portal-lift-icon"));
    EXPECT_EQ(second->portalChangeInterBuildingIcon(), std::nullopt);
}

} // namespace
