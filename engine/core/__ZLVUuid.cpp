#include "engine/core/__ZLVUuid.h"

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"

#include <array>
#include <mutex>
#include <random>

namespace {

constexpr size_t kTextLength = 36;
constexpr char kHexDigits[] = "0123456789abcdef";

inline bool isDashPosition(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 8 bytes of `value`, least significant first, as 16 lower-case hexadecimal digits.
std::string littleEndianHex(uint64_t value) {
    std::string digits(16, '0');
    for (int i = 0; i < 8; ++i) {
        const auto byte = static_cast<unsigned>((value >> (8 * i)) & 0xFF);
        digits[2 * i] = kHexDigits[byte >> 4];
        digits[2 * i + 1] = kHexDigits[byte & 0xF];
    }
    return digits;
}

// The process-wide generator of random identifiers: created on first use, seeded once from the
// system's random device; the mutex keeps the draws of one identifier together.
struct RandomSource {
    std::mutex mutex;
    std::mt19937 engine;

    RandomSource() {
        std::random_device device("/dev/urandom");
        std::seed_seq seed{device(), device(), device(), device()};
        engine.seed(seed);
    }

    static RandomSource& instance() {
        static RandomSource source;
        return source;
    }
};

} // namespace

bool __ZLVUuid::isValidUuidString(std::string_view text, bool logIfWrongSize) {
    if (text.size() != kTextLength) {
        if (logIfWrongSize) {
            ZLV_LOG_WARNING("UUID string ('%s') has invalid size", std::string(text).c_str());
        }
        return false;
    }
    for (size_t i = 0; i < kTextLength; ++i) {
        if (isDashPosition(i) ? text[i] != '-' : hexValue(text[i]) < 0) {
            return false;
        }
    }
    return true;
}

__ZLVUuid __ZLVUuid::fromString(std::string_view text) {
    if (!isValidUuidString(text, true)) {
        ZLV_LOG_WARNING("Trying to parse invalid uuid `%s`", std::string(text).c_str());
        return __ZLVUuid();
    }
    uint64_t halves[2] = {0, 0};
    int digit = 0;
    for (size_t i = 0; i < kTextLength; ++i) {
        if (!isDashPosition(i)) {
            uint64_t& half = halves[digit++ / 16];
            half = (half << 4) | static_cast<uint64_t>(hexValue(text[i]));
        }
    }
    return __ZLVUuid(halves[0], halves[1]);
}

std::string __ZLVUuid::toString() const {
    std::string text(kTextLength, '-');
    int digit = 0;
    for (size_t i = 0; i < kTextLength; ++i) {
        if (!isDashPosition(i)) {
            const uint64_t half = digit < 16 ? _a : _b;
            const int shift = 60 - 4 * (digit % 16);
            text[i] = kHexDigits[(half >> shift) & 0xF];
            ++digit;
        }
    }
    return text;
}

std::string __ZLVUuid::toBytes() const {
    std::string bytes(16, '\0');
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>((_a >> (56 - 8 * i)) & 0xFF);
        bytes[8 + i] = static_cast<char>((_b >> (56 - 8 * i)) & 0xFF);
    }
    return bytes;
}

__ZLVUuid __ZLVUuid::random() {
    std::string groups[6];
    int variant = 0;
    {
        RandomSource& source = RandomSource::instance();
        std::lock_guard<std::mutex> lock(source.mutex);
        std::uniform_int_distribution<uint64_t> anyDraw(0, (uint64_t{1} << 63) - 1);
        // Random group of n digits: the last n of the draw's little-endian hexadecimal form.
        auto group = [&](size_t n) { return littleEndianHex(anyDraw(source.engine)).substr(16 - n); };
        groups[0] = group(4);
        groups[1] = group(4);
        groups[2] = group(4);
        groups[3] = group(3);
        variant = std::uniform_int_distribution<int>(8, 11)(source.engine);
        groups[4] = group(3);
        groups[5] = group(2);
    }
    const std::string clock = littleEndianHex(static_cast<uint64_t>(__ZLVTime::nowInMilliseconds())).substr(0, 10);
    const std::string text = groups[0] + groups[1] + "-" + groups[2] + "-4" + groups[3] + "-" +
                             kHexDigits[variant] + groups[4] + "-" + clock + groups[5];
    return fromString(text);
}
