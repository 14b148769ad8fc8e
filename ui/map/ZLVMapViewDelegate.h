#pragma once

#include "ui/map/ZLVMapLoadingFailure.h"

#include <memory>
#include <string>

class ZLVFeature;
class ZLVMapView;
class ZLVMapViewAnnotation;
class ZLVMapViewBounds;

// What the map view tells its delegate (the map view controller), on the main thread, only while the
// delegate exists. Every operation has an empty default body.
class ZLVMapViewDelegate {
public:
    virtual ~ZLVMapViewDelegate() = default;

    // At the start of every style load.
    virtual void mapViewWillStartLoading() {}
    // A loading time-out ran out, or the loaded style already held the map view's own sources.
    virtual void mapViewDidFailToLoad(ZLVMapLoadingFailure failure) { (void)failure; }
    // The site's style has loaded: the delegate adds the map view's sources (addDefaultSources), styles
    // the route (applyPathStyle) and applies the level filter.
    virtual void mapViewDidLoadStyle(ZLVMapView& mapView) { (void)mapView; }
    // The site's style was drawn completely.
    virtual void mapViewDidFinishLoading() {}
    // A pan gesture begins to move the region.
    virtual void mapViewDidReceivePan() {}
    // After every change of the region, in this order: changed, then zoom, scroll and rotation as the
    // change's reason says.
    virtual void mapViewDidChangeRegion(bool animated) { (void)animated; }
    virtual void mapViewDidZoom(double zoomLevel) { (void)zoomLevel; }
    virtual void mapViewDidScroll(const std::shared_ptr<ZLVMapViewBounds>& bounds) { (void)bounds; }
    // Degrees clockwise from north.
    virtual void mapViewDidRotate(double direction) { (void)direction; }
    // Taps and pans on the map's content.
    virtual void mapViewDidReceiveSignificantPanGesture() {}
    virtual void mapViewDidTapAnnotation(const std::shared_ptr<ZLVMapViewAnnotation>& annotation) {
        (void)annotation;
    }
    virtual void mapViewDidTapFeature(const std::shared_ptr<ZLVFeature>& feature) { (void)feature; }
    // The tapped point of interest's "fid".
    virtual void mapViewDidTapPoi(const std::string& identifier) { (void)identifier; }
    virtual void mapViewDidReceiveTap() {}
};
