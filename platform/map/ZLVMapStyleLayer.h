#pragma once

#include "platform/map/ZLVMapExpression.h"
#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapPredicate.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class ZLVMapStyle;

// One layer of a map style: draws the features of one source (of one source layer, for a vector tile
// source) as fills, extruded fills, lines, circles or symbols, in the style's order (later layers over
// earlier ones).
//
// A layer shows a feature when all of these hold:
// - the layer is visible and the map's zoom level z lies in its range: minimumZoomLevel <= z <
//   maximumZoomLevel (no limits by default);
// - its predicate holds for the feature's attributes (no predicate: every feature);
// - it draws the feature's kind: fill and fill-extrusion layers polygons and multi-polygons, line
//   layers polylines and multi-polylines and the outlines of polygons, circle and symbol layers points
//   and point collections. A shape collection shows when one of its members does.
//
// Paint and layout values are named properties holding expressions (ZLVMapExpression), under the names
// the callers use (lineColor, lineWidth, fillColor, iconImageName, text, ...); the layer keeps any name.
// The ones the map's hit tests read are lineWidth (points, default 1), circleRadius (points, default 5)
// and, for symbols, a 24-point square around the point.
//
// Identifier, kind and source are fixed at creation. Main thread only; a change tells the style the
// layer is in, so a map view shows it in its next frame.
class ZLVMapStyleLayer {
public:
    enum class Kind { fill, fillExtrusion, line, circle, symbol };

    ZLVMapStyleLayer(std::string identifier, Kind kind, std::string sourceIdentifier);
    ZLVMapStyleLayer(const ZLVMapStyleLayer&) = delete;
    ZLVMapStyleLayer& operator=(const ZLVMapStyleLayer&) = delete;

    const std::string& identifier() const { return _identifier; }
    Kind kind() const { return _kind; }
    // The document's names: "fill", "fill-extrusion", "line", "circle", "symbol".
    static const char* kindName(Kind kind);
    static std::optional<Kind> kindNamed(const std::string& name);
    const std::string& sourceIdentifier() const { return _sourceIdentifier; }
    // The layer of a vector tile source's tile set it draws; empty for shape sources.
    const std::string& sourceLayerIdentifier() const { return _sourceLayerIdentifier; }
    void setSourceLayerIdentifier(std::string identifier);

    const std::optional<ZLVMapPredicate>& predicate() const { return _predicate; }
    void setPredicate(std::optional<ZLVMapPredicate> predicate);
    bool isVisible() const { return _visible; }
    void setVisible(bool visible);
    double minimumZoomLevel() const { return _minimumZoomLevel; }
    void setMinimumZoomLevel(double zoomLevel);
    double maximumZoomLevel() const { return _maximumZoomLevel; }
    void setMaximumZoomLevel(double zoomLevel);

    const std::map<std::string, ZLVMapExpression>& properties() const { return _properties; }
    std::optional<ZLVMapExpression> property(const std::string& name) const;
    void setProperty(const std::string& name, ZLVMapExpression value);
    void removeProperty(const std::string& name);
    // The number a property gives for a feature with these attributes; `fallback` when it is unset or
    // not a number.
    double numberProperty(const std::string& name, const ZLVMapAttributes& attributes, double fallback) const;

    // Visible and `zoomLevel` within the range.
    bool isShownAtZoomLevel(double zoomLevel) const;
    // The feature's kind is one this layer draws, and its predicate holds (zoom and visibility aside).
    bool shows(const ZLVMapFeature& feature) const;
    bool drawsKind(ZLVMapFeature::Kind kind) const;

    // One line for dumps: identifier, kind, source (and source layer), "hidden" when not visible, the
    // zoom range when limited, and the predicate's text form.
    std::string description() const;

private:
    friend class ZLVMapStyle;
    void changed();

    const std::string _identifier;
    const Kind _kind;
    const std::string _sourceIdentifier;
    std::string _sourceLayerIdentifier;
    std::optional<ZLVMapPredicate> _predicate;
    bool _visible = true;
    double _minimumZoomLevel;
    double _maximumZoomLevel;
    std::map<std::string, ZLVMapExpression> _properties;
    std::weak_ptr<ZLVMapStyle> _style; // the style holding the layer, told of changes
};
