#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Table checksums, MD5 text and hexadecimal text of the engine.
//
// crc32Variant names every stored record's version word, so its values must never change: it pairs
// the most-significant-bit-first table of the polynomial 0x04C11DB7 with the reflected
// (least-significant-bit-first) loop, starts from 0 and has no final inversion. That is not the
// published CRC-32 ("abc" gives 0xF5D3E796). crc64Variant is the reflected CRC-64 of the polynomial
// 0x259C84CBA6426349, start 0, no final exclusive-or.
//
// Both are constexpr so that version words can be compile-time constants.
namespace ZLV {

namespace checksum_tables {

constexpr std::array<uint32_t, 256> makeCrc32Table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
        }
        table[i] = value;
    }
    return table;
}

constexpr std::array<uint64_t, 256> makeCrc64Table() {
    std::array<uint64_t, 256> table{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1u) ? (value >> 1) ^ 0x92C64265D32139A4ull : value >> 1;
        }
        table[i] = value;
    }
    return table;
}

inline constexpr std::array<uint32_t, 256> kCrc32 = makeCrc32Table();
inline constexpr std::array<uint64_t, 256> kCrc64 = makeCrc64Table();

} // namespace checksum_tables

// 32-bit table checksum of the bytes of `text` (bytes taken as unsigned 0..255).
constexpr uint32_t crc32Variant(std::string_view text) {
    uint32_t h = 0;
    for (char c : text) {
        h = (h >> 8) ^ checksum_tables::kCrc32[(h ^ static_cast<unsigned char>(c)) & 0xFFu];
    }
    return h;
}

// 64-bit table checksum of the bytes of `text`.
constexpr uint64_t crc64Variant(std::string_view text) {
    uint64_t h = 0;
    for (char c : text) {
        h = (h >> 8) ^ checksum_tables::kCrc64[(h ^ static_cast<unsigned char>(c)) & 0xFFu];
    }
    return h;
}

// MD5 (RFC 1321) of the bytes of `text` as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view text);

// Each byte as two lower-case hexadecimal digits, high digit first, with `separator` between
// consecutive bytes and nowhere else ("0a:ff" for the bytes 0x0A 0xFF and ":").
std::string toHexString(std::string_view bytes, std::string_view separator);

} // namespace ZLV
