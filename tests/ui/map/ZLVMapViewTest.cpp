// The map view over a map whose callbacks the test plays: zoom limits, style loading and its two
// time-outs, the library's sources, region change reasons, the route, the level and marker filters on
// the sample mall's style, and the user's position handed to the map.
#include "ui/map/ZLVMapView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/model/ZLVBoundingBox.h"
#include "platform/application/ZLVUserDefaults.h"
#include "platform/map/MapTestFixtures.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapCameraChangeReason.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapStyleDocument.h"
#include "platform/map/ZLVMapVectorTileSource.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "support/FixedConfigurationManager.h"
#include "support/LogCapture.h"
#include "ui/map/ZLVMapBoxLocationManager.h"
#include "ui/map/ZLVMapLevelFilter.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewDelegate.h"

namespace {

// The top-level domain "test" is reserved for testing, so neither address can name a real server;
// what the map would receive is played by the tests through its report calls.
constexpr const char* kStyleAddress = "https://maps.test/style.json";
constexpr const char* kTilesAddress = "https://maps.test/tiles.json";

// The pieces are pasted in without escaping, so the two addresses must hold no quote or backslash.
// userInterface goes in unquoted and must itself be a JSON object. configuration("a", "b") gives
// {"sdkConfiguration": {"styleJsonUrl": "a", "mapBaseUrl": "b"}, "userInterfaceConfiguration":
// {}}.
std::string configuration(const std::string& styleJsonUrl, const std::string& mapBaseUrl,
                          const std::string& userInterface = "{}") {
    return R"({"sdkConfiguration": {"styleJsonUrl": ")" + styleJsonUrl + R"(", "mapBaseUrl": ")" +
           mapBaseUrl + R"("}, "userInterfaceConfiguration": )" + userInterface + "}";
}

// The path is absolute from the source directory the build passes in, so the working directory
// does not matter. A file that cannot be opened gives an empty text here, not an error.
std::string sampleStyleText() {
    std::ifstream in(ZELVOR_SOURCE_DIR "/resources/sample-site/map/style.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file is read and parsed at each call, so a source or predicate that one loading puts on its
// style is not carried into the next. The check is an EXPECT because the ASSERT macros need a
// function returning void; after a failed read the caller gets null.
std::shared_ptr<ZLVMapStyle> sampleStyle() {
    std::string error;
    auto style = ZLVMapStyleDocument::read(sampleStyleText(), &error);
    EXPECT_TRUE(style) << error;
    return style;
}

// The map view controller's part in loading: after the style has loaded it adds the sources, styles the
// route and filters by the level it shows. Records every event as text.
struct ControllerDouble : ZLVMapViewDelegate {
    // Tests compare the whole list, so a missing, repeated or misplaced callback fails as well as
    // a wrong one.
    std::vector<std::string> events;
    // Level index and building numbers, applied again at each style load. While it is unset, the
    // callback sets no level filter.
    std::optional<std::pair<int32_t, std::vector<int32_t>>> level;

    void mapViewWillStartLoading() override { events.push_back("will start loading"); }
    void mapViewDidFailToLoad(ZLVMapLoadingFailure failure) override {
        events.push_back(failure == ZLVMapLoadingFailure::InvalidUrl ? "failed: invalid url"
                                                                     : "failed: generic");
    }
    // The event is recorded before the three calls, so whatever they report comes after "style
    // loaded" in the list. The refused style relies on this: its "failed: generic" is expected
    // right after it.
    void mapViewDidLoadStyle(ZLVMapView& mapView) override {
        events.push_back("style loaded");
        mapView.addDefaultSources();
        mapView.applyPathStyle();
        if (level) {
            mapView.setLevelFilter(level->first, level->second);
        }
    }
    void mapViewDidFinishLoading() override { events.push_back("finished loading"); }
    void mapViewDidReceivePan() override { events.push_back("pan"); }
    // The flag is dropped here, as are the zoom level and the bounds in the next callbacks; the
    // tests check that these calls come and in which order, not what they carry.
    void mapViewDidChangeRegion(bool) override { events.push_back("changed"); }
    void mapViewDidZoom(double) override { events.push_back("zoom"); }
    void mapViewDidScroll(const std::shared_ptr<ZLVMapViewBounds>&) override { events.push_back("scroll"); }
    // The direction is cut to a whole number towards zero: 90.0 becomes "rotate 90", but 89.9
    // would become "rotate 89".
    void mapViewDidRotate(double direction) override {
        events.push_back("rotate " + std::to_string(int(direction)));
    }
};

class MapViewTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        map = makeMap(configurationManager);
    }

    // The manager may be null, which is how the built-in zoom limits are reached. Every map made
    // here shares the fixture's controller and loader, so the events of several maps land in one
    // list; a test that makes maps in a loop and compares events must clear it between them.
    std::shared_ptr<ZLVMapView> makeMap(std::shared_ptr<ZLVConfigurationManagerInterface> manager) {
        auto made = ZLVMapView::create({0, 0, 390, 844}, std::move(manager), loader);
        made->setDelegate(controller);
        return made;
    }

    // Plays the map's loading of the style at its address, up to a full rendering.
    void playLoading(std::shared_ptr<ZLVMapStyle> style, bool fullyRendered = true) {
        // The four reports follow the order of one loading. loadStyle has to come before, since it
        // sets the address against which the view judges the reports. With fullyRendered false the
        // last report leaves the drawing incomplete, and the tile time-out goes on running.
        map->mapboxView()->reportWillStartLoadingMap();
        map->mapboxView()->reportStyleLoaded(style);
        map->mapboxView()->reportWillStartRenderingMap();
        map->mapboxView()->reportFinishedRenderingMap(fullyRendered);
    }

    // The layer is looked up in the style the map holds now, so after a reload it is the new
    // style's layer. Callers use the result unchecked: a style must be loaded and the identifier
    // must be one of its layers.
    std::shared_ptr<ZLVMapStyleLayer> layer(const std::string& identifier) const {
        return map->mapboxView()->style()->layerWithIdentifier(identifier);
    }

    // Kept by the fixture because some tests swap its document after the map has been made, and
    // the map sees the new one.
    std::shared_ptr<FixedConfigurationManager> configurationManager =
        std::make_shared<FixedConfigurationManager>(configuration(kStyleAddress, kTilesAddress));
    std::shared_ptr<ControllerDouble> controller = std::make_shared<ControllerDouble>();
    // Answers nothing: the tile set never comes, so no rendering is full unless the test plays it.
    std::shared_ptr<MemoryMapLoader> loader = std::make_shared<MemoryMapLoader>();
    // Made in SetUp. A test that needs another configuration assigns a new map here, and
    // playLoading and layer then work on that one.
    std::shared_ptr<ZLVMapView> map;
};

TEST_F(MapViewTest, ZoomLimitsFromTheConfiguration) {
    struct Case {
        std::string userInterface; // empty: no configuration manager
        double maximum;
        double minimum;
    };
    // The configured maximum of 30 is cut to 24, while 22 is below that cap and passes unchanged.
    // Both minimums are taken as configured. With no manager to ask, the limits are 21 and 16.
    const Case cases[] = {
        {R"({"maximumZoomLevel": 30, "minimumZoomLevel": 15})", 24, 15},
        {R"({"maximumZoomLevel": 22, "minimumZoomLevel": 17})", 22, 17},
        {"", 21, 16},
    };
    for (const Case& c : cases) {
        const auto made = c.userInterface.empty()
                              ? makeMap(nullptr)
                              : makeMap(std::make_shared<FixedConfigurationManager>(
                                    configuration(kStyleAddress, kTilesAddress, c.userInterface)));
        EXPECT_EQ(made->mapboxView()->maximumZoomLevel(), c.maximum) << c.userInterface;
        EXPECT_EQ(made->mapboxView()->minimumZoomLevel(), c.minimum) << c.userInterface;
    }
}

TEST_F(MapViewTest, SetsUpTheMapHiddenWithItsOwnLocationManager) {
    EXPECT_TRUE(map->mapboxView()->isHidden());
    EXPECT_EQ(map->mapboxView()->superview(), map.get());
    // Lays the view out now instead of on a later pass, so that the frame compared next is the
    // final one.
    map->layoutIfNeeded();
    EXPECT_EQ(map->mapboxView()->frame(), (ZLVRect{0, 0, 390, 844}));
    EXPECT_TRUE(map->mapboxView()->compassView()->isHidden());
    EXPECT_TRUE(map->mapboxView()->logoView()->isHidden());
    EXPECT_TRUE(map->mapboxView()->attributionButton()->isHidden());
    EXPECT_FALSE(map->mapboxView()->displaysHeadingCalibration());
    // Both must be the same object: positions given to the map view travel through its location
    // manager, so a map listening to another one would not hear of them.
    EXPECT_EQ(map->mapboxView()->locationManager(), map->locationManager());
    EXPECT_EQ(map->mapboxView()->delegate(), map);
}

// The key has three states that matter: absent, true and false. Making a map turns absent into
// true and must leave a stored false alone.
TEST_F(MapViewTest, TelemetrySwitchIsSetOnlyWhenTheHostHasNotSetIt) {
    auto& defaults = ZLVUserDefaults::standard();
    // The standard defaults are shared by the whole process, so the key is removed first for a
    // known start and again at the end, to leave nothing behind for other tests.
    defaults.removeObjectForKey(ZLVMapView::kMetricsEnabledKey);
    makeMap(configurationManager);
    EXPECT_TRUE(defaults.boolForKey(ZLVMapView::kMetricsEnabledKey));

    defaults.setBool(ZLVMapView::kMetricsEnabledKey, false);
    makeMap(configurationManager);
    // Presence is checked apart from the value, to show that the stored false was kept and not
    // merely removed.
    EXPECT_TRUE(defaults.contains(ZLVMapView::kMetricsEnabledKey));
    EXPECT_FALSE(defaults.boolForKey(ZLVMapView::kMetricsEnabledKey));
    defaults.removeObjectForKey(ZLVMapView::kMetricsEnabledKey);
}

TEST_F(MapViewTest, UsableAddressesLoadTheStyleWithoutAnAddressTimeOut) {
    map->loadStyle();
    loop->runUntilIdle();
    EXPECT_EQ(map->mapboxView()->styleURL(), std::optional<std::string>(kStyleAddress));
    // No tile time-out is running yet either: loadStyle alone does not start it, and this test
    // plays none of the map's own reports.
    EXPECT_FALSE(map->hasLoadingTimeOut());
    // The event comes from loadStyle itself, as the map has reported nothing here.
    EXPECT_EQ(controller->events, (std::vector<std::string>{"will start loading"}));
}

// Addresses the map cannot use: it asks for nothing and reports InvalidUrl 15 s later, once.
TEST_F(MapViewTest, UnusableAddressesReportInvalidUrlOnceAfterFifteenSeconds) {
    // Either address alone is enough to stop the loading: the first two rows leave one of them
    // empty, the others spoil the style's address in form or scheme and keep a good tile address.
    const std::pair<std::string, std::string> addresses[] = {
        {kStyleAddress, ""},
        {"", kTilesAddress},
        {"not an address", kTilesAddress},
        {"ftp://maps.test/style.json", kTilesAddress},
        {"http://maps.test/style.json", kTilesAddress}, // plain http only to this machine
    };
    for (const auto& [style, tiles] : addresses) {
        // The controller outlives each map, so the events of the previous pair would otherwise
        // still be in the list.
        controller->events.clear();
        map = makeMap(std::make_shared<FixedConfigurationManager>(configuration(style, tiles)));
        map->loadStyle();
        // The second call comes while the first one's time-out is pending. It reports its own
        // start, but must not lead to a second failure.
        map->loadStyle();
        loop->runUntilIdle();
        EXPECT_EQ(map->mapboxView()->styleURL(), std::nullopt) << style << " " << tiles;
        EXPECT_EQ(map->currentLoadingReason(), ZLVMapViewLoadingReason::urls);
        // Stops a tenth of a second short of the limit, at 14.9 s, to show that nothing is
        // reported early. The next step completes the 15 s, and the 30 s after that would bring
        // out a repeated report.
        loop->advance(ZLVMapView::kUrlsTimeOutSeconds - 0.1);
        EXPECT_EQ(controller->events, (std::vector<std::string>{"will start loading", "will start loading"}));
        loop->advance(0.1);
        loop->advance(ZLVMapView::kUrlsTimeOutSeconds * 2);
        EXPECT_EQ(controller->events, (std::vector<std::string>{"will start loading", "will start loading",
                                                                "failed: invalid url"}))
            << style << " " << tiles;
        EXPECT_FALSE(map->hasLoadingTimeOut());
    }
}

// loadStyle is not called again after the document changes, so the silence shows that the
// configuration is looked at afresh when the time-out ends; judged by what loadStyle saw, it would
// have failed.
TEST_F(MapViewTest, AddressesThatBecomeUsableInTimeReportNothing) {
    configurationManager->setDocument(configuration(kStyleAddress, ""));
    map->loadStyle();
    loop->runUntilIdle();
    // The map starts loading something meanwhile: the address time-out keeps running, alone.
    map->mapboxView()->reportWillStartLoadingMap();
    // The map's report neither turns the reason into tiles nor adds a second "will start loading"
    // to the events.
    EXPECT_EQ(map->currentLoadingReason(), ZLVMapViewLoadingReason::urls);
    configurationManager->setDocument(configuration(kStyleAddress, kTilesAddress));
    // Twice the tile limit is 60 s, well past the 15 s of the address time-out too, so a late
    // failure of either kind would show.
    loop->advance(ZLVMapView::kTilesTimeOutSeconds * 2);
    EXPECT_EQ(controller->events, (std::vector<std::string>{"will start loading"}));
    EXPECT_FALSE(map->hasLoadingTimeOut());
}

TEST_F(MapViewTest, MapNotFullyDrawnWithinThirtySecondsIsAGenericFailure) {
    map->loadStyle();
    // The style itself arrives and is accepted; only the drawing stays partial, so the reason is
    // tiles and the failure generic, not an invalid address.
    playLoading(sampleStyle(), false);
    EXPECT_FALSE(map->isMapFullyRendered());
    EXPECT_EQ(map->currentLoadingReason(), ZLVMapViewLoadingReason::tiles);
    // Advancing by exactly the limit is enough: the time-out is due at 30 s, not after it.
    loop->advance(ZLVMapView::kTilesTimeOutSeconds);
    EXPECT_EQ(controller->events,
              (std::vector<std::string>{"will start loading", "style loaded", "failed: generic"}));
    // A full rendering later still reports the end of loading.
    map->mapboxView()->reportFinishedRenderingMap(true);
    // The failure does not close the loading, so a map that was only slow can still finish after
    // the controller was told of an error.
    EXPECT_EQ(controller->events.back(), "finished loading");
    EXPECT_TRUE(map->isMapFullyRendered());
}

TEST_F(MapViewTest, FullRenderingInTimeEndsTheTimeOut) {
    map->loadStyle();
    playLoading(sampleStyle());
    EXPECT_FALSE(map->hasLoadingTimeOut());
    EXPECT_EQ(map->currentLoadingReason(), std::nullopt);
    // Goes to 60 s to show that the time-out was cancelled by the full rendering and not just left
    // pending.
    loop->advance(ZLVMapView::kTilesTimeOutSeconds * 2);
    EXPECT_EQ(controller->events,
              (std::vector<std::string>{"will start loading", "style loaded", "finished loading"}));
    EXPECT_TRUE(map->isStyleJsonLoaded());
    EXPECT_TRUE(map->isMapBoundsReady());
    // The map was made hidden; a style that counts and is fully drawn has brought it into view.
    EXPECT_FALSE(map->mapboxView()->isHidden());
}

TEST_F(MapViewTest, OnlyTheSiteStyleCounts) {
    map->loadStyle();
    // The address is replaced behind the view's back, so the reports that follow belong to a style
    // the view did not ask for. All of them are ignored: no event, no change of state, and the map
    // stays hidden.
    map->mapboxView()->setStyleURL(std::string("https://elsewhere.test/style.json"));
    playLoading(sampleStyle());
    EXPECT_EQ(controller->events, (std::vector<std::string>{"will start loading"}));
    EXPECT_TRUE(map->mapboxView()->isHidden());
    EXPECT_FALSE(map->isStyleJsonLoaded());
    EXPECT_FALSE(map->isMapFullyRendered());
}

TEST_F(MapViewTest, SixSourcesInTheirOrder) {
    map->loadStyle();
    playLoading(sampleStyle());
    std::vector<std::string> identifiers;
    // The identifiers are compared as a list, so the order in which the sources are added is part
    // of what the test holds fixed.
    for (const auto& source : map->mapboxView()->style()->sources()) {
        identifiers.push_back(source->identifier());
    }
    EXPECT_EQ(identifiers,
              (std::vector<std::string>{"source_zlv", "source_selected_zlv", "source_annotations_zlv",
                                        "source_path_zlv", "source_custom_annotations_zlv",
                                        "source_custom_features_zlv"}));
    // The lookup gives the general source type; the cast both shows that this one is a vector tile
    // source and gives access to its address.
    const auto tiles = std::dynamic_pointer_cast<ZLVMapVectorTileSource>(
        map->mapboxView()->style()->sourceWithIdentifier("source_zlv"));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->configurationAddress(), kTilesAddress);
    // The source for the selected marker exists but holds no shape yet, so there is no identifier
    // to read.
    EXPECT_EQ(map->selectedMarkerIdentifier(), std::nullopt);
}

// The rate is raised after one complete loading and the list is compared after a second one; with
// the rate the view starts with, the first loading lists nothing although the style is the same.
TEST_F(MapViewTest, MarkerLayersAreListedOnlyWhenAccessibilityElementsAreRefreshed) {
    map->loadStyle();
    playLoading(sampleStyle());
    EXPECT_TRUE(map->markerLayerIdentifiers().empty());
    map->setMapAccessibilityElementsRefreshRate(ZLVMapViewAccessibilityElementsRefreshRate::onRegionChange);
    map->loadStyle();
    playLoading(sampleStyle());
    EXPECT_EQ(map->markerLayerIdentifiers(),
              (std::vector<std::string>{"poi_symbols_zlv", "selected_marker_zlv", "symbol_annotations_zlv"}));
}

TEST_F(MapViewTest, StyleHoldingALibrarySourceIsRefused) {
    auto style = sampleStyle();
    // Takes the identifier of one of the view's own sources, the one for the route, and so clashes
    // with it.
    auto own = std::make_shared<ZLVMapShapeSource>("source_path_zlv");
    style->addSource(own);
    // Must exist before the loading is played, since the line it looks for is written while the
    // sources are being added.
    LogCapture log;
    map->loadStyle();
    playLoading(style);
    // Refusing the sources is a failure, but the rendering still runs on and its end is still
    // reported.
    EXPECT_EQ(controller->events, (std::vector<std::string>{"will start loading", "style loaded",
                                                            "failed: generic", "finished loading"}));
    EXPECT_TRUE(log.contains(ZLVMapView::kDuplicateSourcesLogLine));
    // The sample style has no source of its own, so the one found is the one added above. A count
    // of 1 means the refusal is all or nothing: the five identifiers that do not clash were not
    // added either.
    ASSERT_EQ(map->mapboxView()->style()->sources().size(), 1u);
    EXPECT_EQ(map->mapboxView()->style()->sourceWithIdentifier("source_path_zlv"), own);
}

TEST_F(MapViewTest, RouteColourAndWidthFromTheConfiguration) {
    struct Case {
        std::string configured;
        std::string drawn;
    };
    // The text is one hexadecimal number read from its first character up to the first other one; red,
    // green and blue are its bits 16 to 23, 8 to 15 and 0 to 7.
    const Case cases[] = {
        {"00ff00", "#00FF00"},   {"0080FF", "#0080FF"},
        {"12345", "#012345"},                                 // fewer digits: a smaller number
        {"12AB34 ", "#12AB34"},  {"12AB34xyz", "#12AB34"},    // the number ends at the first other character
        {"FF0080FF", "#0080FF"}, {"ABCDEF012345", "#012345"}, // more digits: the higher bits are no colour
        {"GGGGGG", "#000000"},                                // not hexadecimal: 0, black
        {"#12AB34", "#000000"},                               // a sign is no digit
        {"0x1234", "#000000"},   {" 12AB34", "#000000"},
        {"", "#000000"},
    };
    // "12345" is the number 0x012345, so red is 01, green 23 and blue 45. "FF0080FF" loses its
    // leading FF, which lies above bit 23. A "0x" prefix is not skipped: the number ends at the x
    // with the value 0. A leading space leaves no digit to read at all.
    for (const Case& c : cases) {
        EXPECT_EQ(ZLVMapView::pathColorText(c.configured), c.drawn) << c.configured;
    }
    // The width is a JSON number, not a text. Both values reach the layer through applyPathStyle,
    // which the controller calls when the style has loaded, so the document must be set before
    // that.
    configurationManager->setDocument(
        configuration(kStyleAddress, kTilesAddress, R"({"pathColor": "FF8800", "pathWidth": 6.5})"));
    map->loadStyle();
    playLoading(sampleStyle());
    EXPECT_EQ(layer("path_default_zlv")->property("lineColor"), ZLVMapExpression::constant("#FF8800"));
    EXPECT_EQ(layer("path_default_zlv")->property("lineWidth"), ZLVMapExpression::constant(6.5));
}

TEST_F(MapViewTest, RegionChangeReasonsBecomeEventsInOrder) {
    map->loadStyle();
    playLoading(sampleStyle());
    const auto base = map->mapboxView();
    // A known start for the table, at zoom 18 and facing north. The cases build on each other:
    // each begins where the one before left the camera, so their order matters.
    base->setCenterCoordinate({41.38, 2.17}, 18, 0, false);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"pinch with pan",
         [&] {
             // The reasons are bits and can be combined. The pan bit brings "pan" ahead of
             // "changed"; the move from zoom 18 to 18.5 brings "zoom" after it, and "scroll"
             // closes the list.
             base->changeRegionByGesture(ZLVMapCameraChangeReason::kGesturePinch |
                                             ZLVMapCameraChangeReason::kGesturePan,
                                         {41.3801, 2.1701}, 18.5, 0);
         },
         {"pan", "changed", "zoom", "scroll"}},
        {"programmatic",
         [&] {
             // The zoom goes back from 18.5 to 18 and the centre moves, yet only "changed" is
             // expected: without a gesture the finer events are not sent.
             base->setCenterCoordinate({41.381, 2.171}, 18, 0, false);
         },
         {"changed"}},
        {"rotation",
         [&] {
             // Centre and zoom are those the previous case left, so the direction is the only
             // thing that changes.
             base->changeRegionByGesture(ZLVMapCameraChangeReason::kGestureRotate, {41.381, 2.171}, 18, 90);
         },
         {"changed", "rotate 90"}},
        {"reset to north",
         [&] {
             base->resetNorth();
             // Turning back to north is animated, so the loop has to run past the animation's end
             // before the events are compared.
             loop->advance(ZLVBaseMapView::kAnimationDurationSeconds * 2);
         },
         {"changed", "rotate 0"}},
        {"double tap zoom",
         [&] {
             base->changeRegionByGesture(ZLVMapCameraChangeReason::kGestureZoomIn, {41.381, 2.171}, 19, 0);
         },
         {"changed", "zoom"}},
    };
    for (const Case& c : cases) {
        // Also drops the events of the loading and of the first camera move.
        controller->events.clear();
        c.change();
        EXPECT_EQ(controller->events, c.events) << c.name;
        // The flag is up only while a change is under way; left standing, it would make the view
        // look as if it were still moving.
        EXPECT_FALSE(map->isMapRegionChanging()) << c.name;
    }
}

TEST_F(MapViewTest, RouteIsDrawnClearedAndDrawnAgainAfterAReload) {
    const std::vector<ZLVLocationCoordinate2D> line{{41.38, 2.17}, {41.3802, 2.17}, {41.3802, 2.1703}};
    // Level index 2, building 10 and site 1, in that order; they come back below as the shape's
    // "lvl", "bid" and "sid".
    const ZLVMapViewPath route(line, ZLVMapViewLevel(2, 10, 1));
    // Set before the style: drawn once the style and its sources are there.
    map->setPath(route);
    map->loadStyle();
    playLoading(sampleStyle());
    // The source is looked up at each call because a reload replaces the style and the sources
    // with it; a pointer kept from the first loading would show the old route.
    const auto drawnShape = [this] {
        return std::dynamic_pointer_cast<ZLVMapShapeSource>(
                   map->mapboxView()->style()->sourceWithIdentifier("source_path_zlv"))
            ->shape();
    };
    ASSERT_TRUE(drawnShape());
    EXPECT_EQ(drawnShape()->kind(), ZLVMapFeature::Kind::polyline);
    EXPECT_EQ(drawnShape()->coordinates(), line);
    EXPECT_EQ(drawnShape()->attributes(), (ZLVMapAttributes{{"lvl", 2}, {"bid", 10}, {"sid", 1}}));
    EXPECT_TRUE(layer("path_default_zlv")->isVisible());

    // An equal route changes nothing at all.
    const uint64_t revision = map->mapboxView()->style()->revision();
    map->setPath(ZLVMapViewPath(line, ZLVMapViewLevel(2, 10, 1)));
    // The revision is compared because drawing the same line again would leave a shape that looks
    // just the same.
    EXPECT_EQ(map->mapboxView()->style()->revision(), revision);

    // One coordinate clears it.
    map->setPath(ZLVMapViewPath({{41.38, 2.17}}, ZLVMapViewLevel(2, 10, 1)));
    // A line needs two points, so a route of one coordinate is treated like no route: the shape
    // goes and the layer is hidden.
    EXPECT_EQ(drawnShape(), std::nullopt);
    EXPECT_FALSE(layer("path_default_zlv")->isVisible());
    // Absent, twice: cleared once.
    map->setPath(route);
    map->setPath(std::nullopt);
    // Taken after the first clearing, so that only the second one is measured.
    const uint64_t cleared = map->mapboxView()->style()->revision();
    map->setPath(std::nullopt);
    EXPECT_EQ(map->mapboxView()->style()->revision(), cleared);

    // A reload (a retry) brings a new style: the same route is drawn on it again.
    map->setPath(route);
    // setPath is not called after this, so the route drawn below comes from what the view itself
    // remembers.
    map->loadStyle();
    playLoading(sampleStyle());
    ASSERT_TRUE(drawnShape());
    EXPECT_EQ(drawnShape()->coordinates(), line);
    EXPECT_TRUE(layer("path_default_zlv")->isVisible());
}

TEST_F(MapViewTest, LevelFilterOnEveryLibraryLayer) {
    // Before any style: nothing is stored.
    map->setLevelFilter(3, {7, 9});
    // Unlike a route set before the style, a level set too early is dropped and not kept for
    // later; this is why the controller sets it in its style callback.
    EXPECT_EQ(map->currentLevelIndex(), std::nullopt);

    map->loadStyle();
    playLoading(sampleStyle());
    // Gives one layer a filter of its own next to an older level, to show that only the level part
    // is exchanged.
    layer("units_fill_zlv")
        ->setPredicate(ZLVMapPredicate::andPredicate(
            {ZLVMapPredicate::orPredicate(
                 {ZLVMapPredicate::equalTo("fid", "a"), ZLVMapPredicate::equalTo("fid", "b")}),
             ZLVMapLevelFilter::levelPredicate(2)}));
    map->setLevelFilter(3, {7, 9});
    EXPECT_EQ(map->currentLevelIndex(), 3);
    EXPECT_EQ(map->currentBuildingsIds(), (std::vector<int32_t>{7, 9}));
    const ZLVMapPredicate level =
        *ZLVMapLevelFilter::levelAndBuildingPredicate(3, std::vector<int32_t>{7, 9});
    // The filter was (fid a or fid b) and level 2. The level 2 member is taken out, the choice of
    // features stays first and the new level is added at the end.
    EXPECT_EQ(
        *layer("units_fill_zlv")->predicate(),
        ZLVMapPredicate::andPredicate({ZLVMapPredicate::orPredicate({ZLVMapPredicate::equalTo("fid", "a"),
                                                                     ZLVMapPredicate::equalTo("fid", "b")}),
                                       level}));
    for (const auto& styleLayer : map->mapboxView()->style()->layers()) {
        EXPECT_TRUE(styleLayer->isVisible()) << styleLayer->identifier();
        if (styleLayer->identifier() != "units_fill_zlv") {
            // These layers hold nothing but the level, and it is still wrapped in an "and" of one
            // member.
            EXPECT_EQ(*styleLayer->predicate(), ZLVMapPredicate::andPredicate({level}))
                << styleLayer->identifier();
        }
    }

    // No building: neither the stored level nor any layer changes.
    const uint64_t revision = map->mapboxView()->style()->revision();
    // An empty list of buildings makes the whole call void, including the new level index 4.
    map->setLevelFilter(4, {});
    EXPECT_EQ(map->currentLevelIndex(), 3);
    EXPECT_EQ(map->mapboxView()->style()->revision(), revision);
}

TEST_F(MapViewTest, MarkerFilterAbsentEmptyAndOneMarker) {
    // The controller applies level 1 in building 10 at each style load, so a reload below returns
    // to level 1 even though level 2 was set in between.
    controller->level = {{1, {10}}};
    map->loadStyle();
    playLoading(sampleStyle());
    const ZLVMapPredicate level1 = *ZLVMapLevelFilter::levelAndBuildingPredicate(1, std::vector<int32_t>{10});
    const ZLVMapPredicate level2 = *ZLVMapLevelFilter::levelAndBuildingPredicate(2, std::vector<int32_t>{10});
    const ZLVMapPredicate markerA = ZLVMapPredicate::orPredicate({ZLVMapPredicate::equalTo("fid", "a")});
    // Takes the filters as text so that a mismatch prints readably. Each symbol layer's predicate
    // is dereferenced, so a level filter must already be in place.
    const auto symbolFilters = [this] {
        std::vector<std::string> filters;
        for (const auto& styleLayer : map->mapboxView()->style()->layers()) {
            if (styleLayer->kind() == ZLVMapStyleLayer::Kind::symbol) {
                filters.push_back(styleLayer->predicate()->description());
            }
        }
        return filters;
    };
    // The expected text is the same for each of the three symbol layers, and the order of the
    // members counts: the same members the other way round would not match.
    const auto everySymbolLayer = [](std::vector<ZLVMapPredicate> members) {
        return std::vector<std::string>(3, ZLVMapPredicate::andPredicate(std::move(members)).description());
    };
    ASSERT_EQ(symbolFilters().size(), 3u);

    map->setFilteredMarkerSet(std::set<std::string>{});
    // An empty set restricts nothing. It does not mean that no marker may be shown.
    EXPECT_EQ(symbolFilters(), everySymbolLayer({level1}));
    map->setFilteredMarkerSet(std::set<std::string>{"a"});
    // The level was there first, so the marker choice is added behind it.
    EXPECT_EQ(symbolFilters(), everySymbolLayer({level1, markerA}));
    // The fill layers keep their level filter alone.
    EXPECT_EQ(*layer("units_fill_zlv")->predicate(), ZLVMapPredicate::andPredicate({level1}));

    // A new level keeps the markers; a reload brings the markers back.
    map->setLevelFilter(2, {10});
    // The order turns round because the new level replaces the old one at the end: from level 1,
    // marker a, the level is removed, marker a remains and level 2 follows.
    EXPECT_EQ(symbolFilters(), everySymbolLayer({markerA, level2}));
    map->loadStyle();
    playLoading(sampleStyle());
    // On the fresh style the remembered markers are put in before the controller sets its level,
    // hence the marker first again.
    EXPECT_EQ(symbolFilters(), everySymbolLayer({markerA, level1}));

    map->setFilteredMarkerSet(std::nullopt);
    EXPECT_EQ(symbolFilters(), everySymbolLayer({level1}));
}

TEST_F(MapViewTest, CameraKeepsItsDirectionAndTheSelectedMarkerIsRead) {
    map->loadStyle();
    playLoading(sampleStyle());
    const auto base = map->mapboxView();
    // setCenter takes no direction, so a value other than north is set beforehand to show that the
    // call keeps it.
    base->setDirection(30, false);
    map->setCenter({41.38, 2.17}, 18, false);
    EXPECT_EQ(base->centerCoordinate(), (ZLVLocationCoordinate2D{41.38, 2.17}));
    EXPECT_EQ(base->zoomLevel(), 18);
    EXPECT_EQ(base->direction(), 30);

    // No box: only the completion, at once.
    bool completed = false;
    map->setVisibleBounds(nullptr, false, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(base->centerCoordinate(), (ZLVLocationCoordinate2D{41.38, 2.17}));
    // The corners lie 0.001 degrees either side of 41.38 and 2.17, so the camera should settle on
    // the same centre as before.
    map->setVisibleBounds(ZLVBoundingBox::initWithNorthEast({41.381, 2.171}, {41.379, 2.169}), false);
    // Fitting a box goes through the map's projection, so the centre is not exact to the last bit.
    // The tolerance of 1e-6 degrees is about 11 cm of latitude.
    EXPECT_NEAR(base->centerCoordinate().latitude, 41.38, 1e-6);
    EXPECT_NEAR(base->centerCoordinate().longitude, 2.17, 1e-6);

    // The selected marker is the "fid" text of the point the controller put in its source.
    ZLVMapFeature selected = ZLVMapFeature::point({41.38, 2.17});
    selected.setAttribute("fid", "shop-7");
    map->selectedMarkerSource()->setShape(selected);
    EXPECT_EQ(map->selectedMarkerIdentifier(), "shop-7");
    // The same attribute as a number is not turned into "7"; only a text counts as an identifier.
    selected.setAttribute("fid", 7);
    map->selectedMarkerSource()->setShape(selected);
    EXPECT_EQ(map->selectedMarkerIdentifier(), std::nullopt);
}

// Keeps each call's fixes as a list of their own, so a test can tell one call with three fixes
// from three calls with one.
struct HeardPositions : ZLVMapLocationManagerDelegate {
    std::vector<std::vector<ZLVLocationFix>> locations;
    std::vector<ZLVHeading> headings;
    void locationManagerDidUpdateLocations(ZLVMapLocationManager&,
                                           const std::vector<ZLVLocationFix>& fixes) override {
        locations.push_back(fixes);
    }
    void locationManagerDidUpdateHeading(ZLVMapLocationManager&, const ZLVHeading& heading) override {
        headings.push_back(heading);
    }
};

TEST_F(MapViewTest, UserPositionReachesTheMapOnTheNextTurn) {
    auto heard = std::make_shared<HeardPositions>();
    // Takes the map's place as the listener, so what is recorded is exactly what the map would be
    // given.
    map->locationManager()->setDelegate(heard);
    map->updateUserLocations({});
    // An empty list carries no position and leaves the last one unset.
    EXPECT_EQ(map->lastLocationUpdate(), std::nullopt);

    const std::vector<ZLVLocationFix> fixes{
        {41.38, 2.17, 3, 1}, {41.3801, 2.17, 3, 2}, {41.3802, 2.17, 3, 3}};
    map->updateUserLocations(fixes);
    map->updateUserHeading({90, 92});
    ASSERT_TRUE(map->lastLocationUpdate());
    // The last fix of the list, the one stamped 3, becomes the last known position.
    EXPECT_EQ(map->lastLocationUpdate()->timestampSeconds, 3);
    EXPECT_EQ(map->lastHeadingUpdate()->trueHeading, 92);
    // The last values are already set at this point, but the listener hears nothing until the loop
    // turns: delivery is queued and not made from within the update call.
    EXPECT_TRUE(heard->locations.empty());
    EXPECT_TRUE(heard->headings.empty());
    loop->runUntilIdle();
    // The three fixes arrive together in one call and in their order, the one stamped 1 first.
    ASSERT_EQ(heard->locations.size(), 1u);
    EXPECT_EQ(heard->locations[0].size(), 3u);
    EXPECT_EQ(heard->locations[0][0].timestampSeconds, 1);
    ASSERT_EQ(heard->headings.size(), 1u);

    // The map itself takes them as its user's place.
    map->locationManager()->setDelegate(map->mapboxView());
    // Asks the map to show the user before the next position is sent, so that it is there to be
    // taken up.
    map->mapboxView()->setShowsUserLocation(true);
    map->updateUserLocations({{41.3803, 2.17, 3, 4}});
    loop->runUntilIdle();
    ASSERT_TRUE(map->mapboxView()->userLocation());
    ASSERT_TRUE(map->mapboxView()->userLocation()->location());
    EXPECT_EQ(map->mapboxView()->userLocation()->location()->timestampSeconds, 4);
}

} // namespace
