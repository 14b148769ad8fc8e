#include "ui/kit/ZLVToastContainerView.h"

#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/ui/animation/ZLVViewPropertyAnimator.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/views/ZLVLayoutCheck.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "ui/kit/ZLVToastView.h"

#include <algorithm>
#include <utility>

namespace {

// The toasts' slow-in slow-out curve.
constexpr ZLVPoint kToastCurvePoint1{0.5, 0.1};
constexpr ZLVPoint kToastCurvePoint2{0.5, 0.9};

ZLVRect toastMovedLeft(ZLVRect frame) {
    frame.origin.x -= ZLVToastContainerView::kSlideDistance;
    return frame;
}

} // namespace

ZLVToastContainerView::~ZLVToastContainerView() {
    for (const auto& pending : _pendingHides) {
        if (pending.work) {
            pending.work->cancel();
        }
    }
}

void ZLVToastContainerView::showToast(const std::string& text, bool replacingCurrent,
                                      double durationSeconds) {
    auto toast = std::make_shared<ZLVToastView>();
    toast->label()->setText(text);
    if (replacingCurrent) {
        _toastQueue.clear();
        const auto current = _lastShown.lock();
        present(toast, durationSeconds);
        if (current) {
            hideToastView(current);
        }
        return;
    }
    if (_lastShown.expired()) {
        present(toast, durationSeconds);
    } else {
        _toastQueue.push_back({toast, durationSeconds});
    }
}

void ZLVToastContainerView::present(std::shared_ptr<ZLVToastView> toast, double durationSeconds) {
    if (!toast) {
        return;
    }
    _lastShown = toast;
    toast->setTranslatesAutoresizingMaskIntoConstraints(false);
    // A toast lies over the screen's texts on purpose.
    ZLVLayoutCheck::setOverlay(*toast, true);
    addSubview(toast);
    ZLVLayoutConstraint::activateConstraints({
        toast->topAnchor().constraintEqualToAnchor(topAnchor()),
        toast->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        toast->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), kSideMargin),
        toast->trailingAnchor().constraintLessThanOrEqualToAnchor(trailingAnchor(), -kSideMargin),
    });

    toast->setAlpha(0.0);
    layoutIfNeeded();
    const ZLVRect laidOut = toast->frame();
    toast->setFrame(toastMovedLeft(laidOut));
    const std::weak_ptr<ZLVToastView> weakToast = toast;
    auto slideIn =
        std::make_shared<ZLVViewPropertyAnimator>(kSlideInSeconds, kToastCurvePoint1, kToastCurvePoint2);
    slideIn->addAnimations([weakToast, laidOut] {
        if (const auto shown = weakToast.lock()) {
            shown->setFrame(laidOut);
            shown->setAlpha(1.0);
        }
    });
    slideIn->startAnimation();

    // As the platform's delayed perform, but holding neither the container nor the toast: a container
    // that goes away drops its toasts.
    const auto weakSelf = std::weak_ptr<ZLVToastContainerView>(
        std::static_pointer_cast<ZLVToastContainerView>(shared_from_this()));
    cancelPendingHide(toast.get());
    const ZLVToastView* key = toast.get();
    auto work = ZLVUIClock::after(durationSeconds, [weakSelf, weakToast, key] {
        const auto self = weakSelf.lock();
        const auto shown = weakToast.lock();
        if (!self) {
            return;
        }
        self->cancelPendingHide(key);
        if (shown) {
            self->hideToastView(shown);
        }
    });
    if (work) {
        _pendingHides.push_back({key, std::move(work)});
    }
}

void ZLVToastContainerView::hideToastView(const std::shared_ptr<ZLVToastView>& toast) {
    if (!toast) {
        return;
    }
    cancelPendingHide(toast.get());
    const auto weakSelf = std::weak_ptr<ZLVToastContainerView>(
        std::static_pointer_cast<ZLVToastContainerView>(shared_from_this()));
    const ZLVRect target = toastMovedLeft(toast->frame());
    auto slideOut =
        std::make_shared<ZLVViewPropertyAnimator>(kSlideOutSeconds, kToastCurvePoint1, kToastCurvePoint2);
    slideOut->addAnimations([toast, target] {
        toast->setFrame(target);
        toast->setAlpha(0.0);
    });
    slideOut->addCompletion([weakSelf, toast](ZLVViewPropertyAnimator::Position) {
        if (const auto self = weakSelf.lock()) {
            self->toastDidSlideOut(toast);
        }
    });
    slideOut->startAnimation();
}

void ZLVToastContainerView::toastDidSlideOut(const std::shared_ptr<ZLVToastView>& toast) {
    // Hidden twice: the first slide-out removed it and handed over already.
    if (toast->superview() != this) {
        return;
    }
    toast->removeFromSuperview();
    const auto shown = _lastShown.lock();
    if (_toastQueue.empty() || (shown && shown != toast)) {
        return;
    }
    QueuedToast next = std::move(_toastQueue.front());
    _toastQueue.pop_front();
    present(std::move(next.toast), next.durationSeconds);
}

void ZLVToastContainerView::cancelPendingHide(const ZLVToastView* toast) {
    std::erase_if(_pendingHides, [toast](const PendingHide& pending) {
        if (pending.toast != toast) {
            return false;
        }
        pending.work->cancel();
        return true;
    });
}
