#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"

#include <string>
#include <utility>

// A point the map marks with a view its delegate gives (ZLVBaseMapView::addAnnotations): a coordinate
// and a title. Programs may derive their own annotations. The map places an annotation's view where
// the coordinate is after every move of the map; a coordinate changed meanwhile shows there at the next
// move (or ZLVBaseMapView::placeAnnotationViews). Held in shared pointers; main thread only.
class ZLVMapPointAnnotation {
public:
    ZLVMapPointAnnotation() = default;
    explicit ZLVMapPointAnnotation(ZLVLocationCoordinate2D coordinate) : _coordinate(coordinate) {}
    virtual ~ZLVMapPointAnnotation() = default;
    ZLVMapPointAnnotation(const ZLVMapPointAnnotation&) = delete;
    ZLVMapPointAnnotation& operator=(const ZLVMapPointAnnotation&) = delete;

    virtual ZLVLocationCoordinate2D coordinate() const { return _coordinate; }
    void setCoordinate(ZLVLocationCoordinate2D coordinate) { _coordinate = coordinate; }
    const std::string& title() const { return _title; }
    void setTitle(std::string title) { _title = std::move(title); }

private:
    ZLVLocationCoordinate2D _coordinate;
    std::string _title;
};
