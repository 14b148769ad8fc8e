#pragma once

#include "platform/location/ZLVLocationCoordinate2D.h"
#include "platform/map/ZLVMapAttributeValue.h"
#include "platform/map/ZLVMapCoordinateBounds.h"

#include <optional>
#include <string>
#include <vector>

// A shape on the map with the identifier and attributes that style layers filter by: a point, a
// polyline, a polygon (an outer ring and holes), a collection of points, of polylines or of polygons, or
// a collection of shapes of any kind. Coordinates are WGS84 degrees; rings are lists of coordinates, a
// polygon's outer ring as given (closed or not).
//
// The identifier is a value (usually a text or a number; null when the shape has none). Attributes are
// kept exactly as written: the map reads them back unchanged (a number stays that number, a text that
// text).
//
// A plain value: copies are independent. Members of a multi-polyline, multi-polygon or shape collection
// are features themselves; those of a multi-shape keep only their geometry.
class ZLVMapFeature {
public:
    enum class Kind {
        point,
        polyline,
        polygon,
        pointCollection,
        multiPolyline,
        multiPolygon,
        shapeCollection
    };
    using Ring = std::vector<ZLVLocationCoordinate2D>;

    static ZLVMapFeature point(ZLVLocationCoordinate2D coordinate);
    static ZLVMapFeature polyline(Ring coordinates);
    static ZLVMapFeature polygon(Ring outerRing, std::vector<Ring> interiorRings = {});
    static ZLVMapFeature pointCollection(Ring coordinates);
    // Members of another kind than polyline, or polygon, are left out.
    static ZLVMapFeature multiPolyline(std::vector<ZLVMapFeature> polylines);
    static ZLVMapFeature multiPolygon(std::vector<ZLVMapFeature> polygons);
    static ZLVMapFeature shapeCollection(std::vector<ZLVMapFeature> shapes);

    Kind kind() const { return _kind; }
    static const char* kindName(Kind kind);

    // A point's coordinate; for other kinds the first coordinate, or (0, 0) when there is none.
    ZLVLocationCoordinate2D coordinate() const;
    // The coordinates of a polyline or point collection, or a polygon's outer ring; empty for other kinds.
    const Ring& coordinates() const;
    // A polygon's holes; empty for other kinds.
    std::vector<Ring> interiorRings() const;
    // The members of a multi-polyline, multi-polygon or shape collection; empty for other kinds.
    const std::vector<ZLVMapFeature>& members() const { return _members; }

    const ZLVMapAttributeValue& identifier() const { return _identifier; }
    void setIdentifier(ZLVMapAttributeValue identifier) { _identifier = std::move(identifier); }
    const ZLVMapAttributes& attributes() const { return _attributes; }
    void setAttributes(ZLVMapAttributes attributes) { _attributes = std::move(attributes); }
    // The attribute under `key`; null when there is none.
    const ZLVMapAttributeValue& attribute(const std::string& key) const;
    bool hasAttribute(const std::string& key) const { return _attributes.contains(key); }
    void setAttribute(const std::string& key, ZLVMapAttributeValue value);

    // The smallest bounds holding every coordinate of the shape and its members; empty when it has none.
    std::optional<ZLVMapCoordinateBounds> bounds() const;
    // Lines and areas are overlays (polyline, polygon, multi-polyline, multi-polygon); points, point
    // collections and shape collections are not.
    bool isOverlay() const;
    // Whether an overlay's bounds share a point with `bounds` (touching counts); false for others.
    bool intersectsOverlayBounds(const ZLVMapCoordinateBounds& bounds) const;

    // Same kind, coordinates, members, identifier and attributes.
    bool operator==(const ZLVMapFeature& other) const;

private:
    explicit ZLVMapFeature(Kind kind) : _kind(kind) {}
    void extendBounds(std::optional<ZLVMapCoordinateBounds>& bounds) const;

    Kind _kind;
    // point and polyline and point collection: one ring; polygon: the outer ring then the holes.
    std::vector<Ring> _rings;
    std::vector<ZLVMapFeature> _members;
    ZLVMapAttributeValue _identifier;
    ZLVMapAttributes _attributes;
};
