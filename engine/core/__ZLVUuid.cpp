/*
 * Converts 128-bit identifiers between text, bytes, two 64-bit halves and a stored record, and
 * makes random ones. Parsing checks the whole text first and only then folds its digits into the
 * halves, while formatting goes through the byte form, so both agree on digit order. Random
 * identifiers are built as text and sent through the same parser. Their draws come from one
 * generator shared by all threads, used under its mutex.
 */
#include "engine/core/__ZLVUuid.h"

#include "engine/core/ZLVChecksums.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVTime.h"

#include <array>
#include <cstring>
#include <mutex>
#include <random>

namespace {

constexpr size_t kTextLength = 36;
constexpr uint32_t kUuidVersionWord = ZLV::versionWord("__ZLVUuid", 1);

inline bool isDashPosition(size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

// Takes either letter case; -1 marks a character that is no digit, so callers must test for it
// before using the result as a number.
inline int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Writes the 8 bytes of `value`, least significant first, as 16 lower-case hexadecimal digits.
void writeLittleEndianHex(uint64_t value, char* out) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        // The low byte comes out first but its high digit leads: 0x1F2 gives "f201" and then
        // twelve zeros.
        const auto byte = static_cast<unsigned>((value >> (8 * i)) & 0xFF);
        out[2 * i] = kDigits[byte >> 4];
        out[2 * i + 1] = kDigits[byte & 0xF];
    }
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
        // The condition is true for a bad character: anything but a dash at the four dash places,
        // or a non-digit, dashes included, elsewhere.
        if (isDashPosition(i) ? text[i] != '-' : hexValue(text[i]) < 0) {
            return false;
        }
    }
    return true;
}

__ZLVUuid __ZLVUuid::fromString(std::string_view text) {
    // The check must come first: the loop below casts hexValue's result to unsigned, and a -1
    // would set every bit of the half.
    if (!isValidUuidString(text, true)) {
        ZLV_LOG_WARNING("Trying to parse invalid uuid `%s`", std::string(text).c_str());
        return __ZLVUuid();
    }
    uint64_t halves[2] = {0, 0};
    int digit = 0;
    for (size_t i = 0; i < kTextLength; ++i) {
        if (!isDashPosition(i)) {
            // Counts digits, not characters: digits 0 to 15 go to the first half, 16 to 31 to the
            // second.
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
        // The shift runs from 56 down to 0, so byte 0 is the top byte of the half.
        bytes[i] = static_cast<char>((_a >> (56 - 8 * i)) & 0xFF);
        bytes[8 + i] = static_cast<char>((_b >> (56 - 8 * i)) & 0xFF);
    }
    return bytes;
}

__ZLVUuid __ZLVUuid::random() {
    // Written in place: route searches make identifiers for the nodes they add, so no string is
    // allocated per identifier.
    char text[kTextLength];
    char digits[16];
    {
        RandomSource& source = RandomSource::instance();
        std::lock_guard<std::mutex> lock(source.mutex);
        std::uniform_int_distribution<uint64_t> anyDraw(0, (uint64_t{1} << 63) - 1);
        // Random group of n digits at `at`: the last n of the draw's little-endian hexadecimal form.
        const auto group = [&](size_t at, size_t n) {
            writeLittleEndianHex(anyDraw(source.engine), digits);
            std::memcpy(text + at, digits + 16 - n, n);
        };
        group(0, 4);
        group(4, 4);
        group(9, 4);
        group(15, 3);
        // Draws 8 to 11 and uses 0 to 3 as the index, so the digit is 8, 9, a or b, binary 10xx.
        text[19] = "89ab"[std::uniform_int_distribution<int>(8, 11)(source.engine) - 8];
        group(20, 3);
        group(34, 2);
    }
    writeLittleEndianHex(static_cast<uint64_t>(__ZLVTime::nowInMilliseconds()), digits);
    // The first ten digits are the low five bytes, lowest first, so this part repeats after 2^40
    // milliseconds, about 34.8 years.
    std::memcpy(text + 24, digits, 10);
    text[8] = text[13] = text[18] = text[23] = '-';
    text[14] = '4';
    // The buffer has no terminator, so its length is passed along; by now all 36 places are
    // written.
    return fromString(std::string_view(text, kTextLength));
}

bool __ZLVUuid::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kUuidVersionWord);
    return record.begin() && record.field("_a", _a) && record.field("_b", _b) && record.end();
}
