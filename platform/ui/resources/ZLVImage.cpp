#include "platform/ui/resources/ZLVImage.h"

#include "engine/core/__ZLVLogger.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace {

// How much of a file the header reader looks at: a JPEG's size may follow its metadata segments.
constexpr size_t kImageHeaderBytes = 1024 * 1024;

struct ImageHeader {
    ZLVImage::Format format;
    uint32_t width;
    uint32_t height;
};

uint32_t imageBigEndian16(const std::vector<uint8_t>& data, size_t at) {
    return (static_cast<uint32_t>(data[at]) << 8) | data[at + 1];
}

uint32_t imageBigEndian32(const std::vector<uint8_t>& data, size_t at) {
    return (imageBigEndian16(data, at) << 16) | imageBigEndian16(data, at + 2);
}

std::optional<ImageHeader> readPngHeader(const std::vector<uint8_t>& data) {
    static constexpr uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (data.size() < 24 || !std::equal(std::begin(signature), std::end(signature), data.begin()) ||
        data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') {
        return std::nullopt;
    }
    return ImageHeader{ZLVImage::Format::png, imageBigEndian32(data, 16), imageBigEndian32(data, 20)};
}

std::optional<ImageHeader> readGifHeader(const std::vector<uint8_t>& data) {
    // "GIF87a" or "GIF89a", then the logical screen's width and height, little-endian.
    if (data.size() < 10 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F' || data[3] != '8' ||
        (data[4] != '7' && data[4] != '9') || data[5] != 'a') {
        return std::nullopt;
    }
    return ImageHeader{ZLVImage::Format::gif, static_cast<uint32_t>(data[6] | (data[7] << 8)),
                       static_cast<uint32_t>(data[8] | (data[9] << 8))};
}

std::optional<ImageHeader> readJpegHeader(const std::vector<uint8_t>& data) {
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
        return std::nullopt;
    }
    // Segments after the start-of-image marker, up to the first start-of-frame, which holds the size.
    size_t at = 2;
    while (at + 1 < data.size()) {
        if (data[at] != 0xFF) {
            return std::nullopt;
        }
        while (at < data.size() && data[at] == 0xFF) {
            ++at; // fill bytes
        }
        if (at >= data.size()) {
            return std::nullopt;
        }
        const uint8_t marker = data[at++];
        if (marker == 0xD9 || marker == 0xDA) {
            return std::nullopt; // end of image, or the scan, before any frame
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // markers without a segment
        }
        if (at + 2 > data.size()) {
            return std::nullopt;
        }
        const size_t length = imageBigEndian16(data, at);
        if (length < 2 || at + length > data.size()) {
            return std::nullopt;
        }
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 7) {
                return std::nullopt;
            }
            // Precision, then height and width.
            return ImageHeader{ZLVImage::Format::jpeg, imageBigEndian16(data, at + 5),
                               imageBigEndian16(data, at + 3)};
        }
        at += length;
    }
    return std::nullopt;
}

std::optional<ImageHeader> readImageHeader(const std::vector<uint8_t>& data) {
    std::optional<ImageHeader> header = readPngHeader(data);
    if (!header) {
        header = readJpegHeader(data);
    }
    if (!header) {
        header = readGifHeader(data);
    }
    if (header && (header->width == 0 || header->height == 0 || header->width > 0x7FFFFFFF ||
                   header->height > 0x7FFFFFFF)) {
        return std::nullopt;
    }
    return header;
}

bool imageHasKnownExtension(const std::string& name) {
    const std::string extension = std::filesystem::path(name).extension().string();
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".gif";
}

} // namespace

ZLVImage::ZLVImage(ZLVSize size, double scale, std::string name)
    : _name(std::move(name)), _size(size), _scale(scale > 0.0 ? scale : 1.0) {}

std::shared_ptr<ZLVImage> ZLVImage::imageNamed(const std::string& name, const std::string& folder) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return nullptr;
    }
    std::vector<std::string> candidates;
    if (imageHasKnownExtension(name)) {
        candidates.push_back(name);
    }
    for (const char* extension : {".png", ".jpg", ".jpeg", ".gif"}) {
        candidates.push_back(name + extension);
    }
    for (const std::string& candidate : candidates) {
        const std::filesystem::path path = std::filesystem::path(folder) / candidate;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            auto image = imageWithContentsOfFile(path.string());
            if (image) {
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
    if (error || bytes > kMaximumFileBytes) {
        ZLV_LOG_WARNING("Image file %s cannot be read or is too large", path.c_str());
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> head(std::min<uint64_t>(bytes, kImageHeaderBytes));
    if (!file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) {
        ZLV_LOG_WARNING("Image file %s cannot be read", path.c_str());
        return nullptr;
    }
    auto image = imageWithData(head);
    if (!image) {
        ZLV_LOG_WARNING("File %s is no PNG, JPEG or GIF image", path.c_str());
        return nullptr;
    }
    image->_name = std::filesystem::path(path).filename().string();
    return image;
}

std::shared_ptr<ZLVImage> ZLVImage::imageWithData(const std::vector<uint8_t>& data, double scale) {
    const auto header = readImageHeader(data);
    if (!header) {
        return nullptr;
    }
    const double pointScale = scale > 0.0 ? scale : 1.0;
    auto image = std::make_shared<ZLVImage>(ZLVSize{static_cast<double>(header->width) / pointScale,
                                                    static_cast<double>(header->height) / pointScale},
                                            pointScale);
    image->_format = header->format;
    return image;
}

std::shared_ptr<ZLVImage> ZLVImage::animatedImageWithImages(std::vector<std::shared_ptr<ZLVImage>> images,
                                                            double duration) {
    std::erase(images, nullptr);
    if (images.empty()) {
        return nullptr;
    }
    auto animated = std::make_shared<ZLVImage>(images.front()->size(), images.front()->scale());
    animated->_format = images.front()->format();
    animated->_images = std::move(images);
    animated->_duration = duration;
    return animated;
}

std::string ZLVImage::description() const {
    if (!_name.empty()) {
        return _name;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%gx%g", _size.width, _size.height);
    return text;
}
