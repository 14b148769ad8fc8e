#pragma once

#include "platform/ui/graphics/ZLVSize.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An image as the toolkit holds it: where it came from (a name, a file or data), its size, and the
// frames of an animated image. Nothing is decoded beyond the header: an image file is checked by its
// signature (PNG, JPEG or GIF) and its size read from the header; bytes of any other kind are no image.
// The header reader checks every length against the bytes it has before it reads, so damaged or
// hostile data gives none, never a read past the end.
//
// Sizes in points: the pixel size divided by the scale. Immutable once made; safe to share between
// threads.
class ZLVImage {
public:
    enum class Format { none, png, jpeg, gif };

    // The largest file an image is read from (bytes); a larger one is refused.
    static constexpr uint64_t kMaximumFileBytes = 64 * 1024 * 1024;

    // An image made in code (drawn): nothing but a size, a scale and an optional name.
    explicit ZLVImage(ZLVSize size = {}, double scale = 1.0, std::string name = "");

    // The image of that name in `folder`: "<name>.png", ".jpg", ".jpeg" or ".gif" there, in that order,
    // or the name itself when it ends in one of them. A name is a file name: one with a "/" or that is
    // "." or ".." is refused. None when no such file is an image (a file that is no image is logged).
    static std::shared_ptr<ZLVImage> imageNamed(const std::string& name, const std::string& folder);
    static std::shared_ptr<ZLVImage> imageWithContentsOfFile(const std::string& path);
    // None when the bytes are not a PNG, JPEG or GIF with a readable size.
    static std::shared_ptr<ZLVImage> imageWithData(const std::vector<uint8_t>& data, double scale = 1.0);
    // An animated image showing the frames in turn over `duration` seconds; its size is the first
    // frame's. None without frames.
    static std::shared_ptr<ZLVImage> animatedImageWithImages(std::vector<std::shared_ptr<ZLVImage>> images,
                                                             double duration);

    const std::string& name() const { return _name; }
    Format format() const { return _format; }
    ZLVSize size() const { return _size; }
    double scale() const { return _scale; }
    ZLVSize pixelSize() const { return {_size.width * _scale, _size.height * _scale}; }
    bool isAnimated() const { return !_images.empty(); }
    const std::vector<std::shared_ptr<ZLVImage>>& images() const { return _images; }
    double duration() const { return _duration; }
    // The name, or "W×H" in points for an unnamed image, for dumps.
    std::string description() const;

private:
    std::string _name;
    Format _format = Format::none;
    ZLVSize _size;
    double _scale = 1.0;
    std::vector<std::shared_ptr<ZLVImage>> _images;
    double _duration = 0.0;
};
