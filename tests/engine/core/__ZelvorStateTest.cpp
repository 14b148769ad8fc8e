/*
 * Checks the text of engine state numbers and which environment numbers are configurable, casting
 * raw integers to the enums so that numbers outside the accepted ones are covered too.
 */
#include "engine/core/__ZelvorState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/__ZLVEnvironment.h"

TEST(ZelvorStateTest, EveryStateHasItsTextAndOtherValuesAreUnknown) {
    // The unknown rows include the gaps at 2 and -1 and the value 5, just past Running.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "Off"},
        {1, "Configuring"},
        {3, "Registering"},
        {4, "Running"},
        {-2, "FailedRegistration"},
        {-3, "NoInternet"},
        {2, "Unknown"},
        {-1, "Unknown"},
        {5, "Unknown"},
        {-999999, "Unknown"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ZLV::stateToString(static_cast<__ZelvorState>(value)), text) << value;
    }
}

TEST(ZelvorStateTest, OnlyDevelopmentToProductionAreConfigurable) {
    const std::vector<std::pair<int32_t, bool>> cases = {{-1, false}, {0, false}, {1, true},  {2, true},
                                                         {3, true},   {4, true},  {5, false}, {7, false}};
    for (const auto& [value, configurable] : cases) {
        EXPECT_EQ(ZLV::isConfigurableEnvironment(static_cast<__ZLVEnvironment>(value)), configurable)
            << value;
    }
    // Both arrays are indexed by environment number; STREQ compares characters, where EXPECT_EQ
    // would compare pointers.
    EXPECT_STREQ(ZLV::environmentNames[2], "QA");
    EXPECT_STREQ(ZLV::environmentSuffixes[3], "-pre");
    EXPECT_STREQ(ZLV::environmentSuffixes[4], "");
}
