// The screens' fonts reach the toolkit's registry by name, in the order the screens rely on.
#include "ui/kit/ZLVFontRegistration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/resources/ZLVFontRegistry.h"

namespace {

TEST(ZLVFontRegistrationTest, TheThreeFontsAreRegisteredBoldRegularMedium) {
    ZLVFontRegistry& registry = ZLVFontRegistry::shared();
    registry.reset();
    EXPECT_FALSE(ZLVFont::fontWithName("Quicksand-Bold", 24));
    ZLVFontRegistration::registerScreenFonts();
    const std::vector<std::string> order = {"Quicksand-Bold", "Quicksand-Regular", "Quicksand-Medium"};
    EXPECT_EQ(registry.registrationRequests(), order);
    EXPECT_EQ(registry.registeredNames(), order);
    EXPECT_EQ(ZLVFont::fontWithName("Quicksand-Bold", 24), (ZLVFont{"Quicksand-Bold", 24}));

    // A second screen registers again: nothing changes, nothing fails.
    ZLVFontRegistration::registerScreenFonts();
    EXPECT_EQ(registry.registeredNames(), order);
    EXPECT_EQ(registry.registrationRequests().size(), 6u);

    // A font the resources lack stays unknown: its views fall back to a system font.
    ZLVFontRegistration::registerFont("Missing-Font");
    EXPECT_FALSE(registry.isRegistered("Missing-Font"));
    EXPECT_FALSE(ZLVFont::fontWithName("Missing-Font", 12));
    registry.reset();
}

} // namespace
