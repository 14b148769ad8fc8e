#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"
#include "ui/map/Atomic.h"

#include <functional>
#include <memory>
#include <optional>

class ZLVBoundingBox;
class ZLVBuilding;
class ZLVDisplayLink;
class ZLVMapViewBounds;
class ZLVMapViewController;
class ZLVSite;

// Moves the map of its controller's map view (its mapboxView): it follows the user on every display
// frame while a tracking mode is on, shows the rectangle of a site or building once the map can fit
// bounds, and centres the map on a coordinate.
//
// Following (updateCamera, 30 frames a second on the main loop's display link). Nothing moves before
// the map's bounds are ready or while its region changes. Bounds stored by showArea meanwhile are shown
// first, animated, on the first frame that may move, and that frame does not follow. Otherwise, while
// trackingEnabled holds and the controller's mode is not noTracking, the map re-centres on the last
// user location when the centre is more than 1/z² metres from it (z the zoom level), and turns when
// the target heading differs from the map's by more than kTurnThresholdDegrees: the compass's true
// heading with rotation, the route's tracking heading in path tracking. Headings are taken into
// [0, 360) and compared the short way round (359.5 and 0.5 are 1 degree apart); a heading update
// without a true heading (negative) turns nothing. A user who stands still costs no camera call.
//
// Threads. The display link calls on the main thread, and each move a frame decides is posted to the
// main loop, so it runs after the frame. centerMap and showArea act at once and must be called on the
// main thread; trackingEnabled may be read and written from any thread. The display link holds the
// camera weakly, so the camera ends with its controller; it invalidates the link when it ends.
class ZLVMapViewCamera : public std::enable_shared_from_this<ZLVMapViewCamera> {
public:
    static constexpr double kFramesPerSecond = 30;
    // The zoom level for centring on a location when neither the application nor the configuration
    // sets one.
    static constexpr double kFallbackLocationZoomLevel = 19;
    static constexpr double kTurnThresholdDegrees = 1;

    // Holds `controller` weakly and starts the display link (none without an installed main loop).
    static std::shared_ptr<ZLVMapViewCamera> create(const std::shared_ptr<ZLVMapViewController>& controller);
    ~ZLVMapViewCamera();
    ZLVMapViewCamera(const ZLVMapViewCamera&) = delete;
    ZLVMapViewCamera& operator=(const ZLVMapViewCamera&) = delete;

    // The application's level when set; else the configured one (read on every use); else
    // kFallbackLocationZoomLevel. Once set it stays set.
    double defaultLocationZoomLevel() const;
    void setDefaultLocationZoomLevel(double zoomLevel) { _defaultLocationZoomLevel = zoomLevel; }

    bool trackingEnabled() const { return _trackingEnabled.get(); }
    void setTrackingEnabled(bool enabled) { _trackingEnabled.set(enabled); }

    const std::shared_ptr<ZLVDisplayLink>& cameraTrackingTimer() const { return _cameraTrackingTimer; }
    // Bounds waiting for the map to be able to fit them.
    std::shared_ptr<const ZLVMapViewBounds> pendingAreaToDisplay() const {
        return _pendingAreaToDisplay.get();
    }

    // One display frame (see the class comment).
    void updateCamera();
    // Centres the map on `coordinate`, animated, at `zoomLevel` or defaultLocationZoomLevel, keeping
    // the direction. Nothing for an invalid coordinate or without the controller (no completion then).
    void centerMap(const ZLVLocationCoordinate2D& coordinate, std::optional<double> zoomLevel = std::nullopt,
                   std::function<void()> completion = {});
    // Fits the map to the bounding box of `site` or `building`: at once when the map's bounds are ready
    // (a box with an invalid corner only runs the completion), otherwise on the first frame that may move,
    // animated and without completion; only the last box stored counts.
    void showArea(const ZLVSite& site, bool animated, std::function<void()> completion = {});
    void showArea(const ZLVBuilding& building, bool animated, std::function<void()> completion = {});

    // `degrees` taken into [0, 360).
    static double normalizedHeading(double degrees);
    // The angle between two headings the short way round, in [0, 180].
    static double headingDifference(double first, double second);

private:
    explicit ZLVMapViewCamera(const std::shared_ptr<ZLVMapViewController>& controller);
    void startDisplayLink();
    void showBoundingBox(const ZLVBoundingBox& box, bool animated, std::function<void()> completion);
    void showPendingArea(const std::shared_ptr<const ZLVMapViewBounds>& bounds);
    void followUser(ZLVMapViewController& controller);

    std::optional<double> _defaultLocationZoomLevel;
    Atomic<bool> _trackingEnabled{true};
    const std::weak_ptr<ZLVMapViewController> _mapViewController;
    std::shared_ptr<ZLVDisplayLink> _cameraTrackingTimer;
    // Null: nothing pending. Written on the main thread only.
    Atomic<std::shared_ptr<const ZLVMapViewBounds>> _pendingAreaToDisplay{nullptr};
};
