#pragma once

#include "platform/location/ZLVHeading.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

#include <memory>
#include <optional>
#include <utility>

class ZLVCalculatedLocation;

// Connects the library's position manager to the map widget. Every calculated location is moved to the
// main queue and applied in four steps, in this order: the tracking-mode step (does the widget focus on
// the user; the tracking-mode events handler hears detected, outside and lost), the level step (the map
// follows the user's level), the pin step (where and how the user's marker is drawn) and the
// level-selector step (the level the selector marks and selects). Only then the location becomes
// currentUserLocation: the tracking-mode step compares the new location with the previous one.
//
// A location COUNTS when it exists, is geo-valid and its state is not 0. The pin step hands a
// coordinate, or a heading, to the map only when it differs from the one handed last; hiding the pin
// forgets both, so the first location shown afterwards always reaches the map.
//
// Registration: made while the library is not Running, the handler waits for the Running state and then
// joins the position manager (which ignores a listener it has already). Both registrations go through
// one small object of the handler's own, which holds the handler weakly and keeps the position manager
// it joined under its own lock, so that the handler can leave while it is released.
//
// Threads: position and state callbacks arrive on the library's queues; the first only posts to the
// main queue (holding the handler weakly), the second only registers, through that small object alone:
// the handler is never taken on the library's queues, so never released there. Everything else: main
// thread.
// Made by initWithMapWidget and held in a shared pointer.
class ZLVLocationEventsHandler : public ZLVBaseEventsHandler {
public:
    static std::shared_ptr<ZLVLocationEventsHandler>
    initWithMapWidget(const std::weak_ptr<ZLVMapWidgetViewController>& mapWidget);
    // Use initWithMapWidget; public for std::make_shared. Registers with nothing.
    using ZLVBaseEventsHandler::ZLVBaseEventsHandler;
    ~ZLVLocationEventsHandler() override;

    const std::shared_ptr<ZLVCalculatedLocation>& currentUserLocation() const { return _currentUserLocation; }
    // Latitude and longitude in degrees.
    const std::optional<std::pair<double, double>>& currentDisplayingLocation() const {
        return _currentDisplayingLocation;
    }
    const std::optional<ZLVHeading>& currentDisplayingHeading() const { return _currentDisplayingHeading; }
    bool levelTrackingEnabled() const { return _levelTrackingEnabled; }
    void setLevelTrackingEnabled(bool enabled) { _levelTrackingEnabled = enabled; }

    // The position manager's callback, on its queue.
    void onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location);
    // Joins the position manager once the library runs.
    void registerWithPositionManager();

    // The four steps, then the location is kept. Main thread.
    virtual void handleLocationUpdate(const std::shared_ptr<ZLVCalculatedLocation>& location);
    // After each level change of the map: the pin follows the displayed level.
    virtual void handleMapLevelChange();
    virtual void handleMapTrackingModeChange();
    virtual void handleMapTrackingModeWith(const std::shared_ptr<ZLVCalculatedLocation>& location);
    virtual void handleMapLevelChangeWith(const std::shared_ptr<ZLVCalculatedLocation>& location);
    virtual void handleUserPinChangeWith(const std::shared_ptr<ZLVCalculatedLocation>& location);
    virtual void handleLevelSelectorLevelChangeWith(const std::shared_ptr<ZLVCalculatedLocation>& location);

private:
    class LibraryListener;

    bool isFocusWanted() const;
    void detectedStep(const std::shared_ptr<ZLVCalculatedLocation>& location);
    void outsideStep();

    std::shared_ptr<ZLVCalculatedLocation> _currentUserLocation;
    std::optional<std::pair<double, double>> _currentDisplayingLocation;
    std::optional<ZLVHeading> _currentDisplayingHeading;
    bool _levelTrackingEnabled = true;
    std::shared_ptr<LibraryListener> _libraryListener;
};
