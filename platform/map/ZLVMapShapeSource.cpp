/*
 * Keeps one optional shape and presents it as a list of features; forEachFeature alone decides
 * what counts as a feature, and featuresMatchingPredicate filters through it.
 */
#include "platform/map/ZLVMapShapeSource.h"

#include <utility>

ZLVMapShapeSource::ZLVMapShapeSource(std::string identifier, std::optional<ZLVMapFeature> shape)
    : ZLVMapSource(std::move(identifier), Kind::shape), _shape(std::move(shape)) {}

void ZLVMapShapeSource::setShape(std::optional<ZLVMapFeature> shape) {
    _shape = std::move(shape);
    // Told after the new shape is stored, since the style's change handler may run within this
    // call.
    changed();
}

void ZLVMapShapeSource::forEachFeature(const std::string& sourceLayerIdentifier,
                                       const std::function<void(const ZLVMapFeature&)>& visit) const {
    (void)sourceLayerIdentifier;
    if (!_shape) {
        return;
    }
    if (_shape->kind() != ZLVMapFeature::Kind::shapeCollection) {
        visit(*_shape);
        return;
    }
    // `visit` gets references into _shape, so it must not call setShape.
    for (const auto& member : _shape->members()) {
        visit(member);
    }
}

std::vector<ZLVMapFeature>
ZLVMapShapeSource::featuresMatchingPredicate(const std::optional<ZLVMapPredicate>& predicate) const {
    std::vector<ZLVMapFeature> features;
    forEachFeature({}, [&](const ZLVMapFeature& feature) {
        if (!predicate || predicate->evaluate(feature.attributes())) {
            features.push_back(feature);
        }
    });
    return features;
}
