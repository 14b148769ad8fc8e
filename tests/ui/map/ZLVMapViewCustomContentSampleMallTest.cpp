// The application's content on the sample mall's map, loaded over loopback as an application gets it:
// a custom fill layer over three shops of F1 and a few annotations (one of them on F2), shown at F1
// and at F2. The map's visible features say what each level shows; a picture of each is for people.
#include "ui/map/ZLVMapView.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/model/ZLVFeature.h"
#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeometry.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapGeoJson.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapVectorTileSource.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "support/FixedConfigurationManager.h"
#include "support/SampleMallMapBackend.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "ui/map/ZLVMapFillLayer.h"
#include "ui/map/ZLVMapViewAnnotation.h"
#include "ui/map/ZLVMapViewAnnotationLayer.h"
#include "ui/map/ZLVMapViewDelegate.h"

namespace {

// Loads the sample mall into a map view, puts shop highlights and annotations on it, and compares
// what is visible on two levels. The fixture starts the backend, sets the delegate and runs the
// loop until the style is in. The test then takes its shops out of the loaded tiles, so it depends
// on that load having finished. Content is added once, and between the two rounds of checks only
// the level filter changes.
constexpr int32_t kF1 = 1;
constexpr int32_t kF2 = 2;
constexpr int32_t kMallBuilding = 10;
constexpr int32_t kMallSite = 1;

// Runs while SetUp drains the loop, so the default sources and the F1 filter are in place before
// the test adds anything.
struct MallController : ZLVMapViewDelegate {
    void mapViewDidLoadStyle(ZLVMapView& mapView) override {
        mapView.addDefaultSources();
        mapView.setLevelFilter(kF1, {kMallBuilding});
    }
};

class MapViewCustomContentSampleMallTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        std::string error;
        ASSERT_TRUE(mall.start(error)) << error;
        configuration = mall.configuration;
        map = ZLVMapView::create({0, 0, 390, 844}, configuration);
        // Set before loadStyle(), or the style could load with nobody to add the sources.
        map->setDelegate(controller);
        map->mapboxView()->setFollowsLoading(true);
        map->loadStyle();
        // The style and tiles arrive through the loop. Until it is idle there is no style for
        // tiles() and shown() to read.
        loop->runUntilIdle();
        ASSERT_TRUE(map->mapboxView()->style());
        map->layoutIfNeeded();
    }

    std::shared_ptr<ZLVMapVectorTileSource> tiles() const {
        return std::dynamic_pointer_cast<ZLVMapVectorTileSource>(
            map->mapboxView()->style()->sourceWithIdentifier("source_zlv"));
    }

    // The first `count` named shops of F1, as the library's features (read from their GeoJSON).
    std::vector<std::shared_ptr<ZLVFeature>> shopsOfF1(size_t count) const {
        std::vector<std::shared_ptr<ZLVFeature>> shops;
        const auto units = tiles()->featuresInSourceLayers(
            {"units"}, ZLVMapPredicate::andPredicate({ZLVMapPredicate::equalTo("lvl", kF1),
                                                      ZLVMapPredicate::equalTo("typeCode", "shop")}));
        for (const auto& unit : units) {
            // Tested before the conversion, so the limit counts shops accepted and not units
            // looked at.
            if (shops.size() == count) {
                break;
            }
            // A unit that gives no feature is skipped without using up a place in the count.
            if (auto shop = ZLVFeature::initWithGeoJson(ZLVMapGeoJson::write(unit))) {
                shops.push_back(std::move(shop));
            }
        }
        return shops;
    }

    // The "fid" of every feature the map shows over the whole view, by "customLayerId" or "typeCode".
    std::set<std::string> shown(const std::string& key, const std::string& value) const {
        std::set<std::string> identifiers;
        // A set, because a feature reported more than once, for example from two tiles, must count
        // once.
        for (const auto& feature : map->mapboxView()->visibleFeaturesInRect(map->bounds())) {
            if (feature.attribute(key) == ZLVMapAttributeValue(value)) {
                identifiers.insert(feature.attribute("fid").textValue());
            }
        }
        return identifiers;
    }

    // Declared before the map and so destroyed after it: the backend outlives the view that loads
    // from it.
    SampleMallMapBackend mall;
    std::shared_ptr<FixedConfigurationManager> configuration;
    std::shared_ptr<MallController> controller = std::make_shared<MallController>();
    std::shared_ptr<ZLVMapView> map;
};

} // namespace

TEST_F(MapViewCustomContentSampleMallTest, HighlightedShopsAndAnnotationsShowOnTheirLevels) {
    const auto shops = shopsOfF1(3);
    // Fatal, because shops[2] is read below.
    ASSERT_EQ(shops.size(), 3u);
    ZLVMapFillLayer highlights("highlights");
    highlights.setFillColor({230 / 255.0, 126 / 255.0, 34 / 255.0, 1});
    highlights.setFillOpacity(0.8F);
    // The layer goes first: features given for a layer the map does not have are dropped.
    map->addCustomLayer(highlights);
    map->addCustomFeatures(shops, "highlights");

    // Annotations at the shops' places: two on F1 without a layer, one on F1 in an annotation layer, and
    // one on F2.
    std::vector<std::shared_ptr<ZLVMapViewAnnotation>> plain;
    for (size_t i = 0; i < 2; ++i) {
        // An annotation needs one point, so the shop's outline is reduced to the centre of its
        // enclosing circle.
        const auto at = shops[i]->geometry()->enclosingCircle()->coordinate();
        plain.push_back(std::make_shared<ZLVMapViewAnnotation>(
            "sale-" + std::to_string(i), ZLVLocationCoordinate2D{at.latitude, at.longitude},
            ZLVMapViewLevel(kF1, kMallBuilding, kMallSite), "Sale " + std::to_string(i + 1)));
    }
    map->addAnnotations(plain);
    const auto third = shops[2]->geometry()->enclosingCircle()->coordinate();
    map->addAnnotations(
        {std::make_shared<ZLVMapViewAnnotation>("event",
                                                ZLVLocationCoordinate2D{third.latitude, third.longitude},
                                                ZLVMapViewLevel(kF1, kMallBuilding, kMallSite), "Event")},
        std::make_shared<ZLVMapViewAnnotationLayer>("events", nullptr, ZLVColor{0.75, 0.2, 0.17, 1}, true));
    // Same point as "event", so only the level can tell the two apart.
    map->addAnnotations({std::make_shared<ZLVMapViewAnnotation>(
        "upstairs", ZLVLocationCoordinate2D{third.latitude, third.longitude},
        ZLVMapViewLevel(kF2, kMallBuilding, kMallSite), "Upstairs")});

    // Fitted to the three shops.
    std::optional<ZLVMapCoordinateBounds> bounds;
    // The first shape starts the bounds and each later one widens them. Without shapes they stay
    // empty, which the assertion below catches.
    for (const auto& shape : map->customFeatureShapes()) {
        bounds = bounds ? bounds->extended(*shape.bounds()) : shape.bounds();
    }
    ASSERT_TRUE(bounds);
    // shown() sees only what lies inside the view, so all three shops have to be brought into it
    // first.
    map->mapboxView()->setVisibleCoordinateBounds(*bounds, {60, 40, 60, 40}, false);

    std::set<std::string> shopIds;
    for (const auto& shop : shops) {
        shopIds.insert(shop->identifier());
    }
    // Whole sets are compared, so an extra feature fails as much as a missing one.
    EXPECT_EQ(shown("customLayerId", "layer_highlights_zlv"), shopIds);
    EXPECT_EQ(shown("typeCode", "custom_annotation"), (std::set<std::string>{"sale-0", "sale-1", "event"}));
    TempFolder scratch;
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*map, testPicturePath("map-view-custom-content-f1", scratch)));

    // Nothing is added again: the new filter has to reach the custom layers that already exist.
    map->setLevelFilter(kF2, {kMallBuilding});
    EXPECT_TRUE(shown("customLayerId", "layer_highlights_zlv").empty());
    EXPECT_EQ(shown("typeCode", "custom_annotation"), (std::set<std::string>{"upstairs"}));
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*map, testPicturePath("map-view-custom-content-f2", scratch)));
}
