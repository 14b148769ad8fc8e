/*
 * Works out sizes and frames for arranged views in two steps that layout and measuring share.
 * visibleArranged pairs each view that takes room with its own size, and alongSizes turns those
 * sizes into final lengths and gaps for a given length. layoutSubviews walks the result and sets
 * frames, while breadthAtLength runs the same steps without touching a frame, so that a parent
 * stack can ask a nested one how broad it would be. No computed size is kept between calls, so a
 * setter only has to ask for a new layout pass.
 */
#include "platform/ui/controls/ZLVStackView.h"

#include "platform/ui/views/ZLVLayoutConstraint.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

namespace {

// A view's own size on one axis: its required constant size constraint, else its intrinsic size, else
// its frame's; then held to its required minimum and maximum size constraints, as the platform's
// layout holds an arranged view to them.
bool isStackOwnSize(const ZLVView& view, bool horizontal, const ZLVLayoutConstraint& constraint) {
    const ZLVLayoutAttribute attribute = horizontal ? ZLVLayoutAttribute::width : ZLVLayoutAttribute::height;
    // A constraint with a second item relates two sizes and gives no number by itself, so it is
    // passed over. One below required priority is passed over too: an optional width of 100 does
    // not fix the view at 100.
    return constraint.firstItem() == &view && constraint.firstAttribute() == attribute &&
           constraint.secondItem() == nullptr && constraint.priority() >= ZLVLayoutPriority::required;
}

// The first match in constraint order wins. Minimum and maximum constraints are left out here
// because they only bound a size.
std::optional<double> stackConstantSize(const ZLVView& view, bool horizontal) {
    for (const auto& constraint : view.constraints()) {
        if (isStackOwnSize(view, horizontal, *constraint) &&
            constraint->relation() == ZLVLayoutRelation::equal) {
            return constraint->constant();
        }
    }
    return std::nullopt;
}

double stackOwnSize(const ZLVView& view, bool horizontal) {
    const auto isOwnSize = [&](const ZLVLayoutConstraint& constraint) {
        return isStackOwnSize(view, horizontal, constraint);
    };
    // A constant returns at once, before the intrinsic size or the bounds below are looked at.
    if (const auto constant = stackConstantSize(view, horizontal)) {
        return *constant;
    }
    const ZLVSize intrinsic = view.intrinsicContentSize();
    double own = horizontal ? intrinsic.width : intrinsic.height;
    // A negative intrinsic size means the view has none on this axis, so its current frame
    // decides. Zero is a real size and is kept.
    if (own < 0.0) {
        own = horizontal ? view.frame().size.width : view.frame().size.height;
    }
    // Bounds apply in the order listed, each to the result of the one before: an own size of 30
    // with a minimum of 44 becomes 44, and a maximum of 40 listed after it brings it down to 40.
    for (const auto& constraint : view.constraints()) {
        if (!isOwnSize(*constraint)) {
            continue;
        }
        if (constraint->relation() == ZLVLayoutRelation::greaterThanOrEqual) {
            own = std::max(own, constraint->constant());
        } else if (constraint->relation() == ZLVLayoutRelation::lessThanOrEqual) {
            own = std::min(own, constraint->constant());
        }
    }
    return own;
}

// The width / height ratio a view holds itself to by a required equality between its own width and
// height (width = m × height, or height = m × width); none without one.
std::optional<double> stackOwnAspect(const ZLVView& view) {
    for (const auto& constraint : view.constraints()) {
        // The constant must be zero, or the ratio would change with the size. The multiplier must
        // be positive, which also keeps the division below away from zero.
        if (constraint->firstItem() != &view || constraint->secondItem() != &view ||
            constraint->relation() != ZLVLayoutRelation::equal ||
            constraint->priority() < ZLVLayoutPriority::required || constraint->constant() != 0.0 ||
            constraint->multiplier() <= 0.0) {
            continue;
        }
        if (constraint->firstAttribute() == ZLVLayoutAttribute::width &&
            constraint->secondAttribute() == ZLVLayoutAttribute::height) {
            return constraint->multiplier();
        }
        if (constraint->firstAttribute() == ZLVLayoutAttribute::height &&
            constraint->secondAttribute() == ZLVLayoutAttribute::width) {
            // height = 0.5 × width gives 1 / 0.5 = 2, the same ratio as width = 2 × height.
            return 1.0 / constraint->multiplier();
        }
    }
    return std::nullopt;
}

// A view's size on one axis that follows from its size on the other: through its aspect, or, for a
// stack view lined up on the other axis, the breadth its arranged views take at that length. None
// when a required constant holds it.
std::optional<double> stackSizeFollowing(const ZLVView& view, bool horizontal, double other) {
    if (stackConstantSize(view, horizontal)) {
        return std::nullopt;
    }
    if (const auto aspect = stackOwnAspect(view)) {
        // With a ratio of 2, a height of 50 gives a width of 100, and a width of 100 gives a
        // height of 50.
        return horizontal ? other * *aspect : other / *aspect;
    }
    const auto* stack = dynamic_cast<const ZLVStackView*>(&view);
    // A horizontal stack can answer for its height, because the width passed in is its length;
    // asked for its width, it gives none. breadthAtLength calls back into this function for that
    // stack's own views, so deeper nesting resolves by recursion.
    if (stack != nullptr && (stack->axis() == ZLVStackView::Axis::horizontal) != horizontal) {
        return stack->breadthAtLength(other);
    }
    return std::nullopt;
}

} // namespace

ZLVStackView::ZLVStackView() = default;

ZLVStackView::ZLVStackView(std::vector<std::shared_ptr<ZLVView>> arrangedSubviews) {
    // Going through addArrangedSubview gives these views the same treatment as later ones: a null
    // is dropped, and a view listed twice ends up at its last position.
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
    // A view already arranged is moved, not added twice. The index counts positions before the
    // removal, so it drops by one when the view stood before it: moving A in [A, B, C] to index 2
    // lowers the index to 1 and gives [B, A, C].
    const auto present = std::find(_arranged.begin(), _arranged.end(), view);
    if (present != _arranged.end()) {
        const size_t from = static_cast<size_t>(present - _arranged.begin());
        _arranged.erase(present);
        if (index > from) {
            --index;
        }
    }
    // This must come before the insertion below, which moves the pointer away. A view that is
    // already a subview is not added again.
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
    // A view that is not arranged changes nothing and asks for no layout.
    if (at != _arranged.end()) {
        _arranged.erase(at);
        setNeedsLayout();
    }
}

void ZLVStackView::willRemoveSubview(ZLVView& subview) {
    // Without this the arranged list would keep the departed view alive, and the next layout pass
    // would still give it room and a frame.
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

// The pointers are borrowed from _arranged, so the result must not be used after that list
// changes. Order is kept, and an index into the result is not an index into _arranged once a view
// is hidden.
std::vector<std::pair<ZLVView*, ZLVSize>> ZLVStackView::visibleArranged(std::optional<double> breadth) const {
    const bool horizontal = _axis == Axis::horizontal;
    std::vector<std::pair<ZLVView*, ZLVSize>> visible;
    for (const auto& view : _arranged) {
        if (view->isHidden()) {
            continue;
        }
        ZLVSize own{stackOwnSize(*view, true), stackOwnSize(*view, false)};
        // Filled across, a view whose size along follows from its breadth takes that size.
        if (breadth && _alignment == Alignment::fill) {
            // In a horizontal stack 40 high, a view with a ratio of 1.5 gets a width of 60 and a
            // height of 40, replacing both of its own sizes.
            if (const auto along = stackSizeFollowing(*view, horizontal, *breadth)) {
                (horizontal ? own.width : own.height) = *along;
                (horizontal ? own.height : own.width) = *breadth;
            }
        }
        visible.emplace_back(view.get(), own);
    }
    return visible;
}

std::optional<double> ZLVStackView::filledBreadth() const {
    const ZLVRect room = _marginsRelative ? bounds().insetBy(layoutMargins()) : bounds();
    const double breadth = _axis == Axis::horizontal ? room.size.height : room.size.width;
    // A stack without a breadth yet gives none, so its views are measured by their own sizes.
    // Following a breadth of zero would shrink a view held to its aspect to nothing.
    return breadth > 0.0 ? std::optional<double>(breadth) : std::nullopt;
}

double ZLVStackView::breadthAtLength(double length) const {
    // No breadth is passed, since it is what is being worked out; the lengths start from the
    // views' own sizes.
    const auto visible = visibleArranged();
    const bool horizontal = _axis == Axis::horizontal;
    std::vector<double> spacings;
    const std::vector<double> sizes = alongSizes(visible, length, spacings);
    double breadth = 0.0;
    for (size_t index = 0; index < visible.size(); ++index) {
        const ZLVView& view = *visible[index].first;
        const ZLVSize own = visible[index].second;
        // The broadest view decides. If two views end up 100 wide each, one with a ratio of 2
        // needs a height of 50, and one with only an own height of 30 keeps it, so the result is
        // 50.
        breadth = std::max(breadth, stackSizeFollowing(view, !horizontal, sizes[index])
                                        .value_or(horizontal ? own.height : own.width));
    }
    if (_marginsRelative) {
        const ZLVEdgeInsets margins = layoutMargins();
        breadth += horizontal ? margins.top + margins.bottom : margins.left + margins.right;
    }
    return breadth;
}

ZLVSize ZLVStackView::intrinsicContentSize() const {
    // The present breadth is taken into account, so under fill alignment the size along can change
    // once the stack has been given a frame.
    const auto visible = visibleArranged(filledBreadth());
    const bool horizontal = _axis == Axis::horizontal;
    // The count is unsigned, so the empty case is handled apart to keep the subtraction from
    // wrapping. Three views of 20 with a spacing of 8 give 16 + 60 = 76.
    double along = visible.empty() ? 0.0 : _spacing * static_cast<double>(visible.size() - 1);
    double across = 0.0;
    for (const auto& [view, own] : visible) {
        along += horizontal ? own.width : own.height;
        across = std::max(across, horizontal ? own.height : own.width);
    }
    ZLVSize size = horizontal ? ZLVSize{along, across} : ZLVSize{across, along};
    if (_marginsRelative) {
        const ZLVEdgeInsets margins = layoutMargins();
        size.width += margins.left + margins.right;
        size.height += margins.top + margins.bottom;
    }
    return size;
}

std::vector<double> ZLVStackView::alongSizes(const std::vector<std::pair<ZLVView*, ZLVSize>>& visible,
                                             double length, std::vector<double>& spacings) const {
    const bool horizontal = _axis == Axis::horizontal;
    const size_t count = visible.size();
    // There is one entry per view, so callers can index sizes and spacings alike. The last entry
    // has no gap to describe and moves no view.
    spacings.assign(count, _spacing);
    std::vector<double> sizes;
    // Returning here keeps count - 1 from wrapping and the shares below from dividing by zero.
    if (count == 0) {
        return sizes;
    }
    const double gaps = _spacing * static_cast<double>(count - 1);
    for (const auto& [view, own] : visible) {
        sizes.push_back(horizontal ? own.width : own.height);
    }
    const double total = std::accumulate(sizes.begin(), sizes.end(), 0.0);
    const ZLVLayoutAxis layoutAxis = horizontal ? ZLVLayoutAxis::horizontal : ZLVLayoutAxis::vertical;
    switch (_distribution) {
    case Distribution::fill: {
        // Positive when room is left over, negative when it is missing: a length of 300 with views
        // of 100 and 80 and a spacing of 10 leaves 110.
        const double extra = length - total - gaps;
        if (extra != 0.0) {
            // The view that gives way first: the lowest hugging when growing, resistance when shrinking.
            const auto priority = [&](size_t index) {
                const ZLVView& view = *visible[index].first;
                return extra > 0.0 ? view.contentHuggingPriorityForAxis(layoutAxis)
                                   : view.contentCompressionResistancePriorityForAxis(layoutAxis);
            };
            size_t yielding = 0;
            for (size_t index = 1; index < count; ++index) {
                if (priority(index) < priority(yielding)) {
                    yielding = index;
                }
            }
            // One view takes the whole difference and stops at zero. A view of 50 facing a
            // shortage of 80 becomes 0, and the arrangement runs 30 past the length.
            sizes[yielding] = std::max(0.0, sizes[yielding] + extra);
        }
        break;
    }
    case Distribution::fillEqually:
        // Three views in 320 with a spacing of 10 get (320 - 20) / 3 = 100 each.
        std::fill(sizes.begin(), sizes.end(), std::max(0.0, (length - gaps) / static_cast<double>(count)));
        break;
    case Distribution::fillProportionally:
        for (double& size : sizes) {
            // Own sizes of 50 and 100 in 320 with a spacing of 20 share 300 as 100 and 200. When
            // all own sizes are zero there is no proportion to follow, so the room is split
            // equally.
            size = total > 0.0 ? size * std::max(0.0, length - gaps) / total
                               : std::max(0.0, length - gaps) / static_cast<double>(count);
        }
        break;
    case Distribution::equalSpacing:
        // A single view has no gap to widen and keeps its own size at the start; the check also
        // avoids a division by zero.
        if (count > 1) {
            std::fill(spacings.begin(), spacings.end(),
                      std::max(_spacing, (length - total) / static_cast<double>(count - 1)));
        }
        break;
    case Distribution::equalCentering:
        if (count > 1) {
            // Centres run from half the first view to half the last before the end. Sizes 40, 100
            // and 60 in 300 put them (300 - 20 - 30) / 2 = 125 apart, which makes the gaps 55 and
            // 45. Where the spacing is larger than such a gap it wins, and the centres are no
            // longer evenly apart.
            const double apart =
                (length - sizes.front() / 2.0 - sizes.back() / 2.0) / static_cast<double>(count - 1);
            for (size_t index = 0; index + 1 < count; ++index) {
                spacings[index] = std::max(_spacing, apart - sizes[index] / 2.0 - sizes[index + 1] / 2.0);
            }
        }
        break;
    }
    return sizes;
}

void ZLVStackView::layoutSubviews() {
    const auto breadthGiven = filledBreadth();
    const auto visible = visibleArranged(breadthGiven);
    if (visible.empty()) {
        return;
    }
    const bool horizontal = _axis == Axis::horizontal;
    const ZLVRect room = _marginsRelative ? bounds().insetBy(layoutMargins()) : bounds();
    const double length = horizontal ? room.size.width : room.size.height;
    const double breadth = horizontal ? room.size.height : room.size.width;
    const size_t count = visible.size();
    std::vector<double> spacings;
    const std::vector<double> sizes = alongSizes(visible, length, spacings);

    double at = horizontal ? room.origin.x : room.origin.y;
    for (size_t index = 0; index < count; ++index) {
        const ZLVSize own = visible[index].second;
        // A view held to its aspect takes the breadth that follows from its size along.
        const auto aspectBreadth = stackOwnAspect(*visible[index].first)
                                       ? stackSizeFollowing(*visible[index].first, !horizontal, sizes[index])
                                       : std::nullopt;
        const double ownBreadth = aspectBreadth.value_or(horizontal ? own.height : own.width);
        double across = 0.0;
        double size = ownBreadth;
        switch (_alignment) {
        case Alignment::fill:
            size = aspectBreadth.value_or(breadth);
            break;
        case Alignment::leading:
        case Alignment::firstBaseline:
            break;
        case Alignment::center:
            // An own breadth of 40 in 100 starts at 30 here and at 60 when trailing. A view
            // broader than the stack gets a negative offset and sticks out: 140 in 100 starts at
            // -20.
            across = (breadth - ownBreadth) / 2.0;
            break;
        case Alignment::trailing:
        case Alignment::lastBaseline:
            across = breadth - ownBreadth;
            break;
        }
        const double crossStart = (horizontal ? room.origin.y : room.origin.x) + across;
        visible[index].first->setFrame(horizontal ? ZLVRect{at, crossStart, sizes[index], size}
                                                  : ZLVRect{crossStart, at, size, sizes[index]});
        at += sizes[index] + spacings[index];
    }
}

void ZLVStackView::subviewIntrinsicContentSizeDidChange(ZLVView& subview) {
    const bool arranged = std::any_of(_arranged.begin(), _arranged.end(),
                                      [&](const auto& view) { return view.get() == &subview; });
    // A plain subview that is not arranged plays no part in the stack's size, so its change is
    // ignored.
    if (arranged) {
        invalidateIntrinsicContentSize();
    }
}
