#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ZLVBaseMapView;
class ZLVMapAnnotationView;
class ZLVMapPointAnnotation;
class ZLVMapStyle;

// What a base map view tells its delegate, on the main thread. Every operation has an empty default
// body, so a delegate implements only what it wants to hear.
class ZLVBaseMapViewDelegate {
public:
    virtual ~ZLVBaseMapViewDelegate() = default;

    // A style address was set: loading begins.
    virtual void mapViewWillStartLoadingMap(ZLVBaseMapView& mapView) { (void)mapView; }
    // The style could not be fetched or read; `error` says why.
    virtual void mapViewDidFailLoadingMap(ZLVBaseMapView& mapView, const std::string& error) {
        (void)mapView;
        (void)error;
    }
    // The style has loaded: from now on sources and layers may be added to it.
    virtual void mapViewDidFinishLoadingStyle(ZLVBaseMapView& mapView, ZLVMapStyle& style) {
        (void)mapView;
        (void)style;
    }
    // The map begins drawing (after a load or a change).
    virtual void mapViewWillStartRenderingMap(ZLVBaseMapView& mapView) { (void)mapView; }
    // A frame was drawn; fully when every source of the style had its features.
    virtual void mapViewDidFinishRenderingFrame(ZLVBaseMapView& mapView, bool fullyRendered) {
        (void)mapView;
        (void)fullyRendered;
    }
    // The map stopped drawing, fully or not.
    virtual void mapViewDidFinishRenderingMap(ZLVBaseMapView& mapView, bool fullyRendered) {
        (void)mapView;
        (void)fullyRendered;
    }
    // The visible region is about to change, and has changed; `reason` holds ZLVMapCameraChangeReason
    // bits.
    virtual void mapViewRegionWillChange(ZLVBaseMapView& mapView, uint32_t reason, bool animated) {
        (void)mapView;
        (void)reason;
        (void)animated;
    }
    virtual void mapViewRegionDidChange(ZLVBaseMapView& mapView, uint32_t reason, bool animated) {
        (void)mapView;
        (void)reason;
        (void)animated;
    }
    // The view to show for an annotation (the user location among them); none shows nothing.
    virtual std::shared_ptr<ZLVMapAnnotationView>
    mapViewViewForAnnotation(ZLVBaseMapView& mapView,
                             const std::shared_ptr<ZLVMapPointAnnotation>& annotation) {
        (void)mapView;
        (void)annotation;
        return nullptr;
    }
};
