#pragma once

#include <cstdint>
#include <string>

// The start of a PNG file as far as the toolkit reads it: the signature and the header chunk of an image
// `width` × `height` pixels, no pixel data. Served by test servers as an image to fetch.
inline std::string pngHeader(uint32_t width, uint32_t height) {
    std::string bytes = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>(value >> shift));
        }
    }
    bytes.append({8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}
