/*
 * Keeps one root view controller's appearance calls in step with whether the window is hidden.
 * Changing the root and changing visibility both begin a transition at once; when a controller
 * appears, the matching end call waits for a zero-delay ZLVUIClock callback. Registration and key
 * status go through the shared ZLVApplication and need the window to be owned by a shared_ptr.
 * Layout requests are merged by a flag into one deferred pass.
 */
#include "platform/ui/views/ZLVWindow.h"

#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVApplication.h"
#include "platform/ui/views/ZLVScreen.h"
#include "platform/ui/views/ZLVUIClock.h"

#include <utility>

namespace {

// With other styles the presenter stays in charge, so statusBarStyle does not descend into the
// presented controller.
bool windowCoversPresenter(ZLVModalPresentationStyle style) {
    return style == ZLVModalPresentationStyle::fullScreen ||
           style == ZLVModalPresentationStyle::overFullScreen ||
           style == ZLVModalPresentationStyle::currentContext;
}

} // namespace

ZLVWindow::ZLVWindow() : ZLVWindow(ZLVScreen::mainScreen().bounds()) {}

ZLVWindow::ZLVWindow(ZLVRect frame) : ZLVView(frame) {
    ZLVView::setHidden(true);
}

ZLVWindow::~ZLVWindow() = default;

void ZLVWindow::setRootViewController(std::shared_ptr<ZLVViewController> controller) {
    // Setting the same controller again, or null over null, must not produce a disappear and
    // appear pair.
    if (controller == _root) {
        return;
    }
    // The move leaves _root empty while the old controller is told to disappear, and this pointer
    // keeps that controller alive.
    const auto previous = std::move(_root);
    const bool shown = !isHidden();
    if (previous) {
        if (shown) {
            previous->beginAppearanceTransition(false, false);
        }
        // Asking viewIfLoaded avoids loading a view just to remove it, and a view that has since
        // moved to another parent is left there.
        if (previous->viewIfLoaded() && previous->viewIfLoaded()->superview() == this) {
            previous->viewIfLoaded()->removeFromSuperview();
        }
    }
    _root = std::move(controller);
    if (_root) {
        const auto rootView = _root->view();
        rootView->setFrame(bounds());
        if (shown) {
            _root->beginAppearanceTransition(true, false);
        }
        // Index 0 puts the root's view beneath the views already in the window, such as those of
        // presented controllers.
        insertSubviewAtIndex(rootView, 0);
    }
    if (shown) {
        // The callback owns both controllers, so each gets its end call even if the root is
        // replaced again before the next turn.
        const auto next = _root;
        ZLVUIClock::after(0.0, [previous, next] {
            if (previous) {
                previous->endAppearanceTransition();
            }
            if (next) {
                next->endAppearanceTransition();
            }
        });
    }
}

void ZLVWindow::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
}

void ZLVWindow::makeKeyWindow() {
    // The lock is empty until a shared_ptr owns the window, so a call from a constructor would do
    // nothing.
    if (const auto self = weak_from_this().lock()) {
        ZLVApplication::shared().setKeyWindow(std::static_pointer_cast<ZLVWindow>(self));
    }
}

bool ZLVWindow::isKeyWindow() const {
    return ZLVApplication::shared().keyWindow().get() == this;
}

void ZLVWindow::registerWithApplication() {
    if (const auto self = weak_from_this().lock()) {
        ZLVApplication::shared().addWindow(std::static_pointer_cast<ZLVWindow>(self));
    }
}

void ZLVWindow::setHidden(bool hidden) {
    if (hidden == isHidden()) {
        return;
    }
    // The flag changes before the root hears anything, so its callbacks already see the new state.
    ZLVView::setHidden(hidden);
    if (!hidden) {
        registerWithApplication();
        setNeedsLayout();
    }
    if (!_root) {
        return;
    }
    if (hidden) {
        _root->beginAppearanceTransition(false, false);
        _root->endAppearanceTransition();
        return;
    }
    _root->beginAppearanceTransition(true, false);
    const auto root = _root;
    ZLVUIClock::after(0.0, [root] { root->endAppearanceTransition(); });
}

void ZLVWindow::setSafeAreaInsets(ZLVEdgeInsets insets) {
    _safeAreaInsets = insets;
    setNeedsLayout();
}

ZLVStatusBarStyle ZLVWindow::statusBarStyle() const {
    ZLVViewController* controller = _root.get();
    if (controller == nullptr) {
        return ZLVStatusBarStyle::defaultStyle;
    }
    for (;;) {
        const auto presented = controller->presentedViewController();
        if (presented && windowCoversPresenter(presented->modalPresentationStyle())) {
            controller = presented.get();
            continue;
        }
        ZLVViewController* child = controller->childViewControllerForStatusBarStyle();
        // A controller that names itself as its child ends the walk here; following it would loop
        // forever.
        if (child != nullptr && child != controller) {
            controller = child;
            continue;
        }
        return controller->preferredStatusBarStyle();
    }
}

void ZLVWindow::transitionToSize(ZLVSize size) {
    const ZLVTransitionCoordinator coordinator{0.0, false};
    if (_root) {
        _root->viewWillTransitionToSize(size, coordinator);
    }
    ZLVRect frame = this->frame();
    frame.size = size;
    setFrame(frame);
    // Direct subviews without an owning view controller keep their frames.
    for (const auto& subview : subviews()) {
        if (subview->owningViewController() != nullptr) {
            subview->setFrame(bounds());
        }
    }
}

void ZLVWindow::scheduleUpdatePass() {
    // Without a loop the flag stays clear, so a later request can still schedule a pass.
    if (_updatePassScheduled || !ZLVMainLoop::installed()) {
        return;
    }
    _updatePassScheduled = true;
    const std::weak_ptr<ZLVResponder> weak = weak_from_this();
    ZLVUIClock::after(0.0, [this, weak] {
        if (!weak.lock()) {
            return;
        }
        // Cleared before the passes run, so a request made during layout or display schedules
        // another turn.
        _updatePassScheduled = false;
        runLayoutRounds();
        runDisplayPass();
    });
}
