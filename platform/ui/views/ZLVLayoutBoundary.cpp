#include "platform/ui/views/ZLVLayoutBoundary.h"

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVView.h"

#include <cmath>
#include <vector>

namespace {

// How an attribute of a view reads its position p and size s on the attribute's axis: a·p + b·s
// (plus a constant); `horizontal` tells the axis.
struct BoundaryTerm {
    bool horizontal = true;
    double position = 0.0;
    double size = 0.0;
};

BoundaryTerm boundaryTermOf(const ZLVView& view, ZLVLayoutAttribute attribute) {
    switch (attribute) {
    case ZLVLayoutAttribute::left:
    case ZLVLayoutAttribute::leading:
        return {true, 1.0, 0.0};
    case ZLVLayoutAttribute::right:
    case ZLVLayoutAttribute::trailing:
        return {true, 1.0, 1.0};
    case ZLVLayoutAttribute::centerX:
        return {true, 1.0, 0.5};
    case ZLVLayoutAttribute::width:
        return {true, 0.0, 1.0};
    case ZLVLayoutAttribute::top:
        return {false, 1.0, 0.0};
    case ZLVLayoutAttribute::bottom:
    case ZLVLayoutAttribute::lastBaseline:
        return {false, 1.0, 1.0};
    case ZLVLayoutAttribute::centerY:
        return {false, 1.0, 0.5};
    case ZLVLayoutAttribute::height:
        return {false, 0.0, 1.0};
    case ZLVLayoutAttribute::firstBaseline:
        // A label's first baseline lies a fixed offset below its top; any other view's at its bottom.
        return dynamic_cast<const ZLVLabel*>(&view) != nullptr ? BoundaryTerm{false, 1.0, 0.0}
                                                               : BoundaryTerm{false, 1.0, 1.0};
    case ZLVLayoutAttribute::notAnAttribute:
        break;
    }
    return {true, 0.0, 0.0};
}

// Whether the terms found on one axis fix both its position and its size (two independent ones).
bool boundaryTermsFix(const std::vector<BoundaryTerm>& terms) {
    constexpr double kIndependence = 1e-9;
    for (size_t a = 0; a < terms.size(); ++a) {
        for (size_t b = a + 1; b < terms.size(); ++b) {
            if (std::abs(terms[a].position * terms[b].size - terms[a].size * terms[b].position) >
                kIndependence) {
                return true;
            }
        }
    }
    return false;
}

// Whether the item belongs to `view`'s subtree below it: a view under it or a guide of it or of a view
// under it.
bool boundaryItemIsInside(ZLVLayoutItem* item, const ZLVView& view) {
    if (item == nullptr) {
        return false;
    }
    ZLVView* owner = item->owningLayoutView();
    if (owner == nullptr) {
        return false;
    }
    if (owner == &view) {
        return item != static_cast<const ZLVLayoutItem*>(&view);
    }
    return owner->isDescendantOfView(&view);
}

} // namespace

ZLVView& ZLVLayoutBoundary::boundaryOf(ZLVView& changed) {
    ZLVView* view = &changed;
    if (ZLVLayoutConstraint::activeTranslationVariantConstraints() > 0) {
        while (view->superview() != nullptr) {
            view = view->superview();
        }
        return *view;
    }
    while (!canSolveAlone(*view)) {
        view = view->superview();
    }
    return *view;
}

bool ZLVLayoutBoundary::canSolveAlone(ZLVView& view) {
    if (view.superview() == nullptr) {
        return true;
    }
    if (view.isArrangedInStack()) {
        return false;
    }
    for (ZLVView* holder = view.superview(); holder != nullptr; holder = holder->superview()) {
        for (const auto& constraint : holder->constraints()) {
            if (boundaryItemIsInside(constraint->firstItem(), view) ||
                boundaryItemIsInside(constraint->secondItem(), view)) {
                return false;
            }
        }
    }
    return view.translatesAutoresizingMaskIntoConstraints() || isFixed(view);
}

bool ZLVLayoutBoundary::isFixed(ZLVView& view) {
    const auto [at, added] = _fixed.emplace(&view, Fixed::computing);
    if (!added) {
        // A view still being looked at is fixed through itself only: not fixed.
        return at->second == Fixed::yes;
    }
    bool fixed = false;
    if (view.superview() == nullptr) {
        fixed = true;
    } else if (view.translatesAutoresizingMaskIntoConstraints() || view.isArrangedInStack()) {
        fixed = isFixed(*view.superview());
    } else {
        fixed = isPinned(view);
    }
    _fixed[&view] = fixed ? Fixed::yes : Fixed::no;
    return fixed;
}

bool ZLVLayoutBoundary::isFixedItem(ZLVLayoutItem& item) {
    ZLVView* owner = item.owningLayoutView();
    if (owner == nullptr) {
        return false;
    }
    if (static_cast<ZLVLayoutItem*>(owner) == &item) {
        return isFixed(*owner);
    }
    // The safe-area and margins guides follow their view's frame; a guide of the program's own has
    // frame values of its own.
    const bool derived = &item == static_cast<ZLVLayoutItem*>(owner->_safeAreaGuide) ||
                         &item == static_cast<ZLVLayoutItem*>(owner->_marginsGuide);
    return derived && isFixed(*owner);
}

bool ZLVLayoutBoundary::isPinned(ZLVView& view) {
    std::vector<BoundaryTerm> axes[2];
    auto* self = static_cast<ZLVLayoutItem*>(&view);
    // Its own constant sizes (a change of one marks the view above it).
    for (const auto& constraint : view.constraints()) {
        if (constraint->isOwnSize() && constraint->relation() == ZLVLayoutRelation::equal &&
            constraint->priority() >= ZLVLayoutPriority::required) {
            const BoundaryTerm term = boundaryTermOf(view, constraint->firstAttribute());
            axes[term.horizontal ? 0 : 1].push_back(term);
        }
    }
    for (ZLVView* holder = view.superview(); holder != nullptr; holder = holder->superview()) {
        for (const auto& constraint : holder->constraints()) {
            if (constraint->relation() != ZLVLayoutRelation::equal ||
                constraint->priority() < ZLVLayoutPriority::required) {
                continue;
            }
            ZLVLayoutItem* first = constraint->firstItem();
            ZLVLayoutItem* second = constraint->secondItem();
            BoundaryTerm term;
            ZLVLayoutItem* other = nullptr;
            if (first == self && second != self) {
                term = boundaryTermOf(view, constraint->firstAttribute());
                other = second;
            } else if (second == self && first != self) {
                term = boundaryTermOf(view, constraint->secondAttribute());
                term.position *= constraint->multiplier();
                term.size *= constraint->multiplier();
                other = first;
            } else {
                continue;
            }
            if (other != nullptr && !isFixedItem(*other)) {
                continue;
            }
            axes[term.horizontal ? 0 : 1].push_back(term);
        }
    }
    return boundaryTermsFix(axes[0]) && boundaryTermsFix(axes[1]);
}
