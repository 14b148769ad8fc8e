// Texts for searching, level names, the age of devices and the application's own state.
#include "api/ZLVLibraryHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "api/ZLVLogger.h"
#include "engine/core/__ZLVLogger.h"
#include "support/LogCapture.h"

namespace {

TEST(ZLVLibraryHelperTest, SearchFriendlyTextsKeepHyphensAndLettersWithoutTheirAccents) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> expected;
    };
    // Empty input answers no value, while a text that loses all its characters answers an empty
    // string. Inner spaces are not merged: the removed "+" leaves two spaces between "hm" and
    // "100". Punctuation and symbols go before the trimming, but a letter without an ASCII form
    // goes after it, which is why "gate " keeps its last space.
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"a hyphen stays, a full stop goes", "Wi-Fi Caf\xC3\xA9.", "wi-fi cafe"},
        {"accents folded",
         "Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9"
         "e",
         "creme brulee"},
        {"upper-case accents lowered first", "\xC3\x89TAGE \xC3\x85", "etage a"},
        {"a letter the folding table lacks loses its mark", "Dvo\xC5\x99\xC3\xA1k", "dvorak"},
        {"other punctuation", "Men's (Shoes), \"new\"! #1 \xC2\xBF", "mens shoes new 1"},
        {"symbols", "H&M + 100% \xE2\x82\xAC 5 \xC2\xA9 \xF0\x9F\x98\x80 =", "hm  100  5"},
        {"trimmed after the removals", " \t.Level 2!\t ", "level 2"},
        {"dashes other than the hyphen are punctuation",
         "a\xE2\x80\x94"
         "b",
         "ab"},
        {"no ASCII form is dropped", "Gate \xE6\x9D\xB1", "gate "},
        {"only punctuation", "...", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZLVLibraryHelper::searchFriendlyString(c.text), c.expected);
    }
}

TEST(ZLVLibraryHelperTest, AlphabetOnlyTextsDropSeparatorsAndAccents) {
    // Unlike the search text, this one loses spaces, hyphens, underscores and slashes but keeps
    // the full stop, and empty input gives an empty string instead of no value.
    EXPECT_EQ(ZLVLibraryHelper::alphabetOnlyLowercaseStringFromString("Food_Court - Level 1/2"),
              "foodcourtlevel12");
    EXPECT_EQ(ZLVLibraryHelper::alphabetOnlyLowercaseStringFromString("Caf\xC3\xA9.Bar"), "cafe.bar");
    EXPECT_EQ(ZLVLibraryHelper::alphabetOnlyLowercaseStringFromString(""), "");
}

TEST(ZLVLibraryHelperTest, LevelNamesUseTheEnglishOrdinalOfTheLastTwoDigits) {
    struct Case {
        int32_t index;
        const char* name;
    };
    // The last two digits decide before the last one does: 11, 12 and 13 take "th", and so does
    // 111, while 101 and 21 take "st". Below -1 the suffix follows the digits without their sign,
    // so -21 is "-21st". The smallest int32_t has no positive counterpart in 32 bits, so a plain
    // negation in that type would overflow.
    const Case cases[] = {
        {-1, "Lower Ground Level"}, {0, "Ground Level"},
        {1, "1st Level"},           {2, "2nd Level"},
        {3, "3rd Level"},           {4, "4th Level"},
        {11, "11th Level"},         {12, "12th Level"},
        {13, "13th Level"},         {21, "21st Level"},
        {22, "22nd Level"},         {23, "23rd Level"},
        {101, "101st Level"},       {111, "111th Level"},
        {112, "112th Level"},       {113, "113th Level"},
        {-2, "-2nd Level"},         {-13, "-13th Level"},
        {-21, "-21st Level"},       {-2147483647 - 1, "-2147483648th Level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ZLVLibraryHelper::stringForLevel(c.index), c.name);
    }
}

TEST(ZLVLibraryHelperTest, OldDevicesAndUnknownIdentifiers) {
    struct Case {
        const char* machine;
        bool old;
    };
    // The number after the comma counts too: iPad4,6 is old and iPad4,7 is not. Watches,
    // televisions and simulator names are not old either.
    const Case cases[] = {
        {"iPhone4,1", true}, {"iPad2,7", true},   {"iPad4,6", true}, {"iPod5,1", true}, {"iPhone5,1", false},
        {"iPad4,7", false},  {"Watch2,7", false}, {"x86_64", false}, {"i386", false},   {"AppleTV5,3", false},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(ZLVLibraryHelper::isOldDeviceForMachine(c.machine), c.old);
    }
    EXPECT_FALSE(log.contains("Unrecognised device"));
    // The line is verbose: let it through for this check only.
    const ZLVLoggerLevel threshold = ZLVLogger::loggerLevel();
    // Both values are kept because setting the public threshold also moves the engine minimum.
    const int engineMinimum = __ZLVLogger::minimumLevel();
    ZLVLogger::setLoggerLevel(ZLVLoggerLevel::Verbose);
    // An identifier that matches no known family is taken for an old device.
    EXPECT_TRUE(ZLVLibraryHelper::isOldDeviceForMachine("Pixel9,1"));
    ZLVLogger::setLoggerLevel(threshold);
    // This has to follow the threshold's restoring, which sets the engine minimum itself and would
    // overwrite the value put back here.
    __ZLVLogger::setMinimumLevel(engineMinimum);
    EXPECT_EQ(log.count("Unrecognised device detected 'Pixel9,1'"), 1u);
}

TEST(ZLVLibraryHelperTest, TheApplicationStateIsKeptAsGiven) {
    EXPECT_EQ(ZLVLibraryHelper::applicationState(), 0);
    // The value does not fit in 32 bits, so a narrower type anywhere on the way would change it.
    ZLVLibraryHelper::setApplicationState(-5'000'000'000);
    EXPECT_EQ(ZLVLibraryHelper::applicationState(), -5'000'000'000);
    // The state outlasts the test, and the first expectation above relies on finding 0.
    ZLVLibraryHelper::setApplicationState(0);
}

} // namespace
