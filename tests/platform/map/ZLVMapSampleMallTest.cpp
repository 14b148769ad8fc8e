// The sample mall's map as a program gets it: the development backend serves the generated style and
// tile set, the map loads them over loopback with its default loader, and the site's layers filter by
// level; a camera fitted to the mall shows all of it. Its snapshots draw the layers shown, in the
// style's colours, and leave out what visibility, predicates and zoom limits hide.
#include "platform/map/ZLVBaseMapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "platform/map/ZLVMapFeatureDrawing.h"
#include "platform/map/ZLVMapFeatureHitTest.h"
#include "platform/map/ZLVMapGeoJson.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapStyleLayer.h"
#include "platform/map/ZLVMapVectorTileSource.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "tools/dev-backend/DevelopmentBackend.h"

namespace {

struct MallMapHeard : ZLVBaseMapViewDelegate {
    std::string tilesAddress;
    std::vector<std::string> events;

    void mapViewDidFailLoadingMap(ZLVBaseMapView&, const std::string& error) override {
        events.push_back("failed: " + error);
    }
    void mapViewDidFinishLoadingStyle(ZLVBaseMapView&, ZLVMapStyle& style) override {
        events.push_back("style " + style.name());
        style.addSource(std::make_shared<ZLVMapVectorTileSource>("source_zlv", tilesAddress));
    }
    void mapViewDidFinishRenderingMap(ZLVBaseMapView&, bool fully) override {
        events.push_back(fully ? "rendered full" : "rendered partial");
    }
};

class MapSampleMallTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        DevelopmentBackend::Options options;
        options.contentFolder = ZELVOR_SOURCE_DIR "/resources/sample-site/content";
        options.clientId = "map-client";
        options.clientSecret = "map-secret";
        backend = std::make_unique<DevelopmentBackend>(options);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;
        heard->tilesAddress = backend->baseUrl() + "/map/tiles.json";
        map = ZLVBaseMapView::create();
        map->setDelegate(heard);
        map->setFrame({0, 0, 390, 844});
        map->setFollowsLoading(true);
        map->setStyleURL(backend->baseUrl() + "/map/style.json");
        loop->runUntilIdle();
        ASSERT_TRUE(map->style());
    }

    // The tile set's features of `sourceLayer`.
    std::vector<ZLVMapFeature> tileFeatures(const std::string& sourceLayer) const {
        const auto tiles = std::dynamic_pointer_cast<ZLVMapVectorTileSource>(
            map->style()->sourceWithIdentifier("source_zlv"));
        return tiles ? tiles->featuresInSourceLayers({sourceLayer}, std::nullopt)
                     : std::vector<ZLVMapFeature>{};
    }

    // The mall's outline over every level.
    std::optional<ZLVMapCoordinateBounds> mallBounds() const {
        std::optional<ZLVMapCoordinateBounds> mall;
        for (const auto& level : tileFeatures("levels")) {
            mall = mall ? mall->extended(*level.bounds()) : level.bounds();
        }
        return mall;
    }

    // A snapshot of the map, read back.
    SnapshotPicture snapshot() const {
        const std::string file = scratch.file("map.png");
        EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*map, file));
        return SnapshotPicture::read(file);
    }

    std::unique_ptr<DevelopmentBackend> backend;
    TempFolder scratch;
    std::shared_ptr<MallMapHeard> heard = std::make_shared<MallMapHeard>();
    std::shared_ptr<ZLVBaseMapView> map;
};

TEST_F(MapSampleMallTest, StyleLoadsWithTheLayersTheLibraryNeeds) {
    EXPECT_EQ(heard->events,
              (std::vector<std::string>{"style Sample Mall", "rendered partial", "rendered full"}));
    EXPECT_TRUE(map->isStyleFullyLoaded());
    const auto path = map->style()->layerWithIdentifier("path_default_zlv");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->kind(), ZLVMapStyleLayer::Kind::line);
    EXPECT_FALSE(path->isVisible());
    const auto annotations = map->style()->layerWithIdentifier("symbol_annotations_zlv");
    ASSERT_TRUE(annotations);
    EXPECT_EQ(annotations->kind(), ZLVMapStyleLayer::Kind::symbol);

    // Every feature carries the keys the library filters and resolves taps by.
    for (const char* sourceLayer : {"levels", "corridors", "units", "pois"}) {
        const auto features = tileFeatures(sourceLayer);
        EXPECT_FALSE(features.empty()) << sourceLayer;
        for (const auto& feature : features) {
            EXPECT_TRUE(feature.attribute("fid").isText()) << sourceLayer;
            EXPECT_TRUE(feature.attribute("lvl").isNumber()) << sourceLayer;
            EXPECT_EQ(feature.attribute("bid"), ZLVMapAttributeValue(10)) << sourceLayer;
            EXPECT_EQ(feature.attribute("sid"), ZLVMapAttributeValue(1)) << sourceLayer;
            EXPECT_TRUE(feature.attribute("typeCode").isText()) << sourceLayer;
        }
    }
    EXPECT_EQ(tileFeatures("levels").size(), 5u);
}

TEST_F(MapSampleMallTest, LevelFilterShowsOnlyThatLevelAndTheWildcard) {
    // A shop symbol of level 2, and the map centred on it.
    const auto symbols = tileFeatures("pois");
    const auto shop = std::find_if(symbols.begin(), symbols.end(), [](const ZLVMapFeature& feature) {
        return feature.attribute("lvl") == ZLVMapAttributeValue(2) && feature.attribute("typeCode") == "shop";
    });
    ASSERT_NE(shop, symbols.end());
    map->setCenterCoordinate(shop->coordinate(), 19, 0, false);
    const auto level2 = ZLVMapPredicate::orPredicate(
        {ZLVMapPredicate::equalTo("lvl", 2), ZLVMapPredicate::equalTo("lvl", "*ALL*")});
    for (const auto& layer : map->style()->layers()) {
        if (layer->sourceIdentifier() == "source_zlv") {
            layer->setPredicate(level2);
        }
    }
    const auto found = map->visibleFeaturesAtPoint(map->convertCoordinateToPoint(shop->coordinate()));
    ASSERT_FALSE(found.empty());
    bool sawShop = false;
    for (const auto& feature : found) {
        EXPECT_TRUE(level2.evaluate(feature.attributes())) << feature.attribute("fid").description();
        sawShop = sawShop || feature.attribute("fid") == shop->attribute("fid");
    }
    EXPECT_TRUE(sawShop);
    // The same spot on level 1 shows level 1's units, none of level 2.
    for (const auto& layer : map->style()->layers()) {
        if (layer->sourceIdentifier() == "source_zlv") {
            layer->setPredicate(ZLVMapPredicate::equalTo("lvl", 1));
        }
    }
    for (const auto& feature :
         map->visibleFeaturesAtPoint(map->convertCoordinateToPoint(shop->coordinate()))) {
        EXPECT_EQ(feature.attribute("lvl"), ZLVMapAttributeValue(1));
    }
}

// A shape source of GeoJSON added to the mall's style once it has loaded, as the library adds its own:
// five units on one spot in the middle of the mall, of levels 1, 2, "2" (a text), "*ALL*" and none.
TEST_F(MapSampleMallTest, AShapeSourceOnTheMallsStyleShowsOnlyLevel2AndTheWildcard) {
    const auto mall = mallBounds();
    ASSERT_TRUE(mall);
    const double latitude = (mall->southWest.latitude + mall->northEast.latitude) / 2;
    const double longitude = (mall->southWest.longitude + mall->northEast.longitude) / 2;
    const auto corner = [&](double east, double north) {
        return "[" + std::to_string(longitude + east) + "," + std::to_string(latitude + north) + "]";
    };
    const std::string square = "[[" + corner(-1e-4, -1e-4) + "," + corner(1e-4, -1e-4) + "," +
                               corner(1e-4, 1e-4) + "," + corner(-1e-4, 1e-4) + "," + corner(-1e-4, -1e-4) +
                               "]]";
    const char* levels[] = {R"(,"lvl":1)", R"(,"lvl":2)", R"(,"lvl":"2")", R"(,"lvl":"*ALL*")", ""};
    std::string units = R"({"type":"FeatureCollection","features":[)";
    for (int i = 0; i < 5; ++i) {
        units += std::string(i ? "," : "") +
                 R"({"type":"Feature","geometry":{"type":"Polygon","coordinates":)" + square +
                 R"(},"properties":{"fid":"added)" + std::to_string(i) + R"(")" + levels[i] + "}}";
    }
    units += "]}";
    std::string error;
    auto shape = ZLVMapGeoJson::read(units, &error);
    ASSERT_TRUE(shape) << error;
    ASSERT_TRUE(
        map->style()->addSource(std::make_shared<ZLVMapShapeSource>("added_units", std::move(shape))));
    auto layer =
        std::make_shared<ZLVMapStyleLayer>("added_units_zlv", ZLVMapStyleLayer::Kind::fill, "added_units");
    layer->setPredicate(ZLVMapPredicate::orPredicate(
        {ZLVMapPredicate::equalTo("lvl", 2), ZLVMapPredicate::equalTo("lvl", "*ALL*")}));
    ASSERT_TRUE(map->style()->addLayer(layer));

    map->setCenterCoordinate({latitude, longitude}, 19, 0, false);
    const ZLVPoint middle = map->convertCoordinateToPoint({latitude, longitude});
    std::vector<std::string> fids;
    for (const auto& feature : map->visibleFeaturesAtPoint(middle, {"added_units_zlv"})) {
        fids.push_back(feature.attribute("fid").textValue());
    }
    EXPECT_EQ(fids, (std::vector<std::string>{"added1", "added3"}));
    // Under every layer of the mall the added units shown are still those two alone.
    fids.clear();
    for (const auto& feature : map->visibleFeaturesAtPoint(middle)) {
        if (feature.attribute("fid").isText() && feature.attribute("fid").textValue().starts_with("added")) {
            fids.push_back(feature.attribute("fid").textValue());
        }
    }
    EXPECT_EQ(fids, (std::vector<std::string>{"added1", "added3"}));
}

TEST_F(MapSampleMallTest, FittedCameraShowsTheWholeMall) {
    const auto mall = mallBounds();
    ASSERT_TRUE(mall);
    map->setMinimumZoomLevel(16);
    map->setMaximumZoomLevel(21);
    map->setVisibleCoordinateBounds(*mall, {}, true);
    loop->advance(ZLVBaseMapView::kAnimationDurationSeconds);
    const ZLVLocationCoordinate2D corners[] = {mall->southWest,
                                               mall->northEast,
                                               {mall->southWest.latitude, mall->northEast.longitude},
                                               {mall->northEast.latitude, mall->southWest.longitude}};
    double widest = 0;
    for (const auto& corner : corners) {
        const ZLVPoint point = map->convertCoordinateToPoint(corner);
        EXPECT_GE(point.x, -1e-6);
        EXPECT_LE(point.x, 390 + 1e-6);
        EXPECT_GE(point.y, -1e-6);
        EXPECT_LE(point.y, 844 + 1e-6);
        widest = std::max(widest, point.x);
    }
    // The mall is wider than high at this view's shape: it spans the width.
    EXPECT_NEAR(widest - map->convertCoordinateToPoint(mall->southWest).x, 390, 1e-6);
}

TEST_F(MapSampleMallTest, SnapshotDrawsTheShownLayersAndLeavesOutWhatTheyHide) {
    // A shop of level F1 whose symbol's spot lies inside its unit alone (no corridor, no other unit),
    // with the map centred on it close enough for the symbols to show, and its symbol placed.
    std::optional<ZLVMapFeature> shop;
    for (const auto& symbol : tileFeatures("pois")) {
        if (symbol.attribute("lvl") != ZLVMapAttributeValue(1) || symbol.attribute("typeCode") != "shop") {
            continue;
        }
        map->setCenterCoordinate(symbol.coordinate(), 19, 0, false);
        const auto under = map->visibleFeaturesAtPoint(map->convertCoordinateToPoint(symbol.coordinate()),
                                                       {"corridors_fill_zlv", "units_fill_zlv"});
        // Its symbol placed, not left out for a neighbour's.
        const auto drawn = map->visibleFeaturesAtPoint(map->convertCoordinateToPoint(symbol.coordinate()),
                                                       {"poi_symbols_zlv"});
        const bool placed = std::any_of(drawn.begin(), drawn.end(), [&](const ZLVMapFeature& feature) {
            return feature.attribute("fid") == symbol.attribute("fid");
        });
        if (placed && under.size() == 1 && under[0].attribute("fid") == symbol.attribute("fid")) {
            shop = symbol;
            break;
        }
    }
    ASSERT_TRUE(shop);
    const ZLVPoint spot = map->convertCoordinateToPoint(shop->coordinate());
    const auto symbols = map->style()->layerWithIdentifier("poi_symbols_zlv");
    const auto units = map->style()->layerWithIdentifier("units_fill_zlv");
    ASSERT_TRUE(symbols && units);
    const auto levelF1 = units->predicate();
    // The style's colours: the symbols' text, the units' and the level's fills.
    const uint32_t symbolColor = SnapshotPicture::opaque(0x33, 0x33, 0x33);
    const uint32_t unitColor = SnapshotPicture::opaque(0xD6, 0xE2, 0xF0);
    const uint32_t levelColor = SnapshotPicture::opaque(0xED, 0xEA, 0xE4);

    const struct {
        const char* what;
        std::function<void()> change;
        uint32_t color;
    } steps[] = {
        {"the shop's symbol, on top of its unit", [] {}, symbolColor},
        {"the unit's fill, with the symbols' lowest zoom above the camera's",
         [&] { symbols->setMinimumZoomLevel(19.5); }, unitColor},
        {"the level's fill, with the units' layer hidden", [&] { units->setVisible(false); }, levelColor},
        {"the unit's fill, with the units' layer shown again", [&] { units->setVisible(true); }, unitColor},
        {"the level's fill, with the shop left out by the units' predicate",
         [&] {
             units->setPredicate(ZLVMapPredicate::andPredicate(
                 {*levelF1, ZLVMapPredicate::comparison("fid", ZLVMapPredicate::Operator::notEqualTo,
                                                        shop->attribute("fid"))}));
         },
         levelColor},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(snapshot().at(spot), step.color) << step.what;
    }
    // Level F2's shops show where the camera's projection puts them, the map turned to face east.
    for (const auto& layer : map->style()->layers()) {
        if (layer->sourceIdentifier() == "source_zlv") {
            layer->setPredicate(ZLVMapPredicate::equalTo("lvl", 2));
        }
    }
    const auto mall = mallBounds();
    map->setCenterCoordinate({(mall->southWest.latitude + mall->northEast.latitude) / 2,
                              (mall->southWest.longitude + mall->northEast.longitude) / 2},
                             18, 90, false);
    const SnapshotPicture turned = snapshot();
    EXPECT_EQ(turned.width, 390);
    EXPECT_EQ(turned.height, 844);
    int shopsSeen = 0;
    for (const auto& symbol : tileFeatures("pois")) {
        const ZLVPoint point = map->convertCoordinateToPoint(symbol.coordinate());
        if (symbol.attribute("lvl") == ZLVMapAttributeValue(2) && symbol.attribute("typeCode") == "shop" &&
            map->bounds().contains(point)) {
            EXPECT_EQ(turned.at(point), unitColor) << symbol.attribute("name").description();
            ++shopsSeen;
        }
    }
    EXPECT_GE(shopsSeen, 10);
}

// The boxes a placed symbol draws: its icon's square and its label's line, in the view's points.
std::vector<ZLVRect> mallDrawnBoxes(const ZLVMapSymbolPlacement::Symbol& symbol) {
    std::vector<ZLVRect> boxes;
    if (symbol.showsIcon) {
        const double half = ZLVMapFeatureHitTest::kSymbolSize / 2;
        boxes.push_back({symbol.point.x - half, symbol.point.y - half, 2 * half, 2 * half});
    }
    if (symbol.showsText) {
        boxes.push_back(ZLVMapFeatureDrawing::textBox(symbol.point, symbol.text, symbol.textFontSize));
    }
    return boxes;
}

bool mallOverlap(const ZLVRect& a, const ZLVRect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Level F1's shops at the zooms the widget shows them (the symbols' lowest zoom 17 to a user's 19), the
// whole mall's middle in view: no two drawn labels or icons meet, dense streets leave some labels out,
// and every shop whose symbol is left out is still found where a tap on its spot lands, by its unit.
TEST_F(MapSampleMallTest, LevelF1sLabelsDoNotOverlapAndEveryShopLeftOutIsStillFoundByATap) {
    const auto mall = mallBounds();
    ASSERT_TRUE(mall);
    const ZLVLocationCoordinate2D middle{(mall->southWest.latitude + mall->northEast.latitude) / 2,
                                         (mall->southWest.longitude + mall->northEast.longitude) / 2};
    const auto symbols = map->style()->layerWithIdentifier("poi_symbols_zlv");
    ASSERT_TRUE(symbols);
    for (const double zoom : {17.0, 18.0, 19.0}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        map->setCenterCoordinate(middle, zoom, 0, false);
        const auto& placed = map->symbolPlacement().symbols();
        std::set<std::string> shownFids;
        for (size_t i = 0; i < placed.size(); ++i) {
            shownFids.insert(placed[i].feature->attribute("fid").textValue());
            for (size_t j = i + 1; j < placed.size(); ++j) {
                for (const auto& a : mallDrawnBoxes(placed[i])) {
                    for (const auto& b : mallDrawnBoxes(placed[j])) {
                        EXPECT_FALSE(mallOverlap(a, b)) << placed[i].text << " meets " << placed[j].text;
                    }
                }
            }
        }
        int leftOut = 0;
        for (const auto& poi : tileFeatures("pois")) {
            const ZLVPoint spot = map->convertCoordinateToPoint(poi.coordinate());
            if (!symbols->shows(poi) || !map->bounds().contains(spot)) {
                continue;
            }
            const std::string fid = poi.attribute("fid").textValue();
            const auto found = map->visibleFeaturesAtPoint(spot);
            const bool symbolFound =
                std::any_of(found.begin(), found.end(), [&](const ZLVMapFeature& feature) {
                    return feature.attribute("fid") == fid && feature.kind() == ZLVMapFeature::Kind::point;
                });
            EXPECT_EQ(symbolFound, shownFids.contains(fid)) << poi.attribute("name").description();
            if (shownFids.contains(fid) || poi.attribute("typeCode") != "shop") {
                continue;
            }
            ++leftOut;
            EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                    [&](const ZLVMapFeature& feature) {
                                        return feature.attribute("fid") == fid &&
                                               feature.kind() == ZLVMapFeature::Kind::polygon;
                                    }))
                << poi.attribute("name").description() << " is not found by its unit";
        }
        EXPECT_GE(shownFids.size(), 5u);
        if (zoom < 19) {
            EXPECT_GT(leftOut, 0);
        }
    }
}

// The rules on the mall: the selected marker's layer, above the shops', is placed first and keeps its
// shop's label where the shops' own would meet it; a shops' layer that lets its symbols overlap keeps
// every label; a pan that keeps the zoom keeps the same labels.
TEST_F(MapSampleMallTest, TheUpperLayerWinsALayerThatAllowsOverlapKeepsAllAndAPanKeepsTheLabels) {
    const auto mall = mallBounds();
    ASSERT_TRUE(mall);
    map->setCenterCoordinate({(mall->southWest.latitude + mall->northEast.latitude) / 2,
                              (mall->southWest.longitude + mall->northEast.longitude) / 2},
                             18, 0, false);
    const auto symbols = map->style()->layerWithIdentifier("poi_symbols_zlv");
    ASSERT_TRUE(symbols);
    const auto shownOf = [&](const ZLVMapStyleLayer& layer) {
        std::set<std::string> fids;
        for (const auto& symbol : map->symbolPlacement().symbols()) {
            if (symbol.layer == &layer && symbol.showsText) {
                fids.insert(symbol.feature->attribute("fid").textValue());
            }
        }
        return fids;
    };
    std::vector<ZLVMapFeature> inView;
    for (const auto& poi : tileFeatures("pois")) {
        if (symbols->shows(poi) && map->bounds().contains(map->convertCoordinateToPoint(poi.coordinate()))) {
            inView.push_back(poi);
        }
    }
    const std::set<std::string> shops = shownOf(*symbols);

    // A pan by a few points shows the same labels.
    const ZLVLocationCoordinate2D panned = map->convertPointToCoordinate({195 + 13, 422 - 7});
    map->setCenterCoordinate(panned, 18, 0, false);
    EXPECT_EQ(shownOf(*symbols), shops);

    // A shop whose label is left out, selected: its marker shows, and the shops' layer leaves out its
    // own symbol, which the marker covers.
    const auto hidden = std::find_if(inView.begin(), inView.end(), [&](const ZLVMapFeature& poi) {
        return !shops.contains(poi.attribute("fid").textValue()) && poi.attribute("name").isText();
    });
    ASSERT_NE(hidden, inView.end());
    ASSERT_TRUE(map->style()->addSource(std::make_shared<ZLVMapShapeSource>("source_selected_zlv", *hidden)));
    const auto selected = map->style()->layerWithIdentifier("selected_marker_zlv");
    ASSERT_TRUE(selected);
    const std::string fid = hidden->attribute("fid").textValue();
    EXPECT_EQ(shownOf(*selected), std::set<std::string>{fid});
    EXPECT_FALSE(shownOf(*symbols).contains(fid));

    // Let overlap, the shops' layer draws every label of the level in view.
    symbols->setProperty("textAllowsOverlap", ZLVMapExpression::constant(true));
    symbols->setProperty("iconAllowsOverlap", ZLVMapExpression::constant(true));
    const std::set<std::string> all = shownOf(*symbols);
    for (const auto& poi : inView) {
        if (poi.attribute("name").isText() && !poi.attribute("name").textValue().empty()) {
            EXPECT_TRUE(all.contains(poi.attribute("fid").textValue()))
                << poi.attribute("name").description();
        }
    }
}

// The picture of level F1 the README shows: the whole floor, its units, corridors and shops' names.
TEST_F(MapSampleMallTest, APictureOfLevelF1ShowsTheWholeFloor) {
    map->setFrame({0, 0, 900, 640});
    map->setBackgroundColor(ZLVColor{0xF4 / 255.0, 0xF3 / 255.0, 0xF0 / 255.0, 1});
    std::optional<ZLVMapCoordinateBounds> floor;
    for (const auto& level : tileFeatures("levels")) {
        if (level.attribute("lvl") == ZLVMapAttributeValue(1)) {
            floor = level.bounds();
        }
    }
    ASSERT_TRUE(floor);
    map->setVisibleCoordinateBounds(*floor, {20, 20, 20, 20}, false);
    const std::string file = testPicturePath("mall-f1", scratch);
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*map, file));
    const SnapshotPicture picture = SnapshotPicture::read(file);
    EXPECT_EQ(picture.width, 900);
    EXPECT_EQ(picture.height, 640);
}

} // namespace
