#include "ui/widget/ZLVMapTrackingModeButton.h"

#include "api/ZLVMainQueueDispatch.h"

ZLVMapTrackingModeButton::ZLVMapTrackingModeButton(ZLVRect frame, ZLVMapTrackingModeButtonState state)
    : ZLVButton(frame), _currentState(state),
      _listenerManager(ZLVListenerManager<ZLVMapTrackingModeButtonListener>::create()) {}

void ZLVMapTrackingModeButton::addListener(std::shared_ptr<ZLVMapTrackingModeButtonListener> listener) {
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
