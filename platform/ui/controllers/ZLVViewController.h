#pragma once

#include "platform/ui/controllers/ZLVInterfaceOrientationMask.h"
#include "platform/ui/controllers/ZLVModalPresentationStyle.h"
#include "platform/ui/controllers/ZLVNavigationItem.h"
#include "platform/ui/controllers/ZLVRectEdge.h"
#include "platform/ui/controllers/ZLVStatusBarStyle.h"
#include "platform/ui/controllers/ZLVTransitionCoordinator.h"
#include "platform/ui/graphics/ZLVSize.h"
#include "platform/ui/views/ZLVResponder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZLVNavigationController;
class ZLVTabBarController;
class ZLVView;
class ZLVWindow;

// A view controller of the platform's toolkit: it loads its view lazily, hears the life-cycle calls
// in the platform's order, holds child view controllers, presents and dismisses others, and answers
// the status-bar and orientation questions. Subclasses override the virtual calls; the base versions
// do nothing unless said.
//
// The view: view() loads it on first use (loadView, by default a plain view of the screen's size, then
// viewDidLoad). Life cycle: a controller appears when its view comes into a shown window and
// disappears when it leaves: viewWillAppear, then viewDidAppear; viewWillDisappear, then
// viewDidDisappear. Containers pass these on to the children whose views are in their view. The
// "will" calls come at once; the "did" calls when the transition ends: after kTransitionSeconds on the
// main loop's clock for an animated transition, on the loop's next turn otherwise (see ZLVUIClock).
// The orders are the platform's:
//   present (covering style): presenting viewWillDisappear, presented viewWillAppear, presented
//     viewDidAppear, presenting viewDidDisappear, completion;
//   dismiss: presented viewWillDisappear, presenting viewWillAppear, presented viewDidDisappear,
//     presenting viewDidAppear, completion;
//   push and pop (ZLVNavigationController): the old top's viewWillDisappear, the new top's
//     viewWillAppear, the old top's viewDidDisappear, the new top's viewDidAppear.
// Styles that do not cover the presenter (all but fullScreen and currentContext) leave its appearance
// alone. The presented view goes into the window above the root's view, sized to the window; the
// presenter's view stays where it is.
//
// Ownership: a parent holds its children and the controller it presents; a child knows its parent,
// and a presented controller its presenter, by address (cleared when they go away). Controllers live
// in shared pointers. Main thread only.
class ZLVViewController : public ZLVResponder {
public:
    // How long an animated transition takes on the main loop's clock, in seconds.
    static constexpr double kTransitionSeconds = 0.35;

    enum class Appearance { disappeared, appearing, appeared, disappearing };

    ZLVViewController();
    ~ZLVViewController() override;

    // The view, loaded on first use.
    std::shared_ptr<ZLVView> view();
    // None until loaded.
    std::shared_ptr<ZLVView> viewIfLoaded() const { return _view; }
    bool isViewLoaded() const { return _view != nullptr; }
    void loadViewIfNeeded();
    // For loadView overrides, and to replace a loaded view.
    void setView(std::shared_ptr<ZLVView> view);

    // Life cycle.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Before the window's size changes; the base version passes it on to the children and the
    // presented controller.
    virtual void viewWillTransitionToSize(ZLVSize size, const ZLVTransitionCoordinator& coordinator);
    virtual void willMoveToParentViewController(ZLVViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ZLVViewController* parent) { (void)parent; }

    // Where the controller is in its appearance, and the platform's manual calls that move it (a
    // container passes them on to its children whose views are in its view).
    Appearance appearance() const { return _appearance; }
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // Containment, as the platform does it: adding a child calls its willMoveToParentViewController
    // (the container calls didMove after placing its view); removing calls didMoveToParentViewController
    // with none (the container calls willMove first).
    void addChildViewController(std::shared_ptr<ZLVViewController> child);
    void removeFromParentViewController();
    const std::vector<std::shared_ptr<ZLVViewController>>& childViewControllers() const { return _children; }
    ZLVViewController* parentViewController() const { return _parent; }
    // The nearest ancestor that is one.
    ZLVNavigationController* navigationController() const;
    ZLVTabBarController* tabBarController() const;
    // Swaps two children's views in `from`'s superview, with their appearance calls, over `duration`
    // seconds on the main loop's clock; `to`'s view takes `from`'s frame, and the completion runs at
    // the end with true.
    void transitionFromViewController(const std::shared_ptr<ZLVViewController>& from,
                                      const std::shared_ptr<ZLVViewController>& to, double duration,
                                      std::function<void(bool finished)> completion);

    // Presentation. The controller that presents is the one asked, or, as the platform does, its
    // topmost ancestor (for currentContext and overCurrentContext, the nearest one that defines the
    // presentation context). Refused with a log line, the completion never called, when that one
    // presents already or is in no window, or when the controller is a child, presented already or
    // shown in a window.
    void presentViewController(std::shared_ptr<ZLVViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller or an ancestor presents (and all presented above it), else this
    // controller's own presented ancestor. Nothing, and no completion, when nothing is presented.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    // What this controller or an ancestor presents.
    std::shared_ptr<ZLVViewController> presentedViewController() const;
    // Who presented this controller or an ancestor.
    ZLVViewController* presentingViewController() const;
    ZLVModalPresentationStyle modalPresentationStyle() const { return _modalStyle; }
    void setModalPresentationStyle(ZLVModalPresentationStyle style) { _modalStyle = style; }
    bool definesPresentationContext() const { return _definesPresentationContext; }
    void setDefinesPresentationContext(bool defines) { _definesPresentationContext = defines; }
    bool isBeingPresented() const { return _beingPresented; }
    bool isBeingDismissed() const { return _beingDismissed; }

    // Bars and settings.
    const std::optional<std::string>& title() const { return _title; }
    // Also the navigation item's title, as the platform keeps them.
    void setTitle(std::optional<std::string> title);
    ZLVNavigationItem& navigationItem() { return _navigationItem; }
    virtual ZLVStatusBarStyle preferredStatusBarStyle() const { return ZLVStatusBarStyle::defaultStyle; }
    virtual ZLVViewController* childViewControllerForStatusBarStyle() const { return nullptr; }
    // Recorded (ZLVUIRecorder) and counted; the window's statusBarStyle() answers the new style.
    void setNeedsStatusBarAppearanceUpdate();
    size_t statusBarAppearanceUpdates() const { return _statusBarUpdates; }
    // ZLVInterfaceOrientationMask bits; all but upside down by default.
    virtual uint64_t supportedInterfaceOrientations() const {
        return ZLVInterfaceOrientationMask::allButUpsideDown;
    }
    bool automaticallyAdjustsScrollViewInsets() const { return _adjustsScrollViewInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { _adjustsScrollViewInsets = adjusts; }
    // ZLVRectEdge bits; all by default.
    uint64_t edgesForExtendedLayout() const { return _edgesForExtendedLayout; }
    void setEdgesForExtendedLayout(uint64_t edges) { _edgesForExtendedLayout = edges; }

    ZLVResponder* nextResponder() const override;

protected:
    ZLVWindow* responderWindow() const override;
    // Runs `end` when a transition of this kind is over: after kTransitionSeconds when animated, on
    // the main loop's next turn otherwise.
    static void afterTransition(bool animated, std::function<void()> end);

private:
    friend class ZLVNavigationController;
    friend class ZLVView;
    friend class ZLVWindow;

    // Called by the view tree while this controller's view moves between windows: the appearance
    // follows for a controller that no transition moves (a child whose view a container adds or takes
    // out).
    void viewWillMoveToWindow(ZLVWindow* newWindow);
    void viewDidMoveToWindow(ZLVWindow* newWindow);
    // The controller that hosts a presentation of this style asked of this one.
    ZLVViewController* presentationContext(ZLVModalPresentationStyle style);
    void dismissPresentedController(bool animated, std::function<void()> completion);
    bool isVisible() const {
        return _appearance == Appearance::appeared || _appearance == Appearance::appearing;
    }

    std::shared_ptr<ZLVView> _view;
    bool _loadingView = false;
    ZLVViewController* _parent = nullptr;
    std::vector<std::shared_ptr<ZLVViewController>> _children;
    std::shared_ptr<ZLVViewController> _presented;
    ZLVViewController* _presenting = nullptr;
    ZLVModalPresentationStyle _modalStyle = ZLVModalPresentationStyle::automatic;
    bool _definesPresentationContext = false;
    bool _beingPresented = false;
    bool _beingDismissed = false;

    Appearance _appearance = Appearance::disappeared;
    bool _appearanceAnimated = false;
    // The appearance change under way was started by the view moving between windows.
    bool _movedByWindow = false;

    std::optional<std::string> _title;
    ZLVNavigationItem _navigationItem;
    size_t _statusBarUpdates = 0;
    bool _adjustsScrollViewInsets = true;
    uint64_t _edgesForExtendedLayout = ZLVRectEdge::all;
};
