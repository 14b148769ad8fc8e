/*
 * Stacks the floating controls in the corners, decides which are hidden, and pins the container's
 * own edges. Both addComponent templates end in addComponentEntry, which resolves the view, places
 * it in a corner stack and records a weak entry. The hidden types and the loading flag are shared
 * state: a change to either runs over those entries again, and a new entry takes on both at once.
 * Docking is separate from this: the dock methods read anchors from the current superview and pass
 * them through the setters to repin, so the container has to be in its superview first.
 */
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "ui/kit/ZLVToastContainerView.h"

#include <algorithm>
#include <iterator>

namespace {

using Vertical = ZLVMapWidgetComponentVerticalPlacement;
using Horizontal = ZLVMapWidgetComponentHorizontalPlacement;

// Two absent anchors are equal, an absent and a present one are not. Two present ones match when
// they name the same attribute of the very same item, compared by address.
bool sameAnchor(const std::optional<ZLVLayoutAnchor>& a, const std::optional<ZLVLayoutAnchor>& b) {
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return a->item.get() == b->item.get() && a->attribute == b->attribute;
}

} // namespace

ZLVMapWidgetComponentContainerView::ZLVMapWidgetComponentContainerView()
    : ZLVMapWidgetComponentContainerView(ZLVRect::zero()) {}

ZLVMapWidgetComponentContainerView::ZLVMapWidgetComponentContainerView(ZLVRect frame)
    : ZLVHitThroughView(frame), _toastContainerView(std::make_shared<ZLVToastContainerView>()) {
    setAccessibilityIdentifier("map-widget-component-container-view");
    setUpToastContainer();
}

void ZLVMapWidgetComponentContainerView::addComponentEntry(ZLVMapWidgetComponentReference component,
                                                           ZLVMapWidgetComponentType type,
                                                           const ZLVMapWidgetComponentPlacement& placement) {
    const auto view = ZLVMapWidgetComponentView(component);
    // Resolved before stack() is called, so a component without a view leaves neither an entry nor
    // an empty top stack behind.
    if (!view) {
        return;
    }
    auto& target = stack(placement);
    if (placement.verticalPlacement() == Vertical::top) {
        target->addArrangedSubview(view);
    } else {
        // Index 0 is the upper end of a vertical stack: adding A and then B to a bottom corner
        // gives B above A, with A still next to the edge.
        target->insertArrangedSubviewAtIndex(view, 0);
    }
    // The list shrinks only here; the visibility passes merely skip entries whose view is gone.
    // Without this step, controls that come and go would leave dead entries piling up.
    std::erase_if(_allComponents,
                  [](const Entry& entry) { return !ZLVMapWidgetComponentView(entry.component); });
    _allComponents.push_back({std::move(component), type});
    // Applies the current state to the newcomer: a level selector added while the loading view is
    // present starts hidden, and shows when the flag is cleared unless its type is hidden.
    updateComponentVisibility(_allComponents.back());
}

void ZLVMapWidgetComponentContainerView::updateComponentVisibility(const Entry& entry) const {
    const auto view = ZLVMapWidgetComponentView(entry.component);
    if (!view) {
        return;
    }
    const auto type = static_cast<int64_t>(entry.type);
    // The exit button's exception covers loading only. With 2 in the hidden set it stays hidden,
    // loading or not.
    const bool hiddenByType = _hiddenComponentTypes.contains(type);
    const bool hiddenWhileLoading =
        _isLoadingViewPresent && entry.type != ZLVMapWidgetComponentType::exitButton;
    // Written for both outcomes, so a hidden flag that other code set on the view is overwritten
    // by the next update.
    view->setHidden(hiddenByType || hiddenWhileLoading);
}

void ZLVMapWidgetComponentContainerView::updateAllComponentsVisibility() {
    for (const auto& entry : _allComponents) {
        updateComponentVisibility(entry);
    }
}

void ZLVMapWidgetComponentContainerView::setVisibleComponentTypes(const std::set<int64_t>& types) {
    std::set<int64_t> hidden;
    // set_difference needs both ranges in ascending order, which the constant array and std::set
    // give. Types {0, 2, 4} hide {1, 3}; an empty set hides all five; a number outside the array
    // has no effect.
    std::ranges::set_difference(kAllMapWidgetComponentTypes, types, std::inserter(hidden, hidden.end()));
    if (hidden == _hiddenComponentTypes) {
        return;
    }
    _hiddenComponentTypes = std::move(hidden);
    updateAllComponentsVisibility();
}

void ZLVMapWidgetComponentContainerView::setIsLoadingViewPresent(bool present) {
    // Returning early leaves no control out of date, since addComponentEntry applies the flag to
    // each one as it comes.
    if (present == _isLoadingViewPresent) {
        return;
    }
    _isLoadingViewPresent = present;
    updateAllComponentsVisibility();
}

// Picks the same slot as stack() but does not fill it, so asking about an unused corner leaves the
// view tree unchanged.
std::shared_ptr<ZLVStackView>
ZLVMapWidgetComponentContainerView::existingStack(const ZLVMapWidgetComponentPlacement& placement) const {
    const bool top = placement.verticalPlacement() == Vertical::top;
    const bool leading = placement.horizontalPlacement() == Horizontal::leading;
    if (top) {
        return leading ? _topLeadingStack : _topTrailingStack;
    }
    return leading ? _bottomLeadingStack : _bottomTrailingStack;
}

// Fills the corner's slot on first use and returns a reference to it; later calls find the stack
// already configured and constrained.
std::shared_ptr<ZLVStackView>&
ZLVMapWidgetComponentContainerView::stack(const ZLVMapWidgetComponentPlacement& placement) {
    const bool top = placement.verticalPlacement() == Vertical::top;
    const bool leading = placement.horizontalPlacement() == Horizontal::leading;
    auto& slot = top ? (leading ? _topLeadingStack : _topTrailingStack)
                     : (leading ? _bottomLeadingStack : _bottomTrailingStack);
    if (slot) {
        return slot;
    }
    slot = std::make_shared<ZLVStackView>();
    slot->setAxis(ZLVStackView::Axis::vertical);
    slot->setSpacing(kStackSpacing);
    slot->setAlignment(leading ? ZLVStackView::Alignment::leading : ZLVStackView::Alignment::trailing);
    slot->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The stack joins the view tree before its constraints are activated, as they tie it to this
    // view's guide.
    addSubview(slot);
    ZLVLayoutGuide& guide = safeAreaLayoutGuide();
    // One vertical and one horizontal edge are pinned, which leaves the stack's size to its
    // controls. The inset is negative at the bottom and trailing edges to point inward: a guide
    // bottom at 800 puts the stack's bottom at 784.
    ZLVLayoutConstraint::activateConstraints({
        top ? slot->topAnchor().constraintEqualToAnchor(guide.topAnchor(), kStackInset)
            : slot->bottomAnchor().constraintEqualToAnchor(guide.bottomAnchor(), -kStackInset),
        leading ? slot->leadingAnchor().constraintEqualToAnchor(guide.leadingAnchor(), kStackInset)
                : slot->trailingAnchor().constraintEqualToAnchor(guide.trailingAnchor(), -kStackInset),
    });
    return slot;
}

void ZLVMapWidgetComponentContainerView::setUpToastContainer() {
    _toastContainerView->setAccessibilityIdentifier("toast-view-container");
    _toastContainerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_toastContainerView);
    // These calls are what creates the bottom stacks; the constraints below need them to exist.
    const auto& bottomLeading = stack(ZLVMapWidgetComponentPlacement::bottomLeading());
    const auto& bottomTrailing = stack(ZLVMapWidgetComponentPlacement::bottomTrailing());
    // The toast starts where the bottom leading stack ends and may stop short of the trailing one,
    // hence the inequality. Its centre follows the leading stack's centre, so it moves up as that
    // stack grows.
    ZLVLayoutConstraint::activateConstraints({
        _toastContainerView->leadingAnchor().constraintEqualToAnchor(bottomLeading->trailingAnchor()),
        _toastContainerView->trailingAnchor().constraintLessThanOrEqualToAnchor(
            bottomTrailing->leadingAnchor()),
        _toastContainerView->centerYAnchor().constraintEqualToAnchor(bottomLeading->centerYAnchor()),
    });
    // Its toast's content and edges outweigh these; without a toast they fix its size.
    for (const auto& size : {_toastContainerView->widthAnchor().constraintEqualToConstant(0.0),
                             _toastContainerView->heightAnchor().constraintEqualToConstant(0.0)}) {
        // Lowered before activation; at full strength these constraints would hold the toast
        // container at zero size even with a toast in it.
        size->setPriority(ZLVLayoutPriority::fittingSizeLevel);
        size->setActive(true);
    }
}

// Edges not in the set keep their present docking, so an empty set changes nothing. The superview
// is read at each call and not followed afterwards: a move to another superview needs a new call.
void ZLVMapWidgetComponentContainerView::dockVertically(const std::set<Vertical>& edges) {
    for (const Vertical edge : edges) {
        std::optional<ZLVLayoutAnchor> anchor;
        if (superview()) {
            anchor = edge == Vertical::top ? superview()->topAnchor() : superview()->bottomAnchor();
        }
        if (edge == Vertical::top) {
            setTopDockAnchor(anchor);
        } else {
            setBottomDockAnchor(anchor);
        }
    }
}

void ZLVMapWidgetComponentContainerView::dockHorizontally(const std::set<Horizontal>& edges) {
    for (const Horizontal edge : edges) {
        std::optional<ZLVLayoutAnchor> anchor;
        if (superview()) {
            anchor =
                edge == Horizontal::leading ? superview()->leadingAnchor() : superview()->trailingAnchor();
        }
        if (edge == Horizontal::leading) {
            setLeadingDockAnchor(anchor);
        } else {
            setTrailingDockAnchor(anchor);
        }
    }
}

void ZLVMapWidgetComponentContainerView::setTopDockAnchor(std::optional<ZLVLayoutAnchor> anchor) {
    repin(_topDockAnchor, std::move(anchor), _topDockConstraint, topAnchor(), kTopDockPriority);
}

void ZLVMapWidgetComponentContainerView::setBottomDockAnchor(std::optional<ZLVLayoutAnchor> anchor) {
    repin(_bottomDockAnchor, std::move(anchor), _bottomDockConstraint, bottomAnchor(), 1000.0f);
}

void ZLVMapWidgetComponentContainerView::setLeadingDockAnchor(std::optional<ZLVLayoutAnchor> anchor) {
    repin(_leadingDockAnchor, std::move(anchor), _leadingDockConstraint, leadingAnchor(), 1000.0f);
}

void ZLVMapWidgetComponentContainerView::setTrailingDockAnchor(std::optional<ZLVLayoutAnchor> anchor) {
    repin(_trailingDockAnchor, std::move(anchor), _trailingDockConstraint, trailingAnchor(), 1000.0f);
}

void ZLVMapWidgetComponentContainerView::repin(std::optional<ZLVLayoutAnchor>& current,
                                               std::optional<ZLVLayoutAnchor> anchor,
                                               std::shared_ptr<ZLVLayoutConstraint>& constraint,
                                               ZLVLayoutAnchor edge, float priority) {
    // Compared before the next line overwrites the stored anchor, after which the old value is
    // lost.
    const bool same = sameAnchor(current, anchor);
    current = std::move(anchor);
    // Clearing the anchor also makes the next one count as new: after A, none, A, the last call
    // replaces the constraint made by the first.
    if (!current || same) {
        return;
    }
    // The old constraint goes first, or the edge would be held to two anchors at once.
    if (constraint) {
        constraint->setActive(false);
    }
    constraint = edge.constraintEqualToAnchor(*current);
    if (constraint) {
        constraint->setPriority(priority);
        constraint->setActive(true);
    }
}
