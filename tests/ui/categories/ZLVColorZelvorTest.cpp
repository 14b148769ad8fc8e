// Colours from hexadecimal text, checked against components worked by hand, and the palette against
// its published hexadecimal values.
#include "ui/categories/ZLVColorZelvor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/LogCapture.h"

namespace {

TEST(ZLVColorZelvorTest, HexadecimalTextsOfEachLength) {
    struct Case {
        std::string text;
        ZLVColor color;
    };
    const Case cases[] = {
        {"#FFF", ZLVColor::white()},
        {"FFF", ZLVColor::white()},
        {"#FFFFFF", ZLVColor::white()},
        {"ffffff", ZLVColor::white()},
        {"##F#FF", ZLVColor::white()},
        {"80FF0000", {1.0, 0.0, 0.0, 128.0 / 255.0}},
        {"#8F00", {1.0, 0.0, 0.0, 0x88 / 255.0}},
        {"#17191C", {0x17 / 255.0, 0x19 / 255.0, 0x1C / 255.0, 1.0}},
        {"7a3", {0x77 / 255.0, 0xAA / 255.0, 0x33 / 255.0, 1.0}},
        {"00000000", {0.0, 0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZLVColorZelvor::colorWithHexString(c.text), c.color);
    }
}

TEST(ZLVColorZelvorTest, OtherLengthsGiveNoColourAndOneErrorLine) {
    for (const std::string text : {"#12345", "", "#", "1234567", "123456789", "12"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(ZLVColorZelvor::colorWithHexString(text), std::nullopt);
        EXPECT_EQ(log.count("Invalid color value"), 1u);
        EXPECT_EQ(log.count("Color value " + text + " is invalid"), 1u);
    }
}

TEST(ZLVColorZelvorTest, OneComponent) {
    EXPECT_EQ(ZLVColorZelvor::colorComponentFrom("7", 0, 1), 119.0 / 255.0);
    EXPECT_EQ(ZLVColorZelvor::colorComponentFrom("A0", 0, 2), 160.0 / 255.0);
    EXPECT_EQ(ZLVColorZelvor::colorComponentFrom("12AB", 2, 2), 171.0 / 255.0);
    // The number ends at the first digit that is not hexadecimal; none read is 0.
    EXPECT_EQ(ZLVColorZelvor::colorComponentFrom("AG", 0, 2), 10.0 / 255.0);
    EXPECT_EQ(ZLVColorZelvor::colorComponentFrom("GG", 0, 2), 0.0);
    EXPECT_EQ(ZLVColorZelvor::colorComponentFrom("12", 5, 2), 0.0);
    EXPECT_EQ(ZLVColorZelvor::colorWithHexString("#GG0000"), (ZLVColor{0.0, 0.0, 0.0, 1.0}));
}

TEST(ZLVColorZelvorTest, ThePaletteIsItsHexadecimalTable) {
    struct Case {
        const char* name;
        ZLVColor color;
        const char* hex;
    };
    const Case cases[] = {
        {"dark blue", ZLVColorZelvor::zlvDarkBlue(), "0B2A4A"},
        {"light blue", ZLVColorZelvor::zlvLightBlue(), "6EB2C8"},
        {"red", ZLVColorZelvor::zlvRed(), "D25458"},
        {"gray", ZLVColorZelvor::zlvGray(), "9C9CA6"},
        {"green", ZLVColorZelvor::zlvGreen(), "2ECC71"},
        {"orange", ZLVColorZelvor::zlvOrange(), "E67E22"},
        {"purple", ZLVColorZelvor::zlvPurple(), "8E44AD"},
        {"yellow", ZLVColorZelvor::zlvYellow(), "F1C40F"},
        {"flat green", ZLVColorZelvor::zlvFlatGreen(), "27AE60"},
        {"flat blue", ZLVColorZelvor::zlvFlatBlue(), "2980B9"},
        {"flat orange", ZLVColorZelvor::zlvFlatOrange(), "F39C12"},
        {"flat red", ZLVColorZelvor::zlvFlatRed(), "C0392B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::optional<ZLVColor>(c.color), ZLVColorZelvor::colorWithHexString(c.hex));
        EXPECT_EQ(c.color.description(), std::string("#") + c.hex);
    }
}

} // namespace
