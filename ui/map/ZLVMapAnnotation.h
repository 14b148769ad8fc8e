#pragma once

#include "platform/map/ZLVMapPointAnnotation.h"

#include <memory>

class ZLVMapMarker;

// The point on the map that stands for a marker (ZLVMapMarker): the map asks the map view for its view
// by it. The marker holds its annotation and the annotation its marker weakly, so a marker the
// application dropped leaves an annotation without a marker, which gets no view.
//
// isVisible is the visibility handler's record of whether it put the annotation on the map; only the
// handler changes it. Main thread only; made by the marker.
class ZLVMapAnnotation : public ZLVMapPointAnnotation {
public:
    ZLVMapAnnotation(const std::shared_ptr<ZLVMapMarker>& marker, ZLVLocationCoordinate2D coordinate)
        : ZLVMapPointAnnotation(coordinate), _marker(marker) {}

    std::shared_ptr<ZLVMapMarker> marker() const { return _marker.lock(); }
    bool isVisible() const { return _isVisible; }
    void setIsVisible(bool visible) { _isVisible = visible; }

private:
    const std::weak_ptr<ZLVMapMarker> _marker;
    bool _isVisible = false;
};
