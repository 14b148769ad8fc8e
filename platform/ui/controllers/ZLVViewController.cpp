/*
 * Runs a tree of controllers through view loading, appearance, containment and modal presentation.
 * A transition has two halves: beginAppearanceTransition sends the "will" calls at once, and a
 * block queued on the UI clock later calls endAppearanceTransition for the "did" calls. The
 * _appearance state ties the halves together and makes repeated calls harmless. Views entering or
 * leaving a window start the same transitions on their own, unless a container or presentation has
 * already begun one. Back links to parents, presenters and from views are plain addresses, so the
 * code that ends a relation also clears them.
 */
#include "platform/ui/controllers/ZLVViewController.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controllers/ZLVTabBarController.h"
#include "platform/ui/views/ZLVClassName.h"
#include "platform/ui/views/ZLVLayoutCheck.h"
#include "platform/ui/views/ZLVScreen.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "platform/ui/views/ZLVUIRecorder.h"
#include "platform/ui/views/ZLVView.h"
#include "platform/ui/views/ZLVWindow.h"

#include <algorithm>
#include <utility>

namespace {

// Decides whether the presenter gets appearance calls. The automatic style counts as not covering,
// so a presenter under it stays appeared.
bool presentationCoversPresenter(ZLVModalPresentationStyle style) {
    return style == ZLVModalPresentationStyle::fullScreen ||
           style == ZLVModalPresentationStyle::currentContext;
}

// No window and a hidden window are treated alike: a view in either is not on screen.
bool windowIsShown(const ZLVWindow* window) {
    return window != nullptr && !window->isHidden();
}

} // namespace

ZLVViewController::ZLVViewController() = default;

ZLVViewController::~ZLVViewController() {
    // Others can hold the view longer than its controller lives, so its back pointer is cleared
    // here. The comparison leaves the pointer alone when another controller has since taken the
    // view over.
    if (_view && _view->_viewController == this) {
        _view->_viewController = nullptr;
    }
    // Children and the presented controller may also be held elsewhere and would otherwise keep
    // the address of a destroyed controller.
    for (const auto& child : _children) {
        child->_parent = nullptr;
    }
    if (_presented && _presented->_presenting == this) {
        _presented->_presenting = nullptr;
    }
}

// The view.

std::shared_ptr<ZLVView> ZLVViewController::view() {
    if (!_view) {
        // A loadView override that calls view() would recurse without end; the flag turns that
        // into a log line and a null result.
        if (_loadingView) {
            ZLV_LOG_ERROR("%s asked for its view while loading it", ZLVClassNameOf(*this).c_str());
            return nullptr;
        }
        _loadingView = true;
        loadView();
        _loadingView = false;
        // Covers a loadView override that returns without setting a view, so viewDidLoad always
        // has one to work with.
        if (!_view) {
            setView(std::make_shared<ZLVView>(ZLVScreen::mainScreen().bounds()));
        }
        // Runs after _view is set and the flag is cleared, so calling view() inside viewDidLoad
        // returns the view and does not load again.
        viewDidLoad();
    }
    return _view;
}

void ZLVViewController::loadViewIfNeeded() {
    view();
}

void ZLVViewController::setView(std::shared_ptr<ZLVView> view) {
    // The old view forgets this controller only if it still points here; it may already belong to
    // another one.
    if (_view && _view->_viewController == this) {
        _view->_viewController = nullptr;
    }
    _view = std::move(view);
    if (_view) {
        _view->_viewController = this;
    }
}

void ZLVViewController::loadView() {
    setView(std::make_shared<ZLVView>(ZLVScreen::mainScreen().bounds()));
}

void ZLVViewController::viewWillTransitionToSize(ZLVSize size, const ZLVTransitionCoordinator& coordinator) {
    // Iterates over a copy, because an override may add or remove children while the calls go
    // round.
    const auto children = _children;
    for (const auto& child : children) {
        child->viewWillTransitionToSize(size, coordinator);
    }
    if (const auto presented = _presented) {
        presented->viewWillTransitionToSize(size, coordinator);
    }
}

// Appearance.

void ZLVViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    const auto children = _children;
    if (isAppearing) {
        // Only appearing and appeared stop the call. A controller that is disappearing may turn
        // back, and then gets viewWillAppear without a viewDidDisappear in between.
        if (isVisible()) {
            return;
        }
        // The state changes before any override runs, so a nested begin call in the same direction
        // returns at the guard above.
        _appearance = Appearance::appearing;
        _appearanceAnimated = animated;
        // Loading here puts viewDidLoad ahead of viewWillAppear for a view nobody has asked for
        // yet.
        loadViewIfNeeded();
        viewWillAppear(animated);
        // A child whose view is not loaded, or sits outside this view, is skipped rather than
        // loaded. The parent check drops children removed by an earlier override, since the list
        // is a copy.
        for (const auto& child : children) {
            if (child->_parent == this && child->_view && _view &&
                child->_view->isDescendantOfView(_view.get())) {
                child->beginAppearanceTransition(true, animated);
            }
        }
    } else {
        if (!isVisible()) {
            return;
        }
        _appearance = Appearance::disappearing;
        _appearanceAnimated = animated;
        viewWillDisappear(animated);
        for (const auto& child : children) {
            if (child->_parent == this && child->isVisible()) {
                child->beginAppearanceTransition(false, animated);
            }
        }
    }
}

void ZLVViewController::endAppearanceTransition() {
    const auto children = _children;
    // The state picks which "did" call is due, so a surplus end does nothing. If an appearance is
    // reversed before it ends, two ends are pending: the first moves disappearing to disappeared
    // and calls viewDidDisappear, the second finds nothing to finish.
    if (_appearance == Appearance::appearing) {
        _appearance = Appearance::appeared;
        viewDidAppear(_appearanceAnimated);
        // Only children still in the same phase are ended; one that was added later or turned
        // round is left to its own transition.
        for (const auto& child : children) {
            if (child->_parent == this && child->_appearance == Appearance::appearing) {
                child->endAppearanceTransition();
            }
        }
    } else if (_appearance == Appearance::disappearing) {
        _appearance = Appearance::disappeared;
        viewDidDisappear(_appearanceAnimated);
        for (const auto& child : children) {
            if (child->_parent == this && child->_appearance == Appearance::disappearing) {
                child->endAppearanceTransition();
            }
        }
    }
}

void ZLVViewController::viewWillMoveToWindow(ZLVWindow* newWindow) {
    // Handles the view leaving the screen by itself. A controller that a container or presentation
    // has already begun to hide is no longer visible and is left alone, as is one moving straight
    // into another shown window.
    if (!windowIsShown(newWindow) && isVisible() && _appearance != Appearance::disappearing) {
        _movedByWindow = true;
        beginAppearanceTransition(false, false);
    }
}

void ZLVViewController::viewDidMoveToWindow(ZLVWindow* newWindow) {
    // Second half of the departure begun in viewWillMoveToWindow: the view is out by now, so
    // viewDidDisappear follows at once without waiting for the clock.
    if (_movedByWindow && _appearance == Appearance::disappearing) {
        _movedByWindow = false;
        endAppearanceTransition();
        return;
    }
    // Any state but disappeared means that a transition already looks after this controller, so
    // the move starts no second one.
    if (!windowIsShown(newWindow) || _appearance != Appearance::disappeared) {
        return;
    }
    if (_parent != nullptr && !_parent->isVisible()) {
        return; // appears with its parent
    }
    beginAppearanceTransition(true, false);
    if (_parent != nullptr && _parent->_appearance == Appearance::appearing) {
        return; // the parent's transition ends it
    }
    // Marks the pending end as belonging to this window move. If the view leaves again before the
    // next turn, the departure clears the flag and the queued block below does nothing.
    _movedByWindow = true;
    // The weak reference lets the controller go away before the block runs; the lock then keeps it
    // alive during viewDidAppear.
    const std::weak_ptr<ZLVResponder> weak = weak_from_this();
    afterTransition(false, [this, weak] {
        const auto alive = weak.lock();
        if (alive && _movedByWindow && _appearance == Appearance::appearing) {
            _movedByWindow = false;
            endAppearanceTransition();
        }
    });
}

void ZLVViewController::afterTransition(bool animated, std::function<void()> end) {
    ZLVUIClock::after(animated ? kTransitionSeconds : 0.0, std::move(end));
}

// Containment.

void ZLVViewController::addChildViewController(std::shared_ptr<ZLVViewController> child) {
    if (!child || child.get() == this || child->_parent == this) {
        return;
    }
    // A controller has one parent at a time. Moving it first removes it from the old one, so it
    // hears didMove with none before willMove with the new parent.
    if (child->_parent != nullptr) {
        child->removeFromParentViewController();
    }
    // Called before the link is made: inside an override, parentViewController() still answers
    // none.
    child->willMoveToParentViewController(this);
    child->_parent = this;
    _children.push_back(std::move(child));
}

void ZLVViewController::removeFromParentViewController() {
    ZLVViewController* parent = _parent;
    if (parent == nullptr) {
        return;
    }
    // The parent may hold the last reference.
    const auto keep = shared_from_this();
    auto& siblings = parent->_children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [this](const auto& child) { return child.get() == this; }),
                   siblings.end());
    // Cleared before the callback, so an override of didMoveToParentViewController already sees
    // the controller without a parent.
    _parent = nullptr;
    didMoveToParentViewController(nullptr);
}

ZLVNavigationController* ZLVViewController::navigationController() const {
    // Starts at the parent, so a navigation controller never finds itself, only one that encloses
    // it.
    for (ZLVViewController* ancestor = _parent; ancestor != nullptr; ancestor = ancestor->_parent) {
        if (auto* navigation = dynamic_cast<ZLVNavigationController*>(ancestor)) {
            return navigation;
        }
    }
    return nullptr;
}

ZLVTabBarController* ZLVViewController::tabBarController() const {
    for (ZLVViewController* ancestor = _parent; ancestor != nullptr; ancestor = ancestor->_parent) {
        if (auto* tabs = dynamic_cast<ZLVTabBarController*>(ancestor)) {
            return tabs;
        }
    }
    return nullptr;
}

void ZLVViewController::transitionFromViewController(const std::shared_ptr<ZLVViewController>& from,
                                                     const std::shared_ptr<ZLVViewController>& to,
                                                     double duration,
                                                     std::function<void(bool finished)> completion) {
    ZLVView* container = from && from->_view ? from->_view->superview() : nullptr;
    // A null `from` leaves the container null, which ends the test before `from` is read. The
    // completion is not called on this path.
    if (!to || container == nullptr || from->_parent != this || to->_parent != this) {
        ZLV_LOG_ERROR("%s can only swap two of its children whose first one's view is placed",
                      ZLVClassNameOf(*this).c_str());
        return;
    }
    // Taken once and used at both ends, so the "did" calls match the "will" calls even if the
    // visibility changes meanwhile.
    const bool visible = from->isVisible();
    const bool animated = duration > 0.0;
    const auto toView = to->view();
    toView->setFrame(from->_view->frame());
    // Must come before the insertion: `to` is then appearing when its view reaches the window, and
    // viewDidMoveToWindow does not start a transition of its own.
    if (visible) {
        from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    container->insertSubviewAboveSubview(toView, from->_view.get());
    // The block holds both controllers, so they survive until the swap is over even if the
    // container drops them.
    ZLVUIClock::after(duration, [from, to, visible, completion = std::move(completion)] {
        // When both are the same controller, removing the view would take away the one that was
        // just placed.
        if (from->_view && from.get() != to.get()) {
            from->_view->removeFromSuperview();
        }
        if (visible) {
            from->endAppearanceTransition();
            to->endAppearanceTransition();
        }
        if (completion) {
            completion(true);
        }
    });
}

// Presentation.

ZLVViewController* ZLVViewController::presentationContext(ZLVModalPresentationStyle style) {
    const bool inContext = style == ZLVModalPresentationStyle::currentContext ||
                           style == ZLVModalPresentationStyle::overCurrentContext;
    // Climbs from the controller asked, which is itself a candidate, and ends at the root if none
    // qualifies. With a child in N in T, where N defines the context, currentContext gives N while
    // fullScreen gives T.
    ZLVViewController* context = this;
    while (context->_parent != nullptr && !(inContext && context->_definesPresentationContext)) {
        context = context->_parent;
    }
    return context;
}

void ZLVViewController::presentViewController(std::shared_ptr<ZLVViewController> controller, bool animated,
                                              std::function<void()> completion) {
    if (!controller) {
        return;
    }
    // The platform refuses a controller that is on screen already: presented, a child, or shown.
    if (controller->_presenting != nullptr || controller->_parent != nullptr || controller.get() == this ||
        (controller->_view && controller->_view->window() != nullptr)) {
        ZLV_LOG_ERROR("%s is presented already, a child or shown, it is not presented",
                      ZLVClassNameOf(*controller).c_str());
        return;
    }
    ZLVViewController* context = presentationContext(controller->_modalStyle);
    if (context->_presented) {
        ZLV_LOG_WARNING("Attempt to present %s on %s which is already presenting %s",
                        ZLVClassNameOf(*controller).c_str(), ZLVClassNameOf(*context).c_str(),
                        ZLVClassNameOf(*context->_presented).c_str());
        return;
    }
    ZLVWindow* window = context->_view ? context->_view->window() : nullptr;
    if (window == nullptr) {
        ZLV_LOG_WARNING("Attempt to present %s on %s whose view is not in the window hierarchy",
                        ZLVClassNameOf(*controller).c_str(), ZLVClassNameOf(*context).c_str());
        return;
    }
    ZLVUIRecorder::shared().record("present", ZLVClassNameOf(*controller),
                                   "on " + ZLVClassNameOf(*context) + (animated ? ", animated" : ""));
    // Linked before the view loads, so viewDidLoad of the presented controller can already ask who
    // presents it.
    context->_presented = controller;
    controller->_presenting = context;
    controller->_beingPresented = true;
    const bool shown = windowIsShown(window);
    // A presenter that is not visible gets no disappearance calls, and the flag is kept so that
    // the block skips its end call too.
    const bool covers = presentationCoversPresenter(controller->_modalStyle) && context->isVisible();
    // Loaded before either begin call, so viewDidLoad comes ahead of the presenter's
    // viewWillDisappear.
    const auto presentedView = controller->view();
    if (covers) {
        context->beginAppearanceTransition(false, animated);
    }
    // Begun before the view joins the window, which keeps viewDidMoveToWindow from starting the
    // appearance itself.
    if (shown) {
        controller->beginAppearanceTransition(true, animated);
    }
    presentedView->setFrame(window->bounds());
    // A presented screen lies over its presenter's on purpose.
    ZLVLayoutCheck::setOverlay(*presentedView, true);
    window->addSubview(presentedView);
    // The block holds the presented controller strongly but the presenter weakly; the plain
    // `context` address is used only after the lock succeeds.
    const std::weak_ptr<ZLVResponder> weakContext = context->weak_from_this();
    afterTransition(animated,
                    [context, weakContext, controller, shown, covers, completion = std::move(completion)] {
                        controller->_beingPresented = false;
                        if (shown) {
                            controller->endAppearanceTransition();
                        }
                        if (const auto alive = weakContext.lock(); alive && covers) {
                            context->endAppearanceTransition();
                        }
                        if (completion) {
                            completion();
                        }
                    });
}

void ZLVViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    // What is presented from here goes first. If R presents P and P presents Q, asking R removes
    // both, and asking P removes only Q. Asking Q finds nothing in this loop, and the next one has
    // its presenter P remove it.
    for (ZLVViewController* controller = this; controller != nullptr; controller = controller->_parent) {
        if (controller->_presented) {
            controller->dismissPresentedController(animated, std::move(completion));
            return;
        }
    }
    for (ZLVViewController* controller = this; controller != nullptr; controller = controller->_parent) {
        if (controller->_presenting != nullptr) {
            controller->_presenting->dismissPresentedController(animated, std::move(completion));
            return;
        }
    }
}

void ZLVViewController::dismissPresentedController(bool animated, std::function<void()> completion) {
    // Everything presented from here goes, the topmost first.
    std::vector<std::shared_ptr<ZLVViewController>> chain;
    // Collected from the bottom up, so the loops below walk it in reverse to start with the
    // topmost.
    for (auto presented = _presented; presented; presented = presented->_presented) {
        chain.push_back(presented);
    }
    // A repeated dismissal while the first is under way is dropped together with its completion.
    if (chain.empty() || chain.front()->_beingDismissed) {
        return;
    }
    ZLVUIRecorder::shared().record("dismiss", ZLVClassNameOf(*chain.front()), animated ? "animated" : "");
    // The presenter reappears only if it had fully disappeared under a covering style and its view
    // is still in a shown window.
    const bool covered = presentationCoversPresenter(chain.front()->_modalStyle) &&
                         _appearance == Appearance::disappeared && _view && windowIsShown(_view->window());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->_beingDismissed = true;
        (*it)->beginAppearanceTransition(false, animated);
    }
    if (covered) {
        beginAppearanceTransition(true, animated);
    }
    const std::weak_ptr<ZLVResponder> weakSelf = weak_from_this();
    // The captured chain keeps each dismissed controller alive through its viewDidDisappear,
    // although the presenter's reference is reset on the way.
    afterTransition(animated, [this, weakSelf, chain, covered, completion = std::move(completion)] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto& presented = *it;
            if (presented->_view) {
                presented->_view->removeFromSuperview();
            }
            // The link is null if the presenter was destroyed in the meantime, as its destructor
            // clears it.
            if (presented->_presenting != nullptr) {
                presented->_presenting->_presented.reset();
                presented->_presenting = nullptr;
            }
            presented->_beingDismissed = false;
            // Comes after the view is out and the links are cut, so viewDidDisappear sees the
            // finished state.
            presented->endAppearanceTransition();
        }
        if (const auto self = weakSelf.lock(); self && covered) {
            endAppearanceTransition();
        }
        if (completion) {
            completion();
        }
    });
}

std::shared_ptr<ZLVViewController> ZLVViewController::presentedViewController() const {
    // Begins with this controller itself, so a child inside a container also learns what the
    // container presents.
    for (const ZLVViewController* controller = this; controller != nullptr;
         controller = controller->_parent) {
        if (controller->_presented) {
            return controller->_presented;
        }
    }
    return nullptr;
}

ZLVViewController* ZLVViewController::presentingViewController() const {
    for (const ZLVViewController* controller = this; controller != nullptr;
         controller = controller->_parent) {
        if (controller->_presenting != nullptr) {
            return controller->_presenting;
        }
    }
    return nullptr;
}

// Bars and the responder chain.

void ZLVViewController::setTitle(std::optional<std::string> title) {
    // Copied first because the next line moves the value into the navigation item.
    _title = title;
    _navigationItem.setTitle(std::move(title));
}

void ZLVViewController::setNeedsStatusBarAppearanceUpdate() {
    ++_statusBarUpdates;
    ZLVUIRecorder::shared().record("statusBarUpdate", ZLVClassNameOf(*this));
}

ZLVResponder* ZLVViewController::nextResponder() const {
    // Events climb through the view's superview once it is placed; the presenter is the fallback
    // for a view that is not loaded or not in a tree.
    if (_view && _view->superview() != nullptr) {
        return _view->superview();
    }
    return _presenting;
}

ZLVWindow* ZLVViewController::responderWindow() const {
    // Reads _view directly, so asking for the window never loads the view.
    return _view ? _view->window() : nullptr;
}
