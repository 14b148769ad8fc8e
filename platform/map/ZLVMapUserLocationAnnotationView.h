#pragma once

#include "platform/map/ZLVMapAnnotationView.h"
#include "platform/map/ZLVMapUserLocation.h"

#include <memory>

class ZLVBaseMapView;

// The view a map shows for its user location (the platform's user-location annotation view): the map
// asks its delegate for it when the first location comes, centres it on the user's coordinate, and
// calls update after every new location or heading and every move of the map, as the platform redraws
// it. Subclasses draw the user in update.
class ZLVMapUserLocationAnnotationView : public ZLVMapAnnotationView {
public:
    using ZLVMapAnnotationView::ZLVMapAnnotationView;

    // The map showing the view; none before it is shown and after it is taken off.
    ZLVBaseMapView* mapView() const { return _mapView; }
    std::shared_ptr<ZLVMapUserLocation> userLocation() const {
        return std::dynamic_pointer_cast<ZLVMapUserLocation>(annotation());
    }
    virtual void update() {}

private:
    friend class ZLVBaseMapView;
    ZLVBaseMapView* _mapView = nullptr;
};
