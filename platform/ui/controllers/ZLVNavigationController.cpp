/*
 * Keeps a stack of child controllers and shows the last one's view behind the bar. Push, both pops
 * and setViewControllers work out the wanted stack and hand it to replaceStack, which compares it
 * with the present one, changes the parents, swaps the views and sends the appearance calls. The
 * stack is already new when these calls return, while the old view's removal and the closing calls
 * go through afterTransition. Before the view is loaded only the stack and the bar's state change,
 * and loadView then shows whichever controller is on top.
 */
#include "platform/ui/controllers/ZLVNavigationController.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/controllers/ZLVNavigationBar.h"
#include "platform/ui/views/ZLVClassName.h"
#include "platform/ui/views/ZLVScreen.h"
#include "platform/ui/views/ZLVUIRecorder.h"

#include <algorithm>
#include <utility>

namespace {

bool navigationStackHolds(const std::vector<std::shared_ptr<ZLVViewController>>& stack,
                          const std::shared_ptr<ZLVViewController>& controller) {
    return std::find(stack.begin(), stack.end(), controller) != stack.end();
}

} // namespace

ZLVNavigationController::ZLVNavigationController(std::shared_ptr<ZLVViewController> rootViewController)
    : _bar(std::make_shared<ZLVNavigationBar>()) {
    if (rootViewController) {
        addChildViewController(rootViewController);
        rootViewController->didMoveToParentViewController(this);
    }
}

ZLVNavigationController::~ZLVNavigationController() = default;

// The container is set before placeBar runs, which needs it for the frame, and the bar is added
// last so that it lies in front of the top view.
void ZLVNavigationController::loadView() {
    auto container = std::make_shared<ZLVView>(ZLVScreen::mainScreen().bounds());
    setView(container);
    if (const auto top = topViewController()) {
        const auto topView = top->view();
        topView->setFrame(container->bounds());
        container->addSubview(topView);
    }
    container->addSubview(_bar);
    placeBar();
}

// Before the view is loaded this sets just the item and the hidden flag; loadView calls it again
// for the frame. With a top inset of 47 and a width of 390 the frame is {0, 47, 390, 44}.
void ZLVNavigationController::placeBar() {
    _bar->showItemOf(topViewController());
    _bar->setHidden(_barHidden);
    if (const auto container = viewIfLoaded()) {
        _bar->setFrame({0.0, container->safeAreaInsets().top, container->bounds().size.width, kBarHeight});
    }
}

ZLVNavigationBar& ZLVNavigationController::navigationBar() {
    return *_bar;
}

void ZLVNavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    (void)animated;
    _barHidden = hidden;
    placeBar();
}

std::shared_ptr<ZLVViewController> ZLVNavigationController::topViewController() const {
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

// Follows the chain of presentations to its end: when this controller presents A and A presents B,
// the result is B.
std::shared_ptr<ZLVViewController> ZLVNavigationController::visibleViewController() const {
    auto visible = presentedViewController();
    if (!visible) {
        return topViewController();
    }
    while (auto above = visible->presentedViewController()) {
        visible = above;
    }
    return visible;
}

ZLVViewController* ZLVNavigationController::childViewControllerForStatusBarStyle() const {
    return _barHidden ? topViewController().get() : nullptr;
}

void ZLVNavigationController::pushViewController(std::shared_ptr<ZLVViewController> controller,
                                                 bool animated) {
    // Refusing a controller that has a parent also keeps one from standing in this stack twice.
    if (!controller || controller->parentViewController() != nullptr ||
        controller->presentingViewController()) {
        ZLV_LOG_ERROR("Cannot push %s: it is in a stack, a child or presented",
                      controller ? ZLVClassNameOf(*controller).c_str() : "nothing");
        return;
    }
    // A copy, because replaceStack finds what was added by comparing with the children as they
    // still are.
    auto stack = childViewControllers();
    stack.push_back(std::move(controller));
    replaceStack(std::move(stack), animated, "push");
}

std::shared_ptr<ZLVViewController> ZLVNavigationController::popViewControllerAnimated(bool animated) {
    auto stack = childViewControllers();
    // The root can't be popped: [root, a] gives a, [root] gives null and records nothing.
    if (stack.size() < 2) {
        return nullptr;
    }
    auto popped = stack.back();
    stack.pop_back();
    replaceStack(std::move(stack), animated, "pop");
    return popped;
}

std::vector<std::shared_ptr<ZLVViewController>>
ZLVNavigationController::popToRootViewControllerAnimated(bool animated) {
    const auto& stack = childViewControllers();
    if (stack.size() < 2) {
        return {};
    }
    // Copied out before replaceStack runs, as the reference above follows the live children.
    // [root, a, b] returns [a, b].
    std::vector<std::shared_ptr<ZLVViewController>> popped(stack.begin() + 1, stack.end());
    replaceStack({stack.front()}, animated, "pop");
    return popped;
}

void ZLVNavigationController::setViewControllers(std::vector<std::shared_ptr<ZLVViewController>> controllers,
                                                 bool animated) {
    // replaceStack dereferences each entry, so nulls must go first. An empty list is allowed and
    // leaves no top controller.
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    replaceStack(std::move(controllers), animated, "setViewControllers");
}

void ZLVNavigationController::replaceStack(std::vector<std::shared_ptr<ZLVViewController>> stack,
                                           bool animated, const char* call) {
    // Also a copy: the children are erased from below while the old list is still being compared.
    const auto previous = childViewControllers();
    const auto oldTop = topViewController();
    const auto newTop = stack.empty() ? nullptr : stack.back();
    // Going from [a, b] to [a, c] puts b in removed and c in added; a is in neither and gets no
    // containment calls.
    std::vector<std::shared_ptr<ZLVViewController>> removed;
    std::vector<std::shared_ptr<ZLVViewController>> added;
    for (const auto& controller : previous) {
        if (!navigationStackHolds(stack, controller)) {
            removed.push_back(controller);
        }
    }
    for (const auto& controller : stack) {
        if (!navigationStackHolds(previous, controller)) {
            added.push_back(controller);
        }
    }
    ZLVUIRecorder::shared().record(call, newTop ? ZLVClassNameOf(*newTop) : "", animated ? "animated" : "");

    // The stack changes at once; the containment calls that end a move wait for the transition.
    for (const auto& controller : removed) {
        controller->willMoveToParentViewController(nullptr);
        auto& children = _children;
        children.erase(std::remove(children.begin(), children.end(), controller), children.end());
        controller->_parent = nullptr;
    }
    for (const auto& controller : added) {
        // A push never gets here with a parent, but setViewControllers can bring in another
        // container's child, which must leave that container first.
        if (controller->parentViewController() != nullptr) {
            controller->removeFromParentViewController();
        }
        controller->willMoveToParentViewController(this);
        controller->_parent = this;
    }
    // Assigning the whole list also takes over a new order of kept controllers, which shows up in
    // neither removed nor added.
    _children = stack;
    // Holds both lists by value, so popped controllers stay alive until their last call. The raw
    // this is valid because the block below locks weakSelf before running it.
    auto finishMoves = [this, removed, added] {
        for (const auto& controller : removed) {
            controller->didMoveToParentViewController(nullptr);
        }
        for (const auto& controller : added) {
            // An added controller may have been taken out again before the transition ended; it
            // must not hear that it arrived.
            if (controller->parentViewController() == this) {
                controller->didMoveToParentViewController(this);
            }
        }
    };

    const auto container = viewIfLoaded();
    // With no view, or with the same top as in [a, b, c] to [b, c], there is nothing to swap, so
    // the moves end at once.
    if (!container || oldTop == newTop) {
        if (container) {
            placeBar();
        }
        finishMoves();
        return;
    }
    // Read once and captured, so that each begin call gets its matching end call even if
    // visibility changes meanwhile.
    const bool visible = isVisible();
    std::shared_ptr<ZLVView> newView;
    if (newTop) {
        newView = newTop->view();
        newView->setFrame(container->bounds());
    }
    if (visible) {
        if (oldTop) {
            oldTop->beginAppearanceTransition(false, animated);
        }
        if (newTop) {
            newTop->beginAppearanceTransition(true, animated);
        }
    }
    // The old view stays in the container until the transition ends, so both views lie behind the
    // bar for that time.
    if (newView) {
        container->insertSubviewBelowSubview(newView, _bar.get());
    }
    placeBar();
    // Needs a controller owned by a shared_ptr. The weak reference keeps a pending transition from
    // prolonging its life; once it is gone the block does nothing.
    const std::weak_ptr<ZLVResponder> weakSelf = weak_from_this();
    afterTransition(animated, [weakSelf, oldTop, newTop, visible, finishMoves = std::move(finishMoves)] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (oldTop && oldTop != newTop && oldTop->viewIfLoaded()) {
            oldTop->viewIfLoaded()->removeFromSuperview();
        }
        if (visible) {
            if (oldTop) {
                oldTop->endAppearanceTransition();
            }
            if (newTop) {
                newTop->endAppearanceTransition();
            }
        }
        finishMoves();
    });
}
