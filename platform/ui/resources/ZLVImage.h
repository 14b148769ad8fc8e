#pragma once

#include "platform/ui/graphics/ZLVSize.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// An image as the toolkit holds it: where it came from (a name, a file or data), its size, its decoded
// pixels, and the frames of an animated image. An image file is decoded by ZLVImageSource (PNG, JPEG or
// GIF, within its limits); bytes of any other kind, and files its decoders refuse, are no image. A GIF
// read as an image is its first frame, as animated images are ZLVGifImage's.
//
// Pixels are straight (not premultiplied) RGBA, 8 bits a sample, rows top to bottom without padding,
// pixelWidth() × pixelHeight() of them; an image made in code has none. Sizes in points: the pixel size
// divided by the scale. Immutable once made; safe to share between threads.
//
// The rendering mode says how a view draws it, as the platform's: alwaysTemplate draws its shape
// (alpha) alone in the view's tint colour, alwaysOriginal its own colours, automatic its own colours
// except where the view decides otherwise (a system button's image is a template).
class ZLVImage {
public:
    enum class Format { none, png, jpeg, gif };
    enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

    // The largest file an image is read from (bytes); a larger one is refused.
    static constexpr uint64_t kMaximumFileBytes = 64 * 1024 * 1024;

    // An image made in code (drawn): nothing but a size, a scale and an optional name.
    explicit ZLVImage(ZLVSize size = {}, double scale = 1.0, std::string name = "");

    // The image of that name in `folder`: "<name>.png", ".jpg", ".jpeg" or ".gif" there, in that order,
    // or the name itself when it ends in one of them. A name is a file name: one with a "/" or that is
    // "." or ".." is refused. None when no such file is an image (a file that is no image is logged).
    static std::shared_ptr<ZLVImage> imageNamed(const std::string& name, const std::string& folder);
    static std::shared_ptr<ZLVImage> imageWithContentsOfFile(const std::string& path);
    // None when the bytes are not a PNG, JPEG or GIF that its decoder reads.
    static std::shared_ptr<ZLVImage> imageWithData(std::span<const uint8_t> data, double scale = 1.0);
    // An image of decoded pixels (straight RGBA, width × height × 4 bytes); none when the sizes disagree.
    static std::shared_ptr<ZLVImage> imageWithPixels(uint32_t width, uint32_t height,
                                                     std::vector<uint8_t> rgba, double scale = 1.0,
                                                     Format format = Format::none);
    // An animated image showing the frames in turn over `duration` seconds; its size is the first
    // frame's. None without frames.
    static std::shared_ptr<ZLVImage> animatedImageWithImages(std::vector<std::shared_ptr<ZLVImage>> images,
                                                             double duration);

    // The same image (its pixels shared) under another name, or drawn in another rendering mode.
    std::shared_ptr<ZLVImage> withName(std::string name) const;
    std::shared_ptr<ZLVImage> imageWithRenderingMode(RenderingMode mode) const;

    const std::string& name() const { return _name; }
    Format format() const { return _format; }
    ZLVSize size() const { return _size; }
    double scale() const { return _scale; }
    ZLVSize pixelSize() const { return {_size.width * _scale, _size.height * _scale}; }
    uint32_t pixelWidth() const { return _pixelWidth; }
    uint32_t pixelHeight() const { return _pixelHeight; }
    // Empty for an image made in code.
    std::span<const uint8_t> pixels() const {
        return _pixels ? std::span<const uint8_t>(*_pixels) : std::span<const uint8_t>();
    }
    // Whether there are pixels to draw (an image made in code has none).
    bool hasPixels() const { return _pixels && !_pixels->empty(); }
    RenderingMode renderingMode() const { return _renderingMode; }
    bool isAnimated() const { return !_images.empty(); }
    const std::vector<std::shared_ptr<ZLVImage>>& images() const { return _images; }
    double duration() const { return _duration; }
    // What an animated image shows `seconds` into its loop (each entry for duration / count seconds,
    // round and round); a still image is itself.
    const ZLVImage& frameAt(double seconds) const;
    // The name, or "W×H" in points for an unnamed image, for dumps.
    std::string description() const;

private:
    std::string _name;
    Format _format = Format::none;
    ZLVSize _size;
    double _scale = 1.0;
    RenderingMode _renderingMode = RenderingMode::automatic;
    uint32_t _pixelWidth = 0;
    uint32_t _pixelHeight = 0;
    // Shared by the images that show the same pixels (an animation's entries of one frame).
    std::shared_ptr<const std::vector<uint8_t>> _pixels;
    std::vector<std::shared_ptr<ZLVImage>> _images;
    double _duration = 0.0;
};
