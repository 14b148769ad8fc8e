#pragma once

#include "ui/map/ZLVMapEventsListener.h"
#include "ui/map/ZLVMapTrackingMode.h"
#include "ui/widget/ZLVBaseEventsHandler.h"
#include "ui/widget/ZLVMapTrackingModeButtonListener.h"

#include <vector>

// Decides how the map follows the user from the widget's events (the tracking-mode button, the map).
// This version holds the handler's state as the widget makes it; the state machine comes with the
// tracking-mode button's behaviour. Main thread only.
class ZLVMapTrackingModeEventsHandler : public ZLVBaseEventsHandler,
                                        public ZLVMapTrackingModeButtonListener,
                                        public ZLVMapEventsListener {
public:
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;

    const std::vector<ZLVMapTrackingMode>& availableTrackingModes() const { return _availableTrackingModes; }
    void setAvailableTrackingModes(std::vector<ZLVMapTrackingMode> modes) {
        _availableTrackingModes = std::move(modes);
    }
    bool isLocationAvailable() const { return _isLocationAvailable; }
    void setIsLocationAvailable(bool available) { _isLocationAvailable = available; }
    bool shouldShowToastMessageOnModeChange() const { return _shouldShowToastMessageOnModeChange; }
    void setShouldShowToastMessageOnModeChange(bool show) { _shouldShowToastMessageOnModeChange = show; }

    // Guidance began (the session turned active) and ended (arrived, aborted or stopped). The tracking
    // switch for guidance comes with the handler's state machine.
    virtual void handlePathFindingStarted() {}
    virtual void handlePathFindingStopped() {}

private:
    std::vector<ZLVMapTrackingMode> _availableTrackingModes;
    bool _isLocationAvailable = false;
    bool _shouldShowToastMessageOnModeChange = true;
};
