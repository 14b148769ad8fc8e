/*
 * Translates the symbol layer's fields into the named properties of a new style layer. The local
 * constant overloads convert field types into the number and list forms that expressions take,
 * while booleans and strings go to ZLVMapExpression::constant directly. The icon image itself is
 * not passed on here, only its name.
 */
#include "ui/map/ZLVMapSymbolLayer.h"

#include "platform/map/ZLVMapSource.h"
#include "platform/map/ZLVMapStyleLayer.h"

namespace {

ZLVMapExpression constant(float number) {
    return ZLVMapExpression::constant(static_cast<double>(number));
}

// The enumerators' numeric values reach the style, so renumbering them would change how layers are
// drawn.
ZLVMapExpression constant(ZLVMapLayerItemAnchorType anchor) {
    return ZLVMapExpression::constant(static_cast<long long>(anchor));
}

ZLVMapExpression constant(const ZLVVector& vector) {
    return ZLVMapExpression::constant(ZLVMapAttributeValue::List{vector.dx, vector.dy});
}

// The order of the four numbers carries the meaning: insets of top 1, left 2, bottom 3 and right 4
// become [1, 2, 3, 4].
ZLVMapExpression constant(const ZLVEdgeInsets& insets) {
    return ZLVMapExpression::constant(
        ZLVMapAttributeValue::List{insets.top, insets.left, insets.bottom, insets.right});
}

} // namespace

std::shared_ptr<ZLVMapStyleLayer> ZLVMapSymbolLayer::mapboxLayerWithSource(const ZLVMapSource& source) const {
    auto layer = std::make_shared<ZLVMapStyleLayer>(styleLayerIdentifier(), ZLVMapStyleLayer::Kind::symbol,
                                                    source.identifier());
    // Booleans use the qualified ZLVMapExpression::constant on purpose of type: the local overload
    // for float would accept a bool and turn it into a number.
    layer->setProperty("iconAllowsOverlap", ZLVMapExpression::constant(_iconAllowsOverlap));
    layer->setProperty("iconAnchor", constant(_iconAnchor));
    layer->setProperty("iconIgnoresPlacement", ZLVMapExpression::constant(_iconIgnoresPlacement));
    // Without a usable name the property is left unset rather than set to an empty string.
    if (_iconImageName && !_iconImageName->empty()) {
        layer->setProperty("iconImageName", ZLVMapExpression::constant(*_iconImageName));
    }
    layer->setProperty("iconOffset", constant(_iconOffset));
    layer->setProperty("iconOptional", ZLVMapExpression::constant(_iconOptional));
    layer->setProperty("iconPadding", constant(_iconPadding));
    layer->setProperty("iconScale", constant(_iconScale));
    layer->setProperty("iconTextFitPadding", constant(_iconTextFitPadding));
    layer->setProperty("maximumTextWidth", constant(_maximumTextWidth));
    // A key path instead of a constant: the label is looked up in each feature, so one layer shows
    // different texts.
    layer->setProperty("text", ZLVMapExpression::keyPath(_textKeyPath));
    layer->setProperty("textAllowsOverlap", ZLVMapExpression::constant(_textAllowsOverlap));
    layer->setProperty("textAnchor", constant(_textAnchor));
    layer->setProperty("textFontSize", constant(_textFontSize));
    layer->setProperty("textIgnoresPlacement", ZLVMapExpression::constant(_textIgnoresPlacement));
    layer->setProperty("textOffset", constant(_textOffset));
    layer->setProperty("textOptional", ZLVMapExpression::constant(_textOptional));
    layer->setProperty("textPadding", constant(_textPadding));
    layer->setProperty("iconOpacity", constant(_iconOpacity));
    layer->setProperty("textColor", ZLVMapExpression::constant(_textColor.description()));
    layer->setProperty("textOpacity", constant(_textOpacity));
    applyBaseProperties(*layer);
    return layer;
}
