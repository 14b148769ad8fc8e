#pragma once

#include "ui/map/ZLVMapLoadingFailure.h"
#include "ui/map/ZLVMapTrackingMode.h"

#include <memory>
#include <vector>

class ZLVBuilding;
class ZLVLevel;
class ZLVMapViewBounds;
class ZLVMapViewController;
class ZLVMapViewMarker;
class ZLVSite;

// What the map view controller tells its listeners, on the main thread; every event names the
// controller first. A listener implements the events it wants: every operation has an empty default
// body. The controller holds its listeners weakly.
class ZLVMapEventsListener {
public:
    virtual ~ZLVMapEventsListener() = default;

    // Loading: it started; the style loaded and the library's sources are on it; the map was drawn
    // completely; or it failed (no usable address, or not drawn in time).
    virtual void mapDidStartLoading(ZLVMapViewController& map) { (void)map; }
    virtual void mapWillStartLoadingBaseLayers(ZLVMapViewController& map) { (void)map; }
    virtual void mapDidEndLoading(ZLVMapViewController& map) { (void)map; }
    virtual void mapDidFailToLoadWith(ZLVMapViewController& map, ZLVMapLoadingFailure error) {
        (void)map;
        (void)error;
    }
    // The mode changed from `from`; `to` is the mode at delivery.
    virtual void mapDidChangeMapTrackingMode(ZLVMapViewController& map, ZLVMapTrackingMode from,
                                             ZLVMapTrackingMode to) {
        (void)map;
        (void)from;
        (void)to;
    }
    // Another level is displayed (never none).
    virtual void mapDidChangeLevel(ZLVMapViewController& map, const std::shared_ptr<ZLVLevel>& level) {
        (void)map;
        (void)level;
    }
    // A pan, a rotation (or reset to north, degrees clockwise from north) or a zoom gesture ended.
    virtual void mapDidScrollTo(ZLVMapViewController& map, const std::shared_ptr<ZLVMapViewBounds>& bounds) {
        (void)map;
        (void)bounds;
    }
    virtual void mapDidRotate(ZLVMapViewController& map, double direction) {
        (void)map;
        (void)direction;
    }
    virtual void mapDidZoom(ZLVMapViewController& map, double zoomLevel) {
        (void)map;
        (void)zoomLevel;
    }
    // Any change of the visible region ended, once the map's bounds are ready.
    virtual void mapDidChangeRegion(ZLVMapViewController& map, bool animated) {
        (void)map;
        (void)animated;
    }
    // After each such change, in one piece of work: the sites and buildings in view (the site facade's
    // records), then those of them in the focus area. Lists may be empty.
    virtual void mapDidDetectSites(ZLVMapViewController& map,
                                   const std::vector<std::shared_ptr<ZLVSite>>& sites,
                                   const std::vector<std::shared_ptr<ZLVBuilding>>& buildings) {
        (void)map;
        (void)sites;
        (void)buildings;
    }
    virtual void mapDidDetectSitesOnFocus(ZLVMapViewController& map,
                                          const std::vector<std::shared_ptr<ZLVSite>>& sites,
                                          const std::vector<std::shared_ptr<ZLVBuilding>>& buildings) {
        (void)map;
        (void)sites;
        (void)buildings;
    }
    // A tap hit a marker: the annotation that was added (ZLVMapViewAnnotation), or a feature as a marker
    // (ZLVFeatureMapViewMarker): the application's custom feature, or a point of interest (ZLVPoi) of the
    // displayed level's site.
    virtual void mapDidReceiveTapOnMarker(ZLVMapViewController& map,
                                          const std::shared_ptr<ZLVMapViewMarker>& marker) {
        (void)map;
        (void)marker;
    }
    // A tap hit no marker.
    virtual void mapDidReceiveTap(ZLVMapViewController& map) { (void)map; }
    // A pan gesture starts to move the region; it became significant (once per gesture).
    virtual void mapDidReceivePan(ZLVMapViewController& map) { (void)map; }
    virtual void mapDidReceiveSignificantPanGesture(ZLVMapViewController& map) { (void)map; }
};
