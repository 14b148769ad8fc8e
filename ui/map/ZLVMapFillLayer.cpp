/*
 * Translates the fill description into a new style layer whose colours and opacity are constants
 * shared by all its features.
 */
#include "ui/map/ZLVMapFillLayer.h"

#include "platform/map/ZLVMapSource.h"
#include "platform/map/ZLVMapStyleLayer.h"

std::shared_ptr<ZLVMapStyleLayer> ZLVMapFillLayer::mapboxLayerWithSource(const ZLVMapSource& source) const {
    auto layer = std::make_shared<ZLVMapStyleLayer>(styleLayerIdentifier(), ZLVMapStyleLayer::Kind::fill,
                                                    source.identifier());
    layer->setProperty("fillColor", ZLVMapExpression::constant(_fillColor.description()));
    layer->setProperty("fillOpacity", ZLVMapExpression::constant(static_cast<double>(_fillOpacity)));
    layer->setProperty("fillOutlineColor", ZLVMapExpression::constant(_fillOutlineColor.description()));
    // Needed for the filter as well as the zoom limits: without it the layer would fill polygons
    // of other custom layers in the same source.
    applyBaseProperties(*layer);
    return layer;
}
