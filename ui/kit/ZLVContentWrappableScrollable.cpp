#include "ui/kit/ZLVContentWrappableScrollable.h"

#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/views/ZLVKeyValueObservation.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"

void ZLVContentWrappableScrollable::startContentWrapping() {
    invalidateContentSizeObservation();
    // The scroll view holds the handler and calls it only while it lives, and it is this object.
    _contentSizeObservation = wrappableScrollView().observeContentSize(
        [this](std::optional<ZLVSize> newSize, std::optional<ZLVSize> oldSize) {
            contentSizeDidChange(newSize, oldSize);
        });
}

void ZLVContentWrappableScrollable::contentSizeDidChange(std::optional<ZLVSize> newSize,
                                                         std::optional<ZLVSize> oldSize) {
    ZLVScrollView& view = wrappableScrollView();
    if ((!newSize && !oldSize) || view.window() == nullptr) {
        return;
    }
    if (_heightConstraint) {
        _heightConstraint->setActive(false);
    }
    const double contentHeight = view.contentSize().height;
    if (view.bounds().size.height > contentHeight) {
        _heightConstraint = view.heightAnchor().constraintEqualToConstant(contentHeight);
        _heightConstraint->setActive(true);
    }
}

void ZLVContentWrappableScrollable::invalidateContentSizeObservation() {
    if (_contentSizeObservation) {
        _contentSizeObservation->invalidate();
    }
}
