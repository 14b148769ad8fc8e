#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ar/view/ZLVARMarkerControllerDebugDelegate.h"
#include "ar/view/ZLVARMarkerControllerDelegate.h"
#include "ar/view/ZLVARViewPath.h"
#include "platform/ui/scene/ZLVSceneVector3.h"

class ZLVARMarker;
class ZLVRunLoopTimer;

// Keeps one sign on the AR floor for the current route: once a second (checkMarker) it measures how far
// along the route the sign's place is (distanceToMarker), places or moves the sign there when near
// enough (updateMarker; the sign is made on the first such check and then stays in the scene), fades it
// in and out as the distance crosses the threshold, keeps it turning (1 radian every 3 seconds about the
// vertical axis while placed), and reports each outcome to the debug delegate.
//
// This base class is the portal sign's rule: shown within markerStandardDistance (30 m). A distance that
// is not finite counts as too far and is reported as "NO(?m)".
//
// Held in a shared pointer (make_shared): the timer refers to it weakly. Main thread only.
class ZLVARMarkerController : public std::enable_shared_from_this<ZLVARMarkerController> {
public:
    static constexpr double kMonitoringInterval = 1.0; // seconds
    static constexpr double kMoveSeconds = 1.0;        // a placed sign's move to a new place
    static constexpr double kRotationSeconds = 3.0;    // for kRotationRadians
    static constexpr float kRotationRadians = 1.0F;
    static constexpr const char* kMoveActionKey = "move";

    ZLVARMarkerController() = default;
    virtual ~ZLVARMarkerController();
    ZLVARMarkerController(const ZLVARMarkerController&) = delete;
    ZLVARMarkerController& operator=(const ZLVARMarkerController&) = delete;

    const std::shared_ptr<ZLVRunLoopTimer>& monitoringTimer() const { return _monitoringTimer; }
    std::shared_ptr<ZLVARMarkerControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVARMarkerControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    void setDebugDelegate(std::weak_ptr<ZLVARMarkerControllerDebugDelegate> delegate) {
        _debugDelegate = std::move(delegate);
    }
    // The sign placed, none before the first placement.
    const std::shared_ptr<ZLVARMarker>& marker() const { return _marker; }
    const std::shared_ptr<const ZLVARViewPath>& path() const { return _path; }
    void setPath(std::shared_ptr<const ZLVARViewPath> path) { _path = std::move(path); }
    // Metres within which the base check shows the sign.
    float markerStandardDistance() const { return _markerStandardDistance; }

    // A repeating kMonitoringInterval timer on the installed main loop running checkMarker, fired at once
    // (a running one is replaced). Without a loop nothing is scheduled (error logged).
    virtual void startMonitoring();
    // Ends the timer and forgets the route; with `removeMarker`, also takes the sign out of the scene and
    // forgets it.
    virtual void stopMonitoring(bool removeMarker);
    // Metres from the route's start to the sign's place; none when there is no place.
    virtual std::optional<float> distanceToMarker();
    virtual void checkMarker();
    // Places or moves the sign; nothing in the base class.
    virtual void updateMarker() {}

protected:
    // The line for the debug delegate.
    void report(const std::string& line);
    // "YES(" or "NO(" with the distance truncated to whole metres and "m)"; "NO(?m)" for a distance that
    // is not finite.
    static std::string distanceReport(bool near, float distance);
    // Whether a finite `distance` lies within `threshold` (metres).
    static bool isNear(float distance, double threshold);
    // Fades the sign out and stops its turning; the check's outcome when the place is too far or absent.
    void hideMarker();
    using MarkerMaker = std::function<std::shared_ptr<ZLVARMarker>(const ZLVSceneVector3& place)>;
    // Puts the sign at `place` (metres, the floor node's frame): a placed sign moves there over
    // kMoveSeconds, whatever its kind ("Update"); without one, `make` makes it there ("Add"). Either way
    // it is handed to the delegate's placeNodeOnFloor and keeps turning.
    void placeMarker(const ZLVSceneVector3& place, const MarkerMaker& make);
    static void startRotation(ZLVARMarker& marker);
    static void stopRotation(ZLVARMarker& marker);

    std::shared_ptr<ZLVRunLoopTimer> _monitoringTimer;

private:
    std::weak_ptr<ZLVARMarkerControllerDelegate> _delegate;
    std::weak_ptr<ZLVARMarkerControllerDebugDelegate> _debugDelegate;
    std::shared_ptr<ZLVARMarker> _marker;
    std::shared_ptr<const ZLVARViewPath> _path;
    const float _markerStandardDistance = 30.0F;
    ZLVSceneVector3 _moveTarget; // where the sign's running move (kMoveActionKey) takes it
};
