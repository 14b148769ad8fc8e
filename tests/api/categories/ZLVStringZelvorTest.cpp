// Cuts counted in UTF-16 units on UTF-8 text, comparison without case, trimming and the digits test.
#include "api/categories/ZLVStringZelvor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

namespace {

// "a" (1 unit), "é" (2 bytes, 1 unit), "€" (3 bytes, 1 unit), "😀" (4 bytes, 2 units), "z".
const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";

// Every case cuts one text at one index both ways: `from` is what follows the cut and `to` is what
// precedes it. An index past the end acts like the length, leaving nothing after the cut and the
// whole text before it.
TEST(ZLVStringZelvorTest, CutsCountUtf16UnitsAndNeverFail) {
    struct Case {
        const char* name;
        std::string text;
        // Counted in UTF-16 units, not bytes: index 3 of the mixed text is byte 6, after 1 + 2 + 3
        // bytes.
        size_t index;
        std::string from;
        std::string to;
    };
    const Case cases[] = {
        {"inside", "hello", 2, "llo", "he"},
        {"at the length", "hello", 5, "", "hello"},
        {"beyond the length", "hello", 6, "", "hello"},
        {"far beyond", "hello", static_cast<size_t>(-1), "", "hello"},
        {"at zero", "hello", 0, "hello", ""},
        {"empty text", "", 0, "", ""},
        {"after a two-byte letter", kMixed, 2, "\xE2\x82\xAC\xF0\x9F\x98\x80z", "a\xC3\xA9"},
        {"after the euro sign", kMixed, 3, "\xF0\x9F\x98\x80z", "a\xC3\xA9\xE2\x82\xAC"},
        // The emoji is units 3 and 4: a cut between them moves to its start.
        {"inside a surrogate pair", kMixed, 4, "\xF0\x9F\x98\x80z", "a\xC3\xA9\xE2\x82\xAC"},
        {"after the emoji", kMixed, 5, "z", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"at the mixed length", kMixed, 6, "", kMixed},
        {"beyond the mixed length", kMixed, 7, "", kMixed},
    };
    // 1 + 1 + 1 + 2 + 1 units, although the text takes 11 bytes.
    EXPECT_EQ(ZLVStringZelvor::zlv_length(kMixed), 6u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZLVStringZelvor::zlv_safeSubstringFromIndex(c.text, c.index), c.from);
        EXPECT_EQ(ZLVStringZelvor::zlv_safeSubstringToIndex(c.text, c.index), c.to);
        // Both cuts must choose the same place, or text would be lost or doubled. At index 4 both
        // move back to unit 3, so the whole emoji goes to `from` and `to` ends with the euro sign.
        if (c.index <= ZLVStringZelvor::zlv_length(c.text)) {
            EXPECT_EQ(c.to + c.from, c.text);
        }
    }
}

// The length applies to what remains after the start is cut off. From unit 2 only four units
// remain, so a length of 100 gives them all. From unit 3 a length of 1 would end inside the emoji,
// so the end moves back to the start and nothing is left.
TEST(ZLVStringZelvorTest, RangesCutTheStartThenTheLength) {
    struct Case {
        size_t location;
        size_t length;
        std::string expected;
    };
    const Case cases[] = {
        {1, 2, "\xC3\xA9\xE2\x82\xAC"},
        {2, 100, "\xE2\x82\xAC\xF0\x9F\x98\x80z"},
        {3, 2, "\xF0\x9F\x98\x80"},
        {3, 1, ""}, // half of the emoji is no character
        {6, 1, ""},
        {7, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location << "+" << c.length);
        EXPECT_EQ(ZLVStringZelvor::zlv_safeSubstringWithRange(kMixed, c.location, c.length), c.expected);
    }
}

// An empty text, or one of spaces alone, counts as numeric, so a true answer does not promise that
// there is a digit to parse. Blanks are accepted only at the ends: "4 2" fails, and so does a
// leading newline.
TEST(ZLVStringZelvorTest, IsNumericAcceptsOnlyAsciiDigitsBetweenSpacesAndTabs) {
    struct Case {
        const char* text;
        bool numeric;
    };
    const Case cases[] =
        {
            {"", true},      {"   ", true},  {" 42 ", true},      {"\t007\t", true},
            {"4.2", false},  {"-1", false},  {"+1", false},       {"4 2", false},
            {"\n42", false}, {"42x", false}, {"\xD9\xA4", false}, // ARABIC-INDIC DIGIT FOUR
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ZLVStringZelvor::zlv_isNumeric(c.text), c.numeric);
    }
}

TEST(ZLVStringZelvorTest, TrimmingAppendingAndComparingWithoutCase) {
    EXPECT_EQ(ZLVStringZelvor::zlv_trimmedString(" \t a b \t "), "a b");
    // Only spaces and tabs are trimmed; newlines stay.
    EXPECT_EQ(ZLVStringZelvor::zlv_trimmedString("\na\n"), "\na\n");
    EXPECT_EQ(ZLVStringZelvor::zlv_trimmedString(" \t "), "");

    // An absent text appends nothing and leaves the first one as it was.
    EXPECT_EQ(ZLVStringZelvor::zlv_safeAppendWithString("ab", std::nullopt), "ab");
    EXPECT_EQ(ZLVStringZelvor::zlv_safeAppendWithString("ab", "cd"), "abcd");

    EXPECT_TRUE(ZLVStringZelvor::zlv_isEqualToStringIgnoringCase("Level ONE", "level one"));
    // The two letters differ in their second byte, 0x89 against 0xA9, so folding only the ASCII
    // letters would not make them equal.
    EXPECT_TRUE(ZLVStringZelvor::zlv_isEqualToStringIgnoringCase("\xC3\x89TAGE", "\xC3\xA9tage")); // ÉTAGE
    EXPECT_FALSE(ZLVStringZelvor::zlv_isEqualToStringIgnoringCase("a", "b"));
    // An absent text is not equal even to an empty one.
    EXPECT_FALSE(ZLVStringZelvor::zlv_isEqualToStringIgnoringCase("", std::nullopt));
}

} // namespace
