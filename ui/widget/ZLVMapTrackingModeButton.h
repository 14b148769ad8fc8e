#pragma once

#include "api/ZLVListenerManager.h"
#include "platform/ui/controls/ZLVButton.h"
#include "ui/widget/ZLVMapTrackingModeButtonListener.h"
#include "ui/widget/ZLVMapTrackingModeButtonState.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

#include <memory>

class ZLVImage;

// The map widget's button that tells and changes how the map follows the user: one face (image and
// accessibility label and value) per state. A tap tells the listeners (mapTrackingModeButtonDidTap); a
// state change tells them old and new state, and setting the state it already has tells nobody. The
// tracking-mode events handler decides the state. Listener changes and calls go through
// ZLVDispatchAsyncOnMainQueue: at once on the main thread, later on the main queue from any other
// thread. Main thread only otherwise. Made with make_shared (the calls hold it weakly).
class ZLVMapTrackingModeButton : public ZLVButton, public ZLVMapWidgetComponent {
public:
    static constexpr const char* kAccessibilityIdentifier = "map-widget-map-tracking-mode-button";

    ZLVMapTrackingModeButton(ZLVRect frame, ZLVMapTrackingModeButtonState state);

    ZLVMapWidgetComponentType type() const override {
        return ZLVMapWidgetComponentType::mapTrackingModeButton;
    }
    ZLVMapTrackingModeButtonState currentState() const { return _currentState; }
    void setCurrentState(ZLVMapTrackingModeButtonState state);
    const std::shared_ptr<ZLVListenerManager<ZLVMapTrackingModeButtonListener>>& listenerManager() const {
        return _listenerManager;
    }

    // The face of each state; setting one shows the present state's face again.
    const std::shared_ptr<ZLVImage>& noTrackingUnavailableLocationImage() const { return _images[0]; }
    const std::shared_ptr<ZLVImage>& noTrackingImage() const { return _images[1]; }
    const std::shared_ptr<ZLVImage>& locationTrackingImage() const { return _images[2]; }
    const std::shared_ptr<ZLVImage>& locationTrackingWithRotationImage() const { return _images[3]; }
    const std::shared_ptr<ZLVImage>& pathTrackingImage() const { return _images[4]; }
    const std::shared_ptr<ZLVImage>& imageForTrackingState(ZLVMapTrackingModeButtonState state) const;
    void setWithImage(std::shared_ptr<ZLVImage> image, ZLVMapTrackingModeButtonState state);

    void addListener(std::shared_ptr<ZLVMapTrackingModeButtonListener> listener);
    void removeListener(std::shared_ptr<ZLVMapTrackingModeButtonListener> listener);
    // Touch-up-inside.
    void handleTap();

private:
    std::weak_ptr<ZLVMapTrackingModeButton> weakSelf();
    void applyCurrentStateLook();

    ZLVMapTrackingModeButtonState _currentState;
    std::shared_ptr<ZLVImage> _images[kMapTrackingModeButtonStateCount];
    const std::shared_ptr<ZLVListenerManager<ZLVMapTrackingModeButtonListener>> _listenerManager;
};
