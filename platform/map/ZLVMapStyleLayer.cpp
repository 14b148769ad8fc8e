/*
 * Holds one style layer's settings and answers which features it draws and at which zoom levels.
 * Setters store the value and then tell the owning style, if there is one. The queries build on
 * each other: a feature must first pass the predicate, then have a kind that fits the layer, with
 * collections searched member by member. Zoom and visibility are a separate question that the
 * caller has to ask as well.
 */
#include "platform/map/ZLVMapStyleLayer.h"

#include "platform/map/ZLVMapStyle.h"

#include <cstdio>
#include <limits>
#include <utility>

// Infinite limits stand for "no limit", so the range test needs no special case for an unset one.
ZLVMapStyleLayer::ZLVMapStyleLayer(std::string identifier, Kind kind, std::string sourceIdentifier)
    : _identifier(std::move(identifier)), _kind(kind), _sourceIdentifier(std::move(sourceIdentifier)),
      _minimumZoomLevel(-std::numeric_limits<double>::infinity()),
      _maximumZoomLevel(std::numeric_limits<double>::infinity()) {}

const char* ZLVMapStyleLayer::kindName(Kind kind) {
    switch (kind) {
    case Kind::fill:
        return "fill";
    case Kind::fillExtrusion:
        return "fill-extrusion";
    case Kind::line:
        return "line";
    case Kind::circle:
        return "circle";
    case Kind::symbol:
        return "symbol";
    }
    // Reached only by a value outside the enumerators, since the switch covers them all.
    return "fill";
}

std::optional<ZLVMapStyleLayer::Kind> ZLVMapStyleLayer::kindNamed(const std::string& name) {
    // Searches by way of kindName, so both directions share one spelling. A new kind must be added
    // to this list too, or its name will not be recognised.
    for (Kind kind : {Kind::fill, Kind::fillExtrusion, Kind::line, Kind::circle, Kind::symbol}) {
        if (name == kindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// The weak pointer avoids an ownership cycle with the style. It locks to null while the layer is
// in no style or after the style is gone, and then the change goes unreported. Setters call this
// after storing, even when the value is the same as before.
void ZLVMapStyleLayer::changed() {
    if (auto style = _style.lock()) {
        style->noteChange();
    }
}

void ZLVMapStyleLayer::setSourceLayerIdentifier(std::string identifier) {
    _sourceLayerIdentifier = std::move(identifier);
    changed();
}

void ZLVMapStyleLayer::setPredicate(std::optional<ZLVMapPredicate> predicate) {
    _predicate = std::move(predicate);
    changed();
}

void ZLVMapStyleLayer::setVisible(bool visible) {
    _visible = visible;
    changed();
}

void ZLVMapStyleLayer::setMinimumZoomLevel(double zoomLevel) {
    _minimumZoomLevel = zoomLevel;
    changed();
}

void ZLVMapStyleLayer::setMaximumZoomLevel(double zoomLevel) {
    _maximumZoomLevel = zoomLevel;
    changed();
}

// Returns a copy, so changing the result does not alter the layer; setProperty does that and
// reports the change.
std::optional<ZLVMapExpression> ZLVMapStyleLayer::property(const std::string& name) const {
    const auto found = _properties.find(name);
    return found == _properties.end() ? std::nullopt : std::optional(found->second);
}

void ZLVMapStyleLayer::setProperty(const std::string& name, ZLVMapExpression value) {
    _properties.insert_or_assign(name, std::move(value));
    changed();
}

void ZLVMapStyleLayer::removeProperty(const std::string& name) {
    _properties.erase(name);
    changed();
}

double ZLVMapStyleLayer::numberProperty(const std::string& name, const ZLVMapAttributes& attributes,
                                        double fallback) const {
    const auto found = _properties.find(name);
    if (found == _properties.end()) {
        return fallback;
    }
    const ZLVMapAttributeValue value = found->second.evaluate(attributes);
    return value.isNumber() ? value.numberValue() : fallback;
}

bool ZLVMapStyleLayer::isShownAtZoomLevel(double zoomLevel) const {
    // The upper limit is excluded, so ranges 5 to 10 and 10 to 15 hand over at exactly 10 without
    // both showing. A NaN zoom level fails both comparisons and shows nothing.
    return _visible && zoomLevel >= _minimumZoomLevel && zoomLevel < _maximumZoomLevel;
}

bool ZLVMapStyleLayer::drawsKind(ZLVMapFeature::Kind kind) const {
    using FeatureKind = ZLVMapFeature::Kind;
    switch (_kind) {
    case Kind::fill:
    case Kind::fillExtrusion:
        return kind == FeatureKind::polygon || kind == FeatureKind::multiPolygon;
    case Kind::line:
        return kind == FeatureKind::polyline || kind == FeatureKind::multiPolyline ||
               kind == FeatureKind::polygon || kind == FeatureKind::multiPolygon;
    case Kind::circle:
    case Kind::symbol:
        return kind == FeatureKind::point || kind == FeatureKind::pointCollection;
    }
    return false;
}

bool ZLVMapStyleLayer::shows(const ZLVMapFeature& feature) const {
    // For a collection this tests the collection's own attributes, before any member is looked at.
    if (_predicate && !_predicate->evaluate(feature.attributes())) {
        return false;
    }
    if (feature.kind() != ZLVMapFeature::Kind::shapeCollection) {
        return drawsKind(feature.kind());
    }
    for (const auto& member : feature.members()) {
        // A nested collection goes through shows() and so meets the predicate again with its own
        // attributes, while a plain member is judged by kind alone. An empty collection shows
        // nothing.
        if (member.kind() == ZLVMapFeature::Kind::shapeCollection ? shows(member)
                                                                  : drawsKind(member.kind())) {
            return true;
        }
    }
    return false;
}

std::string ZLVMapStyleLayer::description() const {
    std::string text = _identifier + " " + kindName(_kind) + " " + _sourceIdentifier;
    if (!_sourceLayerIdentifier.empty()) {
        text += "/" + _sourceLayerIdentifier;
    }
    if (!_visible) {
        text += " hidden";
    }
    // One limit is enough to print both, and %g writes an infinite one as inf: a minimum of 5
    // alone gives " zoom 5-inf".
    if (_minimumZoomLevel > -std::numeric_limits<double>::infinity() ||
        _maximumZoomLevel < std::numeric_limits<double>::infinity()) {
        char range[64];
        std::snprintf(range, sizeof range, " zoom %g-%g", _minimumZoomLevel, _maximumZoomLevel);
        text += range;
    }
    if (_predicate) {
        text += " filter " + _predicate->description();
    }
    return text;
}
