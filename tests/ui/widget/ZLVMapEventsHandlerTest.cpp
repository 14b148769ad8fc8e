// The widget's answers to its map's events, on a widget shown with the library Off: the one failure
// popup at a time and its retry, taps on markers and on the map, and the site, building and level the
// widget takes from level changes and from what comes into the map's focus area.
#include "ui/widget/ZLVMapEventsHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MapWidgetLayoutFixture.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "platform/ui/controls/ZLVButton.h"
#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapLoadingFailure.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewAnnotation.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/widget/ZLVLoadingView.h"

namespace {

using map_widget_test::drawerOf;
using map_widget_test::popupsOver;
using map_widget_test::popupTitlesOver;

// Each test plays the map itself: it calls the listener functions of the widget's own handler with
// the widget's own map controller, then reads the outcome back from the widget, the map, the
// search controller and the popups. Levels and buildings passed in are looked up in the two sites
// held here, so an event and its expectation name the same objects. show() comes first in each
// test, and the events within a test build on the state left by the ones before.
class MapEventsHandlerTest : public map_widget_test::MapWidgetLayoutFixture {
protected:
    // Dereferences the handler unchecked, so the widget must have one whenever a test sends an
    // event.
    ZLVMapEventsListener& events() const { return *widget->mapEventsHandler(); }
    ZLVMapViewController& map() const { return *widget->mapViewController(); }

    // Level `index` of building `building` of the sites below.
    std::shared_ptr<ZLVLevel> level(int32_t building, int32_t index) const {
        // Matches the level's index, not its position in the list: level(21, 0) is the second
        // entry of building 21, whose indexes are {3, 0}. The sites are searched in turn, so
        // building identifiers must differ between them.
        for (const auto& site : {mall, annex}) {
            for (const auto& each : site->buildings()) {
                if (each->internalIdentifier() != building) {
                    continue;
                }
                for (const auto& candidate : each->levels()) {
                    if (candidate->index() == index) {
                        return candidate;
                    }
                }
            }
        }
        // A pair that does not exist gives null, for example level(20, 0). expectAt dereferences
        // its argument, so its callers must name existing levels.
        return nullptr;
    }
    std::shared_ptr<ZLVBuilding> building(int32_t identifier) const {
        for (const auto& site : {mall, annex}) {
            for (const auto& each : site->buildings()) {
                if (each->internalIdentifier() == identifier) {
                    return each;
                }
            }
        }
        return nullptr;
    }
    // Site and building are derived from the expected level's parents, so one level is enough to
    // check the whole chain on the widget as well as the map. A failed ASSERT_ leaves only this
    // helper; the calling test runs on.
    void expectAt(const std::shared_ptr<ZLVLevel>& expected) const {
        ASSERT_TRUE(widget->level());
        EXPECT_TRUE(widget->level()->isEqual(*expected));
        EXPECT_TRUE(widget->building()->isEqual(*expected->building()));
        EXPECT_TRUE(widget->site()->isEqual(*expected->building()->site()));
        ASSERT_TRUE(map().level());
        EXPECT_TRUE(map().level()->isEqual(*expected));
    }

    // The tests rely on its building 10 having levels with the indexes 0, 1 and 2.
    std::shared_ptr<ZLVSite> mall = ZLVSite::initWithSite(siteRecord);
    // Building 20 without an index-0 level, 21 with one, 22 with neither 0 nor 1.
    std::shared_ptr<ZLVSite> annex = ZLVSite::initWithSite(
        hand_made_sites::makeSite(13, {{20, {41.3900, 2.1700, 41.3910, 2.1716}, {1, 2}},
                                       {21, {41.3920, 2.1700, 41.3930, 2.1716}, {3, 0}},
                                       {22, {41.3940, 2.1700, 41.3950, 2.1716}, {2, 3}}}));
};

TEST_F(MapEventsHandlerTest, OneFailurePopupAtATimeChosenByTheErrorAndItsActionRetries) {
    show();
    // Starting from none makes the later counts absolute: a size of 1 can only be the failure's
    // own popup.
    ASSERT_TRUE(popupsOver(*widget).empty());
    events().mapDidFailToLoadWith(map(), ZLVMapLoadingFailure::Generic);
    settle();
    EXPECT_EQ(popupTitlesOver(*widget), std::vector<std::string>{"There was a problem loading the map."});
    // A different error, whose own title is checked further down, once the first popup has gone.
    events().mapDidFailToLoadWith(map(), ZLVMapLoadingFailure::InvalidUrl);
    settle();
    EXPECT_EQ(popupsOver(*widget).size(), 1u) << "no second popup while one shows";

    // The action retries: without usable style addresses the map waits for them; the popup closes.
    widget->mapFailedToLoadPopup()->actionButtonTapped(*std::make_shared<ZLVButton>());
    loop->advance(1);
    settle();
    EXPECT_EQ(map().mapView()->currentLoadingReason(), ZLVMapViewLoadingReason::urls);
    EXPECT_TRUE(popupsOver(*widget).empty());
    // The widget's reference must go along with the popup on screen; the next failure then gets a
    // popup of its own.
    EXPECT_FALSE(widget->mapFailedToLoadPopup());

    events().mapDidFailToLoadWith(map(), ZLVMapLoadingFailure::InvalidUrl);
    settle();
    EXPECT_EQ(popupTitlesOver(*widget), std::vector<std::string>{"Map not available."});
    // Closing without the action button must clear the way too, or the unknown error below would
    // show nothing.
    widget->mapFailedToLoadPopup()->hide(false);
    settle();

    // An error outside the known failures is the generic one.
    events().mapDidFailToLoadWith(map(), static_cast<ZLVMapLoadingFailure>(42));
    settle();
    EXPECT_EQ(popupTitlesOver(*widget), std::vector<std::string>{"There was a problem loading the map."});
}

// Start, failure and end are sent by hand in that order, so that the loading view and the popup
// are up together before the end has to remove both.
TEST_F(MapEventsHandlerTest, LoadingShowsTheLoadingViewAndItsEndTakesItAndTheFailurePopupAway) {
    show();
    events().mapDidStartLoading(map());
    // The loading view belongs to the map's controller, not to the widget's. Holding the pointer
    // keeps the view alive past its removal, so its superview can still be asked for at the end.
    const auto loading = ZLVLoadingView::loadingView(widget->mapViewController());
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->superview());
    EXPECT_TRUE(components().isLoadingViewPresent());
    events().mapDidFailToLoadWith(map(), ZLVMapLoadingFailure::Generic);
    settle();
    EXPECT_TRUE(loading->superview()) << "a failure leaves it";
    // Without a popup here, the empty list expected after the end of loading would prove nothing.
    ASSERT_EQ(popupsOver(*widget).size(), 1u);

    events().mapDidEndLoading(map());
    loop->advance(1);
    settle();
    EXPECT_FALSE(loading->superview());
    EXPECT_FALSE(components().isLoadingViewPresent());
    EXPECT_TRUE(popupsOver(*widget).empty());
    EXPECT_FALSE(widget->mapFailedToLoadPopup());
}

TEST_F(MapEventsHandlerTest, TapsShowAndCloseDetailsButNotDuringPathFinding) {
    show();
    // Set to expanded beforehand so that the tap's change to collapsed can be seen.
    widget->setPreferredSearchViewControllerDrawerState(ZLVDrawerState::expanded);
    const auto annotation = std::make_shared<ZLVMapViewAnnotation>(
        "pin", ZLVLocationCoordinate2D{41.3805, 2.1705}, std::nullopt, "Pin");
    events().mapDidReceiveTapOnMarker(map(), annotation);
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base()) << "not a point of interest";

    events().mapDidReceiveTapOnMarker(map(), std::make_shared<ZLVFeatureMapViewMarker>(cafe));
    finishMoves();
    // Compares the whole state including its point of interest, whereas the value() checks below
    // compare only the case.
    ASSERT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
    EXPECT_EQ(widget->preferredSearchViewControllerDrawerState(), ZLVDrawerState::collapsed);
    ASSERT_TRUE(widget->level());
    EXPECT_TRUE(widget->level()->isEqual(*level(10, 1))) << "the POI's level";

    // Closed by a call, the drawer keeps the state on a tap; open, a tap returns to base.
    auto* drawer = drawerOf(widget->poiDetailViewController());
    ASSERT_NE(drawer, nullptr);
    drawer->moveToState(ZLVDrawerState::closed, false);
    events().mapDidReceiveTap(map());
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::poiDetails);
    // The same drawer object is still in place, so the tap did not rebuild the details.
    ASSERT_EQ(drawerOf(widget->poiDetailViewController()), drawer);
    drawer->moveToState(ZLVDrawerState::collapsed, false);
    events().mapDidReceiveTap(map());
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base());

    const auto guidance = session();
    widget->startPathFinding(guidance, cafe);
    finishMoves();
    ASSERT_TRUE(widget->pathFindingViewController());
    // Both kinds of tap changed the layout earlier in this test; now neither may replace the path
    // finding or its session.
    events().mapDidReceiveTapOnMarker(map(), std::make_shared<ZLVFeatureMapViewMarker>(shoes));
    events().mapDidReceiveTap(map());
    finishMoves();
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::pathFinding);
    EXPECT_EQ(widget->layoutState().pathSession(), guidance);
}

TEST_F(MapEventsHandlerTest, LevelChangeMovesTheWidgetTheMapAndTheSearchSite) {
    show();
    events().mapDidChangeLevel(map(), level(10, 2));
    expectAt(level(10, 2));
    ASSERT_TRUE(widget->searchViewController()->site());
    EXPECT_TRUE(widget->searchViewController()->site()->isEqual(*mall));

    // Building 21 belongs to the other site, so this one event has to move level, building and
    // site together, and the search with them.
    events().mapDidChangeLevel(map(), level(21, 3));
    expectAt(level(21, 3));
    EXPECT_TRUE(widget->searchViewController()->site()->isEqual(*annex));
}

TEST_F(MapEventsHandlerTest, BuildingsInFocusKeepOrMatchTheLevel) {
    show();
    // The first pair is the level the widget starts from, focus lists building identifiers in the
    // order the map reports them, and the last pair is the level expected afterwards.
    struct Case {
        const char* name;
        int32_t fromBuilding, fromIndex;
        std::vector<int32_t> focus;
        int32_t toBuilding, toIndex;
    };
    // In the first case 20 is listed before 10, yet the current building 10 wins. From index 2,
    // building 21 with {3, 0} gives 0 although 3 is listed first. From index 0, building 22 with
    // {2, 3} has neither 0 nor a match, so its first entry, 2, is taken.
    const std::vector<Case> cases = {
        {"the current building stays in focus", 10, 2, {20, 10}, 10, 2},
        {"a new building with the same index", 10, 1, {20}, 20, 1},
        {"a new building without it: index 0", 10, 2, {21}, 21, 0},
        {"neither: the first level", 10, 0, {22}, 22, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets its own starting level, so the outcome of one does not leak into the
        // next.
        events().mapDidChangeLevel(map(), level(c.fromBuilding, c.fromIndex));
        std::vector<std::shared_ptr<ZLVBuilding>> focus;
        for (const int32_t identifier : c.focus) {
            focus.push_back(building(identifier));
        }
        // The site list is empty, so the site that expectAt checks can only follow from the
        // building.
        events().mapDidDetectSitesOnFocus(map(), {}, focus);
        expectAt(level(c.toBuilding, c.toIndex));
    }
}

TEST_F(MapEventsHandlerTest, SitesInFocusWithoutBuildingsShowOneSiteOrClear) {
    show();
    events().mapDidChangeLevel(map(), level(10, 1));
    // The only site in focus is not the current one: the widget moves to it and drops the level
    // and building of the site it left.
    events().mapDidDetectSitesOnFocus(map(), {annex}, {});
    EXPECT_FALSE(widget->level());
    EXPECT_FALSE(widget->building());
    ASSERT_TRUE(widget->site());
    EXPECT_TRUE(widget->site()->isEqual(*annex));
    EXPECT_TRUE(widget->searchViewController()->site()->isEqual(*annex));

    // Two sites, one of them the widget's: that one stays.
    events().mapDidDetectSitesOnFocus(map(), {mall, annex}, {});
    EXPECT_TRUE(widget->site()->isEqual(*annex));

    // A site with no buildings at all. Neither it nor mall is the widget's current site, annex, so
    // with two candidates and no match the widget's site is cleared.
    const auto other = ZLVSite::initWithSite(hand_made_sites::makeSite(14, {}));
    events().mapDidDetectSitesOnFocus(map(), {mall, other}, {});
    EXPECT_FALSE(widget->site());
    EXPECT_FALSE(widget->building());
    EXPECT_FALSE(widget->level());
    EXPECT_TRUE(widget->searchViewController()->site()->isEqual(*annex)) << "the search keeps its site";

    // A different event from the focus one: it fills the visible lists. One building is passed
    // although annex has three, so the list holds what the map reported, not all the buildings of
    // the sites.
    events().mapDidDetectSites(map(), {mall, annex}, {building(20)});
    EXPECT_EQ(widget->visibleSites().size(), 2u);
    ASSERT_EQ(widget->visibleBuildings().size(), 1u);
    EXPECT_EQ(widget->visibleBuildings().front()->internalIdentifier(), 20);
}

} // namespace
