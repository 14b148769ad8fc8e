#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// A whole PNG file of an image `width` × `height` pixels, all of one straight RGBA colour (transparent
// unless given): the signature, the header chunk, the pixel data (compressed by zlib) and the end
// chunk, each chunk with its CRC, as a decoder reads it. Served by test servers as an image to fetch;
// bytes appended after it are not read.
inline std::string pngHeader(uint32_t width, uint32_t height, uint32_t rgba = 0) {
    std::string bytes = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    const auto append32 = [&bytes](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>(value >> shift));
        }
    };
    const auto chunk = [&](const char* type, const std::string& body) {
        append32(static_cast<uint32_t>(body.size()));
        const std::string typed = std::string(type, 4) + body;
        bytes += typed;
        append32(static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
    };
    std::string header;
    for (const uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.push_back(static_cast<char>(value >> shift));
        }
    }
    header.append({8, 6, 0, 0, 0}); // 8 bits a sample, RGBA, deflate, adaptive filters, no interlace
    chunk("IHDR", header);
    // Each row: filter type 0, then its samples.
    std::vector<Bytef> rows(static_cast<size_t>(height) * (1 + size_t{width} * 4), 0);
    for (size_t at = 0; at < rows.size(); at += 1 + size_t{width} * 4) {
        for (size_t pixel = 0; pixel < width; ++pixel) {
            for (size_t sample = 0; sample < 4; ++sample) {
                rows[at + 1 + pixel * 4 + sample] = static_cast<Bytef>(rgba >> (24 - 8 * sample));
            }
        }
    }
    std::vector<Bytef> compressed(compressBound(static_cast<uLong>(rows.size())));
    uLongf length = static_cast<uLongf>(compressed.size());
    compress2(compressed.data(), &length, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED);
    chunk("IDAT", std::string(reinterpret_cast<const char*>(compressed.data()), length));
    chunk("IEND", "");
    return bytes;
}
