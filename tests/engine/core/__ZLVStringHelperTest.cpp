/*
 * Pins down the string helpers with tables of inputs and expected results, from comparison and
 * splitting to text normalisation and hex decoding. Non-ASCII text is mostly written as byte
 * escapes, because the helpers work on UTF-8 bytes and the tests depend on the exact sequence. The
 * two kinds of bad input are reported differently: normalize throws std::range_error on invalid
 * UTF-8, while the hex functions return an empty string, and hexToString is shown to log a
 * warning.
 */
#include "engine/core/__ZLVStringHelper.h"

#include "engine/core/ZLVChecksums.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <stdexcept>

namespace {

namespace sh = __ZLVStringHelper;

TEST(StringHelperTest, Comparisons) {
    struct Case {
        std::string a;
        std::string b;
        bool caseSensitive;
        bool equal;
    };
    const Case cases[] = {
        {"Type", "type", false, true},          {"Type", "type", true, false},
        {"Type", "Types", false, false},        {"", "", true, true},
        {"\xC3\x89", "\xC3\xA9", false, false}, // É and é: bytes above 0x7F keep their case
        {"A1-z", "a1-Z", false, true},          {"[", "{", false, false}, // only letters change case
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sh::isEqual(c.a, c.b, c.caseSensitive), c.equal) << c.a << " / " << c.b;
        // The C-string overload must agree with the std::string one on the same rows.
        EXPECT_EQ(sh::isEqual(c.a.c_str(), c.b.c_str(), c.caseSensitive), c.equal) << c.a << " / " << c.b;
    }
    // Two null pointers are equal, but null is not the same as an empty string.
    EXPECT_TRUE(sh::isEqual(static_cast<const char*>(nullptr), nullptr, true));
    EXPECT_FALSE(sh::isEqual(nullptr, "", false));

    EXPECT_TRUE(sh::startsWith("Hello", "he", false));
    EXPECT_FALSE(sh::startsWith("Hello", "he", true));
    // A prefix longer than the text is a plain mismatch, even where the text is the beginning of
    // that prefix.
    EXPECT_FALSE(sh::startsWith("He", "Hello", false));
    EXPECT_TRUE(sh::startsWith("x", "", true));
    EXPECT_TRUE(sh::endsWith("file.JSON", ".json", false));
    EXPECT_FALSE(sh::endsWith("file.JSON", ".json", true));
    EXPECT_FALSE(sh::endsWith("on", "json", false));
}

TEST(StringHelperTest, SplitTrimJoin) {
    struct Case {
        std::string text;
        std::string delimiter;
        bool trim;
        std::vector<std::string> pieces;
    };
    // Each delimiter makes a cut and empty pieces are kept, so "a/b//" with three delimiters gives
    // four pieces. Empty text still gives one empty piece, and an empty delimiter leaves the text
    // whole. Trimming applies to the pieces after the cut.
    const Case cases[] = {
        {"a/b//", "/", false, {"a", "b", "", ""}},
        {"", "/", false, {""}},
        {" a / b ", "/", true, {"a", "b"}},
        {" a / b ", "/", false, {" a ", " b "}},
        {"abc", "/", false, {"abc"}},
        {"a::b::", "::", false, {"a", "b", ""}},
        {" x ", "", true, {"x"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sh::split(c.text, c.delimiter, c.trim), c.pieces) << c.text;
    }
    // Covers all six POSIX white-space characters; the space between x and y stays.
    EXPECT_EQ(sh::trim("\t\n x y \r\v\f"), "x y");
    EXPECT_EQ(sh::trim(" \t "), "");
    EXPECT_EQ(sh::trim("\xC2\xA0x"), "\xC2\xA0x"); // no-break space is not POSIX white space
    EXPECT_EQ(sh::join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(sh::join({}, ", "), "");
    EXPECT_EQ(sh::repeat("?", 3, ","), "?,?,?");
    EXPECT_EQ(sh::repeat("?", 0, ","), "");
}

TEST(StringHelperTest, Rewriting) {
    // Inserted text is not searched again, or replacing "a" with "aa" would never end. An empty
    // search string changes nothing. Matches are taken from the left, so "///" becomes one
    // replacement plus the slash left over.
    EXPECT_EQ(sh::replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(sh::replaceAll("a.b.c", ".", ""), "abc");
    EXPECT_EQ(sh::replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(sh::replaceAll("//a///", "//", "/"), "/a//");
    EXPECT_EQ(sh::reverse("abc"), "cba");
    EXPECT_EQ(sh::toLower("MiXeD \xC3\x89"), "mixed \xC3\x89");
    EXPECT_EQ(sh::capitalizeWords("escalator up"), "Escalator Up");
    EXPECT_EQ(sh::capitalizeWords(""), "");
    EXPECT_EQ(sh::capitalizeWords(" two  spaces "), " Two  Spaces ");
    // The t after é stays lower case: bytes above 0x7F are left as they are and do not start a new
    // word.
    EXPECT_EQ(sh::capitalizeWords("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
}

TEST(StringHelperTest, Normalize) {
    struct Case {
        std::string text;
        bool keepSeparators;
        std::string expected;
    };
    // Runs of white space in the input shrink to one space, but spaces added for "&" or a
    // separator are not merged with their neighbours: "Mall & Co" becomes "mall", " ", " and ", "
    // ", "co". For the same reason a leading "£" keeps the space put before it. Characters without
    // a folding differ: đ is dropped, while Greek, Chinese and emoji pass through with their case
    // unchanged.
    const Case cases[] = {
        {"Caf\xC3\xA9", false, "cafe"},
        {"  Stra\xC3\x9F"
         "e  ",
         false, "strase"},
        {"Mall & Co", false, "mall  and  co"},
        {"Hall (B)", true, "hall  ( b )"},
        {"Hall (B)", false, "hall  b"},
        {"\xC3\x9ALTIMO", false, "ultimo"},
        {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", false,
         "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1"},
        {"\xC4\x91", false, ""}, // đ has no folding
        {"", true, ""},
        {"M\xC3\xBC"
         "nchen Hbf.",
         false, "munchen hbf"},                            // "." is dropped
        {"\xC3\x86gir \xC5\x92uvre", false, "agir ouvre"}, // ligatures fold to one letter
        {"Gate 12\t\n  B", false, "gate 12 b"},
        {"\xC2\xBF"
         "Qu\xC3\xA9?",
         true, "?que ?"}, // ¿ folds; ? is a separator
        {"\xC2\xA3"
         "5",
         true, " \xC2\xA3 5"},
        {"\xE5\x8C\x97\xE4\xBA\xAC Station", false, "\xE5\x8C\x97\xE4\xBA\xAC station"},
        {"Caf\xC3\xA9 \xF0\x9F\x98\x80", false, "cafe \xF0\x9F\x98\x80"}, // emoji kept unchanged
        {"a\xC2\xA0"
         "b",
         false, "ab"}, // no-break space is dropped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sh::normalize(c.text, c.keepSeparators), c.expected) << c.text;
    }
    // Trailing spaces go, so a kept separator at the end loses its space.
    EXPECT_EQ(sh::normalize("Que?", true), "que ?");

    std::vector<std::string> texts = {"\xC3\x89T\xC3\x89", "A-B"};
    // Works in place, so the vector itself holds the results.
    sh::normalizeAll(texts, false);
    EXPECT_EQ(texts, (std::vector<std::string>{"ete", "a b"}));

    // Digits, spaces and separators go, and so do letters outside the Latin alphabet, which can
    // leave nothing at all.
    EXPECT_EQ(sh::normalizeToLetters("Level 2 - East"), "leveleast");
    EXPECT_EQ(sh::normalizeToLetters("\xCE\x95\xCE\xBB 1"), "");
}

TEST(StringHelperTest, NormalizeRefusesInvalidUtf8) {
    // Overlong forms are refused because a character may have just one encoding: C0 AF would
    // decode to 0x2F, the same "/" as the single byte. F4 90 80 80 would decode to 0x110000, one
    // past the last code point.
    const std::string invalid[] = {
        "\x80",                 // lone continuation byte
        "abc\xC3",              // truncated two-byte sequence
        "\xE2\x82",             // truncated three-byte sequence
        "\xC0\xAF",             // overlong "/"
        "\xE0\x80\xAF",         // overlong three-byte form
        "\xED\xA0\x80",         // encoded surrogate U+D800
        "\xF4\x90\x80\x80",     // above U+10FFFF
        "\xF8\x88\x80\x80\x80", // five-byte form
        "Caf\xE9",              // Latin-1, not UTF-8
    };
    for (const auto& text : invalid) {
        try {
            sh::normalize(text, false);
            ADD_FAILURE() << "no error for " << ZLV::toHexString(text, " ");
        } catch (const std::range_error& error) {
            // The message is pinned along with the type, so rewording it fails here.
            EXPECT_STREQ(error.what(), "wstring_convert: from_bytes error");
        }
    }
    std::vector<std::string> texts = {"ok", "\xFF"};
    // One bad element makes the whole call throw, even when a good one comes before it.
    EXPECT_THROW(sh::normalizeAll(texts, false), std::range_error);
}

// What is well-formed UTF-8 (RFC 3629) is judged independently by nlohmann-json's validator, which
// refuses to write a string that is not. (libstdc++'s wide-string converter is no oracle here: it
// accepts encoded surrogates and drops a truncated sequence at the end.)
TEST(StringHelperTest, AcceptsExactlyWellFormedUtf8) {
    // Dropping and replacing invalid bytes give the same text only when there are none.
    auto wellFormed = [](const std::string& text) {
        // For "x" followed by a lone 0x80, ignoring gives "x" while replacing gives "x" plus
        // U+FFFD, so the two dumps differ and the text counts as malformed.
        const nlohmann::json value = text;
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore) ==
               value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // Only std::range_error counts as a refusal; another exception type would escape and fail the
    // test.
    auto oursAccepts = [](const std::string& text) {
        try {
            sh::normalize(text, false);
            return true;
        } catch (const std::range_error&) {
            return false;
        }
    };
    // Every sequence of two bytes, then random sequences biased toward lead and continuation bytes.
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            // The brace list builds the string from three characters, so a zero byte is kept where
            // a C string would end.
            const std::string text = {'x', static_cast<char>(first), static_cast<char>(second)};
            ASSERT_EQ(oursAccepts(text), wellFormed(text)) << first << " " << second;
        }
    }
    std::mt19937 random(3629);
    // These bytes sit on the edges of the UTF-8 rules. After E0 the next byte must be at least A0,
    // after ED at most 9F, after F0 at least 90 and after F4 at most 8F. Evenly random bytes would
    // seldom form the longer sequences.
    const int interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                               0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int i = 0; i < 50'000; ++i) {
        std::string text(1 + random() % 6, '\0');
        for (auto& c : text) {
            c = static_cast<char>(interesting[random() % std::size(interesting)]);
        }
        ASSERT_EQ(oursAccepts(text), wellFormed(text)) << ZLV::toHexString(text, " ");
    }
}

// The sizes are fixed so that an entry lost or added by accident shows up; a deliberate change to
// a table must change its count here.
TEST(StringHelperTest, Tables) {
    EXPECT_EQ(sh::foldingTable().size(), 99u);
    EXPECT_EQ(sh::separators().size(), 20u);
    EXPECT_EQ(sh::stopWords().size(), 78u);
    EXPECT_EQ(sh::foldingTable().at(U'&'), " and ");
    EXPECT_EQ(sh::stopWords().count("whom"), 1u);
}

TEST(StringHelperTest, SearchTerms) {
    // A name yields its lower-case form and its normalised form. For "Gate" the two coincide, and
    // the set keeps one.
    EXPECT_EQ(sh::makeSearchTerms({"Wi-Fi"}), (std::unordered_set<std::string>{"wi-fi", "wi fi"}));
    EXPECT_EQ(sh::makeSearchTerms({"Gate", "gate"}), (std::unordered_set<std::string>{"gate"}));
    EXPECT_TRUE(sh::makeSearchTerms({}).empty());
}

TEST(StringHelperTest, Hex) {
    LogCapture capture;
    struct Case {
        std::string hex;
        size_t start;
        size_t end;
        std::string bytes;
    };
    // start and end count hex digits, not bytes, and end is exclusive: 2 to 6 of "0102030405"
    // covers "0203". An odd number of digits reads as if a zero stood in front, so "abc" is 0A BC.
    // A start past the end gives nothing and an end past it is cut back. The explicit lengths keep
    // zero bytes in the expected strings.
    const Case cases[] = {
        {"abc", 0, sh::kToEnd, std::string("\x0A\xBC", 2)},
        {"00FFaa", 0, sh::kToEnd, std::string("\x00\xFF\xAA", 3)},
        {"", 0, sh::kToEnd, ""},
        {"0102030405", 2, 6, std::string("\x02\x03", 2)},
        {"0102", 4, sh::kToEnd, ""},
        {"0102", 9, sh::kToEnd, ""},
        {"0102", 0, 100, std::string("\x01\x02", 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sh::hexToString(c.hex, c.start, c.end), c.bytes) << c.hex;
    }
    // Odd lengths and out-of-range positions are not logged. This has to be checked before the bad
    // digits below write their warning.
    EXPECT_TRUE(capture.lines().empty());

    // One bad digit rejects the whole text; the valid "12" is not decoded by itself.
    EXPECT_EQ(sh::hexToString("0x12"), "");
    EXPECT_TRUE(capture.contains(
        "[\u26A0\uFE0FWARNING] Cannot convert \"0x12\" as hex to bytes, found non hex digits"));
    EXPECT_EQ(sh::hexToStringReversed("0x12"), "");
    EXPECT_EQ(sh::reverseHexBytes("0x12"), "");

    // Reverses the order of the bytes, not of the digits, and writes them in lower case.
    EXPECT_EQ(sh::reverseHexBytes("0A0B0C"), "0c0b0a");
    EXPECT_EQ(sh::hexToStringReversed("0102"), std::string("\x02\x01", 2));
}

} // namespace
