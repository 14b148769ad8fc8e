#pragma once

#include <memory>
#include <string>

class ZLVImage;

// What the library adds to the platform's image: the images of the view assets (ZLVViewAssets), kept
// in their folder "images". Keeps no state; safe from any thread.
class ZLVImageZelvor {
public:
    static constexpr const char* kImagesFolder = "images";

    // The image of that name (ZLVImage::imageNamed: "<name>.png", ".jpg", ".jpeg" or ".gif"); none when
    // the view assets or the image are missing.
    static std::shared_ptr<ZLVImage> zlv_imageNamed(const std::string& name);

    ZLVImageZelvor() = delete;
};
