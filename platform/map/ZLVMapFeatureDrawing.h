#pragma once

#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapStyleLayer.h"
#include "platform/map/ZLVMapSymbolPlacement.h"
#include "platform/map/ZLVMapViewport.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/graphics/ZLVSize.h"

#include <string>

class ZLVSnapshotCanvas;

// How a style layer draws a feature into a snapshot of its map view, flat, in the view's points through
// the viewport (the layer's own tests of visibility, zoom and predicate aside: the map view applies
// them). The shapes are those of ZLVMapFeatureHitTest, so a picture shows what the queries find:
// - fill layers: each polygon's inside (even-odd over its outer ring and holes) in fillColor, then,
//   when the layer has a fillOutlineColor, its rings one point wide in that colour;
// - fill-extrusion layers: the inside of each polygon in fillExtrusionColor, seen from straight above;
// - line layers: each polyline and each ring of a polygon, lineWidth points wide, in lineColor;
// - circle layers: a disc of circleRadius points around each point in circleColor, ringed, when
//   circleStrokeWidth is above 0, by a band of that width outside it in circleStrokeColor;
// - symbol layers: a dot of kSymbolDotRadius points on each point and, when the layer's text gives a
//   text for the feature, that text centred under the dot (textBox), at textFontSize points (16 unless
//   set), both in textColor. The dot stands for the icon (the stand-in's images have no pixels), or,
//   when the layer names no icon, marks the label's point. draw() shows every symbol; the map view
//   draws only what its placement shows (ZLVMapSymbolPlacement, through drawSymbol).
// A shape collection is drawn member by member. Colours are style texts (ZLVColor::colorWithMapStyleText),
// black when unset or unreadable; each is made as transparent as the matching opacity (fillOpacity,
// fillExtrusionOpacity, lineOpacity, circleOpacity, circleStrokeOpacity, textOpacity, each 1 unless
// set). Main thread only, as the canvas.
class ZLVMapFeatureDrawing {
public:
    static constexpr double kSymbolDotRadius = 4;      // points
    static constexpr double kDefaultTextFontSize = 16; // points

    static void draw(const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer,
                     const ZLVMapViewport& viewport, ZLVSnapshotCanvas& canvas);
    // One placed symbol: its dot when its icon shows (or, for a layer without an icon, with its label),
    // its label when that shows.
    static void drawSymbol(const ZLVMapSymbolPlacement::Symbol& symbol, ZLVSnapshotCanvas& canvas);

    // A symbol layer's label of a feature with these attributes (empty when the layer's text gives no
    // text), and its font size in points.
    static std::string labelText(const ZLVMapStyleLayer& layer, const ZLVMapAttributes& attributes);
    static double labelFontSize(const ZLVMapStyleLayer& layer, const ZLVMapAttributes& attributes);
    // The size of one line of `text` set at `fontSize` points, as the snapshot sets it: its advance by
    // the line's height. The one place labels are measured.
    static ZLVSize textSize(const std::string& text, double fontSize);
    // Where the label of a symbol at `point` lies: centred under the dot, as wide as textSize says.
    static ZLVRect textBox(const ZLVPoint& point, const std::string& text, double fontSize);

    // The colour property `colorName` gives for a feature with these attributes, as transparent as
    // `opacityName` says; black when the colour is unset or not a colour text.
    static ZLVColor colorProperty(const ZLVMapStyleLayer& layer, const std::string& colorName,
                                  const std::string& opacityName, const ZLVMapAttributes& attributes);
};
