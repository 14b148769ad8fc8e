/*
 * Builds shapes of each kind and answers questions about their geometry and attributes. The
 * factories put geometry into two stores: rings for simple shapes, member features for
 * multi-shapes and collections. The queries rely on that layout, reading the first ring as the
 * line or outer ring and later ones as holes, and walking members recursively. Bounds also serve
 * the overlay test and the search for a first coordinate.
 */
#include "platform/map/ZLVMapFeature.h"

#include <utility>

namespace {

// Filters by kind in the order given; members of another kind are dropped without notice, so the
// result may be empty.
std::vector<ZLVMapFeature> mapFeatureMembersOf(std::vector<ZLVMapFeature> members, ZLVMapFeature::Kind kind) {
    std::vector<ZLVMapFeature> kept;
    for (auto& member : members) {
        if (member.kind() == kind) {
            // A member of a multi-shape is geometry only.
            member.setIdentifier(ZLVMapAttributeValue());
            member.setAttributes({});
            kept.push_back(std::move(member));
        }
    }
    return kept;
}

} // namespace

ZLVMapFeature ZLVMapFeature::point(ZLVLocationCoordinate2D coordinate) {
    ZLVMapFeature feature(Kind::point);
    feature._rings.push_back({coordinate});
    return feature;
}

ZLVMapFeature ZLVMapFeature::polyline(Ring coordinates) {
    ZLVMapFeature feature(Kind::polyline);
    feature._rings.push_back(std::move(coordinates));
    return feature;
}

ZLVMapFeature ZLVMapFeature::polygon(Ring outerRing, std::vector<Ring> interiorRings) {
    ZLVMapFeature feature(Kind::polygon);
    // The outer ring is pushed even when empty, so the first hole never slides into its place.
    feature._rings.push_back(std::move(outerRing));
    for (auto& ring : interiorRings) {
        feature._rings.push_back(std::move(ring));
    }
    return feature;
}

ZLVMapFeature ZLVMapFeature::pointCollection(Ring coordinates) {
    ZLVMapFeature feature(Kind::pointCollection);
    feature._rings.push_back(std::move(coordinates));
    return feature;
}

ZLVMapFeature ZLVMapFeature::multiPolyline(std::vector<ZLVMapFeature> polylines) {
    ZLVMapFeature feature(Kind::multiPolyline);
    feature._members = mapFeatureMembersOf(std::move(polylines), Kind::polyline);
    return feature;
}

ZLVMapFeature ZLVMapFeature::multiPolygon(std::vector<ZLVMapFeature> polygons) {
    ZLVMapFeature feature(Kind::multiPolygon);
    feature._members = mapFeatureMembersOf(std::move(polygons), Kind::polygon);
    return feature;
}

ZLVMapFeature ZLVMapFeature::shapeCollection(std::vector<ZLVMapFeature> shapes) {
    ZLVMapFeature feature(Kind::shapeCollection);
    // Unlike in the multi-shapes, members keep their identifier and attributes, and nested
    // collections are allowed.
    feature._members = std::move(shapes);
    return feature;
}

const char* ZLVMapFeature::kindName(Kind kind) {
    switch (kind) {
    case Kind::point:
        return "point";
    case Kind::polyline:
        return "polyline";
    case Kind::polygon:
        return "polygon";
    case Kind::pointCollection:
        return "pointCollection";
    case Kind::multiPolyline:
        return "multiPolyline";
    case Kind::multiPolygon:
        return "multiPolygon";
    case Kind::shapeCollection:
        return "shapeCollection";
    }
    // Reached only by a value outside the enumerators.
    return "point";
}

ZLVLocationCoordinate2D ZLVMapFeature::coordinate() const {
    for (const auto& ring : _rings) {
        if (!ring.empty()) {
            return ring.front();
        }
    }
    for (const auto& member : _members) {
        // Members without any coordinate are passed over, so (0, 0) is not returned while a later
        // member has one.
        if (member.bounds()) {
            return member.coordinate();
        }
    }
    return {};
}

const ZLVMapFeature::Ring& ZLVMapFeature::coordinates() const {
    static const Ring none;
    // A point does hold a ring, yet reports none here. The shared empty ring lets the method
    // return a reference in either case.
    return _rings.empty() || _kind == Kind::point ? none : _rings.front();
}

std::vector<ZLVMapFeature::Ring> ZLVMapFeature::interiorRings() const {
    if (_kind != Kind::polygon || _rings.size() < 2) {
        return {};
    }
    return {_rings.begin() + 1, _rings.end()};
}

const ZLVMapAttributeValue& ZLVMapFeature::attribute(const std::string& key) const {
    // One shared null value backs the returned reference, so a missing key and a key holding null
    // look the same here; hasAttribute tells them apart.
    static const ZLVMapAttributeValue missing;
    const auto found = _attributes.find(key);
    return found == _attributes.end() ? missing : found->second;
}

void ZLVMapFeature::setAttribute(const std::string& key, ZLVMapAttributeValue value) {
    _attributes[key] = std::move(value);
}

void ZLVMapFeature::extendBounds(std::optional<ZLVMapCoordinateBounds>& bounds) const {
    for (const auto& ring : _rings) {
        for (const auto& point : ring) {
            const ZLVMapCoordinateBounds single{point, point};
            // The first coordinate starts the bounds and later ones widen them: latitude and
            // longitude (1, 5) then (3, 2) give south-west (1, 2) and north-east (3, 5).
            bounds = bounds ? bounds->extended(single) : single;
        }
    }
    for (const auto& member : _members) {
        member.extendBounds(bounds);
    }
}

std::optional<ZLVMapCoordinateBounds> ZLVMapFeature::bounds() const {
    std::optional<ZLVMapCoordinateBounds> bounds;
    extendBounds(bounds);
    return bounds;
}

bool ZLVMapFeature::isOverlay() const {
    return _kind == Kind::polyline || _kind == Kind::polygon || _kind == Kind::multiPolyline ||
           _kind == Kind::multiPolygon;
}

bool ZLVMapFeature::intersectsOverlayBounds(const ZLVMapCoordinateBounds& bounds) const {
    if (!isOverlay()) {
        return false;
    }
    const auto own = this->bounds();
    // An overlay without coordinates has no bounds and meets nothing.
    return own && own->intersects(bounds);
}

bool ZLVMapFeature::operator==(const ZLVMapFeature& other) const {
    return _kind == other._kind && _rings == other._rings && _members == other._members &&
           _identifier == other._identifier && _attributes == other._attributes;
}
