#include "engine/core/__ZLVUuid.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <unordered_set>

namespace {

TEST(UuidTest, RfcExamplesParseAndPrintInLowerCase) {
    // RFC 9562, appendix A: the version 4 and version 7 examples.
    const __ZLVUuid v4 = __ZLVUuid::fromString("919108f7-52d1-4320-9bac-f847db4148a8");
    EXPECT_EQ(v4.getA(), 0x919108f752d14320u);
    EXPECT_EQ(v4.getB(), 0x9bacf847db4148a8u);
    EXPECT_EQ(v4.toString(), "919108f7-52d1-4320-9bac-f847db4148a8");
    const __ZLVUuid v7("017F22E2-79B0-7CC3-98C4-DC0C0C07398F");
    EXPECT_EQ(v7.toString(), "017f22e2-79b0-7cc3-98c4-dc0c0c07398f");
    EXPECT_EQ(v7.toBytes(),
              std::string("\x01\x7F\x22\xE2\x79\xB0\x7C\xC3\x98\xC4\xDC\x0C\x0C\x07\x39\x8F", 16));
}

TEST(UuidTest, ParsesBothHalvesMostSignificantFirst) {
    LogCapture log;
    const __ZLVUuid uuid = __ZLVUuid::fromString("01234567-89AB-CDEF-0123-456789ABCDEF");
    EXPECT_EQ(uuid.getA(), 0x0123456789ABCDEFu);
    EXPECT_EQ(uuid.getB(), 0x0123456789ABCDEFu);
    EXPECT_EQ(uuid.toString(), "01234567-89ab-cdef-0123-456789abcdef");
    const __ZLVUuid nil = __ZLVUuid::fromString("00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(nil.isValid());
    EXPECT_EQ(nil, __ZLVUuid());
    EXPECT_EQ(__ZLVUuid().toString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(log.lines().empty());
}

TEST(UuidTest, InvalidTextsGiveNilWithWarnings) {
    struct Case {
        const char* text;
        bool sizeWarning;
    };
    const Case cases[] = {
        {"0123456789ABCDEF0123456789abcdef", true},       // no dashes
        {"{01234567-89ab-cdef-0123-456789abcdef}", true}, // braces
        {"", true},
        {"01234567-89ab-cdef-0123-456789abcdeg", false}, // a non-hexadecimal digit
        {"0123456-789ab-cdef-0123-456789abcdef", false}, // a dash in another place
        {"01234567-89ab-cdef-0123+456789abcdef", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(__ZLVUuid::fromString(c.text).isValid()) << c.text;
        EXPECT_EQ(log.count("has invalid size"), c.sizeWarning ? 1u : 0u) << c.text;
        EXPECT_EQ(log.count("Trying to parse invalid uuid `" + std::string(c.text) + "`"), 1u) << c.text;
        EXPECT_FALSE(__ZLVUuid::isValidUuidString(c.text, true));
    }
    LogCapture quiet;
    EXPECT_FALSE(__ZLVUuid::isValidUuidString("abc", false));
    EXPECT_TRUE(quiet.lines().empty());
}

TEST(UuidTest, OrderComparesSecondHalfFirst) {
    const __ZLVUuid small(5, 1), large(1, 2);
    EXPECT_TRUE(small < large); // a smaller _b orders first whatever _a
    EXPECT_FALSE(large < small);
    EXPECT_TRUE(__ZLVUuid(1, 7) < __ZLVUuid(2, 7)); // equal _b: by _a
    EXPECT_FALSE(__ZLVUuid(2, 7) < __ZLVUuid(2, 7));
    EXPECT_TRUE(__ZLVUuid(0, 1) < __ZLVUuid(0, ~uint64_t{0})); // unsigned
    std::map<__ZLVUuid, int> ordered{{large, 1}, {small, 2}};
    EXPECT_EQ(ordered.begin()->first, small);
}

TEST(UuidTest, HashOfKnownValues) {
    // h = a + 0x9E3779B9; hash = h ^ ((h >> 2) + (h << 6) + b + 0x9E3779B9), wrapping.
    EXPECT_EQ(__ZLVUuid().hash(), 175247769566u);
    EXPECT_EQ(__ZLVUuid(0x0123456789ABCDEF, 0x0123456789ABCDEF).hash(), 5412822780859991098u);
    EXPECT_EQ(__ZLVUuid(~uint64_t{0}, ~uint64_t{0}).hash(), 175247769502u);
    std::unordered_set<__ZLVUuid> set{__ZLVUuid(1, 2), __ZLVUuid(1, 2), __ZLVUuid(2, 1)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(UuidTest, RandomIdentifiersAreVersionFourWithClockDigits) {
    ManualClock clock(1'746'107'110'123'000); // 1746107110123 ms = 0x0196_8C18_12EB
    std::set<__ZLVUuid> seen;
    for (int i = 0; i < 10000; ++i) {
        const __ZLVUuid uuid = __ZLVUuid::random();
        const std::string text = uuid.toString();
        ASSERT_EQ(text[14], '4') << text;
        ASSERT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        ASSERT_EQ((uuid.getA() >> 12) & 0xF, 4u);
        ASSERT_EQ(uuid.getB() >> 62, 2u); // variant bits 10
        // The last group begins with the five least significant clock bytes, least significant first.
        ASSERT_EQ(text.substr(24, 10), "eb12188c96") << text;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 10000u);
}

} // namespace
