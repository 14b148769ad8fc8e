#pragma once

#include "platform/ui/graphics/ZLVRect.h"
#include "ui/map/ZLVDetection.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ZLVBaseMapView;
class ZLVMapView;
class ZLVMapViewBounds;
class ZLVMapViewController;

// Which sites and buildings of the content the map shows, and which of them the view is focused on.
//
// Everything is measured in longitude-latitude space (x longitude, y latitude, degrees): the camera's
// rectangle against the rectangle of each site's bounds (ZLVSiteGeometryManager). A site that overlaps
// it gets its screen share (how much of the camera's rectangle it covers) and its bounds share (how much
// of it lies inside), classed as
//   high   when screen > 0.6, or screen > 0.15 and bounds > 0.7;
//   medium otherwise when screen >= 0.15 and bounds >= 0.15;
//   low    otherwise;
// and one whose screen share is below 0.02 is dropped. The strongest class present is on focus. Only the
// buildings of detected sites are measured; the outdoor facility's building is on focus only when it is
// the only building detected.
//
// The camera's rectangle mirrors the view's two bottom corners through the centre instead of taking the
// top corners, which lie far beyond the horizon under a pitched camera.
//
// Keeps no state but the outdoor facility's identifier, read once at construction (-1 without a
// configuration). Holds the controller weakly. Main thread.
class ZLVSiteDetector {
public:
    static constexpr double kMinimumScreenShare = 0.02;

    struct Detections {
        std::vector<ZLVDetection> sites;     // by screen share, largest first
        std::vector<ZLVDetection> buildings; // likewise
    };

    explicit ZLVSiteDetector(const std::shared_ptr<ZLVMapViewController>& controller);

    int32_t outdoorBuildingId() const { return _outdoorBuildingId; }

    // Both lists empty without the controller, its geometry manager or its site manager.
    Detections detectSitesAndBuildings(const ZLVMapView& mapView) const;

    // The camera's rectangle of `map` (see the class comment).
    static ZLVRect cameraRect(const ZLVBaseMapView& map);
    // The rectangle of the bounds' four corners.
    static ZLVRect rectOf(const ZLVMapViewBounds& bounds);
    // The detection of an area of rectangle `area` under the camera's rectangle `camera`; none when they do
    // not overlap or the screen share is below kMinimumScreenShare (or not a number, for a camera
    // rectangle without area).
    static std::optional<ZLVDetection> measure(int32_t internalIdentifier, ZLVDetectionType type,
                                               const ZLVRect& camera, const ZLVRect& area);
    static ZLVDetectionStrength strength(double screenShare, double boundsShare);
    // Marks every detection of the strongest class present as on focus.
    static void focusStrongest(std::vector<ZLVDetection>& detections);
    // The outdoor building is on focus alone when it is the only one; otherwise the strongest of the
    // others are.
    static void focusBuildings(std::vector<ZLVDetection>& buildings, int32_t outdoorBuildingId);

private:
    const std::weak_ptr<ZLVMapViewController> _mapViewController;
    const int32_t _outdoorBuildingId;
};
