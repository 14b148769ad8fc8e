/*
 * Keeps one image per state and shows the current state's, together with that state's
 * accessibility texts from the state table. Construction fills the images and sets the first look;
 * later a state change or a replaced image goes through applyCurrentStateLook, so image and texts
 * change together. Taps, state changes and listener changes pass through the main-queue dispatch,
 * whose work holds the listener manager weakly, and the button too where it is needed, so work
 * that outlives them does nothing.
 */
#include "ui/widget/ZLVMapTrackingModeButton.h"

#include "api/ZLVMainQueueDispatch.h"
#include "platform/ui/resources/ZLVImage.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/kit/ZLVViewShadow.h"

namespace {

size_t indexOf(ZLVMapTrackingModeButtonState state) {
    return static_cast<size_t>(state);
}

} // namespace

ZLVMapTrackingModeButton::ZLVMapTrackingModeButton(ZLVRect frame, ZLVMapTrackingModeButtonState state)
    : ZLVButton(frame), _currentState(state),
      _listenerManager(ZLVListenerManager<ZLVMapTrackingModeButtonListener>::create()) {
    for (int i = 0; i < kMapTrackingModeButtonStateCount; ++i) {
        const auto image = ZLVImageZelvor::zlv_imageNamed(
            ZLVMapTrackingModeButtonStates::info(static_cast<ZLVMapTrackingModeButtonState>(i)).imageAsset);
        // A missing asset becomes an empty image, so construction leaves no null slot in _images.
        _images[i] = image ? image : std::make_shared<ZLVImage>();
    }
    addTarget(
        this, [this](ZLVControl&) { handleTap(); }, Events::touchUpInside);
    // Comes after the loop, because it reads the image slot of the starting state.
    applyCurrentStateLook();
    setAccessibilityIdentifier(kAccessibilityIdentifier);
    ZLVViewShadow::addShadow(*this, *ZLVColorZelvor::colorWithHexString("17191C"), 8.0, {0.0, 4.0}, 0.16);
}

// The base's weak pointer has the base's type, hence the lock and the cast. Without an owning
// shared_ptr the result is empty, and the dispatched calls then tell nobody.
std::weak_ptr<ZLVMapTrackingModeButton> ZLVMapTrackingModeButton::weakSelf() {
    const auto self = weak_from_this().lock();
    return self ? std::weak_ptr(std::static_pointer_cast<ZLVMapTrackingModeButton>(self))
                : std::weak_ptr<ZLVMapTrackingModeButton>();
}

const std::shared_ptr<ZLVImage>&
ZLVMapTrackingModeButton::imageForTrackingState(ZLVMapTrackingModeButtonState state) const {
    return _images[indexOf(state)];
}

void ZLVMapTrackingModeButton::setWithImage(std::shared_ptr<ZLVImage> image,
                                            ZLVMapTrackingModeButtonState state) {
    _images[indexOf(state)] = std::move(image);
    applyCurrentStateLook();
}

void ZLVMapTrackingModeButton::applyCurrentStateLook() {
    const auto& info = ZLVMapTrackingModeButtonStates::info(_currentState);
    setAccessibilityLabel(info.accessibilityLabel);
    setAccessibilityValue(info.accessibilityValue);
    setImage(imageForTrackingState(_currentState), State::normal);
}

void ZLVMapTrackingModeButton::setCurrentState(ZLVMapTrackingModeButtonState state) {
    if (state == _currentState) {
        return;
    }
    // Stored before the look is applied, because applyCurrentStateLook reads _currentState.
    const auto previous = std::exchange(_currentState, state);
    applyCurrentStateLook();
    // The old state is fixed here, the new one is read when the call runs. If changes 1 to 2 and 2
    // to 4 are both made before the first queued call runs, listeners hear 1 to 4 and then 2 to 4.
    ZLVDispatchAsyncOnMainQueue(
        [weakButton = weakSelf(), weakManager = std::weak_ptr(_listenerManager), previous] {
            const auto button = weakButton.lock();
            const auto manager = weakManager.lock();
            if (!button || !manager) {
                return;
            }
            // The state at the time of the call, as a later change may have come first.
            const auto now = button->currentState();
            manager->notifyListeners([button, previous, now](ZLVMapTrackingModeButtonListener& listener) {
                listener.mapTrackingModeButtonDidChangeFromState(*button, previous, now);
            });
        });
}

void ZLVMapTrackingModeButton::addListener(std::shared_ptr<ZLVMapTrackingModeButtonListener> listener) {
    // The dispatched work owns the listener until it has run, so the caller may let go of it at
    // once.
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(_listenerManager), listener = std::move(listener)] {
        if (const auto manager = weak.lock()) {
            manager->addListener(listener);
        }
    });
}

void ZLVMapTrackingModeButton::removeListener(std::shared_ptr<ZLVMapTrackingModeButtonListener> listener) {
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(_listenerManager), listener = std::move(listener)] {
        if (const auto manager = weak.lock()) {
            manager->removeListener(listener);
        }
    });
}

// Leaves the state as it is: the listeners decide what a tap means, and a new face arrives through
// setCurrentState.
void ZLVMapTrackingModeButton::handleTap() {
    ZLVDispatchAsyncOnMainQueue([weakButton = weakSelf(), weakManager = std::weak_ptr(_listenerManager)] {
        const auto button = weakButton.lock();
        const auto manager = weakManager.lock();
        if (!button || !manager) {
            return;
        }
        manager->notifyListeners([button](ZLVMapTrackingModeButtonListener& listener) {
            listener.mapTrackingModeButtonDidTap(*button);
        });
    });
}
