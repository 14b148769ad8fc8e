/*
 * Keeps a square indicator's visibility in step with its animating flag, at a side length fixed by
 * its style.
 */
#include "platform/ui/controls/ZLVActivityIndicatorView.h"

namespace {

double sideOf(ZLVActivityIndicatorView::Style style) {
    return style == ZLVActivityIndicatorView::Style::whiteLarge ? 37.0 : 20.0;
}

} // namespace

ZLVActivityIndicatorView::ZLVActivityIndicatorView(Style style)
    : ZLVView(ZLVRect{0.0, 0.0, sideOf(style), sideOf(style)}), _style(style) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ZLVActivityIndicatorView::startAnimating() {
    _animating = true;
    setHidden(false);
}

void ZLVActivityIndicatorView::stopAnimating() {
    _animating = false;
    if (_hidesWhenStopped) {
        setHidden(true);
    }
}

void ZLVActivityIndicatorView::setHidesWhenStopped(bool hides) {
    _hidesWhenStopped = hides;
    // While animating, a new setting waits for stopAnimating. When stopped it applies at once, so
    // passing false shows the idle indicator.
    if (!_animating) {
        setHidden(hides);
    }
}

ZLVSize ZLVActivityIndicatorView::intrinsicContentSize() const {
    return {sideOf(_style), sideOf(_style)};
}
