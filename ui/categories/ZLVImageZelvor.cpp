/*
 * Looks an image up by name in the images folder under the view assets' bundle path, when there is
 * such a path.
 */
#include "ui/categories/ZLVImageZelvor.h"

#include "platform/ui/resources/ZLVImage.h"
#include "ui/kit/ZLVViewAssets.h"

std::shared_ptr<ZLVImage> ZLVImageZelvor::zlv_imageNamed(const std::string& name) {
    const auto bundle = ZLVViewAssets::bundlePath();
    if (!bundle) {
        return nullptr;
    }
    return ZLVImage::imageNamed(name, *bundle + "/" + kImagesFolder);
}
