/*
 * Copies the line layer's current settings into a new style layer, bound to the source by its
 * identifier only, so setter calls made afterwards do not reach a layer already built.
 */
#include "ui/map/ZLVMapLineLayer.h"

#include "platform/map/ZLVMapSource.h"
#include "platform/map/ZLVMapStyleLayer.h"

std::shared_ptr<ZLVMapStyleLayer> ZLVMapLineLayer::mapboxLayerWithSource(const ZLVMapSource& source) const {
    auto layer = std::make_shared<ZLVMapStyleLayer>(styleLayerIdentifier(), ZLVMapStyleLayer::Kind::line,
                                                    source.identifier());
    layer->setProperty("lineColor", ZLVMapExpression::constant(_lineColor.description()));
    layer->setProperty("lineOffset", ZLVMapExpression::constant(_lineOffset));
    // Opacity and width are stored as floats and widened to double here; the offset is a double
    // already.
    layer->setProperty("lineOpacity", ZLVMapExpression::constant(static_cast<double>(_lineOpacity)));
    layer->setProperty("lineWidth", ZLVMapExpression::constant(static_cast<double>(_lineWidth)));
    applyBaseProperties(*layer);
    return layer;
}
