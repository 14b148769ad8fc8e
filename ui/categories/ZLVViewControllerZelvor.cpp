/*
 * Slides a child controller in over its parent, slides it out again, or closes the drawer that
 * holds it. Each operation has two halves: the set-up runs at once, and the clean-up and the
 * caller's completion run in the callback of the animation. The callbacks capture what they need,
 * since no state is kept here between the two halves. A child brought in by zlv_transitionTo can
 * be taken out by zlv_popBackWithCompletion, which undoes both the view and the controller link.
 */
#include "ui/categories/ZLVViewControllerZelvor.h"

#include "api/ZLVLogger.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/widget/ZLVDrawerViewController.h"

namespace {

// Also false when no main loop is installed, so zlv_transitionTo then refuses with the same error
// line.
bool onMainThread() {
    const auto loop = ZLVMainLoop::installed();
    return loop && loop->isMainThread();
}

} // namespace

void ZLVViewControllerZelvor::zlv_transitionTo(const std::shared_ptr<ZLVViewController>& parent,
                                               const std::shared_ptr<ZLVViewController>& child,
                                               std::function<void()> completion) {
    if (!onMainThread()) {
        ZLV_PUBLIC_LOG_ERROR("Should be called on main thread");
        return;
    }
    if (!parent || !child) {
        ZLV_PUBLIC_LOG_ERROR("No view controller to transition to");
        return;
    }
    const auto childView = child->view();
    // A superview means the child is already on show. The test comes before the parent is told
    // anything, so a refusal leaves no viewWillDisappear without its viewDidDisappear.
    if (childView->superview() != nullptr) {
        ZLV_PUBLIC_LOG_ERROR("VC already added!");
        return;
    }
    const auto parentView = parent->view();
    parent->viewWillDisappear(true);
    parent->addChildViewController(child);
    parentView->addSubview(childView);
    // The frame is the resting place and the transform only shifts the view away from it. With a
    // parent 390 wide the child starts 390 to the right, and the identity transform in the
    // animation brings it back.
    childView->setFrame(parentView->bounds());
    childView->setTransform(ZLVAffineTransform::makeTranslation(parentView->bounds().size.width, 0));
    ZLVView::animateWithDuration(
        kSlideSeconds, 0, ZLVView::AnimationOptions::curveEaseOut,
        [parent, child, childView] {
            childView->setTransform(ZLVAffineTransform::identity());
            child->didMoveToParentViewController(parent.get());
        },
        [parent, completion = std::move(completion)](bool) {
            // The bool passed in is ignored, so the parent is told and the completion runs
            // whatever its value.
            parent->viewDidDisappear(true);
            if (completion) {
                completion();
            }
        });
}

void ZLVViewControllerZelvor::zlv_popBackWithCompletion(const std::shared_ptr<ZLVViewController>& child,
                                                        std::function<void()> completion) {
    if (!child) {
        return;
    }
    // A child without a parent still slides out; only the calls to the parent are left out.
    if (ZLVViewController* parent = child->parentViewController()) {
        parent->viewWillAppear(true);
    }
    const auto childView = child->view();
    ZLVView::animateWithDuration(
        kSlideSeconds, 0, ZLVView::AnimationOptions::curveEaseOut,
        [childView] {
            childView->setTransform(ZLVAffineTransform::makeTranslation(childView->bounds().size.width, 0));
        },
        [child, childView, completion = std::move(completion)](bool) {
            // Clears the shift left by the slide, so that the view carries no offset if it is
            // shown again.
            childView->setTransform(ZLVAffineTransform::identity());
            // Held for the calls after the child has left it.
            ZLVViewController* const parentAddress = child->parentViewController();
            // Looked up at the end of the slide rather than captured at its start, so the
            // controller told is the parent the child has by then.
            const auto parent =
                parentAddress ? std::static_pointer_cast<ZLVViewController>(parentAddress->shared_from_this())
                              : nullptr;
            child->willMoveToParentViewController(nullptr);
            childView->removeFromSuperview();
            child->removeFromParentViewController();
            if (parent) {
                parent->viewDidAppear(true);
            }
            if (completion) {
                completion();
            }
        });
}

void ZLVViewControllerZelvor::dismissFromDrawer(const std::shared_ptr<ZLVViewController>& controller,
                                                std::function<void()> completion) {
    // Without a controller the completion is dropped, not run, as in zlv_popBackWithCompletion.
    if (!controller) {
        return;
    }
    // The cast gives null both for no parent and for a parent of another type, so both cases take
    // the plain dismissal.
    auto* drawer = dynamic_cast<ZLVDrawerViewController*>(controller->parentViewController());
    if (drawer == nullptr) {
        controller->dismissViewControllerAnimated(true, std::move(completion));
        return;
    }
    drawer->willMoveToParentViewController(nullptr);
    // The callback handed to the drawer must not own it, hence the weak pointer, which is locked
    // again when the close ends.
    const std::weak_ptr<ZLVDrawerViewController> weak =
        std::static_pointer_cast<ZLVDrawerViewController>(drawer->shared_from_this());
    drawer->moveToState(ZLVDrawerState::closed, true, [weak, completion = std::move(completion)](bool) {
        if (const auto closed = weak.lock()) {
            closed->willMoveToParentViewController(nullptr);
            closed->view()->removeFromSuperview();
            closed->removeFromParentViewController();
        }
        // Outside the lock test, so the caller hears of the end even when the drawer is gone.
        if (completion) {
            completion();
        }
    });
}
