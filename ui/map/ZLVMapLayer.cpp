/*
 * Supplies what the layer kinds share: the naming of the style layer, the optional zoom limits and
 * the filter that ties a layer to its features.
 */
#include "ui/map/ZLVMapLayer.h"

#include "platform/map/ZLVMapPredicate.h"
#include "platform/map/ZLVMapSource.h"
#include "platform/map/ZLVMapStyleLayer.h"

std::string ZLVMapLayer::styleLayerIdentifier(const std::string& identifier) {
    // "rooms" becomes "layer_rooms_zlv".
    return "layer_" + identifier + "_zlv";
}

std::shared_ptr<ZLVMapStyleLayer> ZLVMapLayer::mapboxLayerWithSource(const ZLVMapSource& source) const {
    return std::make_shared<ZLVMapStyleLayer>(styleLayerIdentifier(), ZLVMapStyleLayer::Kind::symbol,
                                              source.identifier());
}

void ZLVMapLayer::applyBaseProperties(ZLVMapStyleLayer& layer) const {
    if (_maximumZoomLevel) {
        layer.setMaximumZoomLevel(*_maximumZoomLevel);
    }
    if (_minimumZoomLevel) {
        layer.setMinimumZoomLevel(*_minimumZoomLevel);
    }
    // Compares with the full style layer name, not the bare identifier, so features must carry
    // that same text. The condition reads neither "lvl" nor "bid", so ZLVMapLevelFilter keeps it
    // when the level changes.
    layer.setPredicate(ZLVMapPredicate::equalTo(kCustomLayerIdKey, styleLayerIdentifier()));
}
