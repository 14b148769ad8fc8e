// Feeds arbitrary bytes to the image decoders (PNG, JPEG, GIF), as a point of interest's image fetched
// from an address in the content reaches them. Whatever they accept must hold exactly its announced
// pixels, within the limits, every frame of the screen's size; nothing may crash, leak, read past the
// bytes or allocate past the limits.
#include "engine/core/__ZLVLogger.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/resources/ZLVImageSource.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto source = ZLVImageSource::withData(bytes, 2.0);
    if (source) {
        const uint64_t pixels = uint64_t{source->pixelWidth()} * source->pixelHeight();
        if (pixels == 0 || pixels > ZLVImageSource::kMaximumPixels || source->frames().empty() ||
            source->frames().size() > ZLVImageSource::kMaximumFrames) {
            std::abort();
        }
        for (const auto& frame : source->frames()) {
            if (!frame.image || frame.image->pixelWidth() != source->pixelWidth() ||
                frame.image->pixelHeight() != source->pixelHeight() ||
                frame.image->pixels().size() != pixels * 4 ||
                frame.image->size().width * 2.0 != source->pixelWidth()) {
                std::abort();
            }
        }
    }
    const auto image = ZLVImage::imageWithData(bytes);
    if (static_cast<bool>(image) != source.has_value()) {
        std::abort();
    }
    return 0;
}
