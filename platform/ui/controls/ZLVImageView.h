#pragma once

#include "platform/ui/views/ZLVView.h"

#include <memory>
#include <utility>

class ZLVImage;

// A view showing an image (the platform's image view). Made with an image, it takes the image's size.
// Does not take touches by default, as the platform's.
class ZLVImageView : public ZLVView {
public:
    ZLVImageView();
    explicit ZLVImageView(std::shared_ptr<ZLVImage> image);
    explicit ZLVImageView(ZLVRect frame);

    const std::shared_ptr<ZLVImage>& image() const { return _image; }
    void setImage(std::shared_ptr<ZLVImage> image) {
        _image = std::move(image);
        invalidateIntrinsicContentSize();
    }
    const std::shared_ptr<ZLVImage>& highlightedImage() const { return _highlightedImage; }
    // The image shown may change its size: the next layout pass reads it again.
    void setHighlightedImage(std::shared_ptr<ZLVImage> image) {
        _highlightedImage = std::move(image);
        invalidateLayoutInputs();
    }
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted) {
        _highlighted = highlighted;
        invalidateLayoutInputs();
    }

    // The size of the image shown (in points: the pixel size of an image of scale 1); none without one.
    ZLVSize intrinsicContentSize() const override;
    // The image's pixels where the content mode puts them (a template image in the tint colour); a
    // placeholder over the bounds for an image without pixels.
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;

    // Where an image of `imageSize` points is drawn in `bounds` by `mode`: stretched over them (scale to
    // fill, redraw), scaled to fit within or to fill them with its aspect kept and centred, or at its own
    // size centred or against one edge (centred along it).
    static ZLVRect imageRect(ZLVSize imageSize, ZLVRect bounds, ContentMode mode);

protected:
    // image="name" of the image shown, then "placeholder" when it has no pixels to draw.
    std::string dumpAttributes() const override;

private:
    const std::shared_ptr<ZLVImage>& shownImage() const {
        return _highlighted && _highlightedImage ? _highlightedImage : _image;
    }

    std::shared_ptr<ZLVImage> _image;
    std::shared_ptr<ZLVImage> _highlightedImage;
    bool _highlighted = false;
};
