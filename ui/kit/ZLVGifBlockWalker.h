#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Reads the block structure of a GIF (87a or 89a): the logical screen, and for each image its place,
// its delay and whether its picture can be decoded. Pixels are not kept: each image's LZW code stream
// is run through the decoder's table, counting instead of writing, to find streams that cannot be
// decoded.
//
// A delay belongs to the image after its graphic control extension (in hundredths of a second, as the
// file stores it); an image without one has none. The walk stops at the trailer, at a block of no known
// kind and at the end of the data; an image whose blocks run past the end is kept, undecodable. Every
// length is checked against the bytes left before it is read.
//
// An image is decodable when it has an area, its minimum code size is 2 to 8, its data sub-blocks end
// before the data does, and its code stream holds no code the decoder's table does not yet have (a
// stream that ends early or runs on past the area is accepted, as decoders fill or cut it).
//
// Stateless; safe from any thread.
class ZLVGifBlockWalker {
public:
    struct Frame {
        uint16_t left = 0;
        uint16_t top = 0;
        uint16_t width = 0;
        uint16_t height = 0;
        // Hundredths of a second, from the graphic control extension before the image; none without one.
        std::optional<uint16_t> delayCentiseconds;
        bool decodable = false;
    };
    struct Walk {
        uint16_t width = 0; // of the logical screen, in pixels
        uint16_t height = 0;
        std::vector<Frame> frames;
    };

    // None when the data does not start with a GIF header and a complete logical screen descriptor.
    static std::optional<Walk> walk(std::span<const uint8_t> data);

    // Whether `codes` (the joined data sub-blocks of one image) is an LZW stream a decoder can read, for
    // the minimum code size.
    static bool isDecodableCodeStream(std::span<const uint8_t> codes, int minimumCodeSize);

    ZLVGifBlockWalker() = delete;
};
