#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/ui/controls/ZLVButton.h"
#include "ui/widget/ZLVMapTrackingModeButtonListener.h"
#include "ui/widget/ZLVMapTrackingModeButtonState.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

#include <memory>

// The map widget's button that tells and changes how the map follows the user. This version holds its
// state and its listeners; the faces and the taps come with the tracking-mode state machine. Listener
// changes go through ZLVDispatchAsyncOnMainQueue: at once on the main thread, later on the main queue
// from any other thread. Main thread only otherwise.
class ZLVMapTrackingModeButton : public ZLVButton, public ZLVMapWidgetComponent {
public:
    ZLVMapTrackingModeButton(ZLVRect frame, ZLVMapTrackingModeButtonState state);

    ZLVMapWidgetComponentType type() const override {
        return ZLVMapWidgetComponentType::mapTrackingModeButton;
    }
    ZLVMapTrackingModeButtonState currentState() const { return _currentState; }
    const std::shared_ptr<ZLVListenerManager<ZLVMapTrackingModeButtonListener>>& listenerManager() const {
        return _listenerManager;
    }

    void addListener(std::shared_ptr<ZLVMapTrackingModeButtonListener> listener);
    void removeListener(std::shared_ptr<ZLVMapTrackingModeButtonListener> listener);

private:
    ZLVMapTrackingModeButtonState _currentState;
    const std::shared_ptr<ZLVListenerManager<ZLVMapTrackingModeButtonListener>> _listenerManager;
};
