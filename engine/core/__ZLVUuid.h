#pragma once

#include "engine/core/__ZLVSerializationOperation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

// The engine's 128-bit identifier. Text form: 36 characters, 32 hexadecimal digits in the groups
// 8-4-4-4-12 separated by "-"; the digits are the 16 bytes from first to last, so the first 16 digits
// are `_a` and the last 16 are `_b`. The nil identifier (both halves 0) is the default and the result
// of a failed parse. A small value type.
class __ZLVUuid {
public:
    __ZLVUuid() = default;
    __ZLVUuid(uint64_t a, uint64_t b) : _a(a), _b(b) {}
    explicit __ZLVUuid(std::string_view text) : __ZLVUuid(fromString(text)) {}

    // The identifier of a valid text form (either letter case); nil with a warning otherwise.
    static __ZLVUuid fromString(std::string_view text);
    // True when `text` is exactly a text form. Silent unless `logIfWrongSize` and the length is wrong.
    static bool isValidUuidString(std::string_view text, bool logIfWrongSize);
    // A fresh version-4 identifier (variant bits 10); the last group begins with ten hexadecimal digits
    // of the wall clock in milliseconds. Safe from any thread.
    static __ZLVUuid random();

    // The lower-case text form.
    std::string toString() const;
    // The 16 bytes in text order: `_a` most significant byte first, then `_b`.
    std::string toBytes() const;
    bool isValid() const { return _a != 0 || _b != 0; }

    uint64_t getA() const { return _a; }
    uint64_t getB() const { return _b; }

    bool operator==(const __ZLVUuid& other) const { return _a == other._a && _b == other._b; }
    bool operator!=(const __ZLVUuid& other) const { return !(*this == other); }
    // Orders by `_b`, then `_a`, both unsigned: a key order for ordered maps and sets, not the order
    // of the text forms.
    bool operator<(const __ZLVUuid& other) const { return _b != other._b ? _b < other._b : _a < other._a; }
    // Hash for hash maps and sets (also behind std::hash<__ZLVUuid>).
    uint64_t hash() const {
        const uint64_t h = _a + 0x9E3779B9u;
        return h ^ ((h >> 2) + (h << 6) + _b + 0x9E3779B9u);
    }

    // Stored form: version word ("__ZLVUuid", 1), then `_a` and `_b` as little-endian 8-byte numbers.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    uint64_t _a = 0; // first 8 bytes, first byte most significant
    uint64_t _b = 0; // last 8 bytes, first byte most significant
};

template <> struct std::hash<__ZLVUuid> {
    size_t operator()(const __ZLVUuid& uuid) const noexcept { return static_cast<size_t>(uuid.hash()); }
};
