// The filters of the map's style layers: level and building conditions replaced by structure, marker
// conditions beside them, and the copy of a symbol layer for an application's annotation layer.
#include "ui/map/ZLVMapLevelFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapStyleLayer.h"
#include "platform/ui/resources/ZLVImage.h"
#include "ui/map/ZLVMapMarkerFilter.h"
#include "ui/map/ZLVMapViewAnnotationLayer.h"
#include "ui/map/ZLVSymbolLayerCopy.h"

namespace {

using P = ZLVMapPredicate;

// The value may be a number or a string, which lets one key be compared with an index such as 3
// and with the mark "*ALL*".
P eq(const std::string& key, ZLVMapAttributeValue value) {
    return P::equalTo(key, std::move(value));
}
// A feature passes if it lies on the level or is marked for all of them: level(3) reads lvl == 3
// OR lvl == "*ALL*". The order of the two members counts, as the tables below compare
// descriptions.
P level(int32_t index) {
    return P::orPredicate({eq("lvl", index), eq("lvl", "*ALL*")});
}
// The identifiers keep their order and "*ALL*" comes last, so {7, 9} gives three members. An empty
// list still gives an or, with "*ALL*" as its single member.
P buildings(std::vector<int32_t> identifiers) {
    std::vector<P> members;
    for (int32_t identifier : identifiers) {
        members.push_back(eq("bid", identifier));
    }
    members.push_back(eq("bid", "*ALL*"));
    return P::orPredicate(members);
}
// The result is one and of two ors. In the rewrite table it appears as a single nested member of
// the layer's outer and, not as two members beside the others.
P levelAndBuildings(int32_t index, std::vector<int32_t> identifiers) {
    return P::andPredicate({level(index), buildings(std::move(identifiers))});
}

// Turning both sides into text lets a missing predicate be compared like any other, as "none", and
// makes a failed row readable.
std::string text(const std::optional<P>& predicate) {
    return predicate ? predicate->description() : "none";
}

TEST(MapLevelFilterTest, PredicatesOfLevelAndBuildings) {
    EXPECT_EQ(ZLVMapLevelFilter::levelPredicate(3), level(3));
    EXPECT_EQ(ZLVMapLevelFilter::buildingsPredicate({7, 9}).description(),
              "bid == 7 OR bid == 9 OR bid == \"*ALL*\"");
    // An empty list is still a condition: it keeps just the features marked "*ALL*".
    EXPECT_EQ(ZLVMapLevelFilter::buildingsPredicate({}), P::orPredicate({eq("bid", "*ALL*")}));
    EXPECT_EQ(ZLVMapLevelFilter::levelAndBuildingPredicate(3, std::vector<int32_t>{7}),
              levelAndBuildings(3, {7}));
    // A missing list differs from an empty one. With nullopt the building condition is left out
    // altogether, though the and around the remaining level condition stays.
    EXPECT_EQ(ZLVMapLevelFilter::levelAndBuildingPredicate(3, std::nullopt), P::andPredicate({level(3)}));
    // With neither part given there is no predicate at all, not an empty and.
    EXPECT_EQ(ZLVMapLevelFilter::levelAndBuildingPredicate(std::nullopt, std::nullopt), std::nullopt);
}

// One table for the rewrite: the layer's predicate before, the level and buildings applied, and the
// predicate after.
TEST(MapLevelFilterTest, RewriteReplacesOnlyLevelAndBuildingConditions) {
    const P custom = eq("customLayerId", "x");
    const P markers = P::orPredicate({eq("fid", "a"), eq("fid", "b")});
    // The layer may start without a predicate, so "before" is optional. "After" is not, since the
    // rewrite leaves an and in every row, even one without members.
    struct Case {
        const char* name;
        std::optional<P> before;
        std::optional<int32_t> levelIndex;
        std::optional<std::vector<int32_t>> buildingIds;
        P after;
    };
    const std::vector<int32_t> both{7, 9};
    // New conditions go last, behind whatever is kept. An or is taken apart when it holds a level
    // condition: from customLayerId == "x" OR lvl == 2 the second member goes, and the first moves
    // into the outer and beside level 3 and buildings 7 and 9. An or without such a condition is
    // kept as one member. Taking apart fid == "a" OR fid == "b" would demand both identifiers of
    // one feature.
    const Case cases[] = {
        {"a custom condition gains the level and buildings", custom, 3, both,
         P::andPredicate({custom, levelAndBuildings(3, both)})},
        {"an old level goes, the markers stay",
         P::andPredicate({markers, P::orPredicate({eq("lvl", 2), eq("lvl", "*ALL*")})}), 3, both,
         P::andPredicate({markers, levelAndBuildings(3, both)})},
        {"a second level replaces the first", P::andPredicate({custom, levelAndBuildings(1, {7})}), 3, both,
         P::andPredicate({custom, levelAndBuildings(3, both)})},
        {"no level and no buildings remove them", P::andPredicate({custom, levelAndBuildings(1, {7})}),
         std::nullopt, std::nullopt, P::andPredicate({custom})},
        {"nothing else left keeps every feature", P::andPredicate({levelAndBuildings(1, {7})}), std::nullopt,
         std::nullopt, P::andPredicate({})},
        {"an or of a custom and a level condition keeps the custom one",
         P::orPredicate({custom, eq("lvl", 2)}), 3, both,
         P::andPredicate({custom, levelAndBuildings(3, both)})},
        {"the sample style's own level", level(1), 2, std::vector<int32_t>{10},
         P::andPredicate({levelAndBuildings(2, {10})})},
        {"no predicate", std::nullopt, 3, both, P::andPredicate({levelAndBuildings(3, both)})},
        // Recognised by key path, not by letters: these conditions belong to the layer.
        {"a layer named bidding", eq("customLayerId", "bidding"), 3, both,
         P::andPredicate({eq("customLayerId", "bidding"), levelAndBuildings(3, both)})},
        {"an attribute bid_group and a key blvd",
         P::andPredicate({eq("bid_group", 4), eq("blvd", "x"), level(1)}), 3, both,
         P::andPredicate({eq("bid_group", 4), eq("blvd", "x"), levelAndBuildings(3, both)})},
        // An or of markers alone is one condition: taken apart it would become an and nothing meets.
        {"an or of two markers stays whole", markers, 3, both,
         P::andPredicate({markers, levelAndBuildings(3, both)})},
        {"a negation stays whole", P::notPredicate(eq("typeCode", "wall")), 3, both,
         P::andPredicate({P::notPredicate(eq("typeCode", "wall")), levelAndBuildings(3, both)})},
    };
    for (const Case& c : cases) {
        // A new layer for each row, so that no row starts from the predicate another one left.
        ZLVMapStyleLayer layer("units_zlv", ZLVMapStyleLayer::Kind::fill, "source_zlv");
        layer.setPredicate(c.before);
        ZLVMapLevelFilter::applyLevelFilter(layer, c.levelIndex, c.buildingIds);
        EXPECT_EQ(text(layer.predicate()), c.after.description()) << c.name;
        // Applying the same again changes nothing.
        ZLVMapLevelFilter::applyLevelFilter(layer, c.levelIndex, c.buildingIds);
        // The second pass meets the conditions the first one added. They have to be recognised and
        // replaced, or the and would grow with every change of level.
        EXPECT_EQ(text(layer.predicate()), c.after.description()) << c.name << " (twice)";
    }
}

TEST(MapMarkerFilterTest, MarkerPredicates) {
    EXPECT_EQ(text(ZLVMapMarkerFilter::markerFilterPredicate(std::vector<std::string>{"a", "b"}, false)),
              "fid == \"a\" OR fid == \"b\"");
    // An empty list and a missing one mean the same here, no condition, whereas an empty list of
    // buildings still gives one.
    EXPECT_EQ(ZLVMapMarkerFilter::markerFilterPredicate(std::vector<std::string>{}, false), std::nullopt);
    EXPECT_EQ(ZLVMapMarkerFilter::markerFilterPredicate(std::nullopt, false), std::nullopt);
    // With the flag set and no identifiers, the condition asks for features without a "fid", so
    // those that are markers drop out.
    EXPECT_EQ(text(ZLVMapMarkerFilter::markerFilterPredicate(std::nullopt, true)), "fid == NULL");
    EXPECT_TRUE(ZLVMapMarkerFilter::isMarkerFilter(eq("fid", "a")));
    // The search goes down through nested compounds: the "fid" comparison is found inside an or
    // that is itself inside an and.
    EXPECT_TRUE(
        ZLVMapMarkerFilter::isMarkerFilter(P::andPredicate({eq("x", 1), P::orPredicate({eq("fid", "a")})})));
    // The operator counts as well as the key, so an inequality on "fid" is not taken for a marker
    // condition. Below, "fidelity" shows that the key has to match as a whole and not by its
    // beginning.
    EXPECT_FALSE(ZLVMapMarkerFilter::isMarkerFilter(P::comparison("fid", P::Operator::notEqualTo, "a")));
    EXPECT_FALSE(ZLVMapMarkerFilter::isMarkerFilter(eq("fidelity", "a")));
}

TEST(MapMarkerFilterTest, ReplacementKeepsTheOtherConditions) {
    const P custom = eq("typeCode", "shop");
    // A list of one identifier still gives an or with one member, which is how the new condition
    // appears in the expected results.
    const P a = P::orPredicate({eq("fid", "a")});
    const std::vector<std::string> onlyA{"a"};
    // Both sides are optional here, unlike in the level table: no predicate and no markers leaves
    // none.
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> identifiers;
        std::optional<P> before;
        std::optional<P> after;
    };
    // The new marker condition goes to the end: from custom, markers b and c, level 2, the old
    // markers are taken out and the result is custom, level 2, a. An and keeps its form when one
    // member is left. A lone marker comparison is swapped for the new condition with no and around
    // it, while an or of nothing but markers, with none to replace them, ends as an empty and.
    const Case cases[] = {
        {"no predicate takes the markers", onlyA, std::nullopt, a},
        {"no predicate and no markers stays without", std::nullopt, std::nullopt, std::nullopt},
        {"a plain condition is joined", onlyA, custom, P::andPredicate({custom, a})},
        {"a plain condition without markers stays", std::nullopt, custom, custom},
        {"old markers are replaced inside an and", onlyA,
         P::andPredicate({custom, P::orPredicate({eq("fid", "b"), eq("fid", "c")}), level(2)}),
         P::andPredicate({custom, level(2), a})},
        {"old markers go when none are given", std::nullopt,
         P::andPredicate({custom, P::orPredicate({eq("fid", "b")})}), P::andPredicate({custom})},
        {"a marker condition alone is replaced", onlyA, eq("fid", "b"), a},
        {"an or of markers alone is emptied", std::nullopt, P::orPredicate({eq("fid", "b"), eq("fid", "c")}),
         P::andPredicate({})},
        {"an or without markers is one condition", onlyA, P::orPredicate({custom, eq("typeCode", "cafe")}),
         P::andPredicate({P::orPredicate({custom, eq("typeCode", "cafe")}), a})},
    };
    for (const Case& c : cases) {
        // The function returns the new predicate and is not given a layer, so the caller has to
        // set the result itself.
        EXPECT_EQ(text(ZLVMapMarkerFilter::replaceMarkerFilter(c.identifiers, c.before)), text(c.after))
            << c.name;
    }
}

TEST(SymbolLayerCopyTest, TemplateLookWithTheAnnotationLayersOverrides) {
    auto style = ZLVMapStyle::create("test");
    // The template mixes properties that are copied, one that is replaced and two that are left
    // behind, so the first result below tells these cases apart.
    ZLVMapStyleLayer templateLayer("symbol_annotations_zlv", ZLVMapStyleLayer::Kind::symbol,
                                   "source_annotations_zlv");
    templateLayer.setProperty("iconAllowsOverlap", ZLVMapExpression::constant(true));
    templateLayer.setProperty("textAllowsOverlap", ZLVMapExpression::constant(false));
    templateLayer.setProperty("textColor", ZLVMapExpression::constant("#333333"));
    templateLayer.setProperty("textFontSize", ZLVMapExpression::constant(12));
    // A key path and not a constant: the copy has to take over the expression itself, so that the
    // scale is still read from each feature.
    templateLayer.setProperty("iconScale", ZLVMapExpression::keyPath("scale"));
    templateLayer.setProperty("iconImageName", ZLVMapExpression::constant("annotation"));
    templateLayer.setProperty("textHaloColor", ZLVMapExpression::constant("#FFFFFF"));
    templateLayer.setProperty("text", ZLVMapExpression::keyPath("title"));

    // Nothing given: the template's flags and colour, no icon, the label from "name".
    ZLVMapStyleLayer plain("layer_plain_zlv", ZLVMapStyleLayer::Kind::symbol,
                           "source_custom_annotations_zlv");
    // A null icon and two empty optionals, for the colour and the overlap, mean that the
    // annotation layer overrides nothing.
    ZLVSymbolLayerCopy::copySymbolProperties(
        plain, templateLayer, ZLVMapViewAnnotationLayer("plain", nullptr, std::nullopt, std::nullopt),
        *style);
    // Six of the template's eight properties arrive. "iconImageName" is left out because no icon
    // was given, "textHaloColor" is not among those copied, and "text" now reads "name" where the
    // template reads "title".
    EXPECT_EQ(plain.properties(), (std::map<std::string, ZLVMapExpression>{
                                      {"iconAllowsOverlap", ZLVMapExpression::constant(true)},
                                      {"textAllowsOverlap", ZLVMapExpression::constant(false)},
                                      {"textColor", ZLVMapExpression::constant("#333333")},
                                      {"textFontSize", ZLVMapExpression::constant(12)},
                                      {"iconScale", ZLVMapExpression::keyPath("scale")},
                                      {"text", ZLVMapExpression::keyPath("name")},
                                  }));

    // Everything given: the icon registered under the layer's name, the overlap and colour overridden.
    auto icon = std::make_shared<ZLVImage>();
    ZLVMapStyleLayer shops("layer_shops_zlv", ZLVMapStyleLayer::Kind::symbol,
                           "source_custom_annotations_zlv");
    // The last argument, false, is the overlap. The style is passed along because the icon has to
    // be registered there before the layer can refer to it by name.
    ZLVSymbolLayerCopy::copySymbolProperties(
        shops, templateLayer, ZLVMapViewAnnotationLayer("shops", icon, ZLVColor{1, 0, 0, 1}, false), *style);
    // The image's name is built from the annotation layer's: "shops" gives "shops-image-name". The
    // style and the "iconImageName" property have to use the same name, or the layer would not
    // find its icon.
    EXPECT_EQ(style->imageForName("shops-image-name"), icon);
    EXPECT_EQ(shops.property("iconImageName"), ZLVMapExpression::constant("shops-image-name"));
    // The given false wins over the template's true for icons.
    EXPECT_EQ(shops.property("iconAllowsOverlap"), ZLVMapExpression::constant(false));
    EXPECT_EQ(shops.property("textAllowsOverlap"), ZLVMapExpression::constant(false));
    // Red 1, green 0, blue 0 becomes "#FF0000" and takes the place of the template's "#333333".
    EXPECT_EQ(shops.property("textColor"), ZLVMapExpression::constant("#FF0000"));
    // The halo colour stays out here too, so leaving it behind does not depend on which overrides
    // are given.
    EXPECT_EQ(shops.property("textHaloColor"), std::nullopt);
}

} // namespace
