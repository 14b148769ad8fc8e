#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ZLVImage;

// Animated images from GIF files: the augmented-reality screens' animations, kept in the view assets'
// folder "ar-assets" (ZLVViewAssets).
//
// Each image of the file is one frame (ZLVImageSource: giflib's decoding, each frame the logical screen
// as shown once that image is drawn); the images before the first one that cannot be decoded are kept,
// each with its delay, so frames and delays stay paired. A frame shows for its delay: the file's delay when
// it is not 0, else the clamped delay (the file's delay with 0 or 1 hundredth read as 100 ms, as players do),
// else, for a frame without any delay, kFallbackDelayMilliseconds, so that no delay is 0. The animation lasts
// the sum of the delays; its frame list shows each frame (delay / g) times in a row, g the greatest common
// divisor of the delays, so that every entry shows for g ms. The entries of one frame share one image.
//
// Failures are silent: no file, no GIF, no decodable frame, or a frame list longer than
// kMaximumFrameEntries (delays with a tiny common divisor) give none; a file past the image source's
// limits is refused with its warning. Stateless; safe from any thread.
class ZLVGifImage {
public:
    static constexpr const char* kAnimationsFolder = "ar-assets";
    static constexpr int kFallbackDelayMilliseconds = 100;
    static constexpr size_t kMaximumFrameEntries = 10000;

    // "<name>.gif" of the animations folder.
    static std::shared_ptr<ZLVImage> gifImage(const std::string& name);
    // From a GIF's bytes; the frames are named "<name> <index>" for dumps.
    static std::shared_ptr<ZLVImage> gifImageWithData(std::span<const uint8_t> data,
                                                      const std::string& name = "gif");

    // The delay each frame of the file shows for, in whole milliseconds, by the rules above; one per
    // frame.
    static std::vector<int> frameDelaysMilliseconds(std::span<const uint8_t> data);

    ZLVGifImage() = delete;
};
