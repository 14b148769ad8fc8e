// The map view on the sample mall as an application gets it: the development backend serves the site's
// style and tile set, the configuration points at them, the map loads them over loopback, and the
// controller's part (sources, route style, level) runs when the style has loaded. Level F2 shown: every
// library layer is filtered to it, and what the map shows over the whole mall is F2 alone.
#include "ui/map/ZLVMapView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapVectorTileSource.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "support/FixedConfigurationManager.h"
#include "support/SampleMallMapBackend.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "ui/map/ZLVMapLevelFilter.h"
#include "ui/map/ZLVMapViewDelegate.h"

namespace {

// The sample mall's level F2: index 2 of building 10.
constexpr int32_t kF2 = 2;
constexpr int32_t kMallBuilding = 10;

struct MallController : ZLVMapViewDelegate {
    std::vector<std::string> events;
    void mapViewDidFailToLoad(ZLVMapLoadingFailure) override { events.push_back("failed"); }
    void mapViewDidLoadStyle(ZLVMapView& mapView) override {
        events.push_back("style loaded");
        mapView.addDefaultSources();
        mapView.applyPathStyle();
        mapView.setLevelFilter(kF2, {kMallBuilding});
    }
    void mapViewDidFinishLoading() override { events.push_back("finished loading"); }
};

class MapViewSampleMallTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        std::string error;
        ASSERT_TRUE(mall.start(error)) << error;
        configuration = mall.configuration;
        map = ZLVMapView::create({0, 0, 390, 844}, configuration);
        map->setDelegate(controller);
        map->mapboxView()->setFollowsLoading(true);
        map->loadStyle();
        loop->runUntilIdle();
        ASSERT_TRUE(map->mapboxView()->style());
    }

    // The bounds of the mall's level outlines.
    std::optional<ZLVMapCoordinateBounds> mallBounds() const {
        const auto tiles = std::dynamic_pointer_cast<ZLVMapVectorTileSource>(
            map->mapboxView()->style()->sourceWithIdentifier("source_zlv"));
        std::optional<ZLVMapCoordinateBounds> bounds;
        for (const auto& level : tiles->featuresInSourceLayers({"levels"}, std::nullopt)) {
            bounds = bounds ? bounds->extended(*level.bounds()) : level.bounds();
        }
        return bounds;
    }

    SampleMallMapBackend mall;
    std::shared_ptr<FixedConfigurationManager> configuration;
    std::shared_ptr<MallController> controller = std::make_shared<MallController>();
    std::shared_ptr<ZLVMapView> map;
};

TEST_F(MapViewSampleMallTest, LevelF2FiltersEveryLibraryLayerAndShowsOnlyF2) {
    EXPECT_EQ(controller->events, (std::vector<std::string>{"style loaded", "finished loading"}));
    EXPECT_FALSE(map->mapboxView()->isHidden());

    // Every "_zlv" layer ends with the F2 condition, after whatever conditions of its own it keeps.
    const ZLVMapPredicate f2 =
        *ZLVMapLevelFilter::levelAndBuildingPredicate(kF2, std::vector<int32_t>{kMallBuilding});
    size_t filtered = 0;
    for (const auto& layer : map->mapboxView()->style()->layers()) {
        if (layer->identifier().find("_zlv") == std::string::npos) {
            continue;
        }
        ++filtered;
        ASSERT_TRUE(layer->predicate()) << layer->identifier();
        ASSERT_EQ(layer->predicate()->kind(), ZLVMapPredicate::Kind::andCompound) << layer->identifier();
        ASSERT_FALSE(layer->predicate()->subpredicates().empty()) << layer->identifier();
        EXPECT_EQ(layer->predicate()->subpredicates().back(), f2) << layer->identifier();
        EXPECT_TRUE(layer->isVisible()) << layer->identifier();
    }
    EXPECT_EQ(filtered, map->mapboxView()->style()->layers().size());

    // The whole mall in view: every feature shown stands on F2 (or on every level), and F2's outline,
    // units and shops are among them.
    const auto mall = mallBounds();
    ASSERT_TRUE(mall);
    // The map fills the view.
    map->layoutIfNeeded();
    ASSERT_EQ(map->mapboxView()->frame(), map->bounds());
    map->mapboxView()->setVisibleCoordinateBounds(*mall, {}, false);
    std::set<std::string> kinds;
    const auto shown = map->mapboxView()->visibleFeaturesInRect({0, 0, 390, 844});
    ASSERT_FALSE(shown.empty());
    for (const auto& feature : shown) {
        EXPECT_TRUE(feature.attribute("lvl") == ZLVMapAttributeValue(kF2) ||
                    feature.attribute("lvl") == "*ALL*")
            << feature.attribute("fid").description();
        kinds.insert(feature.attribute("typeCode").textValue());
    }
    EXPECT_TRUE(kinds.contains("level"));
    EXPECT_TRUE(kinds.contains("corridor"));

    // The picture, for people: the mall's F2.
    TempFolder scratch;
    const std::string picture = testPicturePath("map-view-sample-mall-f2", scratch);
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*map, picture));
    EXPECT_EQ(SnapshotPicture::read(picture).width, 390);
}

} // namespace
