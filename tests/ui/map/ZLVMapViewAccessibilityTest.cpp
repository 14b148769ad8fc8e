// The map view's accessibility elements: the map's own (zoom value, level label), the route's, one per
// visible marker, and their order, over a map whose callbacks the test plays. Which type codes are
// points of interest comes from a real feature-type coordinator over the fixture's feature types.
#include "ui/map/ZLVMapView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/managers/ZLVFeatureTypeCoordinator.h"
#include "api/model/ZLVLevel.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVFeatureTypeCoordinator.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "platform/map/MapTestFixtures.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapStyleDocument.h"
#include "platform/ui/views/ZLVAccessibilityElement.h"
#include "support/FeatureTypeFixtures.h"
#include "support/FixedConfigurationManager.h"
#include "support/TempFolder.h"
#include "ui/map/ZLV3DUserAnnotationView.h"
#include "ui/map/ZLVMapViewDelegate.h"
#include "ui/map/ZLVMapViewPoiAccessibilityDataSource.h"

namespace {

constexpr const char* kStyleAddress = "https://maps.test/style.json";
constexpr const char* kTilesAddress = "https://maps.test/tiles.json";
const ZLVLocationCoordinate2D kCentre{41.38, 2.17};
const std::string kStorageKey("map-accessibility-key-32-bytes!!", 32);

// A site style with one marker layer over a shape source of four points at the centre and east of it:
// a shop (a point of interest), a custom feature without "sid", an entrance (a portal) and a custom
// annotation on every level.
std::shared_ptr<ZLVMapStyle> markerStyle() {
    const std::string document = R"({"zelvorStyle": 1, "sources": [{"id": "marks", "type": "shape", "data":
        {"type": "FeatureCollection", "features": [
          {"type": "Feature", "geometry": {"type": "Point", "coordinates": [2.17, 41.38]},
           "properties": {"typeCode": "shop", "sid": 5, "bid": 10, "lvl": 2, "fid": "abc", "name": "Café"}},
          {"type": "Feature", "geometry": {"type": "Point", "coordinates": [2.1701, 41.38]},
           "properties": {"typeCode": "custom_feature", "bid": 10, "lvl": 2, "fid": "no-site"}},
          {"type": "Feature", "geometry": {"type": "Point", "coordinates": [2.1702, 41.38]},
           "properties": {"typeCode": "entrance", "sid": 5, "bid": 10, "lvl": 2, "fid": "door"}},
          {"type": "Feature", "geometry": {"type": "Point", "coordinates": [2.1703, 41.38]},
           "properties": {"typeCode": "custom_annotation", "sid": 5, "bid": 10, "lvl": "*ALL*", "fid": "pin",
                          "name": 7}}]}}],
      "layers": [{"id": "marks_zlv", "type": "symbol", "source": "marks"}]})";
    std::string error;
    auto style = ZLVMapStyleDocument::read(document, &error);
    EXPECT_TRUE(style) << error;
    return style;
}

struct AddingController : ZLVMapViewDelegate {
    void mapViewDidLoadStyle(ZLVMapView& mapView) override { mapView.addDefaultSources(); }
};

struct LevelSource : ZLVMapViewPoiAccessibilityDataSource {
    std::shared_ptr<ZLVLevel> shown;
    std::shared_ptr<ZLVLevel> level() const override { return shown; }
};

std::vector<std::string> identifiers(const std::vector<std::shared_ptr<ZLVAccessibility>>& elements) {
    std::vector<std::string> texts;
    for (const auto& element : elements) {
        texts.push_back(element->accessibilityIdentifier().value_or("(none)"));
    }
    return texts;
}

std::vector<std::shared_ptr<ZLVAccessibility>>
asAccessibility(const ZLVMapView::AccessibilityElements& list) {
    return {list.begin(), list.end()};
}

class MapViewAccessibilityTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        storage->init(folder.file("feature-types.sqlite3"), kStorageKey);
        ASSERT_TRUE(storage->isInitialized());
        ASSERT_TRUE(storage->setFeatureTypes(fixtureFeatureTypes()));
        map->setDelegate(controller);
        map->setFeatureTypeCoordinator(ZLVFeatureTypeCoordinator::initWithFeatureTypeCoordinator(
            std::make_shared<__ZLVFeatureTypeCoordinator>(
                std::make_shared<__ZLVDataManager>(nullptr, storage,
                                                   std::weak_ptr<__ZLVConfigurationManager>(), "", ""),
                storage)));
        map->layoutIfNeeded();
    }

    // Loads the marker style as the site's and renders it fully.
    void loadMarkers() {
        map->loadStyle();
        map->mapboxView()->reportWillStartLoadingMap();
        map->mapboxView()->reportStyleLoaded(markerStyle());
        map->mapboxView()->reportWillStartRenderingMap();
        map->mapboxView()->reportFinishedRenderingMap(true);
        ASSERT_TRUE(map->isMapFullyRendered());
    }

    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<AddingController> controller = std::make_shared<AddingController>();
    std::shared_ptr<ZLVMapView> map =
        ZLVMapView::create({0, 0, 390, 844},
                           std::make_shared<FixedConfigurationManager>(
                               R"({"sdkConfiguration": {"styleJsonUrl": ")" + std::string(kStyleAddress) +
                               R"(", "mapBaseUrl": ")" + kTilesAddress + R"("}})"),
                           std::make_shared<MemoryMapLoader>());
};

TEST_F(MapViewAccessibilityTest, TheMapElementShowsTheZoomAndTheDisplayedLevel) {
    struct Case {
        double zoom;
        std::string value;
    };
    const Case cases[] = {
        {17.256, "Zoom Level: 17.26"}, {18, "Zoom Level: 18.0"}, {16.5, "Zoom Level: 16.5"}};
    for (const Case& c : cases) {
        map->mapboxView()->setZoomLevel(c.zoom, false);
        map->mapboxView()->reportFinishedRenderingFrame(true);
        ASSERT_EQ(map->mapViewAccessoryElements().size(), 1u);
        const auto& element = map->mapViewAccessoryElements()[0];
        EXPECT_EQ(element->accessibilityIdentifier(), "map-widget-map-view-map");
        EXPECT_EQ(element->accessibilityValue(), c.value);
        EXPECT_EQ(element->accessibilityFrame(), map->mapboxView()->accessibilityFrame());
        EXPECT_EQ(element->accessibilityContainer(), map);
        // Without a data source: no label.
        EXPECT_EQ(element->accessibilityLabel(), std::nullopt);
    }
    // A frame not fully rendered leaves the element as it was.
    const auto before = map->mapViewAccessoryElements();
    map->mapboxView()->reportFinishedRenderingFrame(false);
    EXPECT_EQ(map->mapViewAccessoryElements(), before);

    // A data source without a level: an empty label; with level 2 of building 10 of site 5: "5.10.2".
    const auto source = std::make_shared<LevelSource>();
    map->setAccessibilityDataSource(source);
    map->refreshMapAccessibilityElement();
    EXPECT_EQ(map->mapViewAccessoryElements()[0]->accessibilityLabel(), "");
    auto site = std::make_shared<__ZLVSite>(5, "site", "Site");
    auto building = std::make_shared<__ZLVBuilding>(10, "building", "Building", site);
    auto level = std::make_shared<__ZLVLevel>(2, "F2", "Floor 2", building, "");
    site->addBuilding(building);
    building->addLevel(level);
    source->shown = ZLVLevel::initWithLevel(level);
    map->refreshMapAccessibilityElement();
    EXPECT_EQ(map->mapViewAccessoryElements()[0]->accessibilityLabel(), "5.10.2");
    EXPECT_EQ(identifiers(map->accessibilityElements()), std::vector<std::string>{"map-widget-map-view-map"});
}

TEST_F(MapViewAccessibilityTest, TheRouteElementHoldsTheRoutesPointsUnlessTheRateIsNone) {
    const std::vector<ZLVLocationCoordinate2D> line{{41.38, 2.17}, {41.3802, 2.1701}, {41.3801, 2.1703}};
    map->mapboxView()->setCenterCoordinate(kCentre, 18, 0, false);

    // Rate none: no route element.
    map->setPath(ZLVMapViewPath(line, ZLVMapViewLevel(2, 10, 5)));
    EXPECT_TRUE(map->pathAccessoryElements().empty());
    map->setPath(std::nullopt);

    map->setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate::onRegionChange);
    map->setPath(ZLVMapViewPath(line, ZLVMapViewLevel(2, 10, 5)));
    ASSERT_EQ(map->pathAccessoryElements().size(), 1u);
    const auto& element = map->pathAccessoryElements()[0];
    EXPECT_EQ(element->accessibilityIdentifier(), "map-widget-path-drawing-line");
    EXPECT_EQ(element->accessibilityLabel(), "Direction degrees:  0.0");
    // The frame is the smallest rectangle holding the three points: each lies in it, and each side
    // touches one of them.
    const ZLVRect frame = element->accessibilityFrame();
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const auto& coordinate : line) {
        const ZLVPoint point = map->mapboxView()->convertCoordinateToPoint(coordinate);
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    EXPECT_NEAR(frame.origin.x, left, 1e-9);
    EXPECT_NEAR(frame.origin.y, top, 1e-9);
    EXPECT_NEAR(frame.size.width, right - left, 1e-9);
    EXPECT_NEAR(frame.size.height, bottom - top, 1e-9);
    EXPECT_GT(frame.size.width, 10); // the points are apart on the screen
    ASSERT_TRUE(element->accessibilityPath());
    EXPECT_EQ(element->accessibilityPath()->elements().size(), 3u);
    EXPECT_EQ(identifiers(map->accessibilityElements()),
              std::vector<std::string>{"map-widget-path-drawing-line"});

    // Cleared with the route.
    map->setPath(std::nullopt);
    EXPECT_TRUE(map->pathAccessoryElements().empty());
    EXPECT_TRUE(map->accessibilityElements().empty());
}

TEST_F(MapViewAccessibilityTest, VisibleMarkersGetElementsInOrderAfterTheMap) {
    map->setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate::onRegionChange);
    loadMarkers();
    EXPECT_EQ(map->markerLayerIdentifiers(), std::vector<std::string>{"marks_zlv"});
    map->mapboxView()->setCenterCoordinate(kCentre, 19, 0, false);

    // The shop and the custom annotation; the custom feature has no "sid", the entrance is no point of
    // interest.
    ASSERT_EQ(identifiers(asAccessibility(map->poiMarkerAccessoryElements())),
              (std::vector<std::string>{"poiMarker-5.10.2-[abc]", "poiMarker-5.10.*ALL*-[pin]"}));
    const auto& shop = map->poiMarkerAccessoryElements()[0];
    EXPECT_EQ(shop->accessibilityLabel(), "Café");
    const ZLVPoint point = map->mapboxView()->convertCoordinateToPoint(kCentre);
    EXPECT_EQ(shop->accessibilityFrame(), (ZLVRect{point.x - 10, point.y - 10, 20, 20}));
    // A name that is no text labels nothing.
    EXPECT_EQ(map->poiMarkerAccessoryElements()[1]->accessibilityLabel(), std::nullopt);

    // With the user on the map, a rendered frame and a route: user, map, markers, route.
    map->mapboxView()->setShowsUserLocation(true);
    map->updateUserLocations({{kCentre.latitude, kCentre.longitude, 3, 1}});
    loop->runUntilIdle();
    ASSERT_TRUE(map->userLocationView());
    map->setPath(ZLVMapViewPath({kCentre, {41.3801, 2.1701}}, ZLVMapViewLevel(2, 10, 5)));
    map->mapboxView()->reportFinishedRenderingFrame(true);
    const auto& elements = map->accessibilityElements();
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[0], map->userLocationView());
    EXPECT_EQ(
        identifiers(elements),
        (std::vector<std::string>{"blue-dot-visible", "map-widget-map-view-map", "poiMarker-5.10.2-[abc]",
                                  "poiMarker-5.10.*ALL*-[pin]", "map-widget-path-drawing-line"}));

    // Moved away from the markers: none is visible, none has an element.
    map->mapboxView()->setCenterCoordinate({41.39, 2.18}, 19, 0, false);
    EXPECT_TRUE(map->poiMarkerAccessoryElements().empty());
}

TEST_F(MapViewAccessibilityTest, TheRateSaysWhenMarkerElementsAreRebuilt) {
    // None: the style's marker layers are not even listed, and nothing is rebuilt.
    loadMarkers();
    map->mapboxView()->setCenterCoordinate(kCentre, 19, 0, false);
    map->mapboxView()->reportFinishedRenderingFrame(true);
    EXPECT_TRUE(map->poiMarkerAccessoryElements().empty());

    // On rendered frames: a region change alone does not rebuild them, a fully rendered frame does.
    map->setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate::onRenderedFrame);
    loadMarkers();
    map->mapboxView()->setCenterCoordinate({41.3801, 2.1701}, 19, 0, false);
    map->mapboxView()->setCenterCoordinate(kCentre, 19, 0, false);
    EXPECT_TRUE(map->poiMarkerAccessoryElements().empty());
    map->mapboxView()->reportFinishedRenderingFrame(true);
    EXPECT_EQ(map->poiMarkerAccessoryElements().size(), 2u);
}

TEST(MapViewAccessibilityNumberTest, ShortestRoundTripTextWithOneDecimalForWholeNumbers) {
    struct Case {
        double number;
        const char* text;
    };
    const Case cases[] = {{18, "18.0"}, {17.26, "17.26"}, {0, "0.0"},
                          {-3, "-3.0"}, {0.1, "0.1"},     {359.99, "359.99"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZLVMapView::accessibilityNumberText(c.number), c.text) << c.number;
    }
}

} // namespace
