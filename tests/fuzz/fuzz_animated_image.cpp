// Feeds arbitrary bytes to the animated images' reader, as a GIF of the view assets reaches it. An
// animation it makes must pair every frame with its delay: its entries each show for the common divisor
// of the delays, their count within the reader's bound, and the duration the sum of the delays.
#include "engine/core/__ZLVLogger.h"
#include "platform/ui/resources/ZLVImage.h"
#include "ui/kit/ZLVGifImage.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto delays = ZLVGifImage::frameDelaysMilliseconds(bytes);
    const auto image = ZLVGifImage::gifImageWithData(bytes, "fuzz");
    if (!image) {
        return 0;
    }
    if (delays.empty() || !image->isAnimated() ||
        image->images().size() > ZLVGifImage::kMaximumFrameEntries) {
        std::abort();
    }
    int divisor = 0;
    long long total = 0;
    for (const int delay : delays) {
        if (delay <= 0) {
            std::abort();
        }
        divisor = std::gcd(divisor, delay);
        total += delay;
    }
    if (static_cast<long long>(image->images().size()) * divisor != total ||
        std::abs(image->duration() - static_cast<double>(total) / 1000.0) > 1e-9) {
        std::abort();
    }
    for (const auto& frame : image->images()) {
        if (!frame || frame->pixels().size() != size_t{frame->pixelWidth()} * frame->pixelHeight() * 4) {
            std::abort();
        }
    }
    return 0;
}
