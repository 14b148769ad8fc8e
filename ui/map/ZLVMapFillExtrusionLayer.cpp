/*
 * Translates the extrusion description into a new style layer, with every value a constant, so all
 * features of the layer share one base, height, colour and opacity.
 */
#include "ui/map/ZLVMapFillExtrusionLayer.h"

#include "platform/map/ZLVMapSource.h"
#include "platform/map/ZLVMapStyleLayer.h"

std::shared_ptr<ZLVMapStyleLayer>
ZLVMapFillExtrusionLayer::mapboxLayerWithSource(const ZLVMapSource& source) const {
    auto layer = std::make_shared<ZLVMapStyleLayer>(
        styleLayerIdentifier(), ZLVMapStyleLayer::Kind::fillExtrusion, source.identifier());
    // Base and height are both measured from the ground: base 1 and height 2.5 give a block 1.5
    // thick.
    layer->setProperty("fillExtrusionBase", ZLVMapExpression::constant(_fillExtrusionBase));
    layer->setProperty("fillExtrusionColor", ZLVMapExpression::constant(_fillExtrusionColor.description()));
    layer->setProperty("fillExtrusionHeight", ZLVMapExpression::constant(_fillExtrusionHeight));
    layer->setProperty("fillExtrusionOpacity",
                       ZLVMapExpression::constant(static_cast<double>(_fillExtrusionOpacity)));
    applyBaseProperties(*layer);
    return layer;
}
