#pragma once

#include "ui/map/ZLVMapEventsListener.h"
#include "ui/map/ZLVMapTrackingMode.h"
#include "ui/widget/ZLVBaseEventsHandler.h"
#include "ui/widget/ZLVMapTrackingModeButtonListener.h"

#include <memory>
#include <vector>

class ZLVDelayedWork;

// Decides how the map follows the user from the widget's events: the user's location appearing and
// disappearing, path finding starting and stopping, the user taking over the map (a level change or a
// significant pan) and taps on the tracking-mode button. The mode itself lives in the map view
// controller; every change comes back here (handleMapTrackingModeChange, from the map events handler),
// which shows the new state's name in a toast, puts the button in step and ends a pending pause.
//
// Path tracking pauses while the user looks elsewhere: a take-over in path tracking stops the camera and
// the level following for kPathTrackingPauseSeconds on the main loop's clock (ZLVUIClock), each further
// take-over restarting the pause; the mode stays pathTracking throughout.
//
// Main thread only.
class ZLVMapTrackingModeEventsHandler : public ZLVBaseEventsHandler,
                                        public ZLVMapTrackingModeButtonListener,
                                        public ZLVMapEventsListener {
public:
    static constexpr double kPathTrackingPauseSeconds = 3.0;
    static constexpr double kToastSeconds = 3.0;
    // Under "--ui-testing" the toast stays long enough for a test driver to read it.
    static constexpr double kUITestingToastSeconds = 6.0;

    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;
    ~ZLVMapTrackingModeEventsHandler() override;

    const std::vector<ZLVMapTrackingMode>& availableTrackingModes() const { return _availableTrackingModes; }
    void setAvailableTrackingModes(std::vector<ZLVMapTrackingMode> modes) {
        _availableTrackingModes = std::move(modes);
    }
    bool isLocationAvailable() const { return _isLocationAvailable; }
    void setIsLocationAvailable(bool available) { _isLocationAvailable = available; }
    bool shouldShowToastMessageOnModeChange() const { return _shouldShowToastMessageOnModeChange; }
    void setShouldShowToastMessageOnModeChange(bool show) { _shouldShowToastMessageOnModeChange = show; }
    // A pause of path tracking is pending.
    bool isPathTrackingPaused() const;

    // The map view controller's mode; noTracking once the widget is gone. Setting a different mode
    // reports it to the controller's listeners before it returns.
    ZLVMapTrackingMode currentMapTrackingMode() const;
    void setCurrentMapTrackingMode(ZLVMapTrackingMode mode);

    // --- Events
    virtual void handleUserLocationDetected();
    virtual void handleUserLocationDetectedOutsideOfBuilding();
    virtual void handleUserLocationLost();
    virtual void handlePathFindingStarted();
    virtual void handlePathFindingStopped();
    virtual void handleMapLevelChangeByUser();
    // The argument is not used: the handler reads the mode itself.
    virtual void handleMapTrackingModeChange(ZLVMapTrackingMode mode);
    virtual void handleHighlightPoi();
    virtual void handlePoiHighlighted();
    void mapDidReceiveSignificantPanGesture(ZLVMapViewController& map) override;
    void mapTrackingModeButtonDidTap(ZLVMapTrackingModeButton& button) override;

private:
    // The tap's next mode: the one after the present mode in availableTrackingModes (cyclic), the first
    // when the present one is not there, noTracking without any.
    ZLVMapTrackingMode nextMode() const;
    void pausePathTracking();
    void resumePathTracking();
    // The user's level on the map again, and the camera and the level following back on.
    void resumeFollowing();
    void userTookOverMap();

    std::vector<ZLVMapTrackingMode> _availableTrackingModes;
    bool _isLocationAvailable = false;
    bool _shouldShowToastMessageOnModeChange = true;
    std::shared_ptr<ZLVDelayedWork> _pathFindingTrackingTimer;
};
