/*
 * Fills a new symbol layer property by property, by name, from a template layer and an annotation
 * layer. Most values go through copy, which mirrors the template; setOverridden puts the
 * annotation layer's value first and falls back to copy.
 */
#include "ui/map/ZLVSymbolLayerCopy.h"

#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapStyleLayer.h"
#include "ui/map/ZLVMapViewAnnotationLayer.h"

#include <initializer_list>
#include <string>

namespace {

// Mirrors absence too: a property the template does not have is removed from `layer`, so no value
// set earlier survives there.
void copy(ZLVMapStyleLayer& layer, const ZLVMapStyleLayer& templateLayer,
          std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (auto value = templateLayer.property(name)) {
            layer.setProperty(name, std::move(*value));
        } else {
            layer.removeProperty(name);
        }
    }
}

// A given value becomes a constant, the same for every feature, while the template's own value may
// be an expression.
void setOverridden(ZLVMapStyleLayer& layer, const ZLVMapStyleLayer& templateLayer, const char* name,
                   const std::optional<ZLVMapAttributeValue>& value) {
    if (value) {
        layer.setProperty(name, ZLVMapExpression::constant(*value));
    } else {
        copy(layer, templateLayer, {name});
    }
}

} // namespace

void ZLVSymbolLayerCopy::copySymbolProperties(ZLVMapStyleLayer& layer, const ZLVMapStyleLayer& templateLayer,
                                              const ZLVMapViewAnnotationLayer& annotationLayer,
                                              ZLVMapStyle& style) {
    // An annotation layer "shops" registers its icon as "shops-image-name". Without an icon,
    // iconImageName is left as it is on `layer`, neither copied from the template nor removed.
    if (annotationLayer.icon()) {
        const std::string imageName = annotationLayer.identifier() + kImageNameSuffix;
        style.setImage(imageName, annotationLayer.icon());
        layer.setProperty("iconImageName", ZLVMapExpression::constant(imageName));
    }
    std::optional<ZLVMapAttributeValue> overlap;
    // Tests whether a choice was made, not what it is: a present false still overrides a template
    // that allows overlap. The one choice serves both icon and text.
    if (annotationLayer.shouldAllowOverlap()) {
        overlap = *annotationLayer.shouldAllowOverlap();
    }
    setOverridden(layer, templateLayer, "iconAllowsOverlap", overlap);
    copy(layer, templateLayer,
         {"iconAnchor", "iconOffset", "iconPadding", "iconPitchAlignment", "iconRotation",
          "iconRotationAlignment", "iconScale", "iconTextFit", "iconTextFitPadding", "iconTranslation",
          "iconTranslationAnchor", "iconTranslationTransition", "keepsIconUpright"});
    // The template's own text expression is deliberately not among the copied names.
    layer.setProperty("text", ZLVMapExpression::keyPath("name"));
    copy(layer, templateLayer, {"keepsTextUpright", "maximumTextAngle", "maximumTextWidth"});
    setOverridden(layer, templateLayer, "textAllowsOverlap", overlap);
    copy(layer, templateLayer,
         {"textAnchor", "textColorTransition", "textFontNames", "textFontSize", "textJustification",
          "textLetterSpacing", "textLineHeight", "textOffset", "textPadding", "textPitchAlignment",
          "textRadialOffset", "textRotation", "textRotationAlignment", "textTransform", "textTranslation",
          "textTranslationAnchor", "textTranslationTransition", "textVariableAnchor", "textWritingModes"});
    std::optional<ZLVMapAttributeValue> textColor;
    if (annotationLayer.textColor()) {
        textColor = annotationLayer.textColor()->description();
    }
    setOverridden(layer, templateLayer, "textColor", textColor);
}
