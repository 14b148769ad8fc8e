#pragma once

#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/widget/ZLVDrawerState.h"
#include "ui/widget/ZLVDrawerViewControllerChildProtocol.h"
#include "ui/widget/ZLVDrawerViewControllerDelegate.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class ZLVLayoutConstraint;
class ZLVPanGestureRecognizer;
class ZLVScrollView;
class ZLVView;
class ZLVViewAnimation;

// The bottom sheet of the map widget: it holds one child screen and slides over the lower part of the
// host view between three states (ZLVDrawerState). Frame: y grows downwards from the host view's top;
// every position is the y of the drawer's top edge in the host view, in points.
//
// Positions, recomputed at every layout pass while the drawer has a parent (H = the host's height):
//   bottom margin = host's bottom safe-area inset + 20, top margin = host's top safe-area inset + 20;
//   collapsed height = child's collapsed content height (50 when none) + bottom margin;
//   expanded height = bottom margin + child's expanded content height when that is at least 0 and
//     leaves the top margin free, else H − top margin (the tallest);
//   closed = H, collapsed = H − collapsed height, expanded = H − expanded height.
// The drawer view is as tall as its expanded part; its top constraint holds the current state's
// position. The handle hides when collapsed and expanded heights are equal (nothing to drag).
//
// Dragging (the view's own pan, or the child's list at its top handing its drag over) follows the
// finger between the two positions and resists beyond them: below collapsed by the power 0.9 of the
// overshoot, above expanded by the power 0.6. On release a flick of kFlickSpeed or more goes to the
// other open state; otherwise the nearer one wins, collapsed at the exact midpoint. A drag never closes
// the drawer; closed is reached only by a call.
//
// The child, its list and its keyboard responder are the child's: the drawer holds the list and the
// responder weakly, the delegate weakly, and its animations hold the drawer weakly. Main thread only.
class ZLVDrawerViewController : public ZLVViewController {
public:
    static constexpr double kMarginAboveSafeArea = 20.0;
    static constexpr double kContentHeightWithoutChild = 50.0;
    // Points per second of vertical release speed from which a release is a flick.
    static constexpr double kFlickSpeed = 500.0;
    static constexpr double kBelowCollapsedResistance = 0.9;
    static constexpr double kAboveExpandedResistance = 0.6;
    // The spring of every animated move.
    static constexpr double kMoveSeconds = 0.5;
    static constexpr double kMoveDampingRatio = 0.7;
    static constexpr double kMoveInitialVelocity = 5.0;

    ZLVDrawerViewController();
    ~ZLVDrawerViewController() override;

    std::shared_ptr<ZLVDrawerViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVDrawerViewControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    bool isDraggingEnabled() const { return _isDraggingEnabled; }
    void setIsDraggingEnabled(bool enabled) { _isDraggingEnabled = enabled; }

    // Puts the child's view into containerView (pinned on all four sides), makes it a child view
    // controller, and takes its list (whose drag at the top the drawer may take over) and its keyboard
    // responder (resigned when the drawer moves away from expanded or is dragged). Resets initialState
    // to collapsed.
    template <typename Child>
    requires std::derived_from<Child, ZLVViewController> &&
        std::derived_from<Child, ZLVDrawerViewControllerChildProtocol>
    void embedChild(const std::shared_ptr<Child>& child,
                    const std::shared_ptr<ZLVScrollView>& trackingScrollView = {},
                    const std::shared_ptr<ZLVResponder>& keyboardResponder = {}) {
        embedChildController(child, child.get(), trackingScrollView, keyboardResponder);
    }
    // None until a child is embedded.
    const std::shared_ptr<ZLVViewController>& childViewController() const { return _childViewController; }
    ZLVDrawerViewControllerChildProtocol* child() const { return _child; }

    // Makes the drawer a child of `parent` with its view in the parent's host view (the parent's
    // drawerParentViewForDrawer when it adopts ZLVDrawerViewControllerParentProtocol, else its view),
    // its top one host height down until the next layout pass corrects it. Animated: the drawer starts
    // closed and slides to initialState when it appears.
    void addToParent(ZLVViewController& parent, bool animated);
    // The view the drawer's view sits in; none without a parent.
    std::shared_ptr<ZLVView> hostView();

    // Tells the child and the delegate, resigns the keyboard unless the target is expanded, and moves
    // the top edge. Animated: one spring (kMoveSeconds), and the completion hears the animation's
    // finished flag; the answer is that animation (none when not animated), so a caller may stop it.
    // Not animated: at once, and the completion hears true. Without a parent only the state changes and
    // the child and delegate hear of it.
    std::shared_ptr<ZLVViewAnimation> moveToState(ZLVDrawerState state, bool animated,
                                                  std::function<void(bool finished)> completion = {});

    // The drag handlers (the view's pan, and the tracking list's own pan).
    void handlePanGesture(ZLVPanGestureRecognizer& recognizer);
    void handleTrackingScrollViewWithPanGesture(ZLVPanGestureRecognizer& recognizer);

    ZLVDrawerState initialState() const { return _initialState; }
    void setInitialState(ZLVDrawerState state) { _initialState = state; }
    const std::optional<ZLVDrawerState>& currentState() const { return _currentState; }
    std::shared_ptr<ZLVResponder> keyboardResponder() const { return _keyboardResponder.lock(); }
    void setKeyboardResponder(const std::shared_ptr<ZLVResponder>& responder) {
        _keyboardResponder = responder;
    }
    std::shared_ptr<ZLVScrollView> trackingScrollView() const { return _trackingScrollView.lock(); }
    // Leaves the previous list's pan and joins the new one's.
    void setTrackingScrollView(const std::shared_ptr<ZLVScrollView>& scrollView);
    const std::shared_ptr<ZLVView>& handleView() const { return _handleView; }
    const std::shared_ptr<ZLVView>& containerView() const { return _containerView; }
    const std::map<ZLVDrawerState, double>& statePositions() const { return _statePositions; }
    const std::shared_ptr<ZLVLayoutConstraint>& topConstraint() const { return _topConstraint; }
    const std::shared_ptr<ZLVLayoutConstraint>& heightConstraint() const { return _heightConstraint; }
    const std::optional<double>& panGestureBeganPosition() const { return _panGestureBeganPosition; }
    bool shouldAnimateTransition() const { return _shouldAnimateTransition; }
    bool shouldBlockScrollViewOnCurrentGesture() const { return _shouldBlockScrollViewOnCurrentGesture; }
    // The recogniser of the drawer's own drag; none before the view is loaded.
    const std::shared_ptr<ZLVPanGestureRecognizer>& panGestureRecognizer() const {
        return _panGestureRecognizer;
    }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

private:
    void embedChildController(const std::shared_ptr<ZLVViewController>& controller,
                              ZLVDrawerViewControllerChildProtocol* child,
                              const std::shared_ptr<ZLVScrollView>& trackingScrollView,
                              const std::shared_ptr<ZLVResponder>& keyboardResponder);
    // Recomputes statePositions and the handle from the host's height and safe area.
    void updateStatePositions();
    // The current state's position into the top constraint, the expanded part's height into the height
    // constraint.
    void applyStatePositions();
    void resignKeyboardResponder();
    // The state a drag released with the top edge at `top` and that vertical speed (points per second,
    // positive downwards) settles in.
    ZLVDrawerState stateAfterRelease(double top, double velocity) const;
    // The child and the delegate hear that the move to `state` ended.
    void didMoveToState(ZLVDrawerState state);

    std::weak_ptr<ZLVDrawerViewControllerDelegate> _delegate;
    bool _isDraggingEnabled = true;
    std::shared_ptr<ZLVViewController> _childViewController;
    ZLVDrawerViewControllerChildProtocol* _child = nullptr; // the same object as _childViewController
    ZLVDrawerState _initialState = ZLVDrawerState::collapsed;
    std::optional<ZLVDrawerState> _currentState;
    std::weak_ptr<ZLVResponder> _keyboardResponder;
    std::weak_ptr<ZLVScrollView> _trackingScrollView;
    std::shared_ptr<ZLVView> _handleView;
    std::shared_ptr<ZLVView> _containerView;
    std::map<ZLVDrawerState, double> _statePositions;
    std::shared_ptr<ZLVLayoutConstraint> _topConstraint;
    std::shared_ptr<ZLVLayoutConstraint> _heightConstraint;
    std::optional<double> _panGestureBeganPosition;
    bool _shouldAnimateTransition = false;
    bool _shouldBlockScrollViewOnCurrentGesture = false;
    std::shared_ptr<ZLVPanGestureRecognizer> _panGestureRecognizer;
};
