#include "platform/ui/controls/ZLVImageView.h"

#include "platform/ui/resources/ZLVImage.h"

#include <utility>

ZLVImageView::ZLVImageView() : ZLVImageView(ZLVRect::zero()) {}

ZLVImageView::ZLVImageView(ZLVRect frame) : ZLVView(frame) {
    setUserInteractionEnabled(false);
}

ZLVImageView::ZLVImageView(std::shared_ptr<ZLVImage> image)
    : ZLVImageView(image ? ZLVRect{{0.0, 0.0}, image->size()} : ZLVRect::zero()) {
    _image = std::move(image);
}

std::string ZLVImageView::dumpAttributes() const {
    const auto& shown = _highlighted && _highlightedImage ? _highlightedImage : _image;
    return shown ? "image=" + dumpQuoted(shown->description()) : std::string();
}
