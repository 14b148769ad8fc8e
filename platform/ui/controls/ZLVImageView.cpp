/*
 * Chooses one image through shownImage and derives the intrinsic size, the dump text and the
 * snapshot from that choice, so the three agree on what shows. Drawing passes the image's size,
 * the bounds and the content mode to imageRect, which is static and reads no view state.
 */
#include "platform/ui/controls/ZLVImageView.h"

#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/resources/ZLVImage.h"

#include <algorithm>
#include <optional>
#include <utility>

ZLVImageView::ZLVImageView() : ZLVImageView(ZLVRect::zero()) {}

ZLVImageView::ZLVImageView(ZLVRect frame) : ZLVView(frame) {
    setUserInteractionEnabled(false);
}

// The delegated constructor reads the size while `image` still holds the pointer; the body moves
// it into the member afterwards. A null image gives a zero frame.
ZLVImageView::ZLVImageView(std::shared_ptr<ZLVImage> image)
    : ZLVImageView(image ? ZLVRect{{0.0, 0.0}, image->size()} : ZLVRect::zero()) {
    _image = std::move(image);
}

std::string ZLVImageView::dumpAttributes() const {
    const auto& shown = shownImage();
    if (!shown) {
        return {};
    }
    return "image=" + dumpQuoted(shown->description()) + (shown->hasPixels() ? "" : " placeholder");
}

ZLVSize ZLVImageView::intrinsicContentSize() const {
    const auto& shown = shownImage();
    return shown ? shown->size() : ZLVSize{kNoIntrinsicMetric, kNoIntrinsicMetric};
}

void ZLVImageView::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    ZLVView::drawSnapshot(canvas);
    const auto& shown = shownImage();
    if (!shown) {
        return;
    }
    if (!shown->hasPixels()) {
        canvas.drawPlaceholder(bounds(), shown->description());
        return;
    }
    const bool isTemplate = shown->renderingMode() == ZLVImage::RenderingMode::alwaysTemplate;
    canvas.drawImage(*shown, imageRect(shown->size(), bounds(), contentMode()),
                     isTemplate ? std::optional(tintColor()) : std::nullopt);
}

ZLVRect ZLVImageView::imageRect(ZLVSize imageSize, ZLVRect bounds, ContentMode mode) {
    const ZLVRect box = bounds.standardized();
    // Keeps the divisions below away from zero. Written as a negation so that a NaN size also ends
    // here.
    if (!(imageSize.width > 0.0 && imageSize.height > 0.0)) {
        return box;
    }
    const auto centredWithScale = [&](double scale) {
        const ZLVSize size{imageSize.width * scale, imageSize.height * scale};
        return ZLVRect{box.midX() - size.width / 2.0, box.midY() - size.height / 2.0, size.width,
                       size.height};
    };
    // A 200 by 100 image in a 100 by 100 box has scales 0.5 and 1. Fitting takes 0.5 and gives 100
    // by 50 with 25 free above and below; filling takes 1 and gives 200 by 100, reaching 50 past
    // each side.
    const double widthScale = box.size.width / imageSize.width;
    const double heightScale = box.size.height / imageSize.height;
    const ZLVRect natural = centredWithScale(1.0);
    switch (mode) {
    case ContentMode::scaleToFill:
    case ContentMode::redraw:
        return box;
    case ContentMode::scaleAspectFit:
        return centredWithScale(std::min(widthScale, heightScale));
    case ContentMode::scaleAspectFill:
        return centredWithScale(std::max(widthScale, heightScale));
    case ContentMode::center:
        return natural;
    case ContentMode::top:
        return {natural.origin.x, box.minY(), imageSize.width, imageSize.height};
    case ContentMode::bottom:
        // An image taller than the box reaches out past its top: 100 high in a box from 0 to 40,
        // it starts at -60.
        return {natural.origin.x, box.maxY() - imageSize.height, imageSize.width, imageSize.height};
    case ContentMode::left:
        return {box.minX(), natural.origin.y, imageSize.width, imageSize.height};
    case ContentMode::right:
        return {box.maxX() - imageSize.width, natural.origin.y, imageSize.width, imageSize.height};
    }
    return box;
}
