#pragma once

#include "platform/ui/resources/ZLVImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The frames of an image file, decoded by Debian's decoders: PNG by libpng, JPEG by libjpeg-turbo, GIF
// by giflib. A PNG or JPEG is one frame; a GIF is one frame per image of the file, each the whole
// logical screen as shown once that image is drawn over what the frames before left (its disposal
// applied before the next is drawn), with its delay and disposal as the file gives them.
//
// Pixels are straight (not premultiplied) RGBA, 8 bits a sample, rows top to bottom without padding;
// samples as the file stores them (no gamma or colour-profile conversion). A PNG of 16 bits keeps the
// high byte of each sample; a CMYK JPEG is turned into RGB.
//
// Limits, checked from the headers BEFORE ANY PIXEL IS DECODED, so that a small file announcing a huge
// picture cannot take the memory: more than kMaximumPixels pixels (of a still image or of a GIF's
// screen), more than kMaximumFrames images or more than kMaximumAnimationPixels pixels over all frames
// of a GIF refuse the whole file with a warning. A JPEG of more than kMaximumJpegScans scans is refused
// too, as each scan costs a pass over the whole picture.
//
// Damaged files: bytes that are no PNG, JPEG or GIF, or whose header cannot be read, give nothing. A
// PNG or JPEG whose decoder stops with an error gives nothing; a JPEG whose data ends early keeps what
// its decoder made of it, as its decoder fills the rest. A GIF keeps the frames before the first image
// that cannot be read (each with its delay); with none, it gives nothing.
//
// Immutable once made; the decoders keep no state between calls, so any thread may read files at once.
class ZLVImageSource {
public:
    static constexpr uint64_t kMaximumPixels = 4096ull * 4096ull;
    static constexpr size_t kMaximumFrames = 1000;
    static constexpr uint64_t kMaximumAnimationPixels = 4ull * kMaximumPixels;
    static constexpr int kMaximumJpegScans = 500;

    // A GIF image's disposal method: what becomes of its area before the next image is drawn.
    enum class Disposal { unspecified, none, background, previous };

    struct Frame {
        std::shared_ptr<ZLVImage> image;
        // The delay written in the file (hundredths of a second); none without a graphic control
        // extension, and for PNG and JPEG.
        std::optional<uint16_t> delayCentiseconds;
        Disposal disposal = Disposal::unspecified;
    };

    // None when the bytes are no image this reads, cannot be decoded or pass the limits (logged).
    // `scale` divides the pixel size into points.
    static std::optional<ZLVImageSource> withData(std::span<const uint8_t> data, double scale = 1.0);

    ZLVImage::Format format() const { return _format; }
    uint32_t pixelWidth() const { return _width; }
    uint32_t pixelHeight() const { return _height; }
    // At least one.
    const std::vector<Frame>& frames() const { return _frames; }

private:
    ZLVImageSource() = default;
    // This source (its size set) with its one frame, of a PNG or JPEG.
    ZLVImageSource withStill(ZLVImage::Format format, std::vector<uint8_t> pixels, double scale);

    ZLVImage::Format _format = ZLVImage::Format::none;
    uint32_t _width = 0;
    uint32_t _height = 0;
    std::vector<Frame> _frames;
};
