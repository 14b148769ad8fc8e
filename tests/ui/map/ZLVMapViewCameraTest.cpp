// The map camera on the virtual clock: the display link ticks 30 times a second on the test's main loop,
// and the map stand-in moves (animated) when the camera tells it to. What the map showed after each
// move is recorded from the map view's region changes.
#include "ui/map/ZLVMapViewCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVSite.h"
#include "platform/mainloop/ZLVDisplayLink.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapCameraChangeReason.h"
#include "support/FixedConfigurationManager.h"
#include "support/HandMadeSites.h"
#include "ui/map/ZLVMapTrackingMode.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/map/ZLVMapViewDelegate.h"

namespace {

using hand_made_sites::makeSite;

constexpr double kFrame = 1.0 / ZLVMapViewCamera::kFramesPerSecond;
// Long enough for a frame to decide a move and for the map's animation to end.
constexpr double kMoveSeconds = 0.5;
// The map's starting centre.
constexpr ZLVLocationCoordinate2D kStart{40.4168, -3.7038};
constexpr double kMetresPerDegreeOfLatitude = 111'320;

// `metres` north of kStart.
ZLVLocationCoordinate2D north(double metres) {
    return {kStart.latitude + metres / kMetresPerDegreeOfLatitude, kStart.longitude};
}

// What the map showed at the end of each region change.
struct RegionRecorder : ZLVMapViewDelegate {
    struct Shown {
        ZLVLocationCoordinate2D center;
        double direction;
        ZLVMapCoordinateBounds visible;
    };
    std::weak_ptr<ZLVBaseMapView> map;
    std::vector<Shown> shown;
    void mapViewDidChangeRegion(bool) override {
        if (const auto m = map.lock()) {
            shown.push_back({m->centerCoordinate(), m->direction(), m->visibleCoordinateBounds()});
        }
    }
};

class MapViewCameraTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        makeController(std::make_shared<FixedConfigurationManager>());
    }

    void makeController(std::shared_ptr<ZLVConfigurationManagerInterface> configuration) {
        controller = ZLVMapViewController::create(std::move(configuration), nullptr);
        map = controller->mapView();
        mapbox = map->mapboxView();
        camera = controller->camera();
        map->setFrame({0, 0, 390, 844});
        map->layoutIfNeeded();
        mapbox->setCenterCoordinate(kStart, 19, 0, false);
        loop->runUntilIdle();
        recorder->map = mapbox;
        map->setDelegate(recorder);
    }

    // The map's first frame is being drawn: from now on it can fit bounds.
    void boundsReady() { mapbox->reportWillStartRenderingMap(); }

    void userAt(const ZLVLocationCoordinate2D& coordinate) {
        map->updateUserLocations({{coordinate.latitude, coordinate.longitude, 5, 0}});
    }
    void userHeading(double trueHeading) { map->updateUserHeading({trueHeading, trueHeading}); }
    // The map facing `direction`, with nothing recorded.
    void facing(double direction) {
        mapbox->setDirection(direction, false);
        loop->runUntilIdle();
        recorder->shown.clear();
    }

    std::shared_ptr<ZLVSite> siteAt(int32_t identifier, hand_made_sites::Outline outline) {
        sites.push_back(makeSite(identifier, {{identifier * 10, outline, {0}}}));
        return ZLVSite::initWithSite(sites.back());
    }

    std::vector<std::shared_ptr<__ZLVSite>> sites; // what the site views read
    std::shared_ptr<RegionRecorder> recorder = std::make_shared<RegionRecorder>();
    std::shared_ptr<ZLVMapViewController> controller;
    std::shared_ptr<ZLVMapView> map;
    std::shared_ptr<ZLVBaseMapView> mapbox;
    std::shared_ptr<ZLVMapViewCamera> camera;
};

bool sameCoordinate(const ZLVLocationCoordinate2D& a, const ZLVLocationCoordinate2D& b) {
    return std::fabs(a.latitude - b.latitude) < 1e-9 && std::fabs(a.longitude - b.longitude) < 1e-9;
}

TEST(MapTrackingModeTest, RawValuesZeroToThreeAreTheFourModes) {
    EXPECT_EQ(ZLVMapTrackingModeFromRawValue(0), ZLVMapTrackingMode::noTracking);
    EXPECT_EQ(ZLVMapTrackingModeFromRawValue(1), ZLVMapTrackingMode::locationTracking);
    EXPECT_EQ(ZLVMapTrackingModeFromRawValue(2), ZLVMapTrackingMode::locationTrackingWithRotation);
    EXPECT_EQ(ZLVMapTrackingModeFromRawValue(3), ZLVMapTrackingMode::pathTracking);
    EXPECT_EQ(ZLVMapTrackingModeFromRawValue(4), std::nullopt);
    EXPECT_EQ(ZLVMapTrackingModeFromRawValue(-1), std::nullopt);
}

TEST_F(MapViewCameraTest, StartsItsDisplayLinkAtThirtyFramesAndStopsItWhenTheControllerEnds) {
    const auto link = camera->cameraTrackingTimer();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->framesPerSecond(), 30);
    loop->advance(1);
    EXPECT_NEAR(static_cast<double>(link->frames()), 30, 1);

    // The link holds the camera weakly: the camera ends with its controller and takes the link down.
    const std::weak_ptr<ZLVMapViewCamera> weakCamera = camera;
    camera.reset();
    map.reset();
    mapbox.reset();
    controller.reset();
    EXPECT_TRUE(weakCamera.expired());
    EXPECT_FALSE(link->isValid());
    loop->advance(1);
}

TEST_F(MapViewCameraTest, BeforeTheBoundsAreReadyNothingMovesAndTheLastStoredAreaIsShownFirst) {
    controller->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
    userAt(north(50));
    const auto first = siteAt(1, {40.4100, -3.7100, 40.4110, -3.7090});
    const auto last = siteAt(2, {40.4200, -3.7000, 40.4210, -3.6990});
    camera->showArea(*first, true);
    camera->showArea(*last, false);
    loop->advance(2);
    EXPECT_TRUE(recorder->shown.empty());
    EXPECT_TRUE(sameCoordinate(mapbox->centerCoordinate(), kStart));

    boundsReady();
    loop->advance(kMoveSeconds);
    // The first frame shows the last area (fitted inside the view), and only the next one follows.
    ASSERT_GE(recorder->shown.size(), 1u);
    const auto& area = recorder->shown.front();
    EXPECT_TRUE(area.visible.contains({40.4205, -3.6995}));
    EXPECT_FALSE(area.visible.contains({40.4105, -3.7095}));
    EXPECT_FALSE(camera->pendingAreaToDisplay());
    loop->advance(kMoveSeconds);
    ASSERT_EQ(recorder->shown.size(), 2u);
    EXPECT_TRUE(sameCoordinate(recorder->shown.back().center, north(50)));
}

TEST_F(MapViewCameraTest, OnceReadyAnAreaIsShownAtOnceAndABoxWithAnInvalidCornerOnlyCompletes) {
    boundsReady();
    int completions = 0;
    camera->showArea(*siteAt(1, {40.4100, -3.7100, 40.4110, -3.7090}), false, [&] { ++completions; });
    EXPECT_TRUE(mapbox->visibleCoordinateBounds().contains({40.4105, -3.7095}));
    // A site whose box was never worked out.
    sites.push_back(makeSite(3, {{30, {40.5, -3.8, 40.6, -3.7}, {0}}}, false));
    camera->showArea(*ZLVSite::initWithSite(sites.back()), true, [&] { ++completions; });
    loop->runUntilIdle();
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(camera->pendingAreaToDisplay());
    EXPECT_TRUE(mapbox->visibleCoordinateBounds().contains({40.4105, -3.7095}));
}

TEST_F(MapViewCameraTest, LocationTrackingRecentresOnTheNextFrameWithoutTurning) {
    controller->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
    boundsReady();
    facing(30);
    userHeading(90);
    userAt(north(5));
    loop->advance(kFrame);
    EXPECT_TRUE(mapbox->isAnimating()); // the first frame set the move off
    loop->advance(kMoveSeconds - kFrame);
    ASSERT_EQ(recorder->shown.size(), 1u);
    EXPECT_TRUE(sameCoordinate(recorder->shown[0].center, north(5)));
    EXPECT_EQ(recorder->shown[0].direction, 30);
    EXPECT_EQ(mapbox->zoomLevel(), 19);

    // While the region changes (a gesture holds it) nothing follows; once it ends, the next frame does.
    map->mapViewRegionWillChange(*mapbox, ZLVMapCameraChangeReason::kGesturePan, false);
    userAt(north(10));
    loop->advance(1);
    EXPECT_EQ(recorder->shown.size(), 1u);
    map->mapViewRegionDidChange(*mapbox, ZLVMapCameraChangeReason::kGesturePan, false);
    recorder->shown.clear();
    loop->advance(kMoveSeconds);
    ASSERT_EQ(recorder->shown.size(), 1u);
    EXPECT_TRUE(sameCoordinate(recorder->shown[0].center, north(10)));

    // At zoom 19 the map follows past 1/19² m (about 2.8 mm): 2 mm stays, 4 mm moves.
    recorder->shown.clear();
    userAt(north(10.002));
    loop->advance(1);
    EXPECT_TRUE(recorder->shown.empty());
    userAt(north(10.004));
    loop->advance(kMoveSeconds);
    EXPECT_EQ(recorder->shown.size(), 1u);
}

TEST_F(MapViewCameraTest, RotationTurnsPastOneDegreeComparedTheShortWayRound) {
    controller->setMapTrackingMode(ZLVMapTrackingMode::locationTrackingWithRotation);
    boundsReady();
    userAt(kStart);
    struct Case {
        double mapDirection;
        double trueHeading;
        std::optional<double> turnsTo;
    };
    const Case cases[] = {
        {10, 10.5, std::nullopt}, // half a degree off
        {10, 12, 12},             // two degrees off
        {0.5, 359.5, std::nullopt},
        {359.5, 0.5, std::nullopt},
        {12, 372, std::nullopt}, // 372 is 12
        {12, 380, 20},
        {12, -1, std::nullopt}, // no true heading
    };
    for (const auto& c : cases) {
        facing(c.mapDirection);
        userHeading(c.trueHeading);
        loop->advance(kMoveSeconds);
        const std::string label =
            std::to_string(c.mapDirection) + " against " + std::to_string(c.trueHeading);
        if (c.turnsTo) {
            ASSERT_EQ(recorder->shown.size(), 1u) << label;
            EXPECT_NEAR(recorder->shown[0].direction, *c.turnsTo, 1e-9) << label;
            EXPECT_TRUE(sameCoordinate(recorder->shown[0].center, kStart)) << label;
        } else {
            EXPECT_TRUE(recorder->shown.empty()) << label;
        }
    }
}

TEST_F(MapViewCameraTest, PathTrackingTurnsAlongTheRouteOnlyOnceThereIsAHeading) {
    controller->setMapTrackingMode(ZLVMapTrackingMode::pathTracking);
    boundsReady();
    facing(0);
    const ZLVMapViewLevel level(0, 10, 1);
    // 20 m to the north-east.
    const double step = 20 / std::sqrt(2.0) / kMetresPerDegreeOfLatitude;
    map->setPath(
        ZLVMapViewPath({kStart,
                        {kStart.latitude + step,
                         kStart.longitude + step / std::cos(kStart.latitude * std::numbers::pi / 180)}},
                       level));
    const double routeHeading = *map->path()->trackingHeading();
    ASSERT_NEAR(routeHeading, 45, 1);

    // No heading update yet: re-centre only.
    userAt(north(5));
    loop->advance(kMoveSeconds);
    ASSERT_EQ(recorder->shown.size(), 1u);
    EXPECT_EQ(recorder->shown[0].direction, 0);

    // A compass heading lets it turn, to the route's heading (not the compass's).
    recorder->shown.clear();
    userHeading(200);
    loop->advance(kMoveSeconds);
    ASSERT_EQ(recorder->shown.size(), 1u);
    EXPECT_NEAR(recorder->shown[0].direction, routeHeading, 1e-9);

    // A route of one coordinate has no heading: the map keeps its direction.
    facing(0);
    map->setPath(ZLVMapViewPath({kStart}, level));
    userAt(kStart);
    loop->advance(kMoveSeconds);
    ASSERT_EQ(recorder->shown.size(), 1u);
    EXPECT_EQ(recorder->shown[0].direction, 0);
    EXPECT_TRUE(sameCoordinate(recorder->shown[0].center, kStart));
}

TEST_F(MapViewCameraTest, TrackingOffNeitherFollowsNorTurnsButStillShowsStoredBounds) {
    // Off by the mode, then by the switch that pauses following.
    for (const bool byMode : {true, false}) {
        makeController(std::make_shared<FixedConfigurationManager>());
        controller->setMapTrackingMode(byMode ? ZLVMapTrackingMode::noTracking
                                              : ZLVMapTrackingMode::locationTrackingWithRotation);
        camera->setTrackingEnabled(byMode);
        userAt(north(40));
        userHeading(90);
        camera->showArea(*siteAt(1, {40.4100, -3.7100, 40.4110, -3.7090}), true);
        boundsReady();
        loop->advance(2);
        ASSERT_EQ(recorder->shown.size(), 1u) << byMode;
        EXPECT_TRUE(recorder->shown[0].visible.contains({40.4105, -3.7095})) << byMode;
        EXPECT_EQ(recorder->shown[0].direction, 0) << byMode;
        recorder->shown.clear();
    }
}

TEST_F(MapViewCameraTest, AStillUserCostsNoCameraCallOverTenSecondsOfFrames) {
    controller->setMapTrackingMode(ZLVMapTrackingMode::locationTrackingWithRotation);
    boundsReady();
    facing(0);
    userAt(kStart);
    userHeading(360); // north, written as a full turn
    loop->runUntilIdle();
    const auto postedBefore = loop->calls().posted;
    const auto framesBefore = camera->cameraTrackingTimer()->frames();
    loop->advance(10);
    EXPECT_GE(camera->cameraTrackingTimer()->frames() - framesBefore, 299u);
    EXPECT_EQ(loop->calls().posted, postedBefore);
    EXPECT_TRUE(recorder->shown.empty());
}

TEST_F(MapViewCameraTest, CenterMapUsesTheApplicationsZoomElseTheConfigurationsElseNineteen) {
    const ZLVLocationCoordinate2D target = north(30);
    struct Case {
        const char* label;
        std::shared_ptr<ZLVConfigurationManagerInterface> configuration;
        std::optional<double> applicationLevel;
        double expected;
    };
    const Case cases[] = {
        {"application",
         std::make_shared<FixedConfigurationManager>(
             R"({"userInterfaceConfiguration": {"defaultLocationZoomLevel": 17.5}})"),
         20, 20},
        {"configuration",
         std::make_shared<FixedConfigurationManager>(
             R"({"userInterfaceConfiguration": {"defaultLocationZoomLevel": 17.5}})"),
         std::nullopt, 17.5},
        {"no configuration", nullptr, std::nullopt, 19},
    };
    for (const auto& c : cases) {
        makeController(c.configuration);
        if (c.applicationLevel) {
            camera->setDefaultLocationZoomLevel(*c.applicationLevel);
        }
        EXPECT_EQ(camera->defaultLocationZoomLevel(), c.expected) << c.label;
        bool completed = false;
        camera->centerMap(target, std::nullopt, [&] { completed = true; });
        loop->advance(kMoveSeconds);
        EXPECT_TRUE(completed) << c.label;
        EXPECT_TRUE(sameCoordinate(mapbox->centerCoordinate(), target)) << c.label;
        EXPECT_EQ(mapbox->zoomLevel(), c.expected) << c.label;
    }
    // A given zoom level wins; an invalid coordinate does nothing.
    camera->centerMap(kStart, 18);
    loop->advance(kMoveSeconds);
    EXPECT_EQ(mapbox->zoomLevel(), 18);
    bool completed = false;
    camera->centerMap({91, 0}, 17, [&] { completed = true; });
    camera->centerMap({NAN, 0}, 17, [&] { completed = true; });
    loop->advance(kMoveSeconds);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(sameCoordinate(mapbox->centerCoordinate(), kStart));
}

} // namespace
