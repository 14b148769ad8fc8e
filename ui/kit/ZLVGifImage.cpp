#include "ui/kit/ZLVGifImage.h"

#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/resources/ZLVImageSource.h"
#include "ui/kit/ZLVViewAssets.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <system_error>

namespace {

// Hundredths of a second that players show as 100 ms (the clamped delay).
constexpr uint16_t kClampedCentiseconds = 1;

int delayOf(const ZLVImageSource::Frame& frame) {
    if (!frame.delayCentiseconds) {
        return ZLVGifImage::kFallbackDelayMilliseconds;
    }
    const int unclamped = *frame.delayCentiseconds * 10;
    if (unclamped != 0) {
        return unclamped;
    }
    const int clamped = *frame.delayCentiseconds <= kClampedCentiseconds ? 100 : unclamped;
    return clamped != 0 ? clamped : ZLVGifImage::kFallbackDelayMilliseconds;
}

std::optional<ZLVImageSource> gifSource(std::span<const uint8_t> data) {
    auto source = ZLVImageSource::withData(data);
    if (!source || source->format() != ZLVImage::Format::gif) {
        return std::nullopt;
    }
    return source;
}

} // namespace

std::vector<int> ZLVGifImage::frameDelaysMilliseconds(std::span<const uint8_t> data) {
    std::vector<int> delays;
    if (const auto source = gifSource(data)) {
        for (const auto& frame : source->frames()) {
            delays.push_back(delayOf(frame));
        }
    }
    return delays;
}

std::shared_ptr<ZLVImage> ZLVGifImage::gifImageWithData(std::span<const uint8_t> data,
                                                        const std::string& name) {
    const auto source = gifSource(data);
    if (!source) {
        return nullptr;
    }
    std::vector<std::shared_ptr<ZLVImage>> images;
    std::vector<int> delays;
    for (size_t index = 0; index < source->frames().size(); ++index) {
        const auto& frame = source->frames()[index];
        images.push_back(frame.image->withName(name + " " + std::to_string(index)));
        delays.push_back(delayOf(frame));
    }
    int divisor = 0;
    long long total = 0;
    for (const int delay : delays) {
        divisor = std::gcd(divisor, delay);
        total += delay;
    }
    if (total / divisor > static_cast<long long>(kMaximumFrameEntries)) {
        return nullptr;
    }
    std::vector<std::shared_ptr<ZLVImage>> entries;
    entries.reserve(static_cast<size_t>(total / divisor));
    for (size_t i = 0; i < images.size(); ++i) {
        entries.insert(entries.end(), static_cast<size_t>(delays[i] / divisor), images[i]);
    }
    return ZLVImage::animatedImageWithImages(std::move(entries), static_cast<double>(total) / 1000.0);
}

std::shared_ptr<ZLVImage> ZLVGifImage::gifImage(const std::string& name) {
    const auto path = ZLVViewAssets::pathForResource(name, "gif", kAnimationsFolder);
    if (!path) {
        return nullptr;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(*path, error);
    if (error || size > ZLVImage::kMaximumFileBytes) {
        return nullptr;
    }
    std::ifstream file(*path, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        return nullptr;
    }
    return gifImageWithData(data, name);
}
