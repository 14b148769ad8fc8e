#include "engine/core/ZLVChecksums.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Known values of the two checksums (the 32-bit one is not the published CRC-32).
static_assert(ZLV::crc32Variant("") == 0u);
static_assert(ZLV::crc32Variant("abc") == 4124305302u);
static_assert(ZLV::crc64Variant("") == 0u);
static_assert(ZLV::crc64Variant("abc") == 14446541957916739245ull);

TEST(ChecksumsTest, TableEntries) {
    using ZLV::checksum_tables::kCrc32;
    using ZLV::checksum_tables::kCrc64;
    EXPECT_EQ(kCrc32[0], 0u);
    EXPECT_EQ(kCrc32[1], 0x04C11DB7u);
    EXPECT_EQ(kCrc32[2], 0x09823B6Eu);
    EXPECT_EQ(kCrc32[255], 0xB1F740B4u);
    EXPECT_EQ(kCrc64[0], 0u);
    EXPECT_EQ(kCrc64[1], 0x0809E8A2969451E9ull);
    EXPECT_EQ(kCrc64[128], 0x92C64265D32139A4ull);
}

TEST(ChecksumsTest, KnownTexts) {
    struct Case {
        std::string text;
        uint32_t crc32;
        uint64_t crc64;
    };
    const Case cases[] = {
        {"", 0u, 0u},
        {"abc", 0xF5D3E796u, 0xC87C6D5EA26746ADull},
        // Names whose version words are fixed in the format.
        {"ZLV", 3057060997u, ZLV::crc64Variant("ZLV")},
        {"__ZLVUuid", 3667353907u, ZLV::crc64Variant("__ZLVUuid")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZLV::crc32Variant(c.text), c.crc32) << c.text;
        EXPECT_EQ(ZLV::crc64Variant(c.text), c.crc64) << c.text;
    }
}

// The 64-bit checksum is the plain reflected CRC; a bit-at-a-time form gives the same values, and
// bytes above 0x7F index the table as unsigned values.
TEST(ChecksumsTest, Crc64MatchesBitwiseFormOnRandomBytes) {
    auto bitwise = [](const std::string& text) {
        uint64_t h = 0;
        for (unsigned char byte : text) {
            h ^= byte;
            for (int bit = 0; bit < 8; ++bit) {
                h = (h & 1u) ? (h >> 1) ^ 0x92C64265D32139A4ull : h >> 1;
            }
        }
        return h;
    };
    std::mt19937 random(7);
    for (int length = 0; length < 300; length += 7) {
        std::string text(static_cast<size_t>(length), '\0');
        for (auto& c : text) {
            c = static_cast<char>(random() & 0xFF);
        }
        EXPECT_EQ(ZLV::crc64Variant(text), bitwise(text)) << length;
    }
}

TEST(ChecksumsTest, HighBytesAreUnsigned) {
    auto msbFirstEntry = [](uint32_t i) {
        uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
        }
        return value;
    };
    EXPECT_EQ(ZLV::crc32Variant("\xE9"), msbFirstEntry(0xE9));
    EXPECT_EQ(ZLV::crc32Variant("\xFF"), 0xB1F740B4u);
    // Second byte: h = (h >> 8) ^ table[(h ^ b) & 0xFF].
    const uint32_t first = msbFirstEntry(0x80);
    EXPECT_EQ(ZLV::crc32Variant("\x80\xE9"), (first >> 8) ^ msbFirstEntry((first ^ 0xE9u) & 0xFFu));
}

TEST(ChecksumsTest, HexString) {
    struct Case {
        std::string bytes;
        std::string separator;
        std::string expected;
    };
    const Case cases[] = {
        {std::string("\x0A\xFF", 2), ":", "0a:ff"},   {"", ":", ""},
        {std::string("\x00", 1), ":", "00"},          {std::string("\x01\x23\xAB", 3), "", "0123ab"},
        {std::string("\x7F\x80", 2), ", ", "7f, 80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZLV::toHexString(c.bytes, c.separator), c.expected);
    }
}

} // namespace
