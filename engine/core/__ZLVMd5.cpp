#include "engine/core/__ZLVMd5.h"

#include "engine/core/ZLVChecksums.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t rotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

uint32_t loadLittleEndian(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The four auxiliary functions of RFC 1321, section 3.4.
constexpr uint32_t roundF(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (~x & z);
}
constexpr uint32_t roundG(uint32_t x, uint32_t y, uint32_t z) {
    return (x & z) | (y & ~z);
}
constexpr uint32_t roundH(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
constexpr uint32_t roundI(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

// One operation "a = b + ((a + F(b,c,d) + X[k] + T[i]) <<< s)"; the steps are written out as in the
// RFC, which lets the compiler keep the four words in registers.
template <uint32_t (*F)(uint32_t, uint32_t, uint32_t)>
inline void step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t t, int s) {
    a = b + rotateLeft(a + F(b, c, d) + x + t, s);
}

} // namespace

void __ZLVMd5::transform(const uint8_t* block) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = loadLittleEndian(block + 4 * i);
    }
    uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];

    step<roundF>(a, b, c, d, x[0], 0xd76aa478, 7);
    step<roundF>(d, a, b, c, x[1], 0xe8c7b756, 12);
    step<roundF>(c, d, a, b, x[2], 0x242070db, 17);
    step<roundF>(b, c, d, a, x[3], 0xc1bdceee, 22);
    step<roundF>(a, b, c, d, x[4], 0xf57c0faf, 7);
    step<roundF>(d, a, b, c, x[5], 0x4787c62a, 12);
    step<roundF>(c, d, a, b, x[6], 0xa8304613, 17);
    step<roundF>(b, c, d, a, x[7], 0xfd469501, 22);
    step<roundF>(a, b, c, d, x[8], 0x698098d8, 7);
    step<roundF>(d, a, b, c, x[9], 0x8b44f7af, 12);
    step<roundF>(c, d, a, b, x[10], 0xffff5bb1, 17);
    step<roundF>(b, c, d, a, x[11], 0x895cd7be, 22);
    step<roundF>(a, b, c, d, x[12], 0x6b901122, 7);
    step<roundF>(d, a, b, c, x[13], 0xfd987193, 12);
    step<roundF>(c, d, a, b, x[14], 0xa679438e, 17);
    step<roundF>(b, c, d, a, x[15], 0x49b40821, 22);

    step<roundG>(a, b, c, d, x[1], 0xf61e2562, 5);
    step<roundG>(d, a, b, c, x[6], 0xc040b340, 9);
    step<roundG>(c, d, a, b, x[11], 0x265e5a51, 14);
    step<roundG>(b, c, d, a, x[0], 0xe9b6c7aa, 20);
    step<roundG>(a, b, c, d, x[5], 0xd62f105d, 5);
    step<roundG>(d, a, b, c, x[10], 0x02441453, 9);
    step<roundG>(c, d, a, b, x[15], 0xd8a1e681, 14);
    step<roundG>(b, c, d, a, x[4], 0xe7d3fbc8, 20);
    step<roundG>(a, b, c, d, x[9], 0x21e1cde6, 5);
    step<roundG>(d, a, b, c, x[14], 0xc33707d6, 9);
    step<roundG>(c, d, a, b, x[3], 0xf4d50d87, 14);
    step<roundG>(b, c, d, a, x[8], 0x455a14ed, 20);
    step<roundG>(a, b, c, d, x[13], 0xa9e3e905, 5);
    step<roundG>(d, a, b, c, x[2], 0xfcefa3f8, 9);
    step<roundG>(c, d, a, b, x[7], 0x676f02d9, 14);
    step<roundG>(b, c, d, a, x[12], 0x8d2a4c8a, 20);

    step<roundH>(a, b, c, d, x[5], 0xfffa3942, 4);
    step<roundH>(d, a, b, c, x[8], 0x8771f681, 11);
    step<roundH>(c, d, a, b, x[11], 0x6d9d6122, 16);
    step<roundH>(b, c, d, a, x[14], 0xfde5380c, 23);
    step<roundH>(a, b, c, d, x[1], 0xa4beea44, 4);
    step<roundH>(d, a, b, c, x[4], 0x4bdecfa9, 11);
    step<roundH>(c, d, a, b, x[7], 0xf6bb4b60, 16);
    step<roundH>(b, c, d, a, x[10], 0xbebfbc70, 23);
    step<roundH>(a, b, c, d, x[13], 0x289b7ec6, 4);
    step<roundH>(d, a, b, c, x[0], 0xeaa127fa, 11);
    step<roundH>(c, d, a, b, x[3], 0xd4ef3085, 16);
    step<roundH>(b, c, d, a, x[6], 0x04881d05, 23);
    step<roundH>(a, b, c, d, x[9], 0xd9d4d039, 4);
    step<roundH>(d, a, b, c, x[12], 0xe6db99e5, 11);
    step<roundH>(c, d, a, b, x[15], 0x1fa27cf8, 16);
    step<roundH>(b, c, d, a, x[2], 0xc4ac5665, 23);

    step<roundI>(a, b, c, d, x[0], 0xf4292244, 6);
    step<roundI>(d, a, b, c, x[7], 0x432aff97, 10);
    step<roundI>(c, d, a, b, x[14], 0xab9423a7, 15);
    step<roundI>(b, c, d, a, x[5], 0xfc93a039, 21);
    step<roundI>(a, b, c, d, x[12], 0x655b59c3, 6);
    step<roundI>(d, a, b, c, x[3], 0x8f0ccc92, 10);
    step<roundI>(c, d, a, b, x[10], 0xffeff47d, 15);
    step<roundI>(b, c, d, a, x[1], 0x85845dd1, 21);
    step<roundI>(a, b, c, d, x[8], 0x6fa87e4f, 6);
    step<roundI>(d, a, b, c, x[15], 0xfe2ce6e0, 10);
    step<roundI>(c, d, a, b, x[6], 0xa3014314, 15);
    step<roundI>(b, c, d, a, x[13], 0x4e0811a1, 21);
    step<roundI>(a, b, c, d, x[4], 0xf7537e82, 6);
    step<roundI>(d, a, b, c, x[11], 0xbd3af235, 10);
    step<roundI>(c, d, a, b, x[2], 0x2ad7d2bb, 15);
    step<roundI>(b, c, d, a, x[9], 0xeb86d391, 21);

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
    return ZLV::toHexString(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()),
                            "");
}
