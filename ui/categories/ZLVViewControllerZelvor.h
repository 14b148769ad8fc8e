#pragma once

#include <functional>
#include <memory>

class ZLVViewController;

// What the library adds to the platform's view controller: a child that slides in from the right over
// its parent's view, and slides out again. Each slide takes kSlideSeconds on the main loop's clock, with
// the ease-out curve.
//
// Sliding in (zlv_transitionTo): the parent hears viewWillDisappear, the child becomes its child and
// the child's view covers the parent's bounds, starting one bounds' width to the right; at the end of
// the slide the child hears didMoveToParentViewController, the parent viewDidDisappear, then the
// completion runs. A child whose view is in a view already is refused with the error line
// "VC already added!", and so are an absent child and a call off the main thread (with "Should be
// called on main thread"): nothing changes and the completion never runs.
//
// Sliding out (zlv_popBackWithCompletion): the parent hears viewWillAppear; the child's view slides one
// width to the right; at the end the child's view is reset, taken out of its superview and the child out
// of its parent (willMoveToParentViewController none first), the parent hears viewDidAppear, then the
// completion runs.
//
// Leaving a drawer (dismissFromDrawer): when the controller's parent is a ZLVDrawerViewController, the
// drawer hears that it will leave its parent and closes with animation; when the close ends, the drawer
// takes its view out of the host and leaves its parent, then the completion runs. The close holds the
// drawer weakly: when the drawer is gone by then, only the completion runs. A controller in no drawer is
// dismissed with animation instead, and the completion runs when that ends.
//
// Main thread only. The slides keep both controllers alive until they end.
class ZLVViewControllerZelvor {
public:
    static constexpr double kSlideSeconds = 0.4;

    static void zlv_transitionTo(const std::shared_ptr<ZLVViewController>& parent,
                                 const std::shared_ptr<ZLVViewController>& child,
                                 std::function<void()> completion = {});
    static void zlv_popBackWithCompletion(const std::shared_ptr<ZLVViewController>& child,
                                          std::function<void()> completion = {});
    static void dismissFromDrawer(const std::shared_ptr<ZLVViewController>& controller,
                                  std::function<void()> completion = {});

    ZLVViewControllerZelvor() = delete;
};
