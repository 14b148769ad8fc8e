/*
 * Builds markers in two steps and gives the map what it needs to draw them. Both create overloads
 * end in the first one, which makes the marker and then its annotation, so a marker from create
 * has an annotation from the start. The map later asks for a view through makeAnnotationView,
 * which ties the application's view and that annotation together.
 */
#include "ui/map/ZLVMapMarker.h"

#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "platform/map/ZLVMapAnnotationView.h"
#include "ui/map/ZLVMapAnnotation.h"

std::shared_ptr<ZLVMapMarker>
ZLVMapMarker::create(std::shared_ptr<ZLVView> view, ZLVLocationCoordinate2D coordinate,
                     std::shared_ptr<ZLVLevel> level, std::string reuseIdentifier,
                     std::optional<double> maximumZoomLevel, std::optional<double> minimumZoomLevel) {
    // The constructor is private, so std::make_shared could not call it; the marker is allocated
    // here and owned at once by the shared pointer.
    std::shared_ptr<ZLVMapMarker> marker(new ZLVMapMarker(std::move(view), coordinate, std::move(level),
                                                          std::move(reuseIdentifier), maximumZoomLevel,
                                                          minimumZoomLevel));
    // The annotation needs a shared pointer to the marker, which does not exist while the
    // constructor runs, hence this separate step.
    marker->_mapAnnotation = std::make_shared<ZLVMapAnnotation>(marker, coordinate);
    return marker;
}

std::shared_ptr<ZLVMapMarker> ZLVMapMarker::create(std::shared_ptr<ZLVView> view, const ZLVLocation& location,
                                                   std::string reuseIdentifier,
                                                   std::optional<double> maximumZoomLevel,
                                                   std::optional<double> minimumZoomLevel) {
    const ZLVCoordinate coordinate = location.coordinate();
    return create(std::move(view), {coordinate.latitude, coordinate.longitude}, location.level(),
                  std::move(reuseIdentifier), maximumZoomLevel, minimumZoomLevel);
}

ZLVMapMarker::ZLVMapMarker(std::shared_ptr<ZLVView> view, ZLVLocationCoordinate2D coordinate,
                           std::shared_ptr<ZLVLevel> level, std::string reuseIdentifier,
                           std::optional<double> maximumZoomLevel, std::optional<double> minimumZoomLevel)
    : _view(std::move(view)), _coordinate(coordinate), _level(std::move(level)),
      _reuseIdentifier(std::move(reuseIdentifier)), _maximumZoomLevel(maximumZoomLevel),
      _minimumZoomLevel(minimumZoomLevel) {}

std::optional<ZLVMapViewLevel> ZLVMapMarker::mapLevel() const {
    if (!_level) {
        return std::nullopt;
    }
    // Worked out anew on each call from the level the marker holds.
    return ZLVMapViewLevel::fromLevel(*_level);
}

std::shared_ptr<ZLVMapAnnotationView> ZLVMapMarker::makeAnnotationView() const {
    auto annotationView = std::make_shared<ZLVMapAnnotationView>(_reuseIdentifier);
    // A marker without a view still gives an annotation view, with no frame set and no subview,
    // but tied to the annotation.
    if (_view) {
        annotationView->setFrame(_view->frame());
        annotationView->addSubview(_view);
    }
    annotationView->setAnnotation(_mapAnnotation);
    return annotationView;
}
