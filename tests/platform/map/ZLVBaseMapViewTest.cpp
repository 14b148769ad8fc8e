// The map view stand-in on the test's main loop: loading a style and its tile set as a program's map
// would, the delegate calls a test plays, feature queries through layers' predicates, zoom ranges and
// visibility, and camera moves that animate on the virtual clock and run their completions.
#include "platform/map/ZLVBaseMapView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MapTestFixtures.h"
#include "api/TestModeMainLoop.h"
#include "platform/map/ZLVMapAnnotationView.h"
#include "platform/map/ZLVMapGeoJson.h"
#include "platform/map/ZLVMapProjection.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapStyleDocument.h"
#include "platform/map/ZLVMapUserLocationAnnotationView.h"
#include "platform/map/ZLVMapVectorTileSource.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/views/ZLVWindow.h"

namespace {

const std::string kMapStyleAddress = "https://maps.test/plaza/style.json";
const std::string kMapTilesAddress = "https://maps.test/plaza/tiles.json";

// The middle of the plaza's first unit, and of its atrium.
constexpr ZLVLocationCoordinate2D kMapUnitMiddle{41.40015, 2.1702};
constexpr ZLVLocationCoordinate2D kMapAtriumMiddle{41.40015, 2.17065};

// Every callback as a line; on style load it adds the tile source, as the library's map view does.
struct MapHeard : ZLVBaseMapViewDelegate {
    std::vector<std::string> events;
    bool addsTileSource = true;

    void mapViewWillStartLoadingMap(ZLVBaseMapView&) override { events.push_back("will load"); }
    void mapViewDidFailLoadingMap(ZLVBaseMapView&, const std::string& error) override {
        events.push_back("failed: " + error);
    }
    void mapViewDidFinishLoadingStyle(ZLVBaseMapView&, ZLVMapStyle& style) override {
        events.push_back("style " + style.name());
        if (addsTileSource) {
            style.addSource(std::make_shared<ZLVMapVectorTileSource>("source_zlv", kMapTilesAddress));
        }
    }
    void mapViewWillStartRenderingMap(ZLVBaseMapView&) override { events.push_back("will render"); }
    void mapViewDidFinishRenderingFrame(ZLVBaseMapView&, bool fully) override {
        events.push_back(fully ? "frame full" : "frame partial");
    }
    void mapViewDidFinishRenderingMap(ZLVBaseMapView&, bool fully) override {
        events.push_back(fully ? "rendered full" : "rendered partial");
    }
    void mapViewRegionWillChange(ZLVBaseMapView&, uint32_t reason, bool animated) override {
        events.push_back("will change " + std::to_string(reason) + (animated ? " animated" : ""));
    }
    void mapViewRegionDidChange(ZLVBaseMapView&, uint32_t reason, bool animated) override {
        events.push_back("did change " + std::to_string(reason) + (animated ? " animated" : ""));
    }
};

std::vector<std::string> mapFids(const std::vector<ZLVMapFeature>& features) {
    std::vector<std::string> fids;
    for (const auto& feature : features) {
        fids.push_back(feature.attribute("fid").textValue());
    }
    return fids;
}

class BaseMapViewTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        loader->serve(kMapStyleAddress, mapFixtureText("plaza-style.json"));
        loader->serve(kMapTilesAddress, mapFixtureText("plaza-tileset.json"));
        map = ZLVBaseMapView::create(loader);
        map->setDelegate(heard);
        map->setFrame({0, 0, 390, 844});
    }

    // The plaza's style loaded as a program's map loads it, tile set included, the camera on the first
    // unit at `zoomLevel`.
    void loadPlaza(double zoomLevel = 19) {
        map->setFollowsLoading(true);
        map->setStyleURL(kMapStyleAddress);
        loop->runUntilIdle();
        ASSERT_TRUE(map->style());
        map->setCenterCoordinate(kMapUnitMiddle, zoomLevel, 0, false);
        loop->runUntilIdle();
        heard->events.clear();
    }

    std::shared_ptr<MemoryMapLoader> loader = std::make_shared<MemoryMapLoader>();
    std::shared_ptr<MapHeard> heard = std::make_shared<MapHeard>();
    std::shared_ptr<ZLVBaseMapView> map;
};

TEST_F(BaseMapViewTest, FollowsTheFetchAndTheNextFrames) {
    map->setFollowsLoading(true);
    map->setStyleURL(kMapStyleAddress);
    EXPECT_TRUE(heard->events.empty()); // nothing inside the call
    EXPECT_FALSE(map->style());
    loop->runUntilIdle();

    ASSERT_TRUE(map->style());
    EXPECT_EQ(heard->events,
              (std::vector<std::string>{"will load", "style Test Plaza", "will render", "frame partial",
                                        "rendered partial", "will render", "frame full", "rendered full"}));
    EXPECT_EQ(loader->asked(), (std::vector<std::string>{kMapStyleAddress, kMapTilesAddress}));
    const auto tiles =
        std::dynamic_pointer_cast<ZLVMapVectorTileSource>(map->style()->sourceWithIdentifier("source_zlv"));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->state(), ZLVMapVectorTileSource::State::loaded);

    // A change of a layer is drawn in the next frame.
    heard->events.clear();
    map->style()->layerWithIdentifier("path_default_zlv")->setVisible(true);
    loop->runUntilIdle();
    EXPECT_EQ(heard->events, (std::vector<std::string>{"will render", "frame full", "rendered full"}));

    // A new address forgets the style at once.
    map->setStyleURL(std::string("https://maps.test/other.json"));
    EXPECT_FALSE(map->style());
}

TEST_F(BaseMapViewTest, FailuresAndSupersededLoads) {
    map->setFollowsLoading(true);
    map->setStyleURL(std::string("https://maps.test/missing.json"));
    loop->runUntilIdle();
    EXPECT_EQ(heard->events,
              (std::vector<std::string>{"will load", "failed: nothing at https://maps.test/missing.json"}));

    heard->events.clear();
    loader->serve("https://maps.test/broken.json", R"({"zelvorStyle": 1, "layers": [{"id": "a"}]})");
    map->setStyleURL(std::string("https://maps.test/broken.json"));
    loop->runUntilIdle();
    EXPECT_EQ(heard->events, (std::vector<std::string>{"will load", "failed: missing \"type\""}));

    // Only the last of two addresses set in a row loads.
    heard->events.clear();
    map->setStyleURL(std::string("https://maps.test/missing.json"));
    map->setStyleURL(kMapStyleAddress);
    loop->runUntilIdle();
    EXPECT_EQ(heard->events.front(), "will load");
    EXPECT_EQ(std::count(heard->events.begin(), heard->events.end(), "style Test Plaza"), 1);
    EXPECT_EQ(std::count(heard->events.begin(), heard->events.end(), "will load"), 1);

    // A tile set that does not come never lets the map render fully.
    heard->events.clear();
    map->style()->addSource(std::make_shared<ZLVMapVectorTileSource>("more", "https://maps.test/none.json"));
    loop->runUntilIdle();
    EXPECT_EQ(heard->events.back(), "rendered partial");
    EXPECT_FALSE(map->isStyleFullyLoaded());
}

TEST_F(BaseMapViewTest, PlayedCallbacksReachTheDelegate) {
    ASSERT_FALSE(map->followsLoading()); // the test's main loop: the test plays
    map->setStyleURL(kMapStyleAddress);
    loop->runUntilIdle();
    EXPECT_TRUE(heard->events.empty());
    EXPECT_TRUE(loader->asked().empty());
    EXPECT_EQ(map->styleURL(), kMapStyleAddress);

    map->reportWillStartLoadingMap();
    heard->addsTileSource = false;
    map->reportStyleLoaded(ZLVMapStyleDocument::read(mapFixtureText("plaza-style.json")));
    map->reportWillStartRenderingMap();
    map->reportFinishedRenderingFrame(true);
    map->reportFinishedRenderingMap(false);
    map->reportFailedLoadingMap("gone");
    loop->runUntilIdle();
    EXPECT_EQ(heard->events, (std::vector<std::string>{"will load", "style Test Plaza", "will render",
                                                       "frame full", "rendered partial", "failed: gone"}));
    EXPECT_TRUE(map->style()->layerWithIdentifier("path_default_zlv"));
}

TEST_F(BaseMapViewTest, LayerPredicateShowsOnlyItsLevelAndTheWildcard) {
    loadPlaza();
    // Five units on one spot: levels 1, 2, "2" (a text), "*ALL*" and none.
    std::string units = R"({"type":"FeatureCollection","features":[)";
    const char* levels[] = {"1", "2", R"("2")", R"("*ALL*")"};
    for (int i = 0; i < 5; ++i) {
        units +=
            std::string(i ? "," : "") +
            R"({"type":"Feature","geometry":{"type":"Polygon","coordinates":[[[2.1701,41.4001],[2.1703,41.4001],)"
            R"([2.1703,41.4002],[2.1701,41.4002],[2.1701,41.4001]]]},"properties":{"fid":"unit)" +
            std::to_string(i) + "\"" + (i < 4 ? std::string(R"(,"lvl":)") + levels[i] : "") + "}}";
    }
    units += "]}";
    std::string error;
    auto shape = ZLVMapGeoJson::read(units, &error);
    ASSERT_TRUE(shape) << error;
    auto source = std::make_shared<ZLVMapShapeSource>("units", std::move(shape));
    ASSERT_TRUE(map->style()->addSource(source));
    auto layer = std::make_shared<ZLVMapStyleLayer>("units_level_zlv", ZLVMapStyleLayer::Kind::fill, "units");
    layer->setPredicate(ZLVMapPredicate::orPredicate(
        {ZLVMapPredicate::equalTo("lvl", 2), ZLVMapPredicate::equalTo("lvl", "*ALL*")}));
    ASSERT_TRUE(map->style()->addLayer(layer));

    const ZLVPoint middle = map->convertCoordinateToPoint(kMapUnitMiddle);
    EXPECT_EQ(mapFids(map->visibleFeaturesAtPoint(middle, {"units_level_zlv"})),
              (std::vector<std::string>{"unit1", "unit3"}));
    // Under every layer, bottom first: the plaza's unit of level 1, the symbol of the first of the two
    // points of interest standing there (the second's would cover it, so it is left out), then the new
    // layer's units; the outline draws no inside.
    EXPECT_EQ(mapFids(map->visibleFeaturesAtPoint(middle)),
              (std::vector<std::string>{"u1", "p1", "unit1", "unit3"}));
    // Beside the units nothing of them is there.
    EXPECT_TRUE(map->visibleFeaturesAtPoint({middle.x + 40, middle.y}, {"units_level_zlv"}).empty());

    layer->setPredicate(ZLVMapPredicate::equalTo("lvl", nullptr));
    EXPECT_EQ(mapFids(map->visibleFeaturesAtPoint(middle, {"units_level_zlv"})),
              std::vector<std::string>{"unit4"});
    layer->setVisible(false);
    EXPECT_TRUE(map->visibleFeaturesAtPoint(middle, {"units_level_zlv"}).empty());
}

TEST_F(BaseMapViewTest, QueriesOfLayersAndSources) {
    loadPlaza(19);
    const ZLVRect whole{0, 0, 390, 844};
    // The symbols placed: p2, on p1's spot, is left out.
    EXPECT_EQ(mapFids(map->visibleFeaturesInRect(whole, {"poi_symbols_zlv", "poi_labels_hidden"})),
              (std::vector<std::string>{"p1", "p3"}));
    // A feature drawn by several layers comes once, at its topmost layer: corridor over units.
    EXPECT_EQ(mapFids(map->visibleFeaturesInRect(whole, {"units_fill_zlv", "corridors_zlv"})),
              (std::vector<std::string>{"u1", "atrium", "c1"}));
    // The corridor is 6 points wide (its "width" attribute): hit within 3 points of its middle.
    const ZLVPoint corridor = map->convertCoordinateToPoint({41.40035, 2.1704});
    EXPECT_EQ(mapFids(map->visibleFeaturesAtPoint({corridor.x, corridor.y + 2.9}, {"corridors_zlv"})),
              std::vector<std::string>{"c1"});
    EXPECT_TRUE(map->visibleFeaturesAtPoint({corridor.x, corridor.y + 3.1}, {"corridors_zlv"}).empty());
    // A symbol takes a 24-point square.
    const ZLVPoint info = map->convertCoordinateToPoint(kMapAtriumMiddle);
    EXPECT_EQ(mapFids(map->visibleFeaturesAtPoint({info.x + 11.9, info.y - 11.9}, {"poi_symbols_zlv"})),
              std::vector<std::string>{"p3"});
    EXPECT_TRUE(map->visibleFeaturesAtPoint({info.x + 12.1, info.y}, {"poi_symbols_zlv"}).empty());

    // Below the symbols' zoom range only the units show.
    map->setZoomLevel(16.5, false);
    EXPECT_TRUE(map->visibleFeaturesInRect(whole, {"poi_symbols_zlv"}).empty());
    EXPECT_EQ(mapFids(map->visibleFeaturesInRect(whole, {"units_fill_zlv"})),
              (std::vector<std::string>{"u1", "atrium"}));
    // Above their maximum (22.5) too.
    map->setZoomLevel(22.5, false);
    EXPECT_TRUE(map->visibleFeaturesAtPoint(info, {"poi_symbols_zlv"}).empty());

    // Sources answer with their own features, attributes as written.
    const auto tiles =
        std::dynamic_pointer_cast<ZLVMapVectorTileSource>(map->style()->sourceWithIdentifier("source_zlv"));
    ASSERT_TRUE(tiles);
    const auto level1 = tiles->featuresInSourceLayers({"pois", "units"}, ZLVMapPredicate::equalTo("lvl", 1));
    EXPECT_EQ(mapFids(level1), (std::vector<std::string>{"u1", "p1", "p4"}));
    EXPECT_EQ(level1[1].attribute("name"), ZLVMapAttributeValue("Cafe"));
    EXPECT_EQ(level1[1].attribute("bid"), ZLVMapAttributeValue(10));
    EXPECT_EQ(level1[1].attribute("keywords"),
              ZLVMapAttributeValue(ZLVMapAttributeValue::List{"coffee", "tea"}));
    EXPECT_EQ(tiles->featuresInSourceLayers({}, std::nullopt).size(), 8u);

    auto marks = std::make_shared<ZLVMapShapeSource>("marks");
    auto point = ZLVMapFeature::point({41.4001, 2.1701});
    point.setIdentifier("m1");
    point.setAttributes({{"fid", "m1"}, {"lvl", 2}, {"customLayerId", "layer_a_zlv"}, {"radius", 2.5}});
    auto other = ZLVMapFeature::point({41.4002, 2.1702});
    other.setAttributes({{"fid", "m2"}, {"lvl", "*ALL*"}});
    marks->setShape(ZLVMapFeature::shapeCollection({point, other}));
    const auto found =
        marks->featuresMatchingPredicate(ZLVMapPredicate::equalTo("customLayerId", "layer_a_zlv"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], point);
    EXPECT_EQ(found[0].attribute("radius").kind(), ZLVMapAttributeValue::Kind::real);
    EXPECT_EQ(marks->featuresMatchingPredicate(std::nullopt).size(), 2u);
}

TEST_F(BaseMapViewTest, AnimatedMovesEndOnTheVirtualClockWithTheirCompletions) {
    map->setDelegate(heard);
    int completions = 0;
    map->setCenterCoordinate(kMapUnitMiddle, 19, 90, true, [&] { ++completions; });
    EXPECT_EQ(heard->events, std::vector<std::string>{"will change 1 animated"});
    EXPECT_TRUE(map->isAnimating());
    loop->advance(0.15);
    EXPECT_EQ(completions, 0);
    EXPECT_GT(map->zoomLevel(), 0);
    EXPECT_LT(map->zoomLevel(), 19);
    loop->advance(0.149);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(heard->events.size(), 1u);
    loop->advance(0.001);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(map->isAnimating());
    EXPECT_EQ(map->centerCoordinate(), kMapUnitMiddle);
    EXPECT_EQ(map->zoomLevel(), 19);
    EXPECT_EQ(map->direction(), 90);
    EXPECT_EQ(heard->events, (std::vector<std::string>{"will change 1 animated", "did change 1 animated"}));

    // A new move ends the running one where it stands: its end and completion come first.
    heard->events.clear();
    std::vector<std::string> order;
    map->setZoomLevel(17, true, [&] { order.push_back("first"); });
    loop->advance(0.1);
    map->setDirection(-90, true, [&] { order.push_back("second"); });
    loop->runUntilIdle();
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    loop->advance(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(map->direction(), 270);
    EXPECT_GT(map->zoomLevel(), 17); // stopped on its way
    EXPECT_EQ(heard->events, (std::vector<std::string>{"will change 1 animated", "did change 1 animated",
                                                       "will change 1 animated", "did change 1 animated"}));
}

TEST_F(BaseMapViewTest, MovesReportTheirReasons) {
    int completions = 0;
    map->setZoomLevel(18, false, [&] { ++completions; });
    EXPECT_EQ(completions, 0); // never inside the call
    loop->runUntilIdle();
    EXPECT_EQ(completions, 1);
    map->setZoomLevel(18, false, [&] { ++completions; }); // already there: no region change
    loop->runUntilIdle();
    EXPECT_EQ(completions, 2);
    map->changeRegionByGesture(ZLVMapCameraChangeReason::kGesturePinch |
                                   ZLVMapCameraChangeReason::kGesturePan,
                               kMapUnitMiddle, 18.5, 0);
    map->setDirection(45, false);
    map->resetNorth([&] { ++completions; });
    loop->advance(0.3);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(heard->events, (std::vector<std::string>{"will change 1", "did change 1", "will change 12",
                                                       "did change 12", "will change 1", "did change 1",
                                                       "will change 2 animated", "did change 2 animated"}));
    EXPECT_EQ(map->direction(), 0);

    // Zoom limits hold every move, and bring the present zoom inside.
    heard->events.clear();
    map->setMaximumZoomLevel(17);
    EXPECT_EQ(map->zoomLevel(), 17);
    map->setMinimumZoomLevel(16);
    map->setZoomLevel(3, false);
    EXPECT_EQ(map->zoomLevel(), 16);
    map->setMaximumZoomLevel(30);
    EXPECT_EQ(map->maximumZoomLevel(), 25.5);
    EXPECT_EQ(heard->events,
              (std::vector<std::string>{"will change 1", "did change 1", "will change 1", "did change 1"}));
}

TEST_F(BaseMapViewTest, FittingBoundsAndCameras) {
    const ZLVMapCoordinateBounds plaza{{41.3999, 2.1699}, {41.4004, 2.1709}};
    map->setVisibleCoordinateBounds(plaza, {}, false);
    // The plaza touches the view's edges: inside up to rounding.
    const ZLVMapCoordinateBounds visible = map->visibleCoordinateBounds();
    EXPECT_LE(visible.southWest.latitude, plaza.southWest.latitude + 1e-12);
    EXPECT_LE(visible.southWest.longitude, plaza.southWest.longitude + 1e-12);
    EXPECT_GE(visible.northEast.latitude, plaza.northEast.latitude - 1e-12);
    EXPECT_GE(visible.northEast.longitude, plaza.northEast.longitude - 1e-12);
    const ZLVMapCamera camera = map->cameraThatFitsCoordinateBounds(plaza);
    EXPECT_NEAR(ZLVMapCamera::zoomLevelForAltitude(camera.altitude, camera.pitch,
                                                   camera.centerCoordinate.latitude, map->size()),
                map->zoomLevel(), 1e-9);

    // A camera takes the map back to what it showed.
    const double fittedZoom = map->zoomLevel();
    map->setZoomLevel(10, false);
    map->setCamera(camera, false);
    EXPECT_NEAR(map->zoomLevel(), fittedZoom, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().latitude, camera.centerCoordinate.latitude, 1e-12);
    EXPECT_NEAR(map->metersPerPointAtLatitude(41.4), ZLVMapProjection::metersPerPoint(41.4, fittedZoom),
                1e-9);
}

// A location manager that records what the map asks of it; the test pushes through its delegate.
struct RecordingMapLocationManager : ZLVMapLocationManager {
    std::vector<std::string> calls;

    int32_t authorizationStatus() const override { return 0; }
    int32_t headingOrientation() const override { return 0; }
    void setHeadingOrientation(int32_t) override {}
    void requestAlwaysAuthorization() override { calls.push_back("always"); }
    void requestWhenInUseAuthorization() override { calls.push_back("when in use"); }
    void startUpdatingLocation() override { calls.push_back("start location"); }
    void stopUpdatingLocation() override { calls.push_back("stop location"); }
    void startUpdatingHeading() override { calls.push_back("start heading"); }
    void stopUpdatingHeading() override { calls.push_back("stop heading"); }
    void dismissHeadingCalibrationDisplay() override {}

    void push(std::vector<ZLVLocationFix> locations) {
        if (auto heard = delegate()) {
            heard->locationManagerDidUpdateLocations(*this, locations);
        }
    }
    void push(const ZLVHeading& heading) {
        if (auto heard = delegate()) {
            heard->locationManagerDidUpdateHeading(*this, heading);
        }
    }
};

// A view for the user location that counts its updates.
struct CountingUserLocationView : ZLVMapUserLocationAnnotationView {
    int updates = 0;
    void update() override { ++updates; }
};

// Gives a view for every annotation: a user location view for the user, else a reused or new view of
// the reuse identifier "pin".
struct AnnotatingMapHeard : MapHeard {
    std::shared_ptr<CountingUserLocationView> userView = std::make_shared<CountingUserLocationView>();
    int made = 0;

    std::shared_ptr<ZLVMapAnnotationView>
    mapViewViewForAnnotation(ZLVBaseMapView& mapView,
                             const std::shared_ptr<ZLVMapPointAnnotation>& annotation) override {
        if (std::dynamic_pointer_cast<ZLVMapUserLocation>(annotation)) {
            return userView;
        }
        if (auto reused = mapView.dequeueReusableAnnotationViewWithIdentifier("pin")) {
            return reused;
        }
        ++made;
        auto view = std::make_shared<ZLVMapAnnotationView>("pin");
        view->setFrame({0, 0, 20, 20});
        return view;
    }
};

TEST_F(BaseMapViewTest, PushedLocationsMoveTheUserLocation) {
    auto annotating = std::make_shared<AnnotatingMapHeard>();
    map->setDelegate(annotating);
    map->setCenterCoordinate({41.4, 2.17}, 18, 0, false);
    auto manager = std::make_shared<RecordingMapLocationManager>();
    map->setLocationManager(manager);
    EXPECT_EQ(manager->delegate(), map);
    EXPECT_TRUE(manager->calls.empty()); // the map starts nothing until it shows the user
    manager->push({{41.4, 2.17, 5, 1}});
    EXPECT_FALSE(map->userLocation());

    map->setShowsUserLocation(true);
    EXPECT_EQ(manager->calls, (std::vector<std::string>{"start location", "start heading"}));
    ASSERT_TRUE(map->userLocation());
    EXPECT_FALSE(map->userLocation()->coordinate().isValid()); // no place yet
    manager->push(ZLVHeading{10, 12});
    EXPECT_FALSE(map->viewForAnnotation(map->userLocation().get())); // no view before a place
    manager->push({{41.4, 2.17, 5, 1}, {41.4001, 2.1701, 4, 2}, {41.4002, 2.1702, 3, 3}});
    EXPECT_EQ(map->userLocation()->coordinate(), (ZLVLocationCoordinate2D{41.4002, 2.1702}));
    EXPECT_EQ(map->userLocation()->location()->horizontalAccuracy, 3);
    EXPECT_EQ(map->userLocation()->heading()->trueHeading, 12);

    // The user's view is the delegate's, on the map at the user's point, updated with every change.
    EXPECT_EQ(map->viewForAnnotation(map->userLocation().get()), annotating->userView);
    EXPECT_EQ(annotating->userView->mapView(), map.get());
    EXPECT_EQ(annotating->userView->userLocation(), map->userLocation());
    EXPECT_EQ(annotating->userView->superview(), map.get());
    const ZLVPoint there = map->convertCoordinateToPoint({41.4002, 2.1702});
    EXPECT_NEAR(annotating->userView->center().x, there.x, 1e-9);
    EXPECT_NEAR(annotating->userView->center().y, there.y, 1e-9);
    const int updates = annotating->userView->updates;
    manager->push(ZLVHeading{20, 22});
    EXPECT_EQ(map->userLocation()->heading()->trueHeading, 22);
    map->setZoomLevel(19, false);
    EXPECT_EQ(annotating->userView->updates, updates + 2);
    manager->push(std::vector<ZLVLocationFix>{});
    EXPECT_EQ(map->userLocation()->location()->timestampSeconds, 3);

    map->setShowsUserLocation(false);
    EXPECT_FALSE(map->userLocation());
    EXPECT_FALSE(annotating->userView->superview());
    EXPECT_FALSE(annotating->userView->mapView());
    EXPECT_EQ(manager->calls.back(), "stop heading");
    // Another manager: the first one's pushes no longer count.
    auto other = std::make_shared<RecordingMapLocationManager>();
    map->setLocationManager(other);
    map->setShowsUserLocation(true);
    manager->push({{1, 1, 1, 1}});
    EXPECT_FALSE(manager->delegate());
    EXPECT_FALSE(map->userLocation()->location());
    other->push({{2, 2, 2, 2}});
    EXPECT_EQ(map->userLocation()->coordinate(), (ZLVLocationCoordinate2D{2, 2}));
}

TEST_F(BaseMapViewTest, AnnotationViewsFollowTheMapAndAreReused) {
    auto annotating = std::make_shared<AnnotatingMapHeard>();
    map->setDelegate(annotating);
    map->setCenterCoordinate(kMapUnitMiddle, 19, 0, false);
    auto cafe = std::make_shared<ZLVMapPointAnnotation>(kMapUnitMiddle);
    auto info = std::make_shared<ZLVMapPointAnnotation>(kMapAtriumMiddle);
    map->addAnnotations({cafe, info, cafe});
    ASSERT_EQ(map->annotations().size(), 2u);
    const auto cafeView = map->viewForAnnotation(cafe.get());
    ASSERT_TRUE(cafeView);
    EXPECT_EQ(cafeView->annotation(), cafe);
    EXPECT_EQ(cafeView->center(), (ZLVPoint{195, 422}));
    // Below the ornaments.
    const auto& subviews = map->subviews();
    EXPECT_LT(std::find(subviews.begin(), subviews.end(), cafeView),
              std::find(subviews.begin(), subviews.end(), map->compassView()));

    // The views move with the map, also while it animates.
    map->setCenterCoordinate(kMapAtriumMiddle, 19, 0, true);
    loop->advance(0.15);
    const ZLVPoint halfway = map->convertCoordinateToPoint(kMapUnitMiddle);
    EXPECT_NEAR(cafeView->center().x, halfway.x, 1e-9);
    loop->advance(0.15);
    EXPECT_EQ(map->viewForAnnotation(info.get())->center(), (ZLVPoint{195, 422}));

    // A removed annotation's view goes off the map and comes back for the next one.
    map->removeAnnotations({cafe});
    EXPECT_FALSE(cafeView->superview());
    EXPECT_FALSE(map->viewForAnnotation(cafe.get()));
    auto books = std::make_shared<ZLVMapPointAnnotation>(kMapUnitMiddle);
    map->addAnnotations({books});
    EXPECT_EQ(map->viewForAnnotation(books.get()), cafeView);
    EXPECT_EQ(annotating->made, 2);
    EXPECT_NE(map->dumpTree().find("reuse=\"pin\""), std::string::npos);
}

TEST_F(BaseMapViewTest, GesturesMoveTheMapWithTheirReasons) {
    auto window = std::make_shared<ZLVWindow>(ZLVRect{0, 0, 390, 844});
    window->addSubview(map);
    window->makeKeyAndVisible();
    map->setCenterCoordinate(kMapUnitMiddle, 19, 0, false);
    heard->events.clear();

    // A pan: the point under the fingers stays under them; the region changes from began to ended.
    const ZLVLocationCoordinate2D grabbed = map->convertPointToCoordinate({100, 100});
    const auto pan = map->panGestureRecognizer();
    EXPECT_EQ(pan->maximumNumberOfTouches(), 2u);
    pan->play({{ZLVGestureRecognizer::State::began, {100, 100}, {0, 0}, {0, 0}, 1},
               {ZLVGestureRecognizer::State::changed, {130, 80}, {30, -20}, {300, -200}, 1}});
    EXPECT_EQ(heard->events, std::vector<std::string>{"will change 4"});
    const ZLVPoint moved = map->convertCoordinateToPoint(grabbed);
    EXPECT_NEAR(moved.x, 130, 1e-6);
    EXPECT_NEAR(moved.y, 80, 1e-6);
    pan->send({ZLVGestureRecognizer::State::ended, {130, 80}, {30, -20}, {0, 0}, 1});
    EXPECT_EQ(heard->events, (std::vector<std::string>{"will change 4", "did change 4"}));

    // A double tap zooms in one level towards the tapped point, which stays where it was.
    heard->events.clear();
    const ZLVLocationCoordinate2D tapped = map->convertPointToCoordinate({300, 200});
    ASSERT_TRUE(map->doubleTapGestureRecognizer()->simulateTapAtLocation({300, 200}));
    loop->advance(0.3);
    EXPECT_EQ(map->zoomLevel(), 20);
    const ZLVPoint still = map->convertCoordinateToPoint(tapped);
    EXPECT_NEAR(still.x, 300, 1e-6);
    EXPECT_NEAR(still.y, 200, 1e-6);
    EXPECT_EQ(heard->events, (std::vector<std::string>{"will change 32 animated", "did change 32 animated"}));

    // The ornaments are subviews a program can hide; the dump shows the map's place.
    map->compassView()->setHidden(true);
    map->setDisplayHeadingCalibration(false);
    EXPECT_FALSE(map->displaysHeadingCalibration());
    const std::string tree = window->dumpTree();
    EXPECT_NE(tree.find("ZLVBaseMapView frame=(0 0 390 844) zoom=20 direction=0 centre=("), std::string::npos)
        << tree;
    EXPECT_NE(tree.find("id=\"compass\""), std::string::npos) << tree;
}

} // namespace
