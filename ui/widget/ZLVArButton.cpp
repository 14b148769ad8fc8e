/*
 * Shows AR readiness through the button's image and passes taps on to the registered listeners.
 * setUp() subscribes to the AR controller and picks the first image; after that
 * onARControllerChangedReadyState() swaps it. A tap runs handleTap(), which asks the controller
 * again and notifies through the listener manager. The queued blocks hold weak pointers, so one
 * that runs after the button is gone does nothing.
 */
#include "ui/widget/ZLVArButton.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/Zelvor.h"
#include "ar/api/ZLVARController.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/kit/ZLVViewShadow.h"

namespace {

bool isArReadyNow() {
    const auto controller = Zelvor::shared()->arController();
    return controller && controller->isARReady();
}

} // namespace

ZLVArButton::ZLVArButton(ZLVRect frame)
    : ZLVButton(frame), _listenerManager(ZLVListenerManager<ZLVArButtonEventsListener>::create()) {}

std::shared_ptr<ZLVImage> ZLVArButton::buttonEnabledImage() const {
    return ZLVImageZelvor::zlv_imageNamed(kEnabledImageName);
}

std::shared_ptr<ZLVImage> ZLVArButton::buttonDisabledImage() const {
    return ZLVImageZelvor::zlv_imageNamed(kDisabledImageName);
}

// Casts down from the base class's weak_from_this(). Without an owning shared pointer, as inside a
// constructor, the result is empty and setUp() would skip the registration.
std::weak_ptr<ZLVArButton> ZLVArButton::weakSelf() {
    const auto self = weak_from_this().lock();
    return self ? std::weak_ptr(std::static_pointer_cast<ZLVArButton>(self)) : std::weak_ptr<ZLVArButton>();
}

void ZLVArButton::setUp() {
    const auto controller = Zelvor::shared()->arController();
    // Registers before isARReady() is read: a change that falls between the two steps still
    // arrives through the callback, while the opposite order could leave a stale image.
    if (controller) {
        if (const auto self = weakSelf().lock()) {
            controller->addListener(self);
        }
    }
    setImage(controller && controller->isARReady() ? buttonEnabledImage() : buttonDisabledImage(),
             State::normal);
    setAccessibilityIdentifier(kAccessibilityIdentifier);
    layer()->setCornerRadius(8.0);
    ZLVViewShadow::addShadow(*this, *ZLVColorZelvor::colorWithHexString("17191C"), 8.0, {0.0, 4.0}, 0.16);
    addTarget(
        this, [this](ZLVControl&) { handleTap(); }, Events::touchUpInside);
}

void ZLVArButton::addListener(std::shared_ptr<ZLVArButtonEventsListener> listener) {
    // Captures the manager rather than the button, and keeps the listener alive until the block
    // has run.
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(_listenerManager), listener = std::move(listener)] {
        if (const auto manager = weak.lock()) {
            manager->addListener(listener);
        }
    });
}

void ZLVArButton::removeListener(std::shared_ptr<ZLVArButtonEventsListener> listener) {
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(_listenerManager), listener = std::move(listener)] {
        if (const auto manager = weak.lock()) {
            manager->removeListener(listener);
        }
    });
}

void ZLVArButton::onARControllerChangedReadyState(bool isReady) {
    ZLVDispatchAsyncOnMainQueue([weak = weakSelf(), isReady] {
        if (const auto button = weak.lock()) {
            button->setImage(isReady ? button->buttonEnabledImage() : button->buttonDisabledImage(),
                             State::normal);
        }
    });
}

void ZLVArButton::handleTap() {
    ZLVDispatchAsyncOnMainQueue([weakButton = weakSelf(), weakManager = std::weak_ptr(_listenerManager)] {
        const auto button = weakButton.lock();
        const auto manager = weakManager.lock();
        if (!button || !manager) {
            return;
        }
        // Asked when the block runs, so listeners get the current readiness and not the one the
        // image shows.
        const bool ready = isArReadyNow();
        manager->notifyListeners([button, ready](ZLVArButtonEventsListener& listener) {
            listener.arButtonDidTap(*button, ready);
        });
    });
}
