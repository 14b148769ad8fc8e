/*
 * Translates the circle description into a new style layer over the given source. The colours,
 * opacities and stroke width are constants taken at the time of the call, while the radius is
 * looked up in each feature.
 */
#include "ui/map/ZLVMapCircleLayer.h"

#include "platform/map/ZLVMapSource.h"
#include "platform/map/ZLVMapStyleLayer.h"
#include "ui/map/ZLVGeometryMapbox.h"

std::shared_ptr<ZLVMapStyleLayer> ZLVMapCircleLayer::mapboxLayerWithSource(const ZLVMapSource& source) const {
    auto layer = std::make_shared<ZLVMapStyleLayer>(styleLayerIdentifier(), ZLVMapStyleLayer::Kind::circle,
                                                    source.identifier());
    // A key path, not a constant, so circles of 3 and 10 in one layer each keep their own radius.
    layer->setProperty("circleRadius", ZLVMapExpression::keyPath(ZLVGeometryMapbox::kCircleRadiusKey));
    layer->setProperty("circleColor", ZLVMapExpression::constant(_circleColor.description()));
    layer->setProperty("circleOpacity", ZLVMapExpression::constant(static_cast<double>(_circleOpacity)));
    layer->setProperty("circleStrokeColor", ZLVMapExpression::constant(_circleStrokeColor.description()));
    layer->setProperty("circleStrokeOpacity",
                       ZLVMapExpression::constant(static_cast<double>(_circleStrokeOpacity)));
    layer->setProperty("circleStrokeWidth",
                       ZLVMapExpression::constant(static_cast<double>(_circleStrokeWidth)));
    // Adds the zoom limits and the filter; without this call the layer would draw features of the
    // source that belong to other custom layers.
    applyBaseProperties(*layer);
    return layer;
}
