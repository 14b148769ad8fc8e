#include "engine/core/__ZLVMd5.h"

#include "engine/core/ZLVChecksums.h"

#include <algorithm>
#include <cstring>

namespace {

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

constexpr uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

uint32_t loadLittleEndian(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

void __ZLVMd5::transform(const uint8_t* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        m[i] = loadLittleEndian(block + 4 * i);
    }
    uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        const uint32_t next = b + rotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    _state[0] += a;
    _state[1] += b;
    _state[2] += c;
    _state[3] += d;
}

void __ZLVMd5::update(uint8_t byte) {
    _buffer[_bufferLength++] = byte;
    _bitLength += 8;
    if (_bufferLength == 64) {
        transform(_buffer);
        _bufferLength = 0;
    }
}

void __ZLVMd5::update(std::string_view bytes) {
    auto p = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t left = bytes.size();
    _bitLength += uint64_t(left) * 8;
    // Top up a partly filled block first, then run whole blocks straight from the input.
    if (_bufferLength > 0) {
        const size_t take = std::min<size_t>(left, 64 - _bufferLength);
        std::memcpy(_buffer + _bufferLength, p, take);
        _bufferLength += take;
        p += take;
        left -= take;
        if (_bufferLength < 64) {
            return;
        }
        transform(_buffer);
        _bufferLength = 0;
    }
    for (; left >= 64; p += 64, left -= 64) {
        transform(p);
    }
    std::memcpy(_buffer, p, left);
    _bufferLength = left;
}

__ZLVMd5::Digest __ZLVMd5::finalize() const {
    __ZLVMd5 copy = *this;
    const uint64_t bitLength = _bitLength;
    copy._buffer[copy._bufferLength++] = 0x80;
    if (copy._bufferLength > 56) {
        std::memset(copy._buffer + copy._bufferLength, 0, 64 - copy._bufferLength);
        copy.transform(copy._buffer);
        copy._bufferLength = 0;
    }
    std::memset(copy._buffer + copy._bufferLength, 0, 56 - copy._bufferLength);
    for (int i = 0; i < 8; ++i) {
        copy._buffer[56 + i] = uint8_t(bitLength >> (8 * i));
    }
    copy.transform(copy._buffer);
    Digest digest;
    for (int word = 0; word < 4; ++word) {
        for (int i = 0; i < 4; ++i) {
            digest[4 * word + i] = uint8_t(copy._state[word] >> (8 * i));
        }
    }
    return digest;
}

std::string __ZLVMd5::toHexString(const Digest& digest) {
    return ZLV::toHexString(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()), "");
}
