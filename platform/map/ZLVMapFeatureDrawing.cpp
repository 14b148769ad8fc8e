/*
 * Paints a feature onto a snapshot canvas as its style layer describes. draw starts a recursion
 * that breaks shape collections into members, then chooses by layer kind: rings and lines become
 * paths, points become circles or symbols, all projected to view points by the viewport.
 * drawSymbol serves this route as well as symbols placed beforehand, so it goes by the show flags
 * it is given. Colours are resolved by colorProperty, while labelText, textSize and textBox settle
 * what a label says and where it lies.
 */
#include "platform/map/ZLVMapFeatureDrawing.h"

#include "platform/map/ZLVMapFeatureHitTest.h"
#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/graphics/ZLVTextLayout.h"
#include "platform/ui/resources/ZLVFont.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kDrawingOutlineWidth = 1; // points, a fill layer's outline
constexpr double kDrawingTextGap = 2;      // points between a symbol's dot and its text

// A ring as a closed subpath of `path`; rings of fewer than two points add nothing.
void drawingAddRing(ZLVBezierPath& path, const ZLVMapFeature::Ring& ring, const ZLVMapViewport& viewport) {
    if (ring.size() < 2) {
        return;
    }
    path.moveToPoint(viewport.pointForCoordinate(ring.front()));
    for (size_t index = 1; index < ring.size(); ++index) {
        path.addLineToPoint(viewport.pointForCoordinate(ring[index]));
    }
    // Closing adds the last edge, so a ring whose first coordinate is not repeated at the end
    // still gets a full outline.
    path.closePath();
}

// The polygons of a polygon or multi-polygon feature, each a path of its outer ring and holes: filled one
// by one, so that polygons of one feature that overlap do not cancel out under the even-odd rule.
std::vector<ZLVBezierPath> drawingPolygons(const ZLVMapFeature& feature, const ZLVMapViewport& viewport) {
    std::vector<ZLVBezierPath> polygons;
    const auto addPolygon = [&](const ZLVMapFeature& polygon) {
        ZLVBezierPath path;
        // The outer ring and its holes share one path, which lets the even-odd rule leave the
        // holes unfilled.
        drawingAddRing(path, polygon.coordinates(), viewport);
        for (const auto& ring : polygon.interiorRings()) {
            drawingAddRing(path, ring, viewport);
        }
        polygons.push_back(std::move(path));
    };
    if (feature.kind() == ZLVMapFeature::Kind::polygon) {
        addPolygon(feature);
    } else if (feature.kind() == ZLVMapFeature::Kind::multiPolygon) {
        for (const auto& member : feature.members()) {
            addPolygon(member);
        }
    }
    return polygons;
}

// The lines a line layer draws of a feature: its polylines open, its polygons' rings closed.
ZLVBezierPath drawingLines(const ZLVMapFeature& feature, const ZLVMapViewport& viewport) {
    ZLVBezierPath path;
    const auto addPolyline = [&](const ZLVMapFeature::Ring& line) {
        // Fewer than two coordinates make no segment and add nothing, so the path can stay empty;
        // the line case tests for that before stroking.
        if (line.size() < 2) {
            return;
        }
        path.moveToPoint(viewport.pointForCoordinate(line.front()));
        for (size_t index = 1; index < line.size(); ++index) {
            path.addLineToPoint(viewport.pointForCoordinate(line[index]));
        }
    };
    switch (feature.kind()) {
    case ZLVMapFeature::Kind::polyline:
        addPolyline(feature.coordinates());
        break;
    case ZLVMapFeature::Kind::multiPolyline:
        for (const auto& member : feature.members()) {
            addPolyline(member.coordinates());
        }
        break;
    case ZLVMapFeature::Kind::polygon:
    case ZLVMapFeature::Kind::multiPolygon:
        for (const auto& polygon : drawingPolygons(feature, viewport)) {
            // Polygons can be joined into one path here because it is stroked, not filled, so
            // overlapping areas cannot cancel out.
            path.appendPath(polygon);
        }
        break;
    default:
        break;
    }
    return path;
}

std::vector<ZLVPoint> drawingPoints(const ZLVMapFeature& feature, const ZLVMapViewport& viewport) {
    std::vector<ZLVPoint> points;
    if (feature.kind() == ZLVMapFeature::Kind::point) {
        points.push_back(viewport.pointForCoordinate(feature.coordinate()));
    } else if (feature.kind() == ZLVMapFeature::Kind::pointCollection) {
        for (const auto& coordinate : feature.coordinates()) {
            points.push_back(viewport.pointForCoordinate(coordinate));
        }
    }
    return points;
}

ZLVBezierPath drawingCircle(const ZLVPoint& centre, double radius) {
    // The rectangle is given as corner and size: centre (10, 20) with radius 4 gives x 6, y 16 and
    // sides of 8.
    return ZLVBezierPath::bezierPathWithOvalInRect(
        {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
}

// One piece of the feature `whole`, whose attributes the members of a shape collection do not carry.
void drawingDraw(const ZLVMapFeature& feature, const ZLVMapFeature& whole, const ZLVMapStyleLayer& layer,
                 const ZLVMapViewport& viewport, ZLVSnapshotCanvas& canvas) {
    // Collections are taken apart before drawsKind is asked, so the layer judges each member by
    // its own kind. `whole` goes down unchanged through nested collections.
    if (feature.kind() == ZLVMapFeature::Kind::shapeCollection) {
        for (const auto& member : feature.members()) {
            drawingDraw(member, whole, layer, viewport, canvas);
        }
        return;
    }
    const ZLVMapAttributes& attributes = whole.attributes();
    if (!layer.drawsKind(feature.kind())) {
        return;
    }
    switch (layer.kind()) {
    case ZLVMapStyleLayer::Kind::fill: {
        const ZLVColor fill =
            ZLVMapFeatureDrawing::colorProperty(layer, "fillColor", "fillOpacity", attributes);
        // colorProperty gives black for an unset colour, which cannot be told from a black that
        // was set, so whether an outline is wanted is asked separately.
        const bool outlined = layer.property("fillOutlineColor").has_value();
        const ZLVColor outline =
            ZLVMapFeatureDrawing::colorProperty(layer, "fillOutlineColor", "fillOpacity", attributes);
        for (const auto& polygon : drawingPolygons(feature, viewport)) {
            canvas.fillPath(polygon, fill);
            // The outline comes after its own polygon's fill so that the fill does not cover it;
            // the fill of a later, overlapping polygon still can.
            if (outlined) {
                canvas.strokePath(polygon, kDrawingOutlineWidth, outline);
            }
        }
        break;
    }
    case ZLVMapStyleLayer::Kind::fillExtrusion: {
        const ZLVColor fill = ZLVMapFeatureDrawing::colorProperty(layer, "fillExtrusionColor",
                                                                  "fillExtrusionOpacity", attributes);
        for (const auto& polygon : drawingPolygons(feature, viewport)) {
            canvas.fillPath(polygon, fill);
        }
        break;
    }
    case ZLVMapStyleLayer::Kind::line: {
        const double width =
            layer.numberProperty("lineWidth", attributes, ZLVMapFeatureHitTest::kDefaultLineWidth);
        const ZLVBezierPath lines = drawingLines(feature, viewport);
        // A width that is zero, negative or NaN draws nothing.
        if (width > 0 && !lines.isEmpty()) {
            canvas.strokePath(
                lines, width,
                ZLVMapFeatureDrawing::colorProperty(layer, "lineColor", "lineOpacity", attributes));
        }
        break;
    }
    case ZLVMapStyleLayer::Kind::circle: {
        const double radius =
            layer.numberProperty("circleRadius", attributes, ZLVMapFeatureHitTest::kDefaultCircleRadius);
        const double strokeWidth = layer.numberProperty("circleStrokeWidth", attributes, 0);
        const ZLVColor fill =
            ZLVMapFeatureDrawing::colorProperty(layer, "circleColor", "circleOpacity", attributes);
        const ZLVColor stroke = ZLVMapFeatureDrawing::colorProperty(layer, "circleStrokeColor",
                                                                    "circleStrokeOpacity", attributes);
        for (const auto& centre : drawingPoints(feature, viewport)) {
            if (radius > 0) {
                canvas.fillPath(drawingCircle(centre, radius), fill);
            }
            if (strokeWidth > 0) {
                // The stroke is centred on its path, so the path runs half a stroke width outside
                // the disc: radius 5 and stroke 2 put it at 6, and the band covers 5 to 7. A
                // negative radius counts as 0.
                canvas.strokePath(drawingCircle(centre, std::max(radius, 0.0) + strokeWidth / 2), strokeWidth,
                                  stroke);
            }
        }
        break;
    }
    case ZLVMapStyleLayer::Kind::symbol: {
        ZLVMapSymbolPlacement::Symbol symbol = ZLVMapSymbolPlacement::symbolOf(layer, whole);
        // Worked out once for the feature, from the layer and `whole`; only the point changes in
        // the loop.
        symbol.showsIcon = symbol.hasIcon;
        symbol.showsText = !symbol.text.empty();
        for (const auto& point : drawingPoints(feature, viewport)) {
            symbol.point = point;
            ZLVMapFeatureDrawing::drawSymbol(symbol, canvas);
        }
        break;
    }
    }
}

} // namespace

void ZLVMapFeatureDrawing::draw(const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer,
                                const ZLVMapViewport& viewport, ZLVSnapshotCanvas& canvas) {
    drawingDraw(feature, feature, layer, viewport, canvas);
}

void ZLVMapFeatureDrawing::drawSymbol(const ZLVMapSymbolPlacement::Symbol& symbol,
                                      ZLVSnapshotCanvas& canvas) {
    // Both pointers are followed below for the colour, so a symbol lacking either is skipped
    // entirely.
    if (!symbol.layer || !symbol.feature) {
        return;
    }
    const ZLVColor color = ZLVMapFeatureDrawing::colorProperty(*symbol.layer, "textColor", "textOpacity",
                                                               symbol.feature->attributes());
    // With an icon, the dot follows the icon alone. Without one it follows the label: drawn when
    // the label shows or when there is no text at all, but left out when an existing label is held
    // back.
    if (symbol.hasIcon ? symbol.showsIcon : symbol.showsText || symbol.text.empty()) {
        canvas.fillPath(drawingCircle(symbol.point, kSymbolDotRadius), color);
    }
    if (symbol.showsText) {
        // The room is wider than the measured line, so that the text's ink is never clipped.
        const ZLVRect box = textBox(symbol.point, symbol.text, symbol.textFontSize);
        canvas.drawText(symbol.text, box.insetBy(-box.height(), 0), symbol.textFontSize, false, color,
                        ZLVTextAlignment::center);
    }
}

std::string ZLVMapFeatureDrawing::labelText(const ZLVMapStyleLayer& layer,
                                            const ZLVMapAttributes& attributes) {
    // A font size of zero or below means no label, whatever the text property holds.
    if (labelFontSize(layer, attributes) <= 0) {
        return {};
    }
    const auto text = layer.property("text");
    const ZLVMapAttributeValue label = text ? text->evaluate(attributes) : ZLVMapAttributeValue();
    return label.isText() ? label.textValue() : std::string();
}

double ZLVMapFeatureDrawing::labelFontSize(const ZLVMapStyleLayer& layer,
                                           const ZLVMapAttributes& attributes) {
    return layer.numberProperty("textFontSize", attributes, kDefaultTextFontSize);
}

ZLVSize ZLVMapFeatureDrawing::textSize(const std::string& text, double fontSize) {
    // NaN compares false with everything, so `<= 0` alone would let it through to the font;
    // infinite sizes are stopped here as well.
    if (!std::isfinite(fontSize) || fontSize <= 0) {
        return {};
    }
    // One line in the snapshot's font, as ZLVSnapshotCanvas::drawText sets it.
    ZLVTextLayout::Options oneLine;
    oneLine.maximumLines = 1;
    return ZLVTextLayout::measure(text, ZLVFont::systemFontOfSize(fontSize), oneLine).size;
}

ZLVRect ZLVMapFeatureDrawing::textBox(const ZLVPoint& point, const std::string& text, double fontSize) {
    const ZLVSize size = textSize(text, fontSize);
    // For example, point (100, 50) and a text of 40 by 20 give x 80 and y 56, which is 50 plus 4
    // for the dot's radius and 2 for the gap.
    return {point.x - size.width / 2, point.y + kSymbolDotRadius + kDrawingTextGap, size.width, size.height};
}

ZLVColor ZLVMapFeatureDrawing::colorProperty(const ZLVMapStyleLayer& layer, const std::string& colorName,
                                             const std::string& opacityName,
                                             const ZLVMapAttributes& attributes) {
    ZLVColor color = ZLVColor::black();
    if (const auto expression = layer.property(colorName)) {
        const ZLVMapAttributeValue value = expression->evaluate(attributes);
        if (value.isText()) {
            color = ZLVColor::colorWithMapStyleText(value.textValue()).value_or(color);
        }
    }
    const double asked = layer.numberProperty(opacityName, attributes, 1);
    // std::clamp would hand NaN back unchanged, hence the finite test first; NaN and infinities
    // count as 1. An opacity of 1.5 becomes 1, and -1 becomes 0.
    const double opacity = std::isfinite(asked) ? std::clamp(asked, 0.0, 1.0) : 1.0;
    // The opacity multiplies the colour's own alpha instead of replacing it: alpha 0.5 at opacity
    // 0.5 gives 0.25.
    return color.withAlphaComponent(color.alpha * opacity);
}
