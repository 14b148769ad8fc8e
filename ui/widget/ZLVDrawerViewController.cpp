/*
 * Moves a sheet between closed, collapsed and expanded positions over a host view, by animation or
 * by drag. A layout pass recomputes _statePositions, the drawer's top in host coordinates for each
 * state, and writes the position of _currentState into the top constraint. moveToState() changes
 * _currentState and lets layout carry the view there; a drag sets the frame directly and calls
 * moveToState() on release. A tracked scroll view can feed its own drag into the same handler.
 * Embed the child before the view loads and before addToParent(), because the child supplies the
 * background colour and the content heights.
 */
#include "ui/widget/ZLVDrawerViewController.h"

#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutCheck.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/widget/ZLVDrawerViewControllerParentProtocol.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr double kCornerRadius = 8.0;
constexpr double kHandleTop = 4.0;
constexpr double kHandleWidth = 60.0;
constexpr double kHandleHeight = 4.0;
constexpr double kContainerTop = 10.0;
// Below the drawer's bottom edge, so that the spring's overshoot shows no gap under the sheet.
constexpr double kFillerHeight = 100.0;
// The filler starts 10 above the container's bottom and is 100 tall, so with the container ending
// at the drawer's edge, 90 hang below it.
constexpr double kFillerOverlap = 10.0;
constexpr float kContainerBottomPriority = 999.0f;

// Empty while no shared pointer owns the drawer; a drag handler made at that time would ignore its
// drags.
std::weak_ptr<ZLVDrawerViewController> weakDrawer(ZLVDrawerViewController& drawer) {
    return std::static_pointer_cast<ZLVDrawerViewController>(drawer.weak_from_this().lock());
}

// Drag handlers hold the drawer weakly: a recogniser may outlive it.
ZLVGestureRecognizer::Action panAction(ZLVDrawerViewController& drawer,
                                       void (ZLVDrawerViewController::*handler)(ZLVPanGestureRecognizer&)) {
    // The cast below holds because these actions are added to pan recognisers only; another kind
    // of recogniser must not be given one.
    return [weak = weakDrawer(drawer), handler](ZLVGestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) {
            ((*self).*handler)(static_cast<ZLVPanGestureRecognizer&>(recognizer));
        }
    };
}

// Every layout pass applies the positions again, and a constant set asks its holder for another pass:
// an unchanged one is left alone so that the passes come to rest.
void setConstant(ZLVLayoutConstraint& constraint, double constant) {
    if (constraint.constant() != constant) {
        constraint.setConstant(constant);
    }
}

} // namespace

ZLVDrawerViewController::ZLVDrawerViewController()
    : _handleView(std::make_shared<ZLVView>()), _containerView(std::make_shared<ZLVView>()) {}

// Targets are keyed by the drawer's address. The scroll view may outlive the drawer, and without
// this step the inert handler would stay registered there.
ZLVDrawerViewController::~ZLVDrawerViewController() {
    if (const auto scrollView = _trackingScrollView.lock()) {
        scrollView->panGestureRecognizer().removeTarget(this);
    }
}

// Uses _containerView, which exists from construction on. The child pointer is raw and is called
// without an expiry check, so its object must live as long as the drawer may call it.
// _initialState is reset to collapsed here, so a different starting state has to be set after
// embedding.
void ZLVDrawerViewController::embedChildController(const std::shared_ptr<ZLVViewController>& controller,
                                                   ZLVDrawerViewControllerChildProtocol* child,
                                                   const std::shared_ptr<ZLVScrollView>& trackingScrollView,
                                                   const std::shared_ptr<ZLVResponder>& keyboardResponder) {
    const auto childView = controller->view();
    childView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->addSubview(childView);
    ZLVLayoutConstraint::activateConstraints(
        {childView->topAnchor().constraintEqualToAnchor(_containerView->topAnchor()),
         childView->bottomAnchor().constraintEqualToAnchor(_containerView->bottomAnchor()),
         childView->leadingAnchor().constraintEqualToAnchor(_containerView->leadingAnchor()),
         childView->trailingAnchor().constraintEqualToAnchor(_containerView->trailingAnchor())});
    addChildViewController(controller);
    controller->didMoveToParentViewController(this);
    _childViewController = controller;
    _child = child;
    _initialState = ZLVDrawerState::collapsed;
    setTrackingScrollView(trackingScrollView);
    _keyboardResponder = keyboardResponder;
}

// Passing null ends the tracking. The old target goes first, so setting the same scroll view twice
// leaves one handler and a drag is not processed twice.
void ZLVDrawerViewController::setTrackingScrollView(const std::shared_ptr<ZLVScrollView>& scrollView) {
    if (const auto previous = _trackingScrollView.lock()) {
        previous->panGestureRecognizer().removeTarget(this);
    }
    _trackingScrollView = scrollView;
    if (scrollView) {
        scrollView->panGestureRecognizer().addTarget(
            this, panAction(*this, &ZLVDrawerViewController::handleTrackingScrollViewWithPanGesture));
    }
}

void ZLVDrawerViewController::addToParent(ZLVViewController& parent, bool animated) {
    _shouldAnimateTransition = animated;
    // An animated drawer begins closed and waits for viewDidAppear() to slide it to _initialState;
    // otherwise the first layout pass puts it there directly.
    _currentState = animated ? ZLVDrawerState::closed : _initialState;
    // The parent link has to exist before hostView() is asked, which returns none without a
    // parent.
    parent.addChildViewController(std::static_pointer_cast<ZLVViewController>(shared_from_this()));
    const auto host = hostView();
    const auto drawerView = view();
    host->addSubview(drawerView);
    drawerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    const double height = host->bounds().size.height;
    // The top starts at the host's bottom edge, out of sight, and the drawer is as tall as the
    // host, until a layout pass replaces both constants.
    _topConstraint = drawerView->topAnchor().constraintEqualToAnchor(host->topAnchor(), height);
    _heightConstraint = drawerView->heightAnchor().constraintEqualToConstant(height);
    ZLVLayoutConstraint::activateConstraints(
        {_topConstraint, _heightConstraint,
         drawerView->leadingAnchor().constraintEqualToAnchor(host->leadingAnchor()),
         drawerView->trailingAnchor().constraintEqualToAnchor(host->trailingAnchor())});
    didMoveToParentViewController(&parent);
}

// A parent may name the view that carries the drawer. If it does not implement the protocol, or
// returns none, its main view serves instead; without a parent there is no host, and callers have
// to check for that.
std::shared_ptr<ZLVView> ZLVDrawerViewController::hostView() {
    ZLVViewController* parent = parentViewController();
    if (parent == nullptr) {
        return nullptr;
    }
    if (auto* hosting = dynamic_cast<ZLVDrawerViewControllerParentProtocol*>(parent)) {
        if (auto view = hosting->drawerParentViewForDrawer(*this)) {
            return view;
        }
    }
    return parent->view();
}

void ZLVDrawerViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    const auto drawerView = view();
    drawerView->setAccessibilityIdentifier("map-widget-drawer");
    // A card over the map: it covers the map's texts, the loading view's and a drawer's beneath.
    ZLVLayoutCheck::setOverlay(*drawerView, true);
    _panGestureRecognizer = std::make_shared<ZLVPanGestureRecognizer>(
        this, panAction(*this, &ZLVDrawerViewController::handlePanGesture));
    drawerView->addGestureRecognizer(_panGestureRecognizer);

    ZLVLayer& layer = *drawerView->layer();
    layer.setCornerRadius(kCornerRadius);
    // Read once, as the view loads: a child embedded later does not change it. The filler below
    // copies this colour so that the two look like one sheet.
    drawerView->setBackgroundColor(_child != nullptr ? _child->drawerBackgroundColor(*this)
                                                     : ZLVColor::white());
    layer.setShadowOffset({0.0, 1.0});
    layer.setShadowRadius(4.0);
    layer.setShadowColor(ZLVColor::black());
    layer.setShadowOpacity(0.3);
    // Clipping would cut off the shadow and the filler, which both reach outside the drawer's
    // bounds.
    drawerView->setClipsToBounds(false);

    _handleView->setAccessibilityIdentifier("map-widget-drawer-handle-view");
    _handleView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _handleView->setBackgroundColor(ZLVColorZelvor::colorWithHexString("D1D1D6"));
    _handleView->setOpaque(true);
    _handleView->layer()->setCornerRadius(kHandleHeight / 2.0);
    drawerView->addSubview(_handleView);
    ZLVLayoutConstraint::activateConstraints(
        {_handleView->topAnchor().constraintEqualToAnchor(drawerView->topAnchor(), kHandleTop),
         _handleView->centerXAnchor().constraintEqualToAnchor(drawerView->centerXAnchor()),
         _handleView->widthAnchor().constraintEqualToConstant(kHandleWidth),
         _handleView->heightAnchor().constraintEqualToConstant(kHandleHeight)});

    _containerView->setBackgroundColor(ZLVColor::clear());
    _containerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    drawerView->addSubview(_containerView);
    const auto containerBottom =
        _containerView->bottomAnchor().constraintEqualToAnchor(drawerView->bottomAnchor());
    // One below the required 1000, so that this constraint yields instead of conflicting when the
    // child's own required heights do not fit the drawer.
    containerBottom->setPriority(kContainerBottomPriority);
    ZLVLayoutConstraint::activateConstraints(
        {containerBottom,
         _containerView->leadingAnchor().constraintEqualToAnchor(drawerView->leadingAnchor()),
         _containerView->trailingAnchor().constraintEqualToAnchor(drawerView->trailingAnchor()),
         _containerView->topAnchor().constraintEqualToAnchor(drawerView->topAnchor(), kContainerTop)});

    // Behind the container, so it never covers the child's content.
    const auto filler = std::make_shared<ZLVView>();
    filler->setBackgroundColor(drawerView->backgroundColor());
    filler->setTranslatesAutoresizingMaskIntoConstraints(false);
    drawerView->insertSubviewBelowSubview(filler, _containerView.get());
    ZLVLayoutConstraint::activateConstraints(
        {filler->leadingAnchor().constraintEqualToAnchor(drawerView->leadingAnchor()),
         filler->trailingAnchor().constraintEqualToAnchor(drawerView->trailingAnchor()),
         filler->heightAnchor().constraintEqualToConstant(kFillerHeight),
         filler->topAnchor().constraintEqualToAnchor(_containerView->bottomAnchor(), -kFillerOverlap)});
}

// Computing before applying lets a new host size, safe area or child content height take effect in
// the same pass.
void ZLVDrawerViewController::viewWillLayoutSubviews() {
    ZLVViewController::viewWillLayoutSubviews();
    if (parentViewController() == nullptr) {
        return;
    }
    updateStatePositions();
    applyStatePositions();
}

// Positions count down from the host's top, so a taller drawer has a smaller value. Take a host
// 800 tall, a bottomMargin of 40 and a topMargin of 60. Collapsed content of 60 gives a height of
// 100 and a top at 700; expanded content of 500 gives 540 and a top at 260.
void ZLVDrawerViewController::updateStatePositions() {
    const auto host = hostView();
    if (!host) {
        return;
    }
    const double height = host->bounds().size.height;
    const ZLVEdgeInsets insets = host->safeAreaInsets();
    const double bottomMargin = insets.bottom + kMarginAboveSafeArea;
    const double topMargin = insets.top + kMarginAboveSafeArea;

    std::optional<double> collapsedContent;
    std::optional<double> expandedContent;
    if (_child != nullptr) {
        collapsedContent = _child->drawerContentHeight(*this, ZLVDrawerState::collapsed);
        expandedContent = _child->drawerContentHeight(*this, ZLVDrawerState::expanded);
    }
    const double collapsedHeight = collapsedContent.value_or(kContentHeightWithoutChild) + bottomMargin;
    const double tallest = height - topMargin;
    // Content that is absent, negative or too tall gives way to the tallest drawer. In the same
    // host, content of 720 would need 760, which is not below the 740 available, so the top rests
    // at 60.
    const double expandedHeight =
        expandedContent && *expandedContent >= 0.0 && bottomMargin + *expandedContent < tallest
            ? bottomMargin + *expandedContent
            : tallest;
    // Equal heights leave nothing to drag between, so the grip disappears.
    _handleView->setHidden(collapsedHeight == expandedHeight);
    _statePositions = {{ZLVDrawerState::closed, height},
                       {ZLVDrawerState::collapsed, height - collapsedHeight},
                       {ZLVDrawerState::expanded, height - expandedHeight}};
}

// The drawer keeps its expanded height in each state, so a collapsed one hangs below the host:
// with tops at 700 and 260 in a host 800 tall, it is 540 high and shows 100. Until positions are
// known the fallback is 0.0, which means the host's top and its full height.
void ZLVDrawerViewController::applyStatePositions() {
    const auto host = hostView();
    if (!host) {
        return;
    }
    const auto positionOf = [this](ZLVDrawerState state) -> std::optional<double> {
        const auto found = _statePositions.find(state);
        return found == _statePositions.end() ? std::nullopt : std::optional<double>(found->second);
    };
    if (_currentState && _topConstraint) {
        setConstant(*_topConstraint, positionOf(*_currentState).value_or(0.0));
    }
    if (_heightConstraint) {
        setConstant(*_heightConstraint,
                    host->bounds().size.height - positionOf(ZLVDrawerState::expanded).value_or(0.0));
    }
}

void ZLVDrawerViewController::viewDidAppear(bool animated) {
    ZLVViewController::viewDidAppear(animated);
    if (!_shouldAnimateTransition) {
        return;
    }
    // Slides in once: a later appearance (after a screen presented over the widget) leaves the drawer
    // where the user put it.
    _shouldAnimateTransition = false;
    // Settles the child and the parent at the closed position first, so that the animation covers
    // the slide and not the views' first layout.
    if (!childViewControllers().empty()) {
        childViewControllers().front()->view()->layoutIfNeeded();
    }
    if (ZLVViewController* parent = parentViewController()) {
        parent->view()->layoutIfNeeded();
    }
    moveToState(_initialState, true);
}

// The order matters: the child hears of the move first, then the delegate, the keyboard goes,
// pending layout settles under the old state, and only then does _currentState change. The result
// is the running animation, or null for an unanimated move, whose callbacks have already run on
// return.
std::shared_ptr<ZLVViewAnimation>
ZLVDrawerViewController::moveToState(ZLVDrawerState state, bool animated,
                                     std::function<void(bool finished)> completion) {
    if (_child != nullptr) {
        _child->willMoveToDrawerState(*this, state);
    }
    const auto delegate = _delegate.lock();
    if (delegate && _child != nullptr) {
        delegate->drawerWillMoveToState(*this, state);
    }
    if (state != ZLVDrawerState::expanded) {
        resignKeyboardResponder();
    }
    ZLVViewController* parent = parentViewController();
    // Flushes pending layout outside the animation; otherwise unrelated changes would glide along
    // with the drawer.
    if (parent != nullptr) {
        parent->view()->layoutIfNeeded();
    }
    _currentState = state;
    applyStatePositions();
    // A drag sets the frame itself, under an unchanged constraint: the move puts the drawer back under its
    // constraints.
    if (const auto host = hostView()) {
        host->setNeedsLayout();
    }

    if (!animated) {
        if (parent != nullptr) {
            parent->view()->layoutIfNeeded();
        }
        didMoveToState(state);
        if (completion) {
            completion(true);
        }
        return nullptr;
    }
    const auto weak = weakDrawer(*this);
    return ZLVView::animateWithDurationUsingSpring(
        kMoveSeconds, 0.0, kMoveDampingRatio, kMoveInitialVelocity, ZLVView::AnimationOptions::curveEaseOut,
        [weak] {
            // The constant is already changed; laying out inside the animation block is what makes
            // the frame travel to it.
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (ZLVViewController* host = self->parentViewController()) {
                host->view()->layoutIfNeeded();
            }
        },
        [weak, state, completion = std::move(completion)](bool finished) {
            // The drawer reports the state this move aimed at, even when finished is false. The
            // caller's completion runs even if the drawer is gone by then.
            if (const auto self = weak.lock()) {
                self->didMoveToState(state);
            }
            if (completion) {
                completion(finished);
            }
        });
}

void ZLVDrawerViewController::didMoveToState(ZLVDrawerState state) {
    if (_child != nullptr) {
        _child->didMoveToDrawerState(*this, state);
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->drawerDidMoveToState(*this, state);
    }
}

void ZLVDrawerViewController::resignKeyboardResponder() {
    const auto responder = _keyboardResponder.lock();
    if (responder && responder->isFirstResponder()) {
        responder->resignFirstResponder();
    }
}

void ZLVDrawerViewController::handlePanGesture(ZLVPanGestureRecognizer& recognizer) {
    if (!_isDraggingEnabled) {
        return;
    }
    resignKeyboardResponder();
    const auto drawerView = view();
    const double translation = recognizer.translationInView(drawerView.get()).y;
    switch (recognizer.state()) {
    case ZLVGestureRecognizer::State::began:
        // Later translations are added to this start, so a drawer caught anywhere moves on from
        // where it was.
        _panGestureBeganPosition = drawerView->frame().origin.y;
        break;
    case ZLVGestureRecognizer::State::changed: {
        const auto collapsed = _statePositions.find(ZLVDrawerState::collapsed);
        const auto expanded = _statePositions.find(ZLVDrawerState::expanded);
        if (collapsed == _statePositions.end() || expanded == _statePositions.end()) {
            return;
        }
        const double p1 = collapsed->second;
        const double p2 = expanded->second;
        const double proposed = translation + _panGestureBeganPosition.value_or(0.0);
        double top = proposed;
        double progress = 0.0;
        // Past either end the drawer moves by a power of the excess distance instead of following
        // the finger one to one. Progress stays at 0 below the collapsed position and at 1 above
        // the expanded one.
        if (proposed > p1) {
            top = p1 +
                  std::pow(static_cast<float>(proposed - p1), static_cast<float>(kBelowCollapsedResistance));
        } else if (proposed < p2) {
            top = p2 -
                  std::pow(static_cast<float>(p2 - proposed), static_cast<float>(kAboveExpandedResistance));
            progress = 1.0;
        } else if (p1 > p2) {
            // With p1 at 700, p2 at 260 and proposed at 480, progress is 220 / 440 = 0.5. The
            // condition on this branch keeps equal positions from dividing by zero.
            progress = (p1 - proposed) / (p1 - p2);
        }
        ZLVRect frame = drawerView->frame();
        frame.origin.y = top;
        drawerView->setFrame(frame);
        if (_child != nullptr) {
            _child->drawerTransitionProgress(*this, progress);
        }
        break;
    }
    case ZLVGestureRecognizer::State::ended: {
        if (_topConstraint) {
            // The drag moved only the frame, so the constraint takes over the release position
            // before the layout pass below.
            _topConstraint->setConstant(drawerView->frame().origin.y);
        }
        if (ZLVViewController* parent = parentViewController()) {
            parent->view()->layoutIfNeeded();
        }
        _panGestureBeganPosition.reset();
        moveToState(
            stateAfterRelease(drawerView->frame().origin.y, recognizer.velocityInView(recognizer.view()).y),
            true);
        break;
    }
    default:
        break;
    }
}

// A drag cannot close the drawer: the result is either collapsed or expanded. Velocity is positive
// downwards. A fast release wins over the position when it points to a state other than the
// current one; a flick down on a collapsed drawer falls through to the midpoint test.
ZLVDrawerState ZLVDrawerViewController::stateAfterRelease(double top, double velocity) const {
    if (std::abs(velocity) >= kFlickSpeed) {
        if (velocity > 0.0 && _currentState != ZLVDrawerState::collapsed) {
            return ZLVDrawerState::collapsed;
        }
        if (velocity < 0.0 && _currentState != ZLVDrawerState::expanded) {
            return ZLVDrawerState::expanded;
        }
    }
    const auto collapsed = _statePositions.find(ZLVDrawerState::collapsed);
    const auto expanded = _statePositions.find(ZLVDrawerState::expanded);
    if (collapsed == _statePositions.end() || expanded == _statePositions.end()) {
        return ZLVDrawerState::collapsed;
    }
    // With tops at 700 and 260 the midpoint is 480: a release at 479 expands, one at 480
    // collapses.
    const double midpoint = (collapsed->second + expanded->second) / 2.0;
    return top < midpoint ? ZLVDrawerState::expanded : ZLVDrawerState::collapsed;
}

void ZLVDrawerViewController::handleTrackingScrollViewWithPanGesture(ZLVPanGestureRecognizer& recognizer) {
    const auto scrollView = _trackingScrollView.lock();
    if (!scrollView) {
        return;
    }
    const double velocity = recognizer.velocityInView(recognizer.view()).y;
    const double offset = scrollView->contentOffset().y;
    bool handOver = false;
    switch (recognizer.state()) {
    case ZLVGestureRecognizer::State::began:
        // A pull down on a list at its top moves the drawer instead. Each drag decides afresh, so that a
        // hand-over cut short (cancelled) does not take the next drag of the list.
        _shouldBlockScrollViewOnCurrentGesture = velocity > 0.0 && offset <= 0.0;
        handOver = _shouldBlockScrollViewOnCurrentGesture;
        break;
    case ZLVGestureRecognizer::State::changed:
        // The choice made at the start holds for the whole drag. A downward pull begun at offset 0
        // keeps moving the drawer, and one begun at offset 12 keeps scrolling the list, even if
        // the list reaches its top on the way.
        handOver = _shouldBlockScrollViewOnCurrentGesture;
        break;
    case ZLVGestureRecognizer::State::ended:
        // Reads and clears the flag in one step: the end still has to reach handlePanGesture(),
        // which picks the resting state, while the flag is already down for the next drag.
        handOver = std::exchange(_shouldBlockScrollViewOnCurrentGesture, false);
        break;
    case ZLVGestureRecognizer::State::cancelled:
        _shouldBlockScrollViewOnCurrentGesture = false;
        break;
    default:
        break;
    }
    if (!handOver) {
        return;
    }
    // The list holds still while the drawer moves.
    scrollView->setContentOffset({0.0, 0.0});
    // The handler reads state and translation from the list's recogniser, so a handed-over drag
    // goes through the same start, move and release steps as a drag on the drawer itself.
    handlePanGesture(recognizer);
}
