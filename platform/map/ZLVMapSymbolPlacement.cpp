/*
 * Decides which icons and labels of a style's symbol layers appear in a viewport, so that they do
 * not cover each other unless their properties allow it. Layers are visited from the top down, and
 * each one's candidates are collected, sorted and tested against a grid of boxes already placed.
 * That grid is shared by all layers of one run, so whatever is placed earlier wins the room. The
 * shown symbols are then put back into bottom-up order for drawing, and the layer and feature
 * pairs are kept for later queries.
 */
#include "platform/map/ZLVMapSymbolPlacement.h"

#include "platform/map/ZLVMapFeatureDrawing.h"
#include "platform/map/ZLVMapFeatureHitTest.h"
#include "platform/map/ZLVMapStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr double kPlacementDefaultPadding = 2; // points, iconPadding and textPadding unless set
constexpr double kPlacementCellSize = 64;      // points, the side of a cell of the placed boxes' grid

// The placed boxes, found through the grid cells they cover, so that a test looks at its neighbours only.
class PlacementGrid {
public:
    bool overlaps(const ZLVRect& box) const {
        bool found = false;
        // The visitor cannot stop the walk, so once a hit is found the remaining cells return at
        // once. A box spanning several cells may be tested more than once, which does not alter
        // the answer.
        forEachCell(box, [&](int64_t key) {
            const auto cell = _cells.find(key);
            if (found || cell == _cells.end()) {
                return;
            }
            found = std::any_of(cell->second.begin(), cell->second.end(),
                                [&](size_t index) { return placementOverlap(_boxes[index], box); });
        });
        return found;
    }
    void insert(const ZLVRect& box) {
        // Cells hold indexes and not pointers, because growing the vector can move the boxes.
        // Boxes are never removed, so an index stays valid.
        const size_t index = _boxes.size();
        _boxes.push_back(box);
        forEachCell(box, [&](int64_t key) { _cells[key].push_back(index); });
    }

private:
    // Overlapping with an area: boxes that only touch leave each other alone.
    static bool placementOverlap(const ZLVRect& a, const ZLVRect& b) {
        // The strict comparisons do this: a box from 0 to 10 and one from 10 to 20 do not overlap,
        // as 10 < 10 is false.
        return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
    }
    template <typename Visit> static void forEachCell(const ZLVRect& box, Visit visit) {
        const auto cell = [](double value) {
            // Rounds down, also below zero: -10 / 64 gives cell -1, where a plain cast would give
            // 0 and mix it with the cell on the other side.
            return static_cast<int64_t>(std::floor(value / kPlacementCellSize));
        };
        // Both ends are included, so a box from x 60 to 70 is visited in columns 0 and 1.
        for (int64_t y = cell(box.minY()); y <= cell(box.maxY()); ++y) {
            for (int64_t x = cell(box.minX()); x <= cell(box.maxX()); ++x) {
                // Packs the row into the upper and the column into the lower 32 bits. Without the
                // mask, the sign bits of a negative column would spill into the row. Cells that
                // happen to share a key cost extra tests but give no false hit, since the boxes
                // themselves are compared.
                visit((y << 32) ^ (x & 0xFFFFFFFF));
            }
        }
    }

    std::vector<ZLVRect> _boxes;
    std::unordered_map<int64_t, std::vector<size_t>> _cells;
};

// Whether the layer names an icon image for a feature with these attributes.
bool placementNamesIcon(const ZLVMapStyleLayer& layer, const ZLVMapAttributes& attributes) {
    const auto name = layer.property("iconImageName");
    if (!name) {
        return false;
    }
    const ZLVMapAttributeValue value = name->evaluate(attributes);
    // An icon name that evaluates to empty text, or to something other than text, counts as no
    // icon.
    return value.isText() && !value.textValue().empty();
}

bool placementFlag(const ZLVMapStyleLayer& layer, const std::string& name,
                   const ZLVMapAttributes& attributes) {
    // An unset property counts as false, so the overlap, optional and ignore settings are all off
    // by default.
    const auto expression = layer.property(name);
    return expression && expression->evaluate(attributes).booleanValue();
}

// The padding a property asks for, in points: the default when unset, not a number or negative.
double placementPadding(const ZLVMapStyleLayer& layer, const std::string& name,
                        const ZLVMapAttributes& attributes) {
    const double padding = layer.numberProperty(name, attributes, kPlacementDefaultPadding);
    return std::isfinite(padding) && padding >= 0 ? padding : kPlacementDefaultPadding;
}

// The view points of the symbols the layer draws of a feature: its points, those of a point collection,
// and those of the members of a shape collection that the layer draws.
void placementPoints(const ZLVMapFeature& feature, const ZLVMapStyleLayer& layer,
                     const ZLVMapViewport& viewport, std::vector<ZLVPoint>& points) {
    switch (feature.kind()) {
    case ZLVMapFeature::Kind::point:
        points.push_back(viewport.pointForCoordinate(feature.coordinate()));
        break;
    case ZLVMapFeature::Kind::pointCollection:
        for (const auto& coordinate : feature.coordinates()) {
            points.push_back(viewport.pointForCoordinate(coordinate));
        }
        break;
    case ZLVMapFeature::Kind::shapeCollection:
        for (const auto& member : feature.members()) {
            if (member.kind() == ZLVMapFeature::Kind::shapeCollection || layer.drawsKind(member.kind())) {
                placementPoints(member, layer, viewport, points);
            }
        }
        break;
    default:
        break;
    }
}

// One symbol layer's candidates, in the order they are placed.
struct PlacementCandidate {
    ZLVMapSymbolPlacement::Symbol symbol;
    double sortKey = 0;
};

std::vector<PlacementCandidate> placementCandidates(const ZLVMapStyle& style, const ZLVMapStyleLayer& layer,
                                                    const ZLVMapViewport& viewport) {
    std::vector<PlacementCandidate> candidates;
    const auto source = style.sourceWithIdentifier(layer.sourceIdentifier());
    // A missing or unloaded source gives no candidates, so its layer takes no room in this run.
    if (!source || !source->isLoaded()) {
        return candidates;
    }
    std::vector<ZLVPoint> points;
    source->forEachFeature(layer.sourceLayerIdentifier(), [&](const ZLVMapFeature& feature) {
        if (!layer.shows(feature)) {
            return;
        }
        // Text, font size and icon are worked out once per feature and copied for each of its
        // points; only the position differs. Each point then competes for room on its own.
        ZLVMapSymbolPlacement::Symbol symbol = ZLVMapSymbolPlacement::symbolOf(layer, feature);
        const double sortKey = layer.numberProperty("symbolSortKey", feature.attributes(), 0);
        points.clear();
        placementPoints(feature, layer, viewport, points);
        for (const auto& point : points) {
            symbol.point = point;
            // A NaN key would break the ordering that the sort below requires, so it counts as 0,
            // the same as an unset key.
            candidates.push_back({symbol, std::isnan(sortKey) ? 0 : sortKey});
        }
    });
    // Lower keys come first and so get room first. Being stable, the sort leaves equal keys in the
    // order the source gave them, which keeps the result repeatable for the same input order.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const PlacementCandidate& a, const PlacementCandidate& b) { return a.sortKey < b.sortKey; });
    return candidates;
}

} // namespace

ZLVMapSymbolPlacement::Symbol ZLVMapSymbolPlacement::symbolOf(const ZLVMapStyleLayer& layer,
                                                              const ZLVMapFeature& feature) {
    // The symbol stores the addresses of the layer and the feature, not copies, so both must
    // outlive it. The point and the two shown flags are filled in later by the placement.
    Symbol symbol;
    symbol.layer = &layer;
    symbol.feature = &feature;
    symbol.text = ZLVMapFeatureDrawing::labelText(layer, feature.attributes());
    symbol.textFontSize = ZLVMapFeatureDrawing::labelFontSize(layer, feature.attributes());
    symbol.hasIcon = placementNamesIcon(layer, feature.attributes());
    return symbol;
}

ZLVMapSymbolPlacement ZLVMapSymbolPlacement::place(const ZLVMapStyle& style, const ZLVMapViewport& viewport) {
    ZLVMapSymbolPlacement placement;
    PlacementGrid placed;
    // Placed from the top layer down; drawn from the bottom up.
    std::vector<std::vector<Symbol>> shownByLayer;
    const auto& layers = style.layers();
    // Goes from the top layer down, so a symbol in an upper layer keeps its room and one below
    // gives way. Layers that are hidden or out of zoom range are skipped and block nothing.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if ((*layer)->kind() != ZLVMapStyleLayer::Kind::symbol ||
            !(*layer)->isShownAtZoomLevel(viewport.zoomLevel)) {
            continue;
        }
        std::vector<Symbol> shown;
        for (auto& candidate : placementCandidates(style, **layer, viewport)) {
            Symbol& symbol = candidate.symbol;
            const ZLVMapAttributes& attributes = symbol.feature->attributes();
            const bool hasText = !symbol.text.empty();
            const double iconHalf = ZLVMapFeatureHitTest::kSymbolSize / 2;
            // Negative insets grow the box by the padding on every side: with the default of 2, a
            // side s becomes s + 4.
            const ZLVRect iconBox =
                ZLVRect{symbol.point.x - iconHalf, symbol.point.y - iconHalf,
                        ZLVMapFeatureHitTest::kSymbolSize, ZLVMapFeatureHitTest::kSymbolSize}
                    .insetBy(-placementPadding(**layer, "iconPadding", attributes),
                             -placementPadding(**layer, "iconPadding", attributes));
            const double textPadding = placementPadding(**layer, "textPadding", attributes);
            const ZLVRect textBox =
                hasText ? ZLVMapFeatureDrawing::textBox(symbol.point, symbol.text, symbol.textFontSize)
                              .insetBy(-textPadding, -textPadding)
                        : ZLVRect{};
            // Both parts are tested before either is inserted, so a symbol's own icon and text
            // never block each other. A part that allows overlap skips the grid test, but still
            // takes room for later symbols unless it also ignores placement.
            bool placeIcon = symbol.hasIcon && (placementFlag(**layer, "iconAllowsOverlap", attributes) ||
                                                !placed.overlaps(iconBox));
            bool placeText = hasText && (placementFlag(**layer, "textAllowsOverlap", attributes) ||
                                         !placed.overlaps(textBox));
            // Applies to symbols with both parts. Say the icon fits and the text does not: with
            // neither part optional, nothing shows; with textOptional, the icon shows alone; with
            // iconOptional only, the icon needs the text and goes too. With both optional, each
            // part keeps its own result.
            if (symbol.hasIcon && hasText) {
                const bool iconAlone = placementFlag(**layer, "textOptional", attributes);
                const bool textAlone = placementFlag(**layer, "iconOptional", attributes);
                if (!iconAlone && !textAlone) {
                    placeIcon = placeText = placeIcon && placeText;
                } else if (!textAlone) {
                    placeText = placeText && placeIcon;
                } else if (!iconAlone) {
                    placeIcon = placeIcon && placeText;
                }
            }
            // Inserted only after the pairing rules above, so a part dropped along with its
            // partner leaves no box behind.
            if (placeIcon && !placementFlag(**layer, "iconIgnoresPlacement", attributes)) {
                placed.insert(iconBox);
            }
            if (placeText && !placementFlag(**layer, "textIgnoresPlacement", attributes)) {
                placed.insert(textBox);
            }
            // A symbol of neither part is its dot alone, which takes no room.
            if (placeIcon || placeText || (!symbol.hasIcon && !hasText)) {
                symbol.showsIcon = placeIcon;
                symbol.showsText = placeText;
                // Recorded per feature, not per point: a point collection counts as shown as soon
                // as one of its symbols is.
                placement._shown.insert({symbol.layer, symbol.feature});
                shown.push_back(std::move(symbol));
            }
        }
        shownByLayer.push_back(std::move(shown));
    }
    // Reverses the layers only. Within a layer, symbols stay in placement order, with the lowest
    // sort key first.
    for (auto shown = shownByLayer.rbegin(); shown != shownByLayer.rend(); ++shown) {
        for (auto& symbol : *shown) {
            placement._symbols.push_back(std::move(symbol));
        }
    }
    return placement;
}

bool ZLVMapSymbolPlacement::shows(const ZLVMapStyleLayer& layer, const ZLVMapFeature& feature) const {
    // Compares addresses, so a copy of a feature is not found even if its contents are equal. The
    // answer is also false for layers of other kinds, which the placement passes over.
    return _shown.contains({&layer, &feature});
}
