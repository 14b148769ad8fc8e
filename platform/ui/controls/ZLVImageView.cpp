#include "platform/ui/controls/ZLVImageView.h"

#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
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
    const auto& shown = shownImage();
    return shown ? "image=" + dumpQuoted(shown->description()) : std::string();
}

ZLVSize ZLVImageView::intrinsicContentSize() const {
    const auto& shown = shownImage();
    return shown ? shown->size() : ZLVSize{kNoIntrinsicMetric, kNoIntrinsicMetric};
}

void ZLVImageView::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVView::drawSnapshot(canvas);
    if (const auto& shown = shownImage()) {
        canvas.drawPlaceholder(bounds(), shown->description());
    }
}
