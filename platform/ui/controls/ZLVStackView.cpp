#include "platform/ui/controls/ZLVStackView.h"

#include <algorithm>
#include <utility>

ZLVStackView::ZLVStackView() = default;

ZLVStackView::ZLVStackView(std::vector<std::shared_ptr<ZLVView>> arrangedSubviews) {
    for (auto& view : arrangedSubviews) {
        addArrangedSubview(std::move(view));
    }
}

void ZLVStackView::addArrangedSubview(std::shared_ptr<ZLVView> view) {
    insertArrangedSubviewAtIndex(std::move(view), _arranged.size());
}

void ZLVStackView::insertArrangedSubviewAtIndex(std::shared_ptr<ZLVView> view, size_t index) {
    if (!view) {
        return;
    }
    const auto present = std::find(_arranged.begin(), _arranged.end(), view);
    if (present != _arranged.end()) {
        const size_t from = static_cast<size_t>(present - _arranged.begin());
        _arranged.erase(present);
        if (index > from) {
            --index;
        }
    }
    if (view->superview() != this) {
        addSubview(view);
    }
    _arranged.insert(_arranged.begin() + static_cast<std::ptrdiff_t>(std::min(index, _arranged.size())),
                     std::move(view));
    setNeedsLayout();
}

void ZLVStackView::removeArrangedSubview(const ZLVView* view) {
    const auto at = std::find_if(_arranged.begin(), _arranged.end(),
                                 [&](const auto& arranged) { return arranged.get() == view; });
    if (at != _arranged.end()) {
        _arranged.erase(at);
        setNeedsLayout();
    }
}

void ZLVStackView::willRemoveSubview(ZLVView& subview) {
    removeArrangedSubview(&subview);
}

void ZLVStackView::setAxis(Axis axis) {
    _axis = axis;
    setNeedsLayout();
}

void ZLVStackView::setSpacing(double spacing) {
    _spacing = spacing;
    setNeedsLayout();
}

void ZLVStackView::setDistribution(Distribution distribution) {
    _distribution = distribution;
    setNeedsLayout();
}

void ZLVStackView::setAlignment(Alignment alignment) {
    _alignment = alignment;
    setNeedsLayout();
}
