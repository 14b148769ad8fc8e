// Map markers: which markers the visibility handler puts on the map by level, zoom and region, how it
// asks the map (one add and one remove per update, nothing for equal settings), and the views the map
// view gives their annotations.
#include "ui/map/ZLVMapMarkerViewsVisibilityHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVSite.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapAnnotationView.h"
#include "platform/ui/views/ZLVUIRecorder.h"
#include "support/HandMadeSites.h"
#include "ui/map/ZLVMapAnnotation.h"
#include "ui/map/ZLVMapMarker.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewBounds.h"

namespace {

using hand_made_sites::makeSite;

std::shared_ptr<ZLVMapViewBounds> boundsOf(double south, double west, double north, double east) {
    return ZLVMapViewBounds::fromCoordinateBounds({{south, west}, {north, east}});
}

// The annotation calls the map heard since the last look, as "add n" and "remove n".
std::vector<std::string> takeAnnotationCalls() {
    std::vector<std::string> calls;
    for (const auto& entry : ZLVUIRecorder::shared().entries()) {
        if (entry.call == "addAnnotations") {
            calls.push_back("add " + entry.detail);
        } else if (entry.call == "removeAnnotations") {
            calls.push_back("remove " + entry.detail);
        }
    }
    ZLVUIRecorder::shared().clear();
    return calls;
}

class MapMarkersTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        ZLVUIRecorder::shared().clear();
        // Buildings 10 (levels 0 and 1) and 11 (level 1) of one site.
        site =
            ZLVSite::initWithSite(makeSite(1, {{10, {10, 20, 12, 22}, {0, 1}}, {11, {10, 22, 12, 24}, {1}}}));
        const auto first = site->buildings()[0]->levels();
        groundOf10 = first[0];
        firstOf10 = first[1];
        firstOf11 = site->buildings()[1]->levels()[0];
    }

    std::shared_ptr<ZLVMapMarker> marker(ZLVLocationCoordinate2D at,
                                         std::shared_ptr<ZLVLevel> level = nullptr,
                                         std::optional<double> maximum = std::nullopt,
                                         std::optional<double> minimum = std::nullopt,
                                         const std::string& reuse = "pin") {
        auto view = std::make_shared<ZLVView>(ZLVRect{0, 0, 24, 32});
        return ZLVMapMarker::create(view, at, std::move(level), reuse, maximum, minimum);
    }
    bool onMap(const std::shared_ptr<ZLVMapMarker>& marker) const {
        const auto& annotations = map->mapboxView()->annotations();
        return std::find(annotations.begin(), annotations.end(), marker->mapAnnotation()) !=
               annotations.end();
    }

    std::shared_ptr<ZLVMapView> map = ZLVMapView::create({0, 0, 390, 844}, nullptr);
    ZLVMapMarkerViewsVisibilityHandler handler{map};
    std::shared_ptr<ZLVSite> site; // keeps the levels' buildings
    std::shared_ptr<ZLVLevel> groundOf10;
    std::shared_ptr<ZLVLevel> firstOf10;
    std::shared_ptr<ZLVLevel> firstOf11;
};

TEST_F(MapMarkersTest, AMarkerIsMadeWithItsAnnotationAndMapLevel) {
    const auto pin = marker({11, 21}, firstOf10, 19.0, 16.0);
    ASSERT_TRUE(pin->mapAnnotation());
    EXPECT_EQ(pin->mapAnnotation()->marker(), pin);
    EXPECT_FALSE(pin->mapAnnotation()->isVisible());
    EXPECT_EQ(pin->mapAnnotation()->coordinate(), (ZLVLocationCoordinate2D{11, 21}));
    EXPECT_EQ(pin->mapLevel(), ZLVMapViewLevel(1, 10, 1));
    EXPECT_EQ(marker({11, 21})->mapLevel(), std::nullopt);

    // From a location: its coordinate and level.
    const auto location = ZLVLocation::initWithCoordinate({11.5, 21.5}, firstOf11);
    const auto placed = ZLVMapMarker::create(nullptr, *location, "pin", std::nullopt, std::nullopt);
    EXPECT_EQ(placed->coordinate(), (ZLVLocationCoordinate2D{11.5, 21.5}));
    EXPECT_EQ(placed->mapLevel(), ZLVMapViewLevel(1, 11, 1));

    // The annotation holds its marker weakly.
    auto dropped = marker({11, 21});
    const auto orphan = dropped->mapAnnotation();
    dropped.reset();
    EXPECT_FALSE(orphan->marker());
}

TEST_F(MapMarkersTest, LevelAndZoomTestsCompareIndicesAndIncludeTheLimits) {
    // The handler's level index 0, then 1 of the other building: only indices count.
    const auto onFirst = marker({11, 21}, firstOf10);
    const auto everywhere = marker({11, 21});
    handler.setLevel(groundOf10);
    handler.addMarkers({onFirst, everywhere});
    EXPECT_FALSE(onMap(onFirst));
    EXPECT_TRUE(onMap(everywhere));
    handler.setLevel(firstOf11);
    EXPECT_TRUE(onMap(onFirst));
    handler.setLevel(nullptr);
    EXPECT_FALSE(onMap(onFirst));
    EXPECT_TRUE(onMap(everywhere));

    // Zoom limits, each included. Before the first zoom level no limit hides a marker.
    const auto upTo18 = marker({11, 21}, nullptr, 18.0, std::nullopt);
    const auto from16 = marker({11, 21}, nullptr, std::nullopt, 16.0);
    handler.addMarkers({upTo18, from16});
    EXPECT_TRUE(onMap(upTo18));
    EXPECT_TRUE(onMap(from16));
    struct Case {
        double zoom;
        bool upTo18Shown;
        bool from16Shown;
    };
    const Case cases[] = {{18, true, true}, {18.01, false, true}, {16, true, true}, {15.99, true, false}};
    for (const Case& c : cases) {
        handler.setZoomLevel(c.zoom);
        EXPECT_EQ(onMap(upTo18), c.upTo18Shown) << c.zoom;
        EXPECT_EQ(onMap(from16), c.from16Shown) << c.zoom;
        EXPECT_EQ(upTo18->mapAnnotation()->isVisible(), c.upTo18Shown) << c.zoom;
    }
}

TEST_F(MapMarkersTest, TheRegionTestedIsTwiceTheVisibleOneWestAndSouthEdgesIncluded) {
    // Latitudes 10 to 12 and longitudes 20 to 22 visible: 9 to 13 and 19 to 23 tested.
    handler.setBounds(boundsOf(10, 20, 12, 22));
    ASSERT_TRUE(handler.convertedBounds());
    EXPECT_EQ(handler.convertedBounds()->southWestCoordinate(), (ZLVCoordinate{9, 19}));
    EXPECT_EQ(handler.convertedBounds()->northEastCoordinate(), (ZLVCoordinate{13, 23}));

    struct Case {
        double latitude;
        double longitude;
        bool shown;
    };
    const Case cases[] = {{12.9, 21, true}, {9, 21, true},  {13, 21, false},
                          {8.9, 21, false}, {11, 19, true}, {11, 23, false}};
    for (const Case& c : cases) {
        const auto pin = marker({c.latitude, c.longitude});
        handler.addMarkers({pin});
        EXPECT_EQ(onMap(pin), c.shown) << c.latitude << ", " << c.longitude;
    }

    // Before the first region, and after bounds whose enlargement leaves the globe, the region hides
    // nothing.
    ZLVMapMarkerViewsVisibilityHandler fresh(map);
    const auto far = marker({50, 60});
    fresh.addMarkers({far});
    EXPECT_TRUE(far->mapAnnotation()->isVisible());
    handler.setBounds(boundsOf(80, 20, 89, 22));
    EXPECT_FALSE(handler.convertedBounds());
    EXPECT_EQ(ZLVMapMarkerViewsVisibilityHandler::enlargedBounds(*boundsOf(-89, -179, 89, 179)), nullptr);
}

TEST_F(MapMarkersTest, EachUpdateAsksTheMapOnceToAddAndOnceToRemoveAndEqualSettingsNothing) {
    handler.setZoomLevel(17);
    handler.setLevel(groundOf10);
    handler.setBounds(boundsOf(10, 20, 12, 22));
    takeAnnotationCalls();

    const auto ground = marker({11, 21}, groundOf10);
    const auto first = marker({11, 21.5}, firstOf10);
    const auto second = marker({11.5, 21}, firstOf10);
    handler.addMarkers({ground, first, second, ground});
    EXPECT_EQ(handler.markers().size(), 3u);
    EXPECT_EQ(takeAnnotationCalls(), (std::vector<std::string>{"add 1", "remove 0"}));

    // The same marker again: an update of no marker (two empty calls). The same level, zoom and bounds:
    // no update at all.
    handler.addMarkers({ground});
    handler.setLevel(groundOf10);
    handler.setZoomLevel(17);
    handler.setBounds(boundsOf(10, 20, 12, 22));
    EXPECT_EQ(takeAnnotationCalls(), (std::vector<std::string>{"add 0", "remove 0"}));

    // Level 1: two shown and one hidden, in one call each.
    handler.setLevel(firstOf10);
    EXPECT_EQ(takeAnnotationCalls(), (std::vector<std::string>{"add 2", "remove 1"}));
    // A pan that changes nothing costs one empty add and one empty remove.
    handler.setBounds(boundsOf(10.1, 20.1, 12.1, 22.1));
    EXPECT_EQ(takeAnnotationCalls(), (std::vector<std::string>{"add 0", "remove 0"}));

    // Removed: off the map and staying off through later changes, until added again.
    handler.removeMarkers({first, marker({11, 21})});
    EXPECT_EQ(takeAnnotationCalls(), (std::vector<std::string>{"remove 1"}));
    EXPECT_FALSE(onMap(first));
    EXPECT_FALSE(first->mapAnnotation()->isVisible());
    handler.setLevel(groundOf10);
    handler.setLevel(firstOf10);
    handler.setZoomLevel(18);
    EXPECT_FALSE(onMap(first));
    handler.addMarkers({first});
    EXPECT_TRUE(onMap(first));
}

TEST_F(MapMarkersTest, WithoutTheMapViewOnlyTheFlagsChange) {
    auto gone = ZLVMapView::create({0, 0, 390, 844}, nullptr);
    ZLVMapMarkerViewsVisibilityHandler orphan(gone);
    gone.reset();
    takeAnnotationCalls();

    const auto pin = marker({11, 21}, firstOf10);
    orphan.addMarkers({pin});
    EXPECT_FALSE(pin->mapAnnotation()->isVisible());
    orphan.setLevel(firstOf10);
    EXPECT_TRUE(pin->mapAnnotation()->isVisible());
    orphan.removeMarkers({pin});
    EXPECT_FALSE(pin->mapAnnotation()->isVisible());
    EXPECT_TRUE(takeAnnotationCalls().empty());
}

TEST_F(MapMarkersTest, TheMapShowsTheMarkersViewAndReusesViewsByIdentifier) {
    const auto first = marker({11, 21});
    handler.addMarkers({first});
    const auto shown = map->mapboxView()->viewForAnnotation(first->mapAnnotation().get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->reuseIdentifier(), "pin");
    EXPECT_EQ(shown->frame().size, first->view()->frame().size); // placed on its coordinate by the map
    ASSERT_EQ(shown->subviews().size(), 1u);
    EXPECT_EQ(shown->subviews().front(), first->view());
    EXPECT_EQ(shown->annotation(), first->mapAnnotation());

    // Taken off, its view waits for reuse: the next marker of that identifier gets it.
    handler.removeMarkers({first});
    const auto next = marker({11.2, 21.2});
    handler.addMarkers({next});
    EXPECT_EQ(map->mapboxView()->viewForAnnotation(next->mapAnnotation().get()), shown);
    EXPECT_EQ(shown->annotation(), next->mapAnnotation());
}

} // namespace
