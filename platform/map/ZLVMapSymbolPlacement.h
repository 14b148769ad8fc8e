#pragma once

#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapStyleLayer.h"
#include "platform/map/ZLVMapViewport.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/graphics/ZLVRect.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ZLVMapStyle;

// Which symbols of a style's symbol layers a map view shows at one viewport, as map renderers place
// them: a symbol whose label or icon would overlap a label or icon already placed is left out.
//
// A symbol is one point of a feature that a shown symbol layer draws (a point collection gives one per
// point). It has up to two parts, each a box in the view's points:
// - its icon, when the layer names an icon image (iconImageName): the square a tap finds
//   (ZLVMapFeatureHitTest::kSymbolSize) centred on the point;
// - its label, when the layer's text gives a non-empty text for the feature: the text's box as the
//   snapshot draws it (ZLVMapFeatureDrawing::textBox).
// For collisions each box grows by its padding (iconPadding, textPadding: 2 points unless set). A symbol
// of neither part (no icon, no text) still shows its point's dot, which takes no room.
//
// Order: layers from the top down; within a layer by symbolSortKey, lowest first (0 unless set), then
// in the source's order. What is placed first wins. Placing one symbol:
// 1. A part fits when its layer allows it to overlap (iconAllowsOverlap, textAllowsOverlap) or its
//    padded box overlaps no box placed so far (boxes that only touch do not overlap).
// 2. A symbol with both parts shows both or neither, unless a part is optional: with textOptional the
//    icon may show alone, with iconOptional the label may show alone (both optional: each on its own).
// 3. Each shown part's padded box joins the placed boxes, unless its layer ignores placement
//    (iconIgnoresPlacement, textIgnoresPlacement): then it hides nothing after it.
// The properties are read for each feature (constants or key paths), as booleans and numbers.
//
// Deterministic: the same style, data and viewport give the same placement. The map view recomputes it
// when its camera, its size, its style or the style's data change (ZLVMapStyle::revision), not per
// query. It refers to the style's features by address, so it is valid only until the style's next
// change. A plain value, main thread only as its style.
class ZLVMapSymbolPlacement {
public:
    struct Symbol {
        const ZLVMapStyleLayer* layer = nullptr;
        const ZLVMapFeature* feature = nullptr; // the whole feature, whose attributes the label reads
        ZLVPoint point;                         // the symbol's point in the view
        std::string text;                       // its label; empty when it has none
        double textFontSize = 0;                // points
        bool hasIcon = false;                   // the layer names an icon for the feature
        bool showsIcon = false;                 // the icon part shows (false without one)
        bool showsText = false;                 // the label shows (false without one)
    };

    // Places the symbols of `style`'s symbol layers shown at `viewport`'s zoom level whose source has
    // loaded.
    static ZLVMapSymbolPlacement place(const ZLVMapStyle& style, const ZLVMapViewport& viewport);

    // The symbol the layer makes of the feature, its point unset and nothing of it shown yet.
    static Symbol symbolOf(const ZLVMapStyleLayer& layer, const ZLVMapFeature& feature);

    // The symbols that show something, in drawing order: the bottom layer's first, each layer's in its
    // placement order.
    const std::vector<Symbol>& symbols() const { return _symbols; }
    // Whether the layer shows something of the feature (of one of its points, for a point collection).
    bool shows(const ZLVMapStyleLayer& layer, const ZLVMapFeature& feature) const;

private:
    std::vector<Symbol> _symbols;
    std::set<std::pair<const ZLVMapStyleLayer*, const ZLVMapFeature*>> _shown;
};
