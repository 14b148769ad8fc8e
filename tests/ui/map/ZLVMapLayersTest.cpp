// Custom map layers as style layers: each kind's properties and defaults, the zoom range, the filter
// that ties a layer to its features, and the raw values of kinds and anchors.
#include "ui/map/ZLVMapLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapStyleLayer.h"
#include "ui/map/ZLVMapCircleLayer.h"
#include "ui/map/ZLVMapFillExtrusionLayer.h"
#include "ui/map/ZLVMapFillLayer.h"
#include "ui/map/ZLVMapLayerItemAnchorType.h"
#include "ui/map/ZLVMapLineLayer.h"
#include "ui/map/ZLVMapSymbolLayer.h"

namespace {

// Every build in these tests is given this one source, and the first test reads its identifier
// back from the circle layer it builds. It is const and shared, so no test can leave a changed
// source behind for another.
const ZLVMapShapeSource kSource("source_custom_features_zlv");
// The library's flat blue, 41/128/185.
constexpr const char* kFlatBlue = "#2980B9";

// The parameter is the attribute value itself, so a bool, number, string or List argument is
// converted at the call and then moved into the expression.
ZLVMapExpression constant(ZLVMapAttributeValue value) {
    return ZLVMapExpression::constant(std::move(value));
}

// The comparison is with the style layer's full identifier, such as "layer_a_zlv", and not with
// the short name "a" given to the map layer's constructor. Callers have to pass the full form.
ZLVMapPredicate layerFilter(const std::string& styleLayerIdentifier) {
    return ZLVMapPredicate::equalTo("customLayerId", styleLayerIdentifier);
}

} // namespace

// For each kind the whole property map is compared, so an extra property fails the test just as a
// missing or changed one does. A new default in one of these layers has to be added to its list
// here.
TEST(ZLVMapLayersTest, EachKindBuildsItsStyleLayerWithTheDefaults) {
    const ZLVMapCircleLayer circle("a");
    EXPECT_EQ(circle.type(), ZLVMapLayerType::circle);
    const auto circleLayer = circle.mapboxLayerWithSource(kSource);
    EXPECT_EQ(circleLayer->identifier(), "layer_a_zlv");
    EXPECT_EQ(circleLayer->kind(), ZLVMapStyleLayer::Kind::circle);
    EXPECT_EQ(circleLayer->sourceIdentifier(), "source_custom_features_zlv");
    // The radius is the one property read from the feature; the other five are constants. Fill and
    // stroke share the flat blue, but the stroke's width of 0 is what a new layer starts with.
    EXPECT_EQ(circleLayer->properties(), (std::map<std::string, ZLVMapExpression>{
                                             {"circleRadius", ZLVMapExpression::keyPath("circleRadius")},
                                             {"circleColor", constant(kFlatBlue)},
                                             {"circleOpacity", constant(1.0)},
                                             {"circleStrokeColor", constant(kFlatBlue)},
                                             {"circleStrokeOpacity", constant(1.0)},
                                             {"circleStrokeWidth", constant(0.0)}}));
    // Several layers can draw from one source because of this filter: a feature belongs to the
    // layer whose full identifier it carries under "customLayerId".
    EXPECT_EQ(circleLayer->predicate(), layerFilter("layer_a_zlv"));
    // The radius follows each feature's attribute, not the stored value.
    EXPECT_EQ(circleLayer->numberProperty("circleRadius", {{"circleRadius", 15.0}}, 0), 15.0);

    // The map layer is a temporary that is gone at the end of this statement, so the checks below
    // also need the built style layer to stand on its own.
    const auto fill = ZLVMapFillLayer("shops").mapboxLayerWithSource(kSource);
    EXPECT_EQ(fill->kind(), ZLVMapStyleLayer::Kind::fill);
    EXPECT_EQ(fill->properties(),
              (std::map<std::string, ZLVMapExpression>{{"fillColor", constant(kFlatBlue)},
                                                       {"fillOpacity", constant(1.0)},
                                                       {"fillOutlineColor", constant(kFlatBlue)}}));
    EXPECT_EQ(fill->predicate(), layerFilter("layer_shops_zlv"));

    const auto extrusion = ZLVMapFillExtrusionLayer("walls").mapboxLayerWithSource(kSource);
    EXPECT_EQ(extrusion->kind(), ZLVMapStyleLayer::Kind::fillExtrusion);
    // The default opacity is a float widened to double, which gives about 0.69999999 and not 0.7.
    // The expected value takes the same path through the cast; a plain 0.7 would be a different
    // number. The base 0 and height 2.5 are exact in both types and need no cast.
    EXPECT_EQ(extrusion->properties(), (std::map<std::string, ZLVMapExpression>{
                                           {"fillExtrusionBase", constant(0.0)},
                                           {"fillExtrusionColor", constant(kFlatBlue)},
                                           {"fillExtrusionHeight", constant(2.5)},
                                           {"fillExtrusionOpacity", constant(static_cast<double>(0.7F))}}));

    const auto line = ZLVMapLineLayer("route").mapboxLayerWithSource(kSource);
    EXPECT_EQ(line->kind(), ZLVMapStyleLayer::Kind::line);
    EXPECT_EQ(line->properties(), (std::map<std::string, ZLVMapExpression>{{"lineColor", constant(kFlatBlue)},
                                                                           {"lineOffset", constant(0.0)},
                                                                           {"lineOpacity", constant(1.0)},
                                                                           {"lineWidth", constant(1.0)}}));

    const auto symbol = ZLVMapSymbolLayer("labels").mapboxLayerWithSource(kSource);
    EXPECT_EQ(symbol->kind(), ZLVMapStyleLayer::Kind::symbol);
    using List = ZLVMapAttributeValue::List;
    // Anchors are expected as raw numbers, 0 being the centre. The label is a key path, so its
    // text comes from the feature's "name". There is no "iconImageName" entry, as no icon name was
    // set. The map sorts by key, so the order of the entries written here does not matter.
    EXPECT_EQ(symbol->properties(), (std::map<std::string, ZLVMapExpression>{
                                        {"iconAllowsOverlap", constant(false)},
                                        {"iconAnchor", constant(0)},
                                        {"iconIgnoresPlacement", constant(false)},
                                        {"iconOffset", constant(List{0.0, 0.0})},
                                        {"iconOptional", constant(false)},
                                        {"iconPadding", constant(2.0)},
                                        {"iconScale", constant(1.0)},
                                        {"iconTextFitPadding", constant(List{0.0, 0.0, 0.0, 0.0})},
                                        {"maximumTextWidth", constant(10.0)},
                                        {"text", ZLVMapExpression::keyPath("name")},
                                        {"textAllowsOverlap", constant(false)},
                                        {"textAnchor", constant(0)},
                                        {"textFontSize", constant(16.0)},
                                        {"textIgnoresPlacement", constant(false)},
                                        {"textOffset", constant(List{0.0, 0.0})},
                                        {"textOptional", constant(false)},
                                        {"textPadding", constant(2.0)},
                                        {"iconOpacity", constant(1.0)},
                                        {"textColor", constant("#000000")},
                                        {"textOpacity", constant(1.0)}}));
    // No zoom limits unless given.
    EXPECT_EQ(symbol->minimumZoomLevel(),
              ZLVMapStyleLayer("x", ZLVMapStyleLayer::Kind::symbol, "s").minimumZoomLevel());
    // The limits are compared with those of a fresh style layer instead of written numbers, so the
    // check holds whatever that class starts with.
    EXPECT_EQ(symbol->maximumZoomLevel(),
              ZLVMapStyleLayer("x", ZLVMapStyleLayer::Kind::symbol, "s").maximumZoomLevel());
}

TEST(ZLVMapLayersTest, ValuesAtBuildTimeAndOnlyTheZoomLimitsGiven) {
    // A style layer nobody has changed, kept as the reference for a limit that was not given.
    const ZLVMapStyleLayer unlimited("x", ZLVMapStyleLayer::Kind::fill, "s");
    ZLVMapFillLayer fill("a");
    fill.setMinimumZoomLevel(17.0F);
    // 0.5 is exact in binary, so the float equals the double 0.5 after widening and the check
    // below needs no cast. The same goes for the zoom levels 17 and 20.
    fill.setFillOpacity(0.5F);
    const auto built = fill.mapboxLayerWithSource(kSource);
    EXPECT_EQ(built->minimumZoomLevel(), 17.0);
    EXPECT_EQ(built->maximumZoomLevel(), unlimited.maximumZoomLevel());
    EXPECT_EQ(built->property("fillOpacity"), constant(0.5));
    // A built style layer does not follow later changes; a new build does.
    fill.setMaximumZoomLevel(20.0F);
    // A full channel becomes FF and an empty one 00, so red 1, green 0, blue 0 is written
    // "#FF0000". The alpha of 1 does not show in the string.
    fill.setFillColor({1, 0, 0, 1});
    // This has to come after the setters: it shows that the layer built earlier still has the
    // default maximum although the map layer now holds 20.
    EXPECT_EQ(built->maximumZoomLevel(), unlimited.maximumZoomLevel());
    const auto rebuilt = fill.mapboxLayerWithSource(kSource);
    EXPECT_EQ(rebuilt->maximumZoomLevel(), 20.0);
    EXPECT_EQ(rebuilt->property("fillColor"), constant("#FF0000"));
    // Two layers of one identifier build the same identifier and filter.
    EXPECT_EQ(ZLVMapLineLayer("a").mapboxLayerWithSource(kSource)->predicate(), rebuilt->predicate());
}

TEST(ZLVMapLayersTest, SymbolIconNameLabelAndAnchors) {
    ZLVMapSymbolLayer symbol("labels");
    symbol.setIconImageName("");
    EXPECT_FALSE(symbol.mapboxLayerWithSource(kSource)->property("iconImageName"));
    symbol.setIconImageName("kiosk");
    symbol.setTextKeyPath("shortName");
    symbol.setIconAnchor(ZLVMapLayerItemAnchorType::bottom);
    symbol.setTextAnchor(ZLVMapLayerItemAnchorType::topRight);
    symbol.setTextOffset({0, 1.5});
    const auto built = symbol.mapboxLayerWithSource(kSource);
    EXPECT_EQ(built->property("iconImageName"), constant("kiosk"));
    // Anchors reach the style layer as the raw values of their enum, bottom as 4 and topRight as
    // 6. Reordering the enumerators would therefore change the built layers.
    EXPECT_EQ(built->property("iconAnchor"), constant(4));
    EXPECT_EQ(built->property("textAnchor"), constant(6));
    // The offset's two numbers become a two-entry list in the same order.
    EXPECT_EQ(built->property("textOffset"), constant(ZLVMapAttributeValue::List{0.0, 1.5}));
    // Labelled by the named attribute.
    const auto text = built->property("text");
    // An assertion and not an expectation, because the next check dereferences the optional.
    ASSERT_TRUE(text);
    // The feature carries both attributes, so getting "Bak." proves that the key path set above
    // took the place of the default "name".
    EXPECT_EQ(text->evaluate({{"name", "Bakery"}, {"shortName", "Bak."}}), ZLVMapAttributeValue("Bak."));
}

// The type given to the constructor has no influence on the base class's build: symbol, fill and
// line all give a symbol layer. It carries no properties and no filter, so it is not tied to
// features by "customLayerId" as the derived kinds are.
TEST(ZLVMapLayersTest, TheBaseLayerIsABareSymbolLayer) {
    for (const auto type : {ZLVMapLayerType::symbol, ZLVMapLayerType::fill, ZLVMapLayerType::line}) {
        ZLVMapLayer layer("plain", type);
        layer.setMinimumZoomLevel(18.0F);
        const auto built = layer.mapboxLayerWithSource(kSource);
        EXPECT_EQ(built->identifier(), "layer_plain_zlv");
        EXPECT_EQ(built->kind(), ZLVMapStyleLayer::Kind::symbol);
        EXPECT_TRUE(built->properties().empty());
        EXPECT_FALSE(built->predicate());
        // The base build does not pass the zoom limit on, unlike the fill layer above, whose
        // minimum of 17 arrives in the style layer.
        EXPECT_NE(built->minimumZoomLevel(), 18.0);
    }
}

// The checks sit on the edges of each range: 4 is the last kind and 8 the last anchor, and one
// step further gives no value instead of an enum that has no name. The kinds are also tried below
// zero.
TEST(ZLVMapLayersTest, RawValuesOutsideTheirRangeAreRefused) {
    EXPECT_EQ(ZLVMapLayerTypeFromRawValue(0), ZLVMapLayerType::symbol);
    EXPECT_EQ(ZLVMapLayerTypeFromRawValue(4), ZLVMapLayerType::line);
    EXPECT_EQ(ZLVMapLayerTypeFromRawValue(5), std::nullopt);
    EXPECT_EQ(ZLVMapLayerTypeFromRawValue(-1), std::nullopt);
    EXPECT_EQ(ZLVMapLayerItemAnchorTypeFromRawValue(0), ZLVMapLayerItemAnchorType::center);
    EXPECT_EQ(ZLVMapLayerItemAnchorTypeFromRawValue(8), ZLVMapLayerItemAnchorType::bottomRight);
    EXPECT_EQ(ZLVMapLayerItemAnchorTypeFromRawValue(9), std::nullopt);
}
