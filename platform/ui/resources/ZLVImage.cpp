/*
 * Creates images from named files, encoded bytes, raw pixels or lists of frames, and picks the
 * frame of an animated one for a given time. Named lookup goes through file loading, which goes
 * through decoding; failure at any stage comes back as a null pointer. Pixel buffers are constant
 * and shared, so copies and animated images refer to the same bytes instead of duplicating them.
 */
#include "platform/ui/resources/ZLVImage.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/resources/ZLVImageSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace {

bool imageHasKnownExtension(const std::string& name) {
    const std::string extension = std::filesystem::path(name).extension().string();
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".gif";
}

} // namespace

ZLVImage::ZLVImage(ZLVSize size, double scale, std::string name)
    : _name(std::move(name)), _size(size), _scale(scale > 0.0 ? scale : 1.0) {}

std::shared_ptr<ZLVImage> ZLVImage::imageNamed(const std::string& name, const std::string& folder) {
    // The name must be a single entry of the folder: a slash could lead elsewhere, and an embedded
    // null would cut the path short in calls that take C strings.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return nullptr;
    }
    std::vector<std::string> candidates;
    if (imageHasKnownExtension(name)) {
        candidates.push_back(name);
    }
    // Extensions are tried even after a known one: "logo" tries "logo.png" first, while "logo.png"
    // tries itself and then "logo.png.png".
    for (const char* extension : {".png", ".jpg", ".jpeg", ".gif"}) {
        candidates.push_back(name + extension);
    }
    for (const std::string& candidate : candidates) {
        const std::filesystem::path path = std::filesystem::path(folder) / candidate;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            // The first existing file settles the search. If it fails to load the result is null,
            // and later candidates are not tried.
            auto image = imageWithContentsOfFile(path.string());
            if (image) {
                // Replaces the file name set by the loader, so an image asked for as "logo" is not
                // called "logo.png".
                image->_name = name;
            }
            return image;
        }
    }
    return nullptr;
}

std::shared_ptr<ZLVImage> ZLVImage::imageWithContentsOfFile(const std::string& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || bytes > kMaximumFileBytes) {
        ZLV_LOG_WARNING("Image file %s cannot be read or is too large", path.c_str());
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> data(bytes);
    // Reading fails both when the file did not open and when it holds fewer bytes than measured,
    // so one test covers both.
    if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
        ZLV_LOG_WARNING("Image file %s cannot be read", path.c_str());
        return nullptr;
    }
    auto image = imageWithData(data);
    if (!image) {
        ZLV_LOG_WARNING("File %s is no PNG, JPEG or GIF image", path.c_str());
        return nullptr;
    }
    image->_name = std::filesystem::path(path).filename().string();
    return image;
}

std::shared_ptr<ZLVImage> ZLVImage::imageWithData(std::span<const uint8_t> data, double scale) {
    auto source = ZLVImageSource::withData(data, scale);
    // Only the first frame is kept, even for an animated source. Calling front() relies on a
    // source having at least one frame.
    return source ? source->frames().front().image : nullptr;
}

std::shared_ptr<ZLVImage> ZLVImage::imageWithPixels(uint32_t width, uint32_t height,
                                                    std::vector<uint8_t> rgba, double scale, Format format) {
    // Dividing avoids the overflow that multiplying width, height and 4 could cause; the remainder
    // test catches bytes the divisions drop. For 2 by 3 pixels, 24 bytes pass, while 25 still
    // divide down to 3 rows but leave 1 over 8.
    if (width == 0 || height == 0 || rgba.size() / 4 / width != height ||
        rgba.size() % (size_t{4} * width) != 0) {
        return nullptr;
    }
    // Repeats the constructor's fallback because the size in points is worked out before the
    // constructor runs: 200 by 100 pixels at scale 2 make 100 by 50 points.
    const double pointScale = scale > 0.0 ? scale : 1.0;
    auto image = std::make_shared<ZLVImage>(
        ZLVSize{static_cast<double>(width) / pointScale, static_cast<double>(height) / pointScale},
        pointScale);
    image->_format = format;
    image->_pixelWidth = width;
    image->_pixelHeight = height;
    image->_pixels = std::make_shared<const std::vector<uint8_t>>(std::move(rgba));
    return image;
}

std::shared_ptr<ZLVImage> ZLVImage::animatedImageWithImages(std::vector<std::shared_ptr<ZLVImage>> images,
                                                            double duration) {
    // Null entries go first, since the front image is dereferenced below.
    std::erase(images, nullptr);
    if (images.empty()) {
        return nullptr;
    }
    auto animated = std::make_shared<ZLVImage>(images.front()->size(), images.front()->scale());
    animated->_format = images.front()->format();
    // It shows its first frame where a still image is asked for.
    animated->_pixelWidth = images.front()->_pixelWidth;
    animated->_pixelHeight = images.front()->_pixelHeight;
    animated->_pixels = images.front()->_pixels;
    // Moved only after the first frame's properties have been read, as the move empties the list.
    animated->_images = std::move(images);
    animated->_duration = duration;
    return animated;
}

std::shared_ptr<ZLVImage> ZLVImage::withName(std::string name) const {
    auto named = std::make_shared<ZLVImage>(*this);
    named->_name = std::move(name);
    return named;
}

std::shared_ptr<ZLVImage> ZLVImage::imageWithRenderingMode(RenderingMode mode) const {
    // The mode is set on the copy alone; frames of an animated image keep their own.
    auto drawn = std::make_shared<ZLVImage>(*this);
    drawn->_renderingMode = mode;
    return drawn;
}

const ZLVImage& ZLVImage::frameAt(double seconds) const {
    // Written as a negated comparison so that a NaN duration also selects the first frame. The
    // returned reference is to this image or one of its frames, so it must not outlive them.
    if (_images.empty() || !(_duration > 0.0) || !std::isfinite(seconds)) {
        return _images.empty() ? *this : *_images.front();
    }
    const double turn = std::fmod(seconds, _duration);
    // Negative times wrap backwards. With 4 frames over 2 seconds, 2.7 gives share 0.35 and frame
    // 1, and -0.5 becomes 1.5, share 0.75 and frame 3.
    const double share = (turn < 0.0 ? turn + _duration : turn) / _duration;
    // Rounding can bring the share of a tiny negative time up to 1, which would index one past the
    // end without the limit.
    const auto index = std::min(_images.size() - 1, static_cast<size_t>(share * double(_images.size())));
    return *_images[index];
}

std::string ZLVImage::description() const {
    if (!_name.empty()) {
        return _name;
    }
    char text[64];
    // An unnamed image is described by its size in points, not pixels.
    std::snprintf(text, sizeof text, "%gx%g", _size.width, _size.height);
    return text;
}
