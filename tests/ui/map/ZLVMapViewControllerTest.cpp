// The map view controller in a window of the toolkit over the map stand-in: loading and its events, the
// zoom limits, the displayed level and the tracking mode, fitting a level, focusing a point of interest
// before and after the map is drawn, the route drawn on the displayed level, region changes with the
// sites and buildings in view, and markers.
#include "ui/map/ZLVMapViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MapControllerFixture.h"
#include "api/model/ZLVPath.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathNode.h"
#include "platform/map/ZLVMapCameraChangeReason.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapAnnotation.h"
#include "ui/map/ZLVMapLevelFilter.h"
#include "ui/map/ZLVMapMarker.h"
#include "ui/map/ZLVMapMarkerViewsVisibilityHandler.h"
#include "ui/map/ZLVMapViewCamera.h"
#include "ui/map/ZLVSiteDetector.h"
#include "ui/map/ZLVSiteGeometryManager.h"

namespace {

using namespace map_controller_fixture;

// A step of a route: where, on which level index of which building.
struct Stop {
    double latitude;
    double longitude;
    int32_t level;
    // A level index alone is ambiguous, since buildings share them: the route test has stops on
    // level 1 of both kBuilding and kNextBuilding, and the building tells them apart.
    int32_t building;
};

// The map is not loaded when a test body begins. Each test calls embedAndLoad() at the point where
// it needs a drawn map, which lets some of them act on the controller while it has no style yet.
class MapViewControllerTest : public MapControllerFixture {
protected:
    // Builds a path straight from the stops, one node for each in the given order, with an empty
    // internal path underneath. No pathfinder runs, so a test knows the exact nodes and can write
    // out the lines it expects.
    std::shared_ptr<ZLVPath> route(const std::vector<Stop>& stops) const {
        std::vector<__ZLVPathNode> nodes;
        for (const Stop& stop : stops) {
            __ZLVLocation location(__ZLVGeoPoint(stop.latitude, stop.longitude), stop.level, kSite,
                                   stop.building);
            // This has to come before the node is made, so that the node is built from a location
            // already completed from the fixture's records.
            records->populateLocation(location);
            nodes.emplace_back(location);
        }
        auto path = std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>());
        path->setNodes(nodes);
        return ZLVPath::initWithPath(path);
    }
    // What "source_path_zlv" draws.
    std::optional<ZLVMapFeature> drawnRoute() const {
        // Call this only once the style has loaded: style() is null until then and is dereferenced
        // here.
        const auto source = std::dynamic_pointer_cast<ZLVMapShapeSource>(
            map->mapboxView()->style()->sourceWithIdentifier("source_path_zlv"));
        // An empty result has two causes, no shape source under that identifier or a source
        // without a shape. A test that expects nothing drawn accepts either.
        return source ? source->shape() : std::nullopt;
    }
};

TEST_F(MapViewControllerTest, EmbeddedInAWindowTheMapFillsTheViewAndLoadsInOrder) {
    embedAndLoad();
    // The map reports the end of loading after each complete drawing; the first is what counts here.
    ASSERT_GE(listener->loading.size(), 3u);
    // Only the first three events are compared, because later drawings may add more ends of
    // loading. The size assertion above keeps begin() + 3 within the vector.
    EXPECT_EQ(std::vector<std::string>(listener->loading.begin(), listener->loading.begin() + 3),
              (std::vector<std::string>{"mapDidStartLoading", "mapWillStartLoadingBaseLayers",
                                        "mapDidEndLoading"}));
    EXPECT_TRUE(controller->isMapFullyRendered());
    EXPECT_EQ(map->superview(), controller->view().get());
    EXPECT_EQ(map->frame(), controller->view()->bounds());
    EXPECT_EQ(controller->view()->backgroundColor(), ZLVColor::white());
    EXPECT_EQ(map->accessibilityIdentifier(), "map-widget-map-view");
    EXPECT_FALSE(map->isAccessibilityElement());
    EXPECT_EQ(map->delegate().get(), static_cast<ZLVMapViewDelegate*>(controller.get()));
    EXPECT_FALSE(controller->automaticallyAdjustsScrollViewInsets());
    EXPECT_TRUE(controller->definesPresentationContext());
    // The markers' handler came with the style, at the map's zoom level.
    ASSERT_TRUE(controller->markerViewsVisibilityHandler());
    EXPECT_EQ(controller->markerViewsVisibilityHandler()->zoomLevel(), controller->zoomLevel());

    // Zoom limits: the maximum is capped at 24.
    controller->setMaximumZoomLevel(30);
    EXPECT_EQ(controller->maximumZoomLevel(), 24);
    // A value under the cap is kept as given: 30 read back as 24, 20 reads back as 20.
    controller->setMaximumZoomLevel(20);
    EXPECT_EQ(controller->maximumZoomLevel(), 20);
    controller->setMinimumZoomLevel(15);
    EXPECT_EQ(controller->minimumZoomLevel(), 15);
    // No configured location zoom: the camera's fallback until the application sets one.
    EXPECT_EQ(controller->defaultLocationZoomLevel(), 19);
    controller->setDefaultLocationZoomLevel(17.5);
    EXPECT_EQ(controller->defaultLocationZoomLevel(), 17.5);
}

TEST_F(MapViewControllerTest, AConfigurationChangeRetriesALoadThatWaitsForUsableAddresses) {
    const std::string usable = R"({"sdkConfiguration": {"styleJsonUrl": ")" + std::string(kStyleAddress) +
                               R"(", "mapBaseUrl": ")" + kTilesAddress + R"("}})";
    // The document has to be emptied before the map is embedded, so that the first load finds no
    // addresses and stops to wait for them.
    configuration->setDocument("{}");
    embedAndLoad();
    EXPECT_EQ(map->currentLoadingReason(), ZLVMapViewLoadingReason::urls);
    EXPECT_FALSE(map->mapboxView()->style());

    // A change that leaves the addresses unusable changes nothing; usable ones load the map. The
    // facade calls on its own queue.
    std::thread([&] { controller->onConfigurationManagerChangedConfiguration(); }).join();
    // The thread has been joined, so the controller's call has returned by now and whatever it
    // left on the loop is carried out here, before the loading reason is read.
    settle();
    EXPECT_EQ(map->currentLoadingReason(), ZLVMapViewLoadingReason::urls);
    configuration->setDocument(usable);
    std::thread([&] { controller->onConfigurationManagerChangedConfiguration(); }).join();
    settle();
    EXPECT_TRUE(controller->isMapFullyRendered());
    EXPECT_FALSE(map->hasLoadingTimeOut());
    ASSERT_GE(listener->loading.size(), 4u);
    // The first mapDidStartLoading comes from embedding the map, the second from the change to
    // usable addresses. The change that left the addresses unusable adds none, otherwise a third
    // would stand before the base layers.
    EXPECT_EQ(std::vector<std::string>(listener->loading.begin(), listener->loading.begin() + 4),
              (std::vector<std::string>{"mapDidStartLoading", "mapDidStartLoading",
                                        "mapWillStartLoadingBaseLayers", "mapDidEndLoading"}));
    // The waiting time-out was stopped: its end, long after, reports no failure.
    loop->advance(ZLVMapView::kUrlsTimeOutSeconds + 1);
    // The count covers the whole record, so a failure reported at any earlier point of the test
    // would show up here as well.
    EXPECT_EQ(std::count(listener->loading.begin(), listener->loading.end(), "mapDidFailToLoad 0"), 0);
}

TEST_F(MapViewControllerTest, TheSameLevelOrModeAgainDeliversNothingAndAChangeTheOldAndCurrentMode) {
    embedAndLoad();
    listener->take();
    const auto first = levelOf(kBuilding, 1);
    controller->setLevel(first);
    controller->setLevel(levelOf(kBuilding, 1));
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidChangeLevel 1"}));
    ASSERT_EQ(listener->levels.size(), 1u);
    EXPECT_EQ(listener->levels[0], first);

    // None is no change to report, but the markers' handler hears it.
    controller->setLevel(nullptr);
    EXPECT_TRUE(listener->take().empty());
    EXPECT_EQ(controller->markerViewsVisibilityHandler()->level(), nullptr);

    controller->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
    controller->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
    controller->setMapTrackingMode(ZLVMapTrackingMode::pathTracking);
    // The two numbers are the old and the current mode. Three calls give two events, 0 to 1 and 1
    // to 3; the repeated locationTracking would have shown as 1 1.
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidChangeMapTrackingMode 0 1",
                                                          "mapDidChangeMapTrackingMode 1 3"}));
}

TEST_F(MapViewControllerTest, ARemovedListenerHearsNothingMoreAndTheOthersGoOnHearing) {
    embedAndLoad();
    listener->take();
    const auto removed = std::make_shared<RecordingListener>();
    controller->addListener(removed);
    // Settling after a listener is added or removed keeps the test independent of whether the
    // controller changes its list at once or on the queue.
    settle();
    controller->setLevel(levelOf(kBuilding, 1));
    EXPECT_EQ(removed->take(), (std::vector<std::string>{"mapDidChangeLevel 1"}));

    controller->removeListener(removed);
    settle();
    controller->setLevel(levelOf(kBuilding, 2));
    controller->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
    settle();
    EXPECT_TRUE(removed->take().empty());
    // This listener's record was not emptied after the first level change, so it holds the events
    // from before and after the removal. That shows it missed nothing while the other one came and
    // went.
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidChangeLevel 1", "mapDidChangeLevel 2",
                                                          "mapDidChangeMapTrackingMode 0 1"}));
    // Removing it again, or one never added, changes nothing for the others.
    controller->removeListener(removed);
    controller->removeListener(std::make_shared<RecordingListener>());
    settle();
    controller->setLevel(levelOf(kBuilding, 0));
    EXPECT_EQ(listener->take(), std::vector<std::string>{"mapDidChangeLevel 0"});
}

TEST_F(MapViewControllerTest, ScrollingTheMapItselfLeavesTrackingAndTheAutomaticSwitchToIt) {
    embedAndLoad();
    // One way of moving the map by coordinate, with the zoom level expected once the movement has
    // ended. The label tells which case failed.
    struct Case {
        const char* label;
        std::function<void()> scroll;
        double zoomLevel;
    };
    const double defaultZoom = controller->defaultLocationZoomLevel();
    // Each case starts at zoom level 17. Scrolling alone keeps 17, scrolling with a zoom level
    // ends at the given 20.5, and zooming without one ends at the controller's default for
    // locations.
    const Case cases[] = {
        {"scroll", [&] { controller->scrollToCoordinate(kCafe); }, 17},
        {"scroll and zoom", [&] { controller->scrollToCoordinate(kCafe, 20.5); }, 20.5},
        {"zoom", [&] { controller->zoomToCoordinate(kCafe); }, defaultZoom},
    };
    for (const Case& c : cases) {
        // Zoom, switch flag and tracking mode are set anew for each case, because the case before
        // has moved the map, cleared the flag and ended the tracking.
        showBuilding(17);
        controller->setShouldAutoSwitchToLocationTracking(true);
        controller->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
        // Drops the event of entering locationTracking just above. It has the same prefix as the
        // one counted below and would make the count two.
        listener->take();
        c.scroll();
        loop->advance(1);
        const auto events = listener->take();
        // Tracking must be left exactly once for each scroll, even though the map moves for a
        // while. The check after it wants that event first, ahead of those the movement itself
        // brings.
        EXPECT_EQ(std::count_if(
                      events.begin(), events.end(),
                      [](const std::string& event) { return event.starts_with("mapDidChangeMapTracking"); }),
                  1)
            << c.label;
        EXPECT_EQ(events.front(), "mapDidChangeMapTrackingMode 1 0") << c.label;
        EXPECT_FALSE(controller->shouldAutoSwitchToLocationTracking()) << c.label;
        EXPECT_NEAR(map->mapboxView()->centerCoordinate().latitude, kCafe.latitude, 1e-9) << c.label;
        EXPECT_NEAR(controller->zoomLevel(), c.zoomLevel, 1e-9) << c.label;
    }
}

TEST_F(MapViewControllerTest, SettingALevelFiltersEveryLibraryLayerToTheSitesBuildingsAndFitsTheBuilding) {
    embedAndLoad();
    showBuilding(16);
    listener->take();
    const auto fitting =
        controller->siteGeometryManager()->zoomLevelToFitBuilding(*levelOf(kBuilding, 1)->building());
    ASSERT_TRUE(fitting);
    // The map starts at 16, so the building's fitting zoom level has to lie above it. Otherwise
    // the zoom checks below could pass without the map having been brought closer.
    ASSERT_GT(*fitting, 16); // the map's minimum zoom level

    controller->setLevel(levelOf(kBuilding, 1), true);
    loop->advance(1);
    const auto events = listener->take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "mapDidChangeLevel 1"), 1);
    // The level belongs to kBuilding, yet the filter names both buildings of the site, so level 1
    // of the neighbouring building stays in the picture too.
    const ZLVMapPredicate expected =
        *ZLVMapLevelFilter::levelAndBuildingPredicate(1, std::vector<int32_t>{kBuilding, kNextBuilding});
    for (const auto& layer : map->mapboxView()->style()->layers()) {
        ASSERT_TRUE(layer->predicate()) << layer->identifier();
        // The level filter is joined by "and" to what a layer already filters on, as its last
        // part. That is why only the last subpredicate is compared and the ones before it are left
        // alone.
        ASSERT_EQ(layer->predicate()->kind(), ZLVMapPredicate::Kind::andCompound) << layer->identifier();
        EXPECT_EQ(layer->predicate()->subpredicates().back(), expected) << layer->identifier();
    }
    // The building fills the map.
    EXPECT_NEAR(controller->zoomLevel(), *fitting, 1e-6);
    const auto visible = controller->visibleCoordinateBounds();
    ASSERT_TRUE(visible);
    // The visible region has to reach from latitude 41.3800 to 41.3810 or beyond. The small
    // tolerance allows for rounding in the projection.
    EXPECT_LE(visible->southWestCoordinate().latitude, 41.3800 + 1e-9);
    EXPECT_GE(visible->northEastCoordinate().latitude, 41.3810 - 1e-9);

    // Closer than the building, without the flag: the level changes, the map stays.
    showBuilding(*fitting + 1);
    const ZLVLocationCoordinate2D centre = map->mapboxView()->centerCoordinate();
    listener->take();
    controller->setLevel(levelOf(kBuilding, 2), false);
    loop->advance(1);
    EXPECT_TRUE(shows(kBuilding, 2));
    // The level change is the only event: no region change is reported, which agrees with the
    // exact comparison of centre and zoom level below.
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidChangeLevel 2"}));
    EXPECT_EQ(map->mapboxView()->centerCoordinate(), centre);
    EXPECT_EQ(controller->zoomLevel(), *fitting + 1);

    // Zoomed out beyond the building, without the flag: brought to it anyway.
    showBuilding(16);
    // At 16 the map is further out than the fitting zoom level, and then false does not hold it in
    // place. The flag made a difference above only because the map was already closer than the
    // building needs.
    controller->setLevel(levelOf(kBuilding, 0), false);
    loop->advance(1);
    EXPECT_NEAR(controller->zoomLevel(), *fitting, 1e-6);
}

TEST_F(MapViewControllerTest, FocusBeforeTheMapIsDrawnWaitsForTheEndOfLoadingAndOnlyTheLastRuns) {
    // What the listeners know when the end of loading reaches them.
    struct EndOfLoading : ZLVMapEventsListener {
        std::shared_ptr<ZLVPoi> highlighted = nullptr;
        bool heard = false;
        void mapDidEndLoading(ZLVMapViewController& map) override {
            // Only the first end of loading is kept. It is reported again after later drawings,
            // when the cafe is already highlighted, and that would overwrite the null the test
            // looks for.
            if (!heard) {
                heard = true;
                highlighted = map.highlightedPoi();
            }
        }
    };
    const auto end = std::make_shared<EndOfLoading>();
    controller->addListener(end);
    // Placed on level 2 while the cafe is on level 1, so that running the replaced action would
    // leave a mapDidChangeLevel 2 behind, which is checked for below.
    const auto other = poiOnLevel("Other", {41.3801, 2.1701}, 2);
    pois->add(kSite, other);
    controller->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
    listener->take();

    controller->focusPoi(other, true);
    controller->focusPoi(cafe, true);
    // Focusing leaves the tracking mode at once, without waiting for the map. The second call
    // finds tracking already off, so two calls give one event.
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidChangeMapTrackingMode 1 0"}));
    EXPECT_TRUE(controller->hasPendingMapAction());

    embedAndLoad();
    loop->advance(1);
    EXPECT_TRUE(end->heard);
    // Nothing is highlighted yet when the listeners hear of the end of loading, so the waiting
    // action runs after they have been told.
    EXPECT_EQ(end->highlighted, nullptr);
    EXPECT_FALSE(controller->hasPendingMapAction());
    // The cafe, not the other one: its level shown, the map on it, and highlighted.
    EXPECT_TRUE(shows(kBuilding, 1));
    EXPECT_EQ(controller->highlightedPoi(), cafe);
    EXPECT_EQ(map->accessibilityValue(), "map-widget-map-view-highlight-marker");
    EXPECT_EQ(map->accessibilityLabel(), cafe->identifier());
    const ZLVLocationCoordinate2D centre = map->mapboxView()->centerCoordinate();
    EXPECT_NEAR(centre.latitude, kCafe.latitude, 1e-9);
    EXPECT_NEAR(centre.longitude, kCafe.longitude, 1e-9);
    const auto events = listener->take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "mapDidChangeLevel 2"), 0);

    // The highlight's feature, as the selected marker layer reads it.
    const auto selected = std::dynamic_pointer_cast<ZLVMapShapeSource>(
        map->mapboxView()->style()->sourceWithIdentifier("source_selected_zlv"));
    ASSERT_TRUE(selected && selected->shape());
    EXPECT_EQ(selected->shape()->attribute("typeCode"), ZLVMapAttributeValue("shop"));
    EXPECT_EQ(selected->shape()->attribute("lvl"), ZLVMapAttributeValue(1));
    EXPECT_EQ(selected->shape()->attribute("bid"), ZLVMapAttributeValue(kBuilding));
    EXPECT_EQ(selected->shape()->attribute("sid"), ZLVMapAttributeValue(kSite));
    EXPECT_EQ(selected->shape()->attribute("name"), ZLVMapAttributeValue("Cafe Uno"));

    controller->unhighlightPoi();
    EXPECT_EQ(controller->highlightedPoi(), nullptr);
    // Removing the highlight switches the value to another text instead of clearing it, so a
    // reader can tell a removed highlight from one that is set.
    EXPECT_EQ(map->accessibilityValue(), "map-widget-map-view-unhighlight-marker");
}

TEST_F(MapViewControllerTest, ScrollingToALocationNeverZoomsOutUnlessForced) {
    embedAndLoad();
    const auto fitting =
        *controller->siteGeometryManager()->zoomLevelToFitBuilding(*levelOf(kBuilding, 1)->building());
    // A location is shown at the closer of two zoom levels, the building's fitting one and the
    // default for locations. With the default at 19, a fitting level of 18 gives 19 and one of
    // 19.6 gives 19.6.
    const double target = std::max(fitting, controller->defaultLocationZoomLevel());

    showBuilding(target + 1.5);
    controller->scrollToLocation(cafe, false);
    loop->advance(1);
    // The map began 1.5 levels closer than the target, for instance at 20.5 for a target of 19.
    // Without force that zoom level is kept exactly and only the centre moves.
    EXPECT_EQ(controller->zoomLevel(), target + 1.5);
    EXPECT_NEAR(map->mapboxView()->centerCoordinate().latitude, kCafe.latitude, 1e-9);
    // No level was set in this test, so it is the scroll that brought up the level of the
    // location.
    EXPECT_TRUE(shows(kBuilding, 1));

    controller->scrollToLocation(cafe, true);
    loop->advance(1);
    EXPECT_NEAR(controller->zoomLevel(), target, 1e-9);

    // Zoomed out: brought in to the target even without the flag.
    showBuilding(16);
    controller->scrollToLocation(cafe, false);
    loop->advance(1);
    EXPECT_NEAR(controller->zoomLevel(), target, 1e-9);
}

TEST_F(MapViewControllerTest, TheRouteOnTheDisplayedLevelIsEveryRunOfItsNodesOnThatLevelAndBuilding) {
    embedAndLoad();
    controller->setLevel(levelOf(kBuilding, 1));
    settle();
    // Along level 1, up to level 2 and back, then across to building 11's level 1.
    const auto path = route({{41.3801, 2.1701, 1, kBuilding},
                             {41.3802, 2.1702, 1, kBuilding},
                             {41.3803, 2.1703, 1, kBuilding},
                             {41.3803, 2.1703, 2, kBuilding},
                             {41.3804, 2.1704, 2, kBuilding},
                             {41.3805, 2.1705, 1, kBuilding},
                             {41.3806, 2.1706, 1, kBuilding},
                             {41.3807, 2.1721, 1, kNextBuilding},
                             {41.3808, 2.1722, 1, kNextBuilding}});
    // On level 1 of kBuilding lie the first three stops and the sixth and seventh. The two on
    // level 2 part them into separate runs, and the last two are on a level 1 as well, but in the
    // other building.
    controller->setCurrentPath(path);
    EXPECT_EQ(controller->currentPath(), path);
    settle();
    ASSERT_TRUE(map->path());
    // The runs stay apart: no segment joins 41.3803 to 41.3805, which would draw a walk on this
    // level that the route makes one level up.
    EXPECT_EQ(map->path()->lines(),
              (std::vector<ZLVMapViewPath::Line>{{{41.3801, 2.1701}, {41.3802, 2.1702}, {41.3803, 2.1703}},
                                                 {{41.3805, 2.1705}, {41.3806, 2.1706}}}));
    EXPECT_EQ(map->path()->level(), ZLVMapViewLevel(1, kBuilding, kSite));
    const auto drawn = drawnRoute();
    ASSERT_TRUE(drawn);
    // Two runs make a multi-polyline with one member each. The single run on level 2 below gives a
    // plain polyline, whose points are read from the feature itself.
    EXPECT_EQ(drawn->kind(), ZLVMapFeature::Kind::multiPolyline);
    ASSERT_EQ(drawn->members().size(), 2u);
    EXPECT_EQ(drawn->members()[1].coordinates(), (ZLVMapFeature::Ring{{41.3805, 2.1705}, {41.3806, 2.1706}}));
    EXPECT_EQ(drawn->attribute("lvl"), ZLVMapAttributeValue(1));

    // Level 2: the one stretch there. Level 0: nothing of the route.
    controller->setLevel(levelOf(kBuilding, 2));
    settle();
    EXPECT_EQ(drawnRoute()->kind(), ZLVMapFeature::Kind::polyline);
    EXPECT_EQ(drawnRoute()->coordinates(), (ZLVMapFeature::Ring{{41.3803, 2.1703}, {41.3804, 2.1704}}));
    controller->setLevel(levelOf(kBuilding, 0));
    settle();
    EXPECT_FALSE(drawnRoute());
    // With a level displayed that the route does not touch, the map still holds a path, only one
    // without a line to draw. With no level displayed, as at the end of this test, it holds no
    // path at all.
    ASSERT_TRUE(map->path());
    EXPECT_FALSE(map->path()->hasDrawableLine());

    // No level displayed: the route leaves the map.
    controller->setLevel(levelOf(kBuilding, 1));
    settle();
    // The route has to be back on the map first. Level 0 had already emptied the source, so
    // without this step its absence below would prove nothing.
    ASSERT_TRUE(drawnRoute());
    controller->setLevel(nullptr);
    // The redraw is asked for here and not left to setLevel(nullptr), because taking the level
    // away is not reported as a level change.
    controller->updatePathOnMap(controller->currentPath());
    settle();
    EXPECT_FALSE(map->path());
    EXPECT_FALSE(drawnRoute());
}

TEST_F(MapViewControllerTest, RegionChangesReportTheKnownSitesInViewAndThoseOnFocusInOnePieceOfWork) {
    // Before the map's bounds are ready a region change tells nobody.
    map->setFrame({0, 0, 390, 844});
    map->layoutIfNeeded();
    map->mapboxView()->setCenterCoordinate({41.3805, 2.1720}, 17, 0, false);
    settle();
    EXPECT_TRUE(listener->take().empty());

    // Two listeners share one journal: each hears both detections before the next hears any.
    struct Journal : ZLVMapEventsListener {
        // Both listeners write to the same vector, so the order of its lines is the order of
        // delivery across the two, which separate records could not show.
        Journal(std::vector<std::string>& lines, std::string name) : lines(lines), name(std::move(name)) {}
        void mapDidDetectSites(ZLVMapViewController&, const std::vector<std::shared_ptr<ZLVSite>>&,
                               const std::vector<std::shared_ptr<ZLVBuilding>>&) override {
            lines.push_back(name + " sites");
        }
        void mapDidDetectSitesOnFocus(ZLVMapViewController&, const std::vector<std::shared_ptr<ZLVSite>>&,
                                      const std::vector<std::shared_ptr<ZLVBuilding>>&) override {
            lines.push_back(name + " focus");
        }
        std::vector<std::string>& lines;
        std::string name;
    };
    std::vector<std::string> journal;
    const auto first = std::make_shared<Journal>(journal, "first");
    const auto second = std::make_shared<Journal>(journal, "second");
    controller->addListener(first);
    controller->addListener(second);

    // Site 13 is in view but no longer known to the site facade.
    sites->forget(13);
    embedAndLoad();
    listener->take();
    // Loading and embedding move the map too and may bring detections of their own. Both records
    // are emptied so that only the next region change counts.
    journal.clear();
    map->mapboxView()->setCenterCoordinate({41.3805, 2.1728}, 17.5, 0, false);
    settle();
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"mapDidChangeRegion", "mapDidDetectSites",
                                                          "mapDidDetectSitesOnFocus"}));

    // What the detector sees, less site 13 and its building, in the detector's order.
    const auto detections = controller->siteDetector()->detectSitesAndBuildings(*map);
    std::vector<std::shared_ptr<ZLVSite>> known;
    std::vector<std::shared_ptr<ZLVSite>> knownOnFocus;
    bool sawForgotten = false;
    for (const auto& detection : detections.sites) {
        if (detection.internalIdentifier() == 13) {
            sawForgotten = true;
            continue;
        }
        known.push_back(sites->siteWithInternalIdentifier(detection.internalIdentifier()));
        if (detection.isOnFocus()) {
            knownOnFocus.push_back(known.back());
        }
    }
    std::vector<std::shared_ptr<ZLVBuilding>> buildings;
    std::vector<std::shared_ptr<ZLVBuilding>> buildingsOnFocus;
    for (const auto& detection : detections.buildings) {
        // Building 30 belongs to the forgotten site and is left out by hand, as site 13 is above.
        if (detection.internalIdentifier() == 30) {
            continue;
        }
        buildings.push_back(sites->buildingWithInternalIdentifier(detection.internalIdentifier()));
        if (detection.isOnFocus()) {
            buildingsOnFocus.push_back(buildings.back());
        }
    }
    // Guards the test itself: if site 13 were out of view, the lists would match without the
    // controller having dropped anything.
    ASSERT_TRUE(sawForgotten);
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(listener->siteLists,
              (std::vector<std::string>{RecordingListener::describe(known, buildings),
                                        RecordingListener::describe(knownOnFocus, buildingsOnFocus)}));
    // Delivery goes listener by listener. Going event by event would give first sites, second
    // sites, first focus, second focus.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first sites", "first focus", "second sites", "second focus"}));
}

TEST_F(MapViewControllerTest, MarkersFollowTheLevelAndZoomAndArriveOnlyOnceTheStyleHasLoaded) {
    // The 19.0 is the pin's upper zoom limit: with its level displayed it is visible at 18 and
    // hidden at 19.5.
    const auto pin = ZLVMapMarker::create(std::make_shared<ZLVView>(ZLVRect{0, 0, 20, 20}), kCafe,
                                          levelOf(kBuilding, 1), "pin", 19.0, std::nullopt);
    // Before the style: dropped.
    controller->addMarkers({pin});
    settle();
    EXPECT_FALSE(controller->markerViewsVisibilityHandler());

    embedAndLoad();
    showBuilding(18);
    controller->addMarkers({pin});
    // Being empty at this point also shows that the pin added before the style was not kept for
    // later; it is here only because it is added again.
    EXPECT_TRUE(controller->markerViewsVisibilityHandler()->markers().empty()); // later, on the queue
    settle();
    ASSERT_EQ(controller->markerViewsVisibilityHandler()->markers().size(), 1u);
    EXPECT_FALSE(pin->mapAnnotation()->isVisible()); // no level displayed
    controller->setLevel(levelOf(kBuilding, 1));
    // Read without settling first: a level change reaches the markers within the call, whereas
    // adding and removing them waits for the queue.
    EXPECT_TRUE(pin->mapAnnotation()->isVisible());
    // The region the map reported is the one tested.
    EXPECT_TRUE(controller->markerViewsVisibilityHandler()->bounds());

    // A zoom gesture past the marker's limit hides it.
    map->mapboxView()->changeRegionByGesture(ZLVMapCameraChangeReason::kGesturePinch,
                                             map->mapboxView()->centerCoordinate(), 19.5, 0);
    settle();
    // No zoom level was handed to the handler here; 19.5 reached it through the region change that
    // the gesture caused. The level is still displayed, so the zoom level alone hides the pin.
    EXPECT_EQ(controller->markerViewsVisibilityHandler()->zoomLevel(), 19.5);
    EXPECT_FALSE(pin->mapAnnotation()->isVisible());

    controller->removeMarkers({pin});
    settle();
    EXPECT_TRUE(controller->markerViewsVisibilityHandler()->markers().empty());
}

} // namespace
