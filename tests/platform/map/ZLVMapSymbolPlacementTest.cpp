// How a map view places its symbols, on spots put at known points of the view: the top layer first,
// within a layer the lowest sort key first, and a label or icon that would overlap one placed before it
// left out, unless its layer lets it overlap, makes the part optional, or has a part that hides nothing.
// What the placement leaves out the queries do not find.
#include "platform/map/ZLVMapSymbolPlacement.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MapTestFixtures.h"
#include "api/TestModeMainLoop.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapFeatureDrawing.h"
#include "platform/map/ZLVMapShapeSource.h"

namespace {

struct PlacementSpot {
    const char* name; // empty: no label
    const char* layer;
    ZLVPoint point;
    std::optional<double> sortKey;
};

struct PlacementSetting {
    const char* layer;
    const char* property;
    ZLVMapAttributeValue value;
};

class MapSymbolPlacementTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        map = ZLVBaseMapView::create(std::make_shared<MemoryMapLoader>());
        map->setFrame({0, 0, 400, 400});
        map->setCenterCoordinate({0, 0}, 20, 0, false);
        map->reportStyleLoaded(ZLVMapStyle::create("placement"));
    }

    // Two symbol layers over the spots, "lower" under "upper", each drawing the spots that name it, with
    // an icon and a 12-point label from "name"; then the settings.
    void show(const std::vector<PlacementSpot>& spots, const std::vector<PlacementSetting>& settings) {
        std::vector<ZLVMapFeature> features;
        for (const auto& spot : spots) {
            auto feature = ZLVMapFeature::point(map->convertPointToCoordinate(spot.point));
            if (*spot.name) {
                feature.setAttribute("name", spot.name);
            }
            feature.setAttribute("layer", spot.layer);
            if (spot.sortKey) {
                feature.setAttribute("rank", *spot.sortKey);
            }
            features.push_back(std::move(feature));
        }
        ASSERT_TRUE(map->style()->addSource(std::make_shared<ZLVMapShapeSource>(
            "spots", ZLVMapFeature::shapeCollection(std::move(features)))));
        for (const char* identifier : {"lower", "upper"}) {
            auto layer =
                std::make_shared<ZLVMapStyleLayer>(identifier, ZLVMapStyleLayer::Kind::symbol, "spots");
            layer->setPredicate(ZLVMapPredicate::equalTo("layer", identifier));
            layer->setProperty("iconImageName", ZLVMapExpression::constant("spot"));
            layer->setProperty("text", ZLVMapExpression::keyPath("name"));
            layer->setProperty("textFontSize", ZLVMapExpression::constant(12));
            layer->setProperty("symbolSortKey", ZLVMapExpression::keyPath("rank"));
            ASSERT_TRUE(map->style()->addLayer(layer));
        }
        for (const auto& setting : settings) {
            map->style()
                ->layerWithIdentifier(setting.layer)
                ->setProperty(setting.property, ZLVMapExpression::constant(setting.value));
        }
    }

    // What shows of each spot, by name ("" for the one without a label): "icon text", "icon", "text",
    // or "dot" for a symbol of neither part; spots left out are missing.
    std::map<std::string, std::string> shown() const {
        std::map<std::string, std::string> parts;
        for (const auto& symbol : map->symbolPlacement().symbols()) {
            const auto& name = symbol.feature->attribute("name");
            std::string what = symbol.showsIcon && symbol.showsText ? "icon text"
                               : symbol.showsIcon                   ? "icon"
                               : symbol.showsText                   ? "text"
                                                                    : "dot";
            parts[name.isText() ? name.textValue() : ""] = what;
        }
        return parts;
    }

    std::shared_ptr<ZLVBaseMapView> map;
};

// With 12-point labels and 24-point icons, both padded by 2 points: a spot 5 points beside another
// meets it with both parts; one 30 points below another has its icon clear of the other's label and
// its label on the other's icon; one 22 points below has its icon on the other's and its label clear.
TEST_F(MapSymbolPlacementTest, WhatIsPlacedFirstWinsUnlessTheLayerLetsItsSymbolsOverlap) {
    const struct {
        const char* what;
        std::vector<PlacementSpot> spots;
        std::vector<PlacementSetting> settings;
        std::map<std::string, std::string> shows;
    } cases[] = {
        {"the upper layer is placed first",
         {{"Lower", "lower", {205, 200}, {}}, {"Upper", "upper", {200, 200}, {}}},
         {},
         {{"Upper", "icon text"}}},
        {"apart, both show",
         {{"Lower", "lower", {300, 300}, {}}, {"Upper", "upper", {100, 100}, {}}},
         {},
         {{"Lower", "icon text"}, {"Upper", "icon text"}}},
        {"within a layer, the lower sort key first, whatever the source's order",
         {{"Second", "lower", {200, 200}, 2}, {"First", "lower", {205, 200}, 1}},
         {},
         {{"First", "icon text"}}},
        {"within a layer without sort keys, the source's order",
         {{"Earlier", "lower", {200, 200}, {}}, {"Later", "lower", {205, 200}, {}}},
         {},
         {{"Earlier", "icon text"}}},
        {"a layer that lets both parts overlap keeps them all",
         {{"Lower", "lower", {205, 200}, {}}, {"Upper", "upper", {200, 200}, {}}},
         {{"lower", "textAllowsOverlap", true}, {"lower", "iconAllowsOverlap", true}},
         {{"Lower", "icon text"}, {"Upper", "icon text"}}},
        {"letting only the label overlap still needs room for the icon",
         {{"Lower", "lower", {205, 200}, {}}, {"Upper", "upper", {200, 200}, {}}},
         {{"lower", "textAllowsOverlap", true}},
         {{"Upper", "icon text"}}},
        {"a label that collides takes its icon with it",
         {{"Lower", "lower", {200, 230}, {}}, {"Upper", "upper", {200, 260}, {}}},
         {},
         {{"Upper", "icon text"}}},
        {"with textOptional the icon shows alone",
         {{"Lower", "lower", {200, 230}, {}}, {"Upper", "upper", {200, 260}, {}}},
         {{"lower", "textOptional", true}},
         {{"Lower", "icon"}, {"Upper", "icon text"}}},
        {"with iconOptional the label shows alone",
         {{"Lower", "lower", {200, 222}, {}}, {"Upper", "upper", {200, 200}, {}}},
         {{"lower", "iconOptional", true}},
         {{"Lower", "text"}, {"Upper", "icon text"}}},
        {"textOptional does not let the label show without its icon",
         {{"Lower", "lower", {200, 222}, {}}, {"Upper", "upper", {200, 200}, {}}},
         {{"lower", "textOptional", true}},
         {{"Upper", "icon text"}}},
        {"a layer that ignores placement hides nothing under it",
         {{"Lower", "lower", {205, 200}, {}}, {"Upper", "upper", {200, 200}, {}}},
         {{"upper", "textIgnoresPlacement", true}, {"upper", "iconIgnoresPlacement", true}},
         {{"Lower", "icon text"}, {"Upper", "icon text"}}},
        {"ignoring the icon's placement alone still lets the label hide",
         {{"Lower", "lower", {205, 200}, {}}, {"Upper", "upper", {200, 200}, {}}},
         {{"upper", "iconIgnoresPlacement", true}},
         {{"Upper", "icon text"}}},
        {"a symbol of neither part is its dot, which takes no room",
         {{"", "upper", {200, 200}, {}}, {"Lower", "lower", {200, 200}, {}}},
         {{"upper", "iconImageName", ""}},
         {{"", "dot"}, {"Lower", "icon text"}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        map->reportStyleLoaded(ZLVMapStyle::create("placement"));
        show(test.spots, test.settings);
        EXPECT_EQ(shown(), test.shows);
    }
}

TEST_F(MapSymbolPlacementTest, TheQueriesFindOnlyWhatIsPlacedAndFollowTheCameraAndTheStyle) {
    show({{"Lo", "lower", {205, 200}, {}}, {"Up", "upper", {195, 200}, {}}}, {});
    const auto names = [&](const std::vector<ZLVMapFeature>& features) {
        std::vector<std::string> found;
        for (const auto& feature : features) {
            found.push_back(feature.attribute("name").textValue());
        }
        return found;
    };
    // Both spots' squares hold the point between them; only the placed one is found, in a rectangle too.
    EXPECT_EQ(names(map->visibleFeaturesAtPoint({200, 200})), std::vector<std::string>{"Up"});
    EXPECT_EQ(names(map->visibleFeaturesInRect(map->bounds())), std::vector<std::string>{"Up"});
    // Zoomed in four times, the two are 40 points apart: both show; twice, 20 points: still meeting.
    const ZLVLocationCoordinate2D middle = map->convertPointToCoordinate({200, 200});
    map->setCenterCoordinate(middle, 22, 0, false);
    EXPECT_EQ(names(map->visibleFeaturesInRect(map->bounds())), (std::vector<std::string>{"Lo", "Up"}));
    map->setCenterCoordinate(middle, 21, 0, false);
    EXPECT_EQ(names(map->visibleFeaturesInRect(map->bounds())), std::vector<std::string>{"Up"});
    // A change of the style's layer places again.
    map->style()->layerWithIdentifier("upper")->setVisible(false);
    EXPECT_EQ(names(map->visibleFeaturesInRect(map->bounds())), std::vector<std::string>{"Lo"});
}

TEST_F(MapSymbolPlacementTest, ALabelsBoxIsTheMeasuredLineUnderItsDot) {
    // Longer texts are wider; a label's box is centred on its point's x, below the dot.
    const ZLVRect shortBox = ZLVMapFeatureDrawing::textBox({100, 100}, "Ab", 12);
    const ZLVRect longBox = ZLVMapFeatureDrawing::textBox({100, 100}, "Abcdefghij", 12);
    EXPECT_GT(shortBox.width(), 0);
    EXPECT_GT(longBox.width(), 3 * shortBox.width());
    EXPECT_NEAR(longBox.midX(), 100, 1e-9);
    EXPECT_GT(longBox.minY(), 100 + ZLVMapFeatureDrawing::kSymbolDotRadius);
    EXPECT_EQ(ZLVMapFeatureDrawing::textSize("Abcdefghij", 24).height, 2 * longBox.height());
    // Twice the size, about twice as wide (the font's advances are hinted to whole points).
    EXPECT_NEAR(ZLVMapFeatureDrawing::textSize("Abcdefghij", 24).width, 2 * longBox.width(),
                0.05 * longBox.width());
}

} // namespace
