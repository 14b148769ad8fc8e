/*
 * Implements the view tree: subviews, geometry kept in each view's layer, coordinate conversion,
 * hit testing, layout, display and a text dump. Changes set marks instead of laying out at once:
 * one pair for layoutSubviews, one for the constraint solver, each with a "below" mark that climbs
 * to the root so that a walk can skip unmarked branches. layoutIfNeeded() then alternates solving
 * the marked regions with a layoutSubviews walk, until the geometry rests or the rounds are used
 * up. Globals count geometry changes and tell the setters when the solver is writing, which ties
 * the code to one thread.
 */
#include "platform/ui/views/ZLVView.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/animation/ZLVViewAnimation.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/input/ZLVGestureRecognizer.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVClassName.h"
#include "platform/ui/views/ZLVLayoutBoundary.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVLayoutSolver.h"
#include "platform/ui/views/ZLVWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_set>
#include <utility>

namespace {

// A number of a dump line: at most three decimals, no trailing zeros, no "-0".
std::string viewDumpNumber(double value) {
    // Infinities print as "nan" too.
    if (!std::isfinite(value)) {
        return "nan";
    }
    double rounded = std::round(value * 1000.0) / 1000.0;
    // -0.0004 rounds to -0.0, which compares equal to zero and is replaced by the positive one;
    // without this the sign would be printed.
    if (rounded == 0.0) {
        rounded = 0.0;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", rounded);
    std::string number = text;
    // "12.500" becomes "12.5". "100.000" becomes "100." and then loses its point; the zeros before
    // the point stay because the search stops at it.
    number.erase(number.find_last_not_of('0') + 1);
    if (!number.empty() && number.back() == '.') {
        number.pop_back();
    }
    return number;
}

size_t viewAxisIndex(ZLVLayoutAxis axis) {
    return axis == ZLVLayoutAxis::horizontal ? 0 : 1;
}

// Counts the changes of any view's frame or centre and of intrinsic sizes, so that a layout pass knows
// whether its layoutSubviews calls moved views (main thread only, as the views).
uint64_t viewGeometryChanges = 0;

// A layout pass repeats at most this often while layoutSubviews calls keep moving views.
constexpr int kViewLayoutRounds = 3;

// While the solver sets the frames it found: what they change lies in the subtree it solves.
bool viewSolverApplying = false;

ZLVView::LayoutStatistics viewLayoutStatistics;

// The views holding a safe-area guide: the guide follows where the view is in its window, which a move
// of any view above it changes (main thread only).
std::vector<ZLVView*> viewsWithSafeAreaGuides;

void viewCountSubtree(const ZLVView& view, uint64_t& views, uint64_t& constraints) {
    ++views;
    // Constraints are counted at the view that holds them, not at the views they name.
    constraints += view.constraints().size();
    for (const auto& subview : view.subviews()) {
        viewCountSubtree(*subview, views, constraints);
    }
}

ZLVView& viewRootOf(ZLVView& view) {
    ZLVView* root = &view;
    while (root->superview() != nullptr) {
        root = root->superview();
    }
    return *root;
}

} // namespace

ZLVView::ZLVView() : _layer(std::make_shared<ZLVLayer>()) {}

ZLVView::ZLVView(ZLVRect frame) : ZLVView() {
    _layer->setFrame(frame);
}

// Subviews, guides, recognizers and constraints may outlive the view through other shared
// pointers, so their way back to it is cut here.
ZLVView::~ZLVView() {
    if (_safeAreaGuide != nullptr) {
        // The list holds raw pointers: left in it, this view would be read by the next solve after
        // its end.
        std::erase(viewsWithSafeAreaGuides, this);
    }
    for (const auto& constraint : _constraints) {
        constraint->dropHolder();
    }
    _constraints.clear();
    for (const auto& subview : _subviews) {
        subview->_superview = nullptr;
    }
    for (const auto& guide : _layoutGuides) {
        guide->_owningView = nullptr;
    }
    for (const auto& recognizer : _recognizers) {
        recognizer->_view = nullptr;
    }
}

// Tree.

void ZLVView::addSubview(std::shared_ptr<ZLVView> view) {
    insertSubviewAtIndex(std::move(view), _subviews.size());
}

void ZLVView::insertSubviewAtIndex(std::shared_ptr<ZLVView> view, size_t index) {
    if (!view) {
        return;
    }
    // The test is also true for the view itself, so it covers both cases. Either would close a
    // loop in the superview chain, and the walks to the root would never end.
    if (isDescendantOfView(view.get())) {
        ZLV_LOG_ERROR("A view cannot become a subview of itself or of its own subview");
        return;
    }
    attachSubview(std::move(view), index);
}

void ZLVView::insertSubviewBelowSubview(std::shared_ptr<ZLVView> view, const ZLVView* sibling) {
    const auto at = std::find_if(_subviews.begin(), _subviews.end(),
                                 [&](const auto& subview) { return subview.get() == sibling; });
    // A sibling that is not found gives the index past the last one, so the view goes to the
    // front.
    size_t index = static_cast<size_t>(at - _subviews.begin());
    if (view && view->_superview == this) {
        const auto own = std::find(_subviews.begin(), _subviews.end(), view);
        // In [A, B, C], A placed below C starts with index 2. A's removal shifts C to 1, so the
        // index drops to 1 and the result is [B, A, C].
        if (own < at) {
            --index; // its own place goes before the sibling's is reached
        }
    }
    insertSubviewAtIndex(std::move(view), index);
}

void ZLVView::insertSubviewAboveSubview(std::shared_ptr<ZLVView> view, const ZLVView* sibling) {
    const auto at = std::find_if(_subviews.begin(), _subviews.end(),
                                 [&](const auto& subview) { return subview.get() == sibling; });
    size_t index = at == _subviews.end() ? _subviews.size() : static_cast<size_t>(at - _subviews.begin()) + 1;
    if (view && view->_superview == this && at != _subviews.end()) {
        const auto own = std::find(_subviews.begin(), _subviews.end(), view);
        // In [A, B, C], A placed above B starts with index 2, which drops to 1 because A leaves a
        // place before B: [B, A, C].
        if (own < at) {
            --index;
        }
    }
    insertSubviewAtIndex(std::move(view), index);
}

// The caller has ruled out null and loops. The order matters: the "will" hooks run while the old
// tree stands, then the links change, then the "did" hooks see the new tree.
void ZLVView::attachSubview(std::shared_ptr<ZLVView> view, size_t index) {
    // A move within the same superview changes the order only, so no hooks run. The index counts
    // places after the view's own removal, and the parameter keeps the view alive across the
    // erase.
    if (view->_superview == this) {
        const auto own = std::find(_subviews.begin(), _subviews.end(), view);
        _subviews.erase(own);
        _subviews.insert(_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, _subviews.size())),
                         std::move(view));
        flagNeedsLayout();
        return;
    }
    // Both windows are read before the tree changes. When they are the same, the window notices
    // are skipped, as for a move between two views of one window.
    ZLVWindow* oldWindow = view->window();
    ZLVWindow* newWindow = window();
    if (oldWindow != newWindow) {
        view->notifyWillMoveToWindow(oldWindow, newWindow);
    }
    view->willMoveToSuperview(this);
    if (ZLVView* previous = view->_superview) {
        // Needs the old superview chain still linked, because it climbs that chain to find the
        // constraints that reach into the subtree.
        view->deactivateConstraintsLeavingSubtree();
        previous->willRemoveSubview(*view);
        previous->detachSubview(*view);
        previous->flagNeedsLayout();
    }
    view->_superview = this;
    // The pointer is moved into the list below, so the later steps go through this reference.
    ZLVView& added = *view;
    _subviews.insert(_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, _subviews.size())),
                     std::move(view));
    added.didMoveToSuperview();
    didAddSubview(added);
    if (oldWindow != newWindow) {
        added.notifyDidMoveToWindow(newWindow);
    }
    // What changes lies in the added subtree: the constraints naming it from outside come later, and
    // mark their holders.
    flagNeedsLayout();
    added.setNeedsLayout();
}

void ZLVView::removeFromSuperview() {
    ZLVView* parent = _superview;
    if (parent == nullptr) {
        return;
    }
    // The superview may hold the last reference.
    const auto keep = weak_from_this().lock();
    // Read before the view is detached: afterwards the walk to the root would end at this view.
    ZLVWindow* oldWindow = window();
    if (oldWindow != nullptr) {
        notifyWillMoveToWindow(oldWindow, nullptr);
    }
    willMoveToSuperview(nullptr);
    // As in attachSubview(), this must come before the detaching, while the ancestors can still be
    // reached.
    deactivateConstraintsLeavingSubtree();
    parent->willRemoveSubview(*this);
    parent->detachSubview(*this);
    parent->flagNeedsLayout();
    didMoveToSuperview();
    if (oldWindow != nullptr) {
        notifyDidMoveToWindow(nullptr);
    }
}

void ZLVView::detachSubview(ZLVView& view) {
    const auto at = std::find_if(_subviews.begin(), _subviews.end(),
                                 [&](const auto& subview) { return subview.get() == &view; });
    if (at != _subviews.end()) {
        // Cleared before the erase, which may drop the last reference to the view.
        view._superview = nullptr;
        _subviews.erase(at);
    }
}

void ZLVView::bringSubviewToFront(const ZLVView* view) {
    const auto at = std::find_if(_subviews.begin(), _subviews.end(),
                                 [&](const auto& subview) { return subview.get() == view; });
    if (at != _subviews.end()) {
        // The last subview is the front one: with A brought forward, [A, B, C] becomes [B, C, A],
        // and the others keep their order.
        std::rotate(at, at + 1, _subviews.end());
    }
}

void ZLVView::sendSubviewToBack(const ZLVView* view) {
    const auto at = std::find_if(_subviews.begin(), _subviews.end(),
                                 [&](const auto& subview) { return subview.get() == view; });
    if (at != _subviews.end()) {
        // With C sent back, [A, B, C] becomes [C, A, B].
        std::rotate(_subviews.begin(), at, at + 1);
    }
}

// A view counts as its own descendant. Null gives false, since the loop ends before it would
// compare null.
bool ZLVView::isDescendantOfView(const ZLVView* view) const {
    for (const ZLVView* current = this; current != nullptr; current = current->_superview) {
        if (current == view) {
            return true;
        }
    }
    return false;
}

// Climbs to the root at each call and caches nothing, so the answer follows a change of the tree
// at once. The root alone is asked whether it is a window.
ZLVWindow* ZLVView::window() const {
    const ZLVView* root = this;
    while (root->_superview != nullptr) {
        root = root->_superview;
    }
    return const_cast<ZLVView*>(root)->asWindow();
}

// Depth first, a view before its subviews and these in list order: of several views with the same
// tag, the first in that order wins. The view must be owned by a shared pointer, as
// shared_from_this() needs one.
std::shared_ptr<ZLVView> ZLVView::viewWithTag(int64_t tag) {
    if (_tag == tag) {
        return std::static_pointer_cast<ZLVView>(shared_from_this());
    }
    for (const auto& subview : _subviews) {
        if (auto found = subview->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

// Climbing from `a` makes the first match the deepest common view. It is `a` itself when `b` lies
// inside it, and null when the two are in separate trees.
ZLVView* ZLVView::nearestCommonAncestor(ZLVView& a, ZLVView& b) {
    for (ZLVView* candidate = &a; candidate != nullptr; candidate = candidate->_superview) {
        if (b.isDescendantOfView(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

void ZLVView::notifyWillMoveToWindow(ZLVWindow* oldWindow, ZLVWindow* newWindow) {
    // The keyboard focus leaves the window with the view that holds it.
    if (oldWindow != nullptr && oldWindow->firstResponder().get() == this && !resignFirstResponder()) {
        // A refusal to resign does not keep the focus in a window the view is leaving.
        oldWindow->setFirstResponder({});
    }
    if (_viewController != nullptr) {
        _viewController->viewWillMoveToWindow(newWindow);
    }
    willMoveToWindow(newWindow);
    // A copy, because a hook may add or remove subviews, which would break an iteration over the
    // list itself.
    const auto subviews = _subviews;
    for (const auto& subview : subviews) {
        subview->notifyWillMoveToWindow(oldWindow, newWindow);
    }
}

void ZLVView::notifyDidMoveToWindow(ZLVWindow* newWindow) {
    // Laid out in the window before a controller's appearance ends, as the platform lays out between
    // viewWillAppear and viewDidAppear.
    if (newWindow != nullptr) {
        setNeedsLayout();
        setNeedsDisplay();
    }
    didMoveToWindow();
    if (_viewController != nullptr) {
        _viewController->viewDidMoveToWindow(newWindow);
    }
    const auto subviews = _subviews;
    for (const auto& subview : subviews) {
        subview->notifyDidMoveToWindow(newWindow);
    }
}

// Geometry.

ZLVRect ZLVView::frame() const {
    return _layer->frame();
}

void ZLVView::setFrame(ZLVRect frame) {
    // The old size and frame are read before the layer is written: the size decides on
    // layoutSubviews and redrawing, the frame on what the solver must read again.
    const ZLVSize before = _layer->bounds().size;
    const ZLVRect frameBefore = _layer->frame();
    if (frame != frameBefore) {
        ++viewGeometryChanges;
    }
    _layer->setFrame(frame);
    geometryChanged(frameBefore, false);
    // A mere move leaves the view's inside as it was, so layoutSubviews is asked for only when the
    // bounds' size changed.
    if (_layer->bounds().size != before) {
        setNeedsLayout();
        if (_contentMode == ContentMode::redraw) {
            setNeedsDisplay();
        }
    }
}

ZLVRect ZLVView::bounds() const {
    return _layer->bounds();
}

void ZLVView::setBounds(ZLVRect bounds) {
    const ZLVSize before = _layer->bounds().size;
    const ZLVRect frameBefore = _layer->frame();
    // A new origin shifts the subviews but need not change this view's frame, so geometryChanged()
    // is told of it separately.
    const bool moved = bounds.origin != _layer->bounds().origin;
    if (bounds != _layer->bounds()) {
        ++viewGeometryChanges;
    }
    _layer->setBounds(bounds);
    geometryChanged(frameBefore, moved);
    if (bounds.size != before) {
        setNeedsLayout();
        if (_contentMode == ContentMode::redraw) {
            setNeedsDisplay();
        }
    }
}

ZLVPoint ZLVView::center() const {
    return _layer->position();
}

void ZLVView::setCenter(ZLVPoint center) {
    if (center != _layer->position()) {
        ++viewGeometryChanges;
    }
    const ZLVRect frameBefore = _layer->frame();
    _layer->setPosition(center);
    geometryChanged(frameBefore, false);
}

// Called once the layer holds the new geometry, with the frame from before. It picks the view to
// mark for the solver: the superview when others depend on this frame, the view itself when only
// the room inside changed, or none.
void ZLVView::geometryChanged(const ZLVRect& before, bool boundsMoved) {
    const ZLVRect after = frame();
    const bool resized = after.size != before.size;
    if (viewSolverApplying) {
        // A stack view's size along its axis follows from its breadth: solved again with the frame it
        // took, as a whole tree's next solve would.
        if (resized && dynamic_cast<const ZLVStackView*>(this) != nullptr) {
            setNeedsSolve();
        }
        // Other frames the solver sets mark nothing, or each solve would ask for another one.
        return;
    }
    if (boundsMoved && !_subviews.empty()) {
        setNeedsSolve(); // the subviews' frames are in the bounds' coordinates
    }
    if (after == before) {
        return;
    }
    // Example of a view with a translated mask, in no stack and named by no constraint from above:
    // moved from x 10 to 20 it marks nothing, while widened from 100 to 120 it marks itself.
    const bool arranged = isArrangedInStack();
    const bool constrained = !_translatesAutoresizingMask && !arranged;
    // A frame the solver owns is set again; constraints naming the view read its new one; a stack
    // sizes itself by its arranged views' frames. A view nothing names moves its subtree along (the
    // frames below are in its coordinates), and a new size is new room for them.
    if (constrained || (resized && arranged) || isNamedFromAbove()) {
        (_superview != nullptr ? _superview : this)->setNeedsSolve();
    } else if (resized) {
        setNeedsSolve();
    }
}

// Inactive constraints and those the view holds itself do not count: what matters is whether a
// holder elsewhere reads this view's frame.
bool ZLVView::isNamedFromAbove() const {
    for (const auto& constraint : namingConstraints()) {
        if (constraint->isActive() && constraint->holder() != this) {
            return true;
        }
    }
    return false;
}

// Being a subview of a stack is not enough, since the stack arranges just the views in its
// arranged list.
bool ZLVView::isArrangedInStack() const {
    const auto* stack = dynamic_cast<const ZLVStackView*>(_superview);
    if (stack == nullptr) {
        return false;
    }
    const auto& arranged = stack->arrangedSubviews();
    return std::any_of(arranged.begin(), arranged.end(),
                       [&](const auto& held) { return held.get() == this; });
}

// The setting decides whether the constraints or the frame's setter place the view, so the region
// around it is solved again; a view without a superview marks itself.
void ZLVView::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translates == _translatesAutoresizingMask) {
        return;
    }
    _translatesAutoresizingMask = translates;
    (_superview != nullptr ? _superview : this)->setNeedsSolve();
}

ZLVAffineTransform ZLVView::transform() const {
    return _layer->affineTransform();
}

void ZLVView::setTransform(const ZLVAffineTransform& transform) {
    const ZLVRect frameBefore = _layer->frame();
    _layer->setAffineTransform(transform);
    geometryChanged(frameBefore, false);
}

// The anchor is brought to the origin first, so that the view's transform turns and scales about
// it, and then to the position. With bounds (0, 0, 100, 50), anchor (0.5, 0.5), position (70, 45)
// and no transform, the point (0, 0) moves by (-50, -25) and then by (70, 45), to (20, 20).
ZLVAffineTransform ZLVView::transformToSuperview() const {
    const ZLVRect bounds = _layer->bounds();
    const ZLVPoint anchor = _layer->anchorPoint();
    const ZLVPoint position = _layer->position();
    return ZLVAffineTransform::makeTranslation(-(bounds.origin.x + anchor.x * bounds.size.width),
                                               -(bounds.origin.y + anchor.y * bounds.size.height))
        .concatenating(_layer->affineTransform())
        .concatenating(ZLVAffineTransform::makeTranslation(position.x, position.y));
}

// The view without a superview ends the climb and adds no step of its own, so null means the
// root's coordinates. An `ancestor` that is not above this view gives the same result as null.
ZLVAffineTransform ZLVView::transformToAncestor(const ZLVView* ancestor) const {
    ZLVAffineTransform transform;
    for (const ZLVView* view = this; view != ancestor && view->_superview != nullptr;
         view = view->_superview) {
        transform = transform.concatenating(view->transformToSuperview());
    }
    return transform;
}

// Goes up to the root and down again, which gives a meaningful answer only for two views of one
// tree. A null view asks for root coordinates.
ZLVPoint ZLVView::convertPointToView(ZLVPoint point, const ZLVView* view) const {
    const ZLVPoint inRoot = transformToAncestor(nullptr).apply(point);
    if (view == nullptr) {
        return inRoot;
    }
    const auto fromRoot = view->transformToAncestor(nullptr).inverted();
    // A transform that cannot be inverted, such as a scale of 0, has no way back: the answer is
    // NaN, which callers must expect.
    if (!fromRoot) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    return fromRoot->apply(inRoot);
}

ZLVPoint ZLVView::convertPointFromView(ZLVPoint point, const ZLVView* view) const {
    // Without a view the point is taken to be in root coordinates already.
    const ZLVPoint inRoot = view != nullptr ? view->transformToAncestor(nullptr).apply(point) : point;
    const auto fromRoot = transformToAncestor(nullptr).inverted();
    if (!fromRoot) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    return fromRoot->apply(inRoot);
}

ZLVRect ZLVView::convertRectToView(const ZLVRect& rect, const ZLVView* view) const {
    ZLVAffineTransform transform = transformToAncestor(nullptr);
    if (view != nullptr) {
        const auto fromRoot = view->transformToAncestor(nullptr).inverted();
        if (!fromRoot) {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            return {nan, nan, nan, nan};
        }
        // Joined into one transform, so that the rect is converted in a single step.
        transform = transform.concatenating(*fromRoot);
    }
    return transform.apply(rect);
}

ZLVRect ZLVView::convertRectFromView(const ZLVRect& rect, const ZLVView* view) const {
    ZLVAffineTransform transform =
        view != nullptr ? view->transformToAncestor(nullptr) : ZLVAffineTransform{};
    const auto fromRoot = transformToAncestor(nullptr).inverted();
    if (!fromRoot) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan};
    }
    return transform.concatenating(*fromRoot).apply(rect);
}

ZLVEdgeInsets ZLVView::safeAreaInsets() const {
    const ZLVWindow* window = this->window();
    if (window == nullptr) {
        return {};
    }
    // In a window 844 high with insets of 47 at the top and 34 at the bottom, the safe part runs
    // from 47 to 810. A view from 0 to 100 gets a top inset of 47 and a bottom one of 0, as 100 -
    // 810 is negative. A view from 20 to 30 gets 10 at the top: 27 is cut to its height.
    const ZLVRect safe = window->bounds().insetBy(window->safeAreaInsets());
    const ZLVRect own = convertRectToView(bounds(), nullptr);
    const auto reach = [](double amount, double limit) {
        // The inner maximum keeps the upper limit from falling below 0, since std::clamp is
        // undefined for limits in the wrong order.
        return std::clamp(amount, 0.0, std::max(limit, 0.0));
    };
    return {reach(safe.minY() - own.minY(), own.height()), reach(safe.minX() - own.minX(), own.width()),
            reach(own.maxY() - safe.maxY(), own.height()), reach(own.maxX() - safe.maxX(), own.width())};
}

ZLVLayoutGuide& ZLVView::safeAreaLayoutGuide() {
    if (_safeAreaGuide == nullptr) {
        auto guide = std::make_shared<ZLVLayoutGuide>("safeArea");
        // A raw pointer beside the owning list: it stays valid because removeLayoutGuide() clears
        // it when the guide leaves that list.
        _safeAreaGuide = guide.get();
        // Registered so that solveMarkedRegions() notices when the insets change because something
        // above the view moved.
        viewsWithSafeAreaGuides.push_back(this);
        addLayoutGuide(std::move(guide));
    }
    return *_safeAreaGuide;
}

void ZLVView::setLayoutMargins(ZLVEdgeInsets margins) {
    _layoutMargins = margins;
    // Also marks the view for the solver, as constraints may name the margins guide.
    setNeedsLayout();
}

ZLVLayoutGuide& ZLVView::layoutMarginsGuide() {
    if (_marginsGuide == nullptr) {
        auto guide = std::make_shared<ZLVLayoutGuide>("layoutMargins");
        _marginsGuide = guide.get();
        addLayoutGuide(std::move(guide));
    }
    return *_marginsGuide;
}

// Look.

double ZLVView::alpha() const {
    return _layer->opacity();
}

void ZLVView::setAlpha(double alpha) {
    // Values outside the range are cut: 1.5 is stored as 1.
    _layer->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

bool ZLVView::isHidden() const {
    return _layer->isHidden();
}

void ZLVView::setHidden(bool hidden) {
    // A stack view closes or opens the room of an arranged view shown or hidden.
    if (hidden != _layer->isHidden() && _superview != nullptr) {
        _superview->setNeedsLayout();
    }
    _layer->setHidden(hidden);
}

std::optional<ZLVColor> ZLVView::backgroundColor() const {
    return _layer->backgroundColor();
}

void ZLVView::setBackgroundColor(std::optional<ZLVColor> color) {
    _layer->setBackgroundColor(color);
}

// The nearest colour upwards wins. It is looked up at each call, so a superview's new tint reaches
// the views below it without being copied to them.
ZLVColor ZLVView::tintColor() const {
    for (const ZLVView* view = this; view != nullptr; view = view->_superview) {
        if (view->_tintColor) {
            return *view->_tintColor;
        }
    }
    return ZLVColor::systemBlue();
}

bool ZLVView::clipsToBounds() const {
    return _layer->masksToBounds();
}

void ZLVView::setClipsToBounds(bool clips) {
    _layer->setMasksToBounds(clips);
}

// Interaction.

ZLVView* ZLVView::hitTest(ZLVPoint point) {
    // A view that fails here takes its whole subtree out of the search, including parts of
    // subviews that reach outside its own area. An alpha of exactly 0.01 still passes.
    if (isHidden() || alpha() < 0.01 || !_userInteractionEnabled || !pointInside(point)) {
        return nullptr;
    }
    const auto subviews = _subviews;
    // Backwards, because the last subview lies in front. The point is converted into each
    // subview's coordinates before it is asked.
    for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview) {
        if (ZLVView* hit = (*subview)->hitTest((*subview)->convertPointFromView(point, this))) {
            return hit;
        }
    }
    return this;
}

// Applies the tests of hitTest(), apart from the point, to the view and each view above it: one
// hidden ancestor is enough for false.
bool ZLVView::canReceiveTouches() const {
    for (const ZLVView* view = this; view != nullptr; view = view->_superview) {
        if (view->isHidden() || view->alpha() < 0.01 || !view->_userInteractionEnabled) {
            return false;
        }
    }
    return true;
}

void ZLVView::addGestureRecognizer(std::shared_ptr<ZLVGestureRecognizer> recognizer) {
    if (!recognizer || recognizer->_view == this) {
        return;
    }
    // A recognizer belongs to one view at a time, so it leaves the former one before its pointer
    // is set.
    if (recognizer->_view != nullptr) {
        recognizer->_view->removeGestureRecognizer(recognizer.get());
    }
    recognizer->_view = this;
    _recognizers.push_back(std::move(recognizer));
}

void ZLVView::removeGestureRecognizer(const ZLVGestureRecognizer* recognizer) {
    const auto at = std::find_if(_recognizers.begin(), _recognizers.end(),
                                 [&](const auto& held) { return held.get() == recognizer; });
    if (at != _recognizers.end()) {
        // This copy keeps the recognizer alive past the erase, so that its pointer can still be
        // cleared.
        const auto removed = *at;
        _recognizers.erase(at);
        removed->_view = nullptr;
    }
}

bool ZLVView::endEditing(bool force) {
    ZLVWindow* window = this->window();
    if (window == nullptr) {
        return true;
    }
    const auto responder = window->firstResponder();
    const auto* view = dynamic_cast<const ZLVView*>(responder.get());
    const auto* controller = dynamic_cast<const ZLVViewController*>(responder.get());
    // A controller holding the focus is judged by its view. Without a view, or with a responder of
    // another kind, the focus counts as lying outside this subtree and the answer is true.
    if (controller != nullptr) {
        view = controller->viewIfLoaded().get();
    }
    if (view == nullptr || !view->isDescendantOfView(this)) {
        return true;
    }
    if (responder->resignFirstResponder()) {
        return true;
    }
    // The responder has refused by now; force takes the focus from it through the window.
    if (force) {
        window->setFirstResponder({});
        return true;
    }
    return false;
}

// Layout.

// By the part's boundary.
struct ZLVView::RegionFindings {
    // Held weakly, because layoutSubviews may remove and destroy a boundary between two rounds.
    std::vector<std::pair<std::weak_ptr<ZLVResponder>, ZLVLayoutSolver::Findings>> parts;
};

// Asks for layoutSubviews and for a solve starting here. flagNeedsLayout() alone serves changes
// that need no solve from this view, such as a new order of its subviews.
void ZLVView::setNeedsLayout() {
    flagNeedsLayout();
    setNeedsSolve();
}

void ZLVView::flagNeedsLayout() {
    _needsLayout = true;
    _layoutBelow = true;
    // The climb stops at the first marked ancestor, because the views above a marked one are
    // marked already. Code that clears marks has to keep it so, or a request would never reach the
    // root.
    for (ZLVView* view = _superview; view != nullptr && !view->_layoutBelow; view = view->_superview) {
        view->_layoutBelow = true;
    }
    if (ZLVWindow* window = this->window()) {
        window->scheduleUpdatePass();
    }
}

void ZLVView::invalidateIntrinsicContentSize() {
    // A size the constraints read changed: a pass under way takes another round.
    ++viewGeometryChanges;
    setNeedsLayout();
    if (_superview != nullptr) {
        _superview->subviewIntrinsicContentSizeDidChange(*this);
    }
}

// The start mark names a view whose region must be solved, and the "below" marks lead
// takeSolveStarts() to it. Nothing is scheduled here: the solve waits for the next layout round.
void ZLVView::setNeedsSolve() {
    _solveStart = true;
    _solveBelow = true;
    for (ZLVView* view = _superview; view != nullptr && !view->_solveBelow; view = view->_superview) {
        view->_solveBelow = true;
    }
}

// Reads the marks of the direct subviews only, so these must be right first: callers work from the
// bottom up.
void ZLVView::refreshLayoutBelow() {
    _layoutBelow = _needsLayout || std::any_of(_subviews.begin(), _subviews.end(),
                                               [](const auto& subview) { return subview->_layoutBelow; });
}

void ZLVView::takeSolveStarts(std::vector<ZLVView*>& starts) {
    if (!_solveBelow) {
        return;
    }
    // Marks are cleared while they are collected, before any solving, so a mark set during a solve
    // survives for the next round. Starts come out with a view before those inside it.
    _solveBelow = false;
    if (_solveStart) {
        _solveStart = false;
        starts.push_back(this);
    }
    for (const auto& subview : _subviews) {
        subview->takeSolveStarts(starts);
    }
}

// Widens each marked view to the boundary of its region, drops repeated boundaries and those
// inside another chosen one, and solves the rest.
void ZLVView::solveMarkedRegions(ZLVView& root, RegionFindings& findings) {
    // A guide that moved with its view since its last solve: what names it is read again.
    for (ZLVView* owner : viewsWithSafeAreaGuides) {
        // Limited to guides in this tree. The marking has to happen before the starts are
        // collected below, or a moved guide would miss this round.
        if (&viewRootOf(*owner) == &root && owner->_solvedSafeAreaInsets != owner->safeAreaInsets()) {
            (owner->_superview != nullptr ? owner->_superview : owner)->setNeedsSolve();
        }
    }
    std::vector<ZLVView*> starts;
    root.takeSolveStarts(starts);
    if (starts.empty()) {
        return;
    }
    ZLVLayoutBoundary boundaries;
    std::vector<ZLVView*> found;
    std::unordered_set<const ZLVView*> chosen;
    for (ZLVView* start : starts) {
        ZLVView* boundary = &boundaries.boundaryOf(*start);
        // A part solved earlier in this pass is solved again whole: what it found of the views inside
        // the boundary would stand otherwise (a conflict of a frame that layoutSubviews set since).
        for (const auto& part : findings.parts) {
            // The parts come from solveRegion(), which stores views, so the cast down from a
            // responder holds.
            const auto view = part.first.lock();
            if (view && boundary->isDescendantOfView(static_cast<ZLVView*>(view.get()))) {
                boundary = static_cast<ZLVView*>(view.get());
                break;
            }
        }
        // The set drops duplicates while the list keeps the order of the starts.
        if (chosen.insert(boundary).second) {
            found.push_back(boundary);
        }
    }
    for (ZLVView* boundary : found) {
        bool inner = false;
        for (const ZLVView* above = boundary->_superview; above != nullptr && !inner;
             above = above->_superview) {
            // If both P and a view Q inside P were chosen, Q meets P on its way up and is skipped,
            // as P's solve takes in the subtree.
            inner = chosen.count(above) != 0;
        }
        if (!inner) {
            solveRegion(*boundary, findings);
        }
    }
}

void ZLVView::solveRegion(ZLVView& boundary, RegionFindings& findings) {
    // Records the insets as they are before the solve. If the solve then moves a guide's view, the
    // comparison in the next round differs and marks it again.
    for (ZLVView* owner : viewsWithSafeAreaGuides) {
        if (owner->isDescendantOfView(&boundary)) {
            owner->_solvedSafeAreaInsets = owner->safeAreaInsets();
        }
    }
    viewSolverApplying = true;
    ZLVLayoutSolver::Findings found;
    try {
        found = ZLVLayoutSolver::solve(boundary);
    } catch (...) {
        // The flag must fall on an exception too: left up, geometryChanged() would ignore nearly
        // all later frame changes.
        viewSolverApplying = false;
        throw;
    }
    viewSolverApplying = false;
    // Values the constraints leave free, or that a broken one leaves in doubt, start from the frames of
    // before: solved again at every pass until they settle, as a whole tree's solve would each time.
    if (!found.ambiguities.empty() || !found.conflicts.empty()) {
        boundary.setNeedsSolve();
    }
    uint64_t views = 0;
    uint64_t constraints = 0;
    viewCountSubtree(boundary, views, constraints);
    ++viewLayoutStatistics.solves;
    viewLayoutStatistics.views += views;
    viewLayoutStatistics.constraints += constraints;
    viewLayoutStatistics.largestSolveViews = std::max(viewLayoutStatistics.largestSolveViews, views);
    auto& parts = findings.parts;
    // The new findings replace those of parts at or below this boundary, and parts whose view is
    // gone are dropped, so a region is not reported twice.
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [&](const auto& part) {
                                   const auto view = part.first.lock();
                                   return !view ||
                                          static_cast<ZLVView*>(view.get())->isDescendantOfView(&boundary);
                               }),
                parts.end());
    parts.emplace_back(boundary.weak_from_this(), std::move(found));
}

ZLVView::LayoutStatistics ZLVView::layoutStatistics() {
    return viewLayoutStatistics;
}

void ZLVView::resetLayoutStatistics() {
    viewLayoutStatistics = {};
}

void ZLVView::layoutIfNeeded() {
    runLayoutRounds();
}

// Solves marked regions in the whole tree but calls layoutSubviews from this view down only; marks
// elsewhere stay for a later pass. When nothing in the tree asks for layout, it returns without
// solving.
void ZLVView::runLayoutRounds() {
    ZLVView& root = viewRootOf(*this);
    bool due = root._layoutBelow;
    if (!due) {
        return;
    }
    // What an earlier round finds may stem from frames that layoutSubviews had yet to set: only the
    // last solve of each part stands.
    RegionFindings findings;
    for (int round = 0; due && round < kViewLayoutRounds; ++round) {
        solveMarkedRegions(root, findings);
        // Read after the solve, so that frames the solver set are no reason for another round. If
        // layoutSubviews moves one view, the count goes from 41 to 42 and a second round runs; if
        // that one leaves it at 42, the loop ends.
        const uint64_t before = viewGeometryChanges;
        runLayoutPass();
        // The pass refreshed the marks from this view down. The ancestors follow, nearest first,
        // since each reads its subviews' marks.
        for (ZLVView* above = _superview; above != nullptr; above = above->_superview) {
            above->refreshLayoutBelow();
        }
        // Views moved by layoutSubviews may be named by constraints: those read them anew.
        due = viewGeometryChanges != before;
    }
    for (const auto& [part, found] : findings.parts) {
        ZLVLayoutSolver::report(found);
    }
}

void ZLVView::runLayoutPass() {
    if (!_layoutBelow) {
        return;
    }
    if (_needsLayout) {
        // Lowered before the calls, so that a request made from inside layoutSubviews stays up for
        // a later pass.
        _needsLayout = false;
        ZLVViewController* controller = _viewController;
        if (controller != nullptr) {
            controller->viewWillLayoutSubviews();
        }
        layoutSubviews();
        // layoutSubviews may have detached the controller. The old pointer is compared before it
        // is used, and the second call goes only to the controller that got the first.
        if (controller != nullptr && _viewController == controller) {
            controller->viewDidLayoutSubviews();
        }
    }
    const auto subviews = _subviews;
    for (const auto& subview : subviews) {
        // The loop runs over a copy, so a subview that was removed or moved away meanwhile is
        // skipped here.
        if (subview->_superview == this) {
            subview->runLayoutPass();
        }
    }
    // Computed anew instead of being set to false, because the calls above may have marked views
    // again.
    refreshLayoutBelow();
}

// Draws in the coordinates of the view's own bounds, the background first so that the border lies
// over it. Subviews are not drawn here.
void ZLVView::drawSnapshot(ZLVSnapshotCanvas& canvas) const {
    const ZLVRect box = bounds();
    const double radius = _layer->cornerRadius();
    if (const auto color = backgroundColor()) {
        canvas.fillRect(box, radius, *color);
    }
    if (_layer->borderWidth() > 0.0 && _layer->borderColor()) {
        canvas.strokeRect(box, radius, _layer->borderWidth(), *_layer->borderColor());
    }
}

void ZLVView::setNeedsDisplay() {
    _needsDisplay = true;
    if (ZLVWindow* window = this->window()) {
        window->scheduleUpdatePass();
    }
}

// Display has no "below" mark, so the walk visits the whole subtree and draws the views that asked
// for it.
void ZLVView::runDisplayPass() {
    if (_needsDisplay) {
        // Lowered first, so that a setNeedsDisplay() from within drawRect() is kept for the next
        // pass.
        _needsDisplay = false;
        drawRect(bounds());
    }
    const auto subviews = _subviews;
    for (const auto& subview : subviews) {
        if (subview->_superview == this) {
            subview->runDisplayPass();
        }
    }
}

float ZLVView::contentHuggingPriorityForAxis(ZLVLayoutAxis axis) const {
    return _hugging[viewAxisIndex(axis)];
}

void ZLVView::setContentHuggingPriority(float priority, ZLVLayoutAxis axis) {
    _hugging[viewAxisIndex(axis)] = priority;
    setNeedsLayout();
}

float ZLVView::contentCompressionResistancePriorityForAxis(ZLVLayoutAxis axis) const {
    return _compressionResistance[viewAxisIndex(axis)];
}

void ZLVView::setContentCompressionResistancePriority(float priority, ZLVLayoutAxis axis) {
    _compressionResistance[viewAxisIndex(axis)] = priority;
    setNeedsLayout();
}

void ZLVView::addLayoutGuide(std::shared_ptr<ZLVLayoutGuide> guide) {
    if (!guide || guide->_owningView == this) {
        return;
    }
    if (guide->_owningView != nullptr) {
        // Taking the guide from its former view also deactivates the constraints that name it.
        guide->_owningView->removeLayoutGuide(guide.get());
    }
    guide->_owningView = this;
    _layoutGuides.push_back(std::move(guide));
}

void ZLVView::removeLayoutGuide(const ZLVLayoutGuide* guide) {
    const auto at = std::find_if(_layoutGuides.begin(), _layoutGuides.end(),
                                 [&](const auto& owned) { return owned.get() == guide; });
    if (at == _layoutGuides.end()) {
        return;
    }
    // Keeps the guide alive after the erase for the steps that follow.
    const auto removed = *at;
    _layoutGuides.erase(at);
    // Done while the guide still knows its view, which is cleared on the next line.
    ZLVLayoutConstraint::deactivateConstraints(removed->namingConstraints());
    removed->_owningView = nullptr;
    if (removed.get() == _safeAreaGuide) {
        // With the pointer cleared, the next safeAreaLayoutGuide() call makes and registers a new
        // guide.
        _safeAreaGuide = nullptr;
        std::erase(viewsWithSafeAreaGuides, this);
    }
    if (removed.get() == _marginsGuide) {
        _marginsGuide = nullptr;
    }
}

std::string ZLVView::layoutDescription() const {
    std::string text = ZLVClassNameOf(*this);
    if (accessibilityIdentifier()) {
        text += "(" + *accessibilityIdentifier() + ")";
    }
    return text;
}

// Must run before the subtree is detached. Constraints held inside the subtree go along with it,
// so only the ancestors' lists are searched.
void ZLVView::deactivateConstraintsLeavingSubtree() {
    const auto inSubtree = [this](ZLVLayoutItem* item) {
        ZLVView* view = item != nullptr ? item->owningLayoutView() : nullptr;
        return view != nullptr && view->isDescendantOfView(this);
    };
    for (ZLVView* ancestor = _superview; ancestor != nullptr; ancestor = ancestor->_superview) {
        // A copy, because deactivating a constraint can take it out of the list being walked.
        const auto held = ancestor->_constraints;
        for (const auto& constraint : held) {
            // One end inside is enough: a constraint between a label that leaves and an icon that
            // stays is switched off. A missing item counts as outside.
            if (inSubtree(constraint->firstItem()) || inSubtree(constraint->secondItem())) {
                constraint->setActive(false);
            }
        }
    }
}

void ZLVView::holdConstraint(std::shared_ptr<ZLVLayoutConstraint> constraint) {
    _constraints.push_back(constraint);
    constraintChanged(*constraint);
}

void ZLVView::constraintChanged(const ZLVLayoutConstraint& constraint) {
    setNeedsLayout();
    // A constraint on the view's own size can matter to the region above, so the superview is
    // marked as well.
    if (constraint.isOwnSize() && _superview != nullptr) {
        _superview->setNeedsSolve();
    }
}

void ZLVView::releaseConstraint(const ZLVLayoutConstraint& constraint) {
    const auto at = std::find_if(_constraints.begin(), _constraints.end(),
                                 [&](const auto& held) { return held.get() == &constraint; });
    if (at != _constraints.end()) {
        // The list may hold the last reference, and the parameter refers to the same object; this
        // copy keeps it valid to the end of the block.
        const auto released = *at;
        // Asked before the holder is dropped and used after the erase.
        const bool ownSize = released->isOwnSize();
        released->dropHolder();
        _constraints.erase(at);
        setNeedsLayout();
        if (ownSize && _superview != nullptr) {
            _superview->setNeedsSolve();
        }
    }
}

// Animations.

std::shared_ptr<ZLVViewAnimation>
ZLVView::animateWithDuration(double duration, std::function<void()> animations,
                             std::function<void(bool finished)> completion) {
    // The short form: no delay, easing at both ends and no spring.
    return ZLVViewAnimation::start(duration, 0.0, AnimationOptions::curveEaseInOut, std::nullopt,
                                   std::move(animations), std::move(completion));
}

std::shared_ptr<ZLVViewAnimation>
ZLVView::animateWithDuration(double duration, double delay, uint64_t options,
                             std::function<void()> animations,
                             std::function<void(bool finished)> completion) {
    return ZLVViewAnimation::start(duration, delay, options, std::nullopt, std::move(animations),
                                   std::move(completion));
}

std::shared_ptr<ZLVViewAnimation> ZLVView::animateWithDurationUsingSpring(
    double duration, double delay, double dampingRatio, double initialVelocity, uint64_t options,
    std::function<void()> animations, std::function<void(bool finished)> completion) {
    return ZLVViewAnimation::start(duration, delay, options,
                                   ZLVViewAnimation::Spring{dampingRatio, initialVelocity},
                                   std::move(animations), std::move(completion));
}

// Accessibility and the responder chain.

ZLVRect ZLVView::defaultAccessibilityFrame() const {
    // Null asks for the coordinates of the root, which is the window when the view is in one.
    return convertRectToView(bounds(), nullptr);
}

ZLVResponder* ZLVView::nextResponder() const {
    if (_viewController != nullptr) {
        return _viewController;
    }
    return _superview;
}

// The text dump.

std::string ZLVView::dumpTree() const {
    std::string text;
    dumpInto(text, 0);
    return text;
}

// Writes one line per view, indented by two spaces a level (four at depth 2), then its subviews in
// list order, back to front. Visible state and an alpha of 1 are left out, so a line shows what
// departs from them.
void ZLVView::dumpInto(std::string& text, int depth) const {
    text.append(static_cast<size_t>(depth) * 2, ' ');
    text += ZLVClassNameOf(*this);
    if (accessibilityIdentifier()) {
        text += " id=" + dumpQuoted(*accessibilityIdentifier());
    }
    const ZLVRect box = frame();
    text += " frame=(" + viewDumpNumber(box.origin.x) + " " + viewDumpNumber(box.origin.y) + " " +
            viewDumpNumber(box.size.width) + " " + viewDumpNumber(box.size.height) + ")";
    if (isHidden()) {
        text += " hidden";
    }
    if (alpha() != 1.0) {
        text += " alpha=" + viewDumpNumber(alpha());
    }
    const std::string attributes = dumpAttributes();
    if (!attributes.empty()) {
        text += " " + attributes;
    }
    text += "\n";
    for (const auto& subview : _subviews) {
        subview->dumpInto(text, depth + 1);
    }
}

// Escapes quotes, backslashes and newlines, so that the text stays on its dump line and its end
// can be told: a"b is written as "a\"b".
std::string ZLVView::dumpQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + "\"";
}
