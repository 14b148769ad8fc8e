// The sample mall's map as a program gets it: the development backend serves the generated style and
// tile set, the map loads them over loopback with its default loader, and the site's layers filter by
// level; a camera fitted to the mall shows all of it.
#include "platform/map/ZLVBaseMapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "platform/map/ZLVMapVectorTileSource.h"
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

    std::unique_ptr<DevelopmentBackend> backend;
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

TEST_F(MapSampleMallTest, FittedCameraShowsTheWholeMall) {
    std::optional<ZLVMapCoordinateBounds> mall;
    for (const auto& level : tileFeatures("levels")) {
        mall = mall ? mall->extended(*level.bounds()) : level.bounds();
    }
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

} // namespace
