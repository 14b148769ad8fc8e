#include "engine/core/__ZLVUuid.h"

#include "engine/core/ZLVChecksums.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVTime.h"

#include <array>
#include <mutex>
#include <random>

namespace {

constexpr size_t kTextLength = 36;
constexpr uint32_t kUuidVersionWord = ZLV::versionWord("__ZLVUuid", 1);

inline bool isDashPosition(size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

inline int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 8 bytes of `value`, least significant first, as 16 lower-case hexadecimal digits.
std::string littleEndianHex(uint64_t value) {
    char bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return ZLV::toHexString(std::string_view(bytes, 8), "");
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
    const std::string digits = ZLV::toHexString(toBytes(), "");
    std::string text;
    text.reserve(kTextLength);
    text.append(digits, 0, 8).append(1, '-').append(digits, 8, 4).append(1, '-').append(digits, 12, 4);
    text.append(1, '-').append(digits, 16, 4).append(1, '-').append(digits, 20, 12);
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
    const std::string clock =
        littleEndianHex(static_cast<uint64_t>(__ZLVTime::nowInMilliseconds())).substr(0, 10);
    const std::string text = groups[0] + groups[1] + "-" + groups[2] + "-4" + groups[3] + "-" +
                             "89ab"[variant - 8] + groups[4] + "-" + clock + groups[5];
    return fromString(text);
}

bool __ZLVUuid::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kUuidVersionWord);
    return record.begin() && record.field("_a", _a) && record.field("_b", _b) && record.end();
}
