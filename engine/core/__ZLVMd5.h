#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// MD5 message digest (RFC 1321). Used to name files (the local database) and to check the per-file
// digests of the offline content archive; it is not a security primitive.
class __ZLVMd5 {
public:
    using Digest = std::array<uint8_t, 16>;

    // Appends one byte to the message.
    void update(uint8_t byte);
    // Appends `bytes`; the same as updating with each byte in order.
    void update(std::string_view bytes);
    // The digest of the message so far. Works on a copy of the state: the object can keep growing.
    Digest finalize() const;

    // The digest's 16 bytes in order (chaining words A, B, C, D, each little-endian) as 32
    // lower-case hexadecimal digits.
    static std::string toHexString(const Digest& digest);

private:
    void transform(const uint8_t* block);

    uint8_t _buffer[64] = {};
    uint64_t _bitLength = 0;
    uint64_t _bufferLength = 0;
    uint32_t _state[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
};
