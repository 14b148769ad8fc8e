// The unset values, the validity of beacon fields and the names of the content types.
#include "api/ZLVPositioningTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "api/ZLVDataTypes.h"

namespace {

TEST(ZLVPositioningTypesTest, RssiIsValidFromMinus126ToMinus1InSixtyFourBits) {
    struct Case {
        int64_t rssi;
        bool valid;
    };
    const Case cases[] = {
        {-127, false},
        {-126, true},
        {-60, true},
        {-1, true},
        {0, false},
        {1, false},
        // Values a 32-bit reading would wrap into the valid range.
        {(int64_t{1} << 32) - 60, false},
        {-(int64_t{1} << 32) - 60, false},
        {std::numeric_limits<int64_t>::min(), false},
        {std::numeric_limits<int64_t>::max(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rssi);
        EXPECT_EQ(ZLVPositioningTypes::isValidRssi(c.rssi), c.valid);
    }
}

TEST(ZLVPositioningTypesTest, OnlyMajorAndMinorBothZeroAreInvalid) {
    EXPECT_FALSE(ZLVPositioningTypes::isValidMajorMinor(0, 0));
    EXPECT_TRUE(ZLVPositioningTypes::isValidMajorMinor(0, 1));
    EXPECT_TRUE(ZLVPositioningTypes::isValidMajorMinor(1, 0));
    EXPECT_TRUE(ZLVPositioningTypes::isValidMajorMinor(65535, 65535));
    EXPECT_EQ(ZLVPositioningTypes::invalidBuilding(), -999999);
    EXPECT_EQ(ZLVPositioningTypes::invalidSite(), -999999);
    EXPECT_EQ(ZLVPositioningTypes::invalidInteger(), -999999);
    EXPECT_EQ(ZLVPositioningTypes::invalidFloat(), -999999.0f);
}

TEST(ZLVPositioningTypesTest, ContentTypeNames) {
    struct Case {
        int64_t code;
        std::optional<std::string_view> name;
    };
    const Case cases[] = {
        {-1, "none"},
        {0, "poi"},
        {1, "beacon"},
        {2, "obstacle"},
        {3, "configuration"},
        {4, "zone"},
        {5, std::nullopt},
        {6, "graph"},
        {7, "versions"},
        {8, "geofence"},
        {9, "codec"},
        {10, "sites"},
        {11, std::nullopt},
        {12, "featureType"},
        {13, std::nullopt},
        {-2, std::nullopt},
        {(int64_t{1} << 32) + 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ZLVDataTypes::dataTypeToString(c.code), c.name);
    }
}

} // namespace
