// From a search to arrival through the map widget's own screens, with the library Running on the sample
// mall (the development backend serves its content, style and tiles): the user stands at one shop, looks
// up another in the search drawer, opens its details, asks for directions, reads the route summary,
// starts guidance and walks there along one of the library's own routes (RouteWalks), pushed through the
// position facade as calculated locations; "Done" then brings back an empty search. The route and the
// session come from the library's path manager, through the widget's path handler.
//
// A program of its own (one library per process): the walk is long under the sanitizers, and the other
// tests of the widget on a Running library fill their program already. The library is started here, and
// stopped at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../MapWidgetLayoutFixture.h"
#include "SampleMallWalkFixture.h"
#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/Zelvor.h"
#include "api/input/ZLVSensorDataSupplierInterface.h"
#include "api/managers/ZLVPathSession.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathSessionState.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVPathManager.h"
#include "engine/routing/__ZLVPathSession.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/network/ZLVReachability.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "support/LayoutAgreement.h"
#include "support/SampleMallLibraryStart.h"
#include "support/SampleMallTileShops.h"
#include "support/ScopedEnvironment.h"
#include "support/SnapshotPicture.h" // frees the snapshot caches at the end
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/UIToolkitFixture.h"
#include "tools/dev-backend/DevelopmentBackend.h"
#include "tools/walk-simulator/RouteWalks.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathFindingFooterViewController.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/screens/ZLVPathFindingProgressView.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiDetailsEvent.h"
#include "ui/screens/ZLVPoiDetailsEventsHandler.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryDirectionCell.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/screens/ZLVSearchQueue.h"
#include "ui/screens/ZLVSearchResultTableViewCell.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVLocationEventsHandler.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

namespace {

using map_widget_test::drawerOf;
using map_widget_test::popupTitlesOver;

constexpr const char* kClient = "zelvor-poi-to-arrival-test";
constexpr const char* kSecret = "poi-to-arrival-secret";

class PoiDetailsToArrivalTest : public SampleMallWalkFixture {
protected:
    static void SetUpTestSuite() { startBackend(kClient, kSecret); }
    static void TearDownTestSuite() { stopLibraryAndBackend(); }

    void finishMoves() {
        settle();
        window->layoutIfNeeded();
        loop->advance(ZLVDrawerViewController::kMoveSeconds + 0.1);
        deliver();
        window->layoutIfNeeded();
    }

    // The window as its layout passes left it is the one a solve of the whole window gives: the passes
    // solve only where something changed.
    void expectTheWholeWindowsLayout(const std::string& step) {
        window->layoutIfNeeded();
        const auto moved = layout_agreement::itemsAWholeTreeSolveMoves(*window);
        EXPECT_TRUE(moved.empty()) << step << ": " << testing::PrintToString(moved);
    }
    static void countSubtree(const ZLVView& view, uint64_t& views, uint64_t& constraints) {
        ++views;
        constraints += view.constraints().size();
        for (const auto& subview : view.subviews()) {
            countSubtree(*subview, views, constraints);
        }
    }

    TempFolder scratch;
    ScopedEnvironment language{"LANGUAGE", "en_GB"};
    ScopedEnvironment zone{"TZ", "UTC"};
};

TEST_F(PoiDetailsToArrivalTest, SearchDetailsSummaryGuidanceArrivalAndDoneBackToAnEmptySearch) {
    walk_simulator::RouteWalks routes(walkingMall());
    std::string title;
    const auto route = shopWalk(routes, title);
    ASSERT_TRUE(route.found) << "no walk between two shops on different levels";
    const walk_simulator::Walk& walk = route.walk;

    startRunning();
    building = Zelvor::shared()->siteManager()->buildingWithInternalIdentifier(sample_mall::kBuildingId);
    ASSERT_TRUE(building);
    widget =
        ZLVMapWidgetViewController::initWithConfiguration(ZLVMapWidgetConfiguration::defaultConfiguration());
    widget->mapViewController()->mapView()->mapboxView()->setFollowsLoading(true);
    widget->setBuilding(building);
    widget->setSite(building->site());
    host = std::make_shared<ZLVViewController>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    widget->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    host->presentViewController(widget, false);
    settle();
    window->layoutIfNeeded();
    ASSERT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base());
    ASSERT_TRUE(pumpUntil([&] { return widget->mapViewController()->isMapFullyRendered(); }));
    expectTheWholeWindowsLayout("base");

    // The user at the first shop.
    userAt(walk.positionAt(0.0), walk.levelAt(0.0));
    ASSERT_TRUE(pumpUntil([&] {
        const auto& handler = widget->locationEventsHandler();
        return handler && handler->currentUserLocation();
    }));

    // Search: typing the destination's title into the expanded drawer lists it; its row opens its
    // details.
    const auto search = widget->searchViewController();
    ASSERT_TRUE(search);
    drawerOf(search)->moveToState(ZLVDrawerState::expanded, false);
    finishMoves();
    expectTheWholeWindowsLayout("search expanded");
    ASSERT_TRUE(search->searchTextField()->becomeFirstResponder());
    search->searchTextField()->simulateTyping(title);
    loop->advance(ZLVSearchViewController::kSearchDelaySeconds);
    const auto rowTitled = [&]() -> std::optional<ZLVIndexPath> {
        auto& table = *search->tableView();
        for (size_t section = 0; section < table.numberOfSections(); ++section) {
            for (size_t index = 0; index < table.numberOfRowsInSection(section); ++index) {
                const auto cell = std::dynamic_pointer_cast<ZLVSearchResultTableViewCell>(
                    table.cellForRowAtIndexPath({section, index}));
                if (cell && cell->titleLabel() && cell->titleLabel()->text() == title) {
                    return ZLVIndexPath{section, index};
                }
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(pumpUntil([&] {
        search->searchQueue()->waitUntilAllOperationsAreFinished();
        window->layoutIfNeeded();
        return rowTitled().has_value();
    })) << "no result row for "
        << title;
    EXPECT_EQ(search->searchText(), title);
    expectTheWholeWindowsLayout("search results");
    ASSERT_TRUE(search->tableView()->simulateSelectRowAtIndexPath(*rowTitled()));
    finishMoves();
    const auto details = widget->poiDetailViewController();
    ASSERT_TRUE(details);
    ASSERT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(details->poi()));
    EXPECT_EQ(details->poi()->title(), title);
    EXPECT_EQ(details->locationDetailsView()->actionButtonStyle(),
              ZLVPoiLocationDetailsActionButtonStyle::directions);
    EXPECT_TRUE(details->locationDetailsView()->actionButton()->isEnabled()) << "the map is rendered";
    expectTheWholeWindowsLayout("details");

    // Directions, as the details' action button reports it: the library's route, then its summary.
    widget->poiDetailsEventsHandler()->poiDetailsOnEvent(*details,
                                                         static_cast<int64_t>(ZLVPoiDetailsEvent::action));
    ASSERT_TRUE(pumpUntil([&] { return widget->routeSummaryViewController() != nullptr; }));
    finishMoves();
    EXPECT_FALSE(widget->pathHandler());
    const auto summary = widget->routeSummaryViewController();
    ASSERT_TRUE(summary && summary->path());
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::routeSummary(details->poi(), summary->path()));
    const auto directions = summary->path()->directions();
    ASSERT_GE(directions.size(), 2u);
    const auto& list = *summary->directionsTableView();
    ASSERT_EQ(list.numberOfRowsInSection(0), directions.size());
    const auto last = std::dynamic_pointer_cast<ZLVRouteSummaryDirectionCell>(
        list.cellForRowAtIndexPath({0, directions.size() - 1}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->titleLabel()->text(), directions.back()->message());
    EXPECT_FALSE(summary->arrivalSummaryText().empty());
    drawerOf(summary)->moveToState(ZLVDrawerState::expanded, false);
    finishMoves();
    // The map's move to the destination ends before the picture.
    loop->advance(2.0);
    deliver();
    expectTheWholeWindowsLayout("route summary");
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("route-summary", scratch)));

    // Navigate: a session of the library, the guidance layout.
    summary->poiLocationDetailsViewDidTapAction(*summary->locationDetailsView());
    ASSERT_TRUE(pumpUntil([&] { return widget->pathFindingViewController() != nullptr; }));
    finishMoves();
    EXPECT_FALSE(widget->pathHandler());
    EXPECT_TRUE(popupTitlesOver(*widget).empty());
    const auto guidance = widget->pathFindingViewController();
    const auto session = widget->layoutState().pathSession();
    ASSERT_TRUE(session);
    EXPECT_FALSE(widget->routeSummaryViewController());
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->level()->index(), walk.levelAt(0.0)) << "the user's level";
    expectTheWholeWindowsLayout("guidance");

    // A tick of the progress lays out the guidance header's subtree alone, never the window.
    {
        const auto header = guidance->headerViewController();
        ASSERT_TRUE(header);
        uint64_t headerViews = 0;
        uint64_t headerConstraints = 0;
        countSubtree(*header->view(), headerViews, headerConstraints);
        uint64_t windowViews = 0;
        uint64_t windowConstraints = 0;
        countSubtree(*window, windowViews, windowConstraints);
        ASSERT_LT(headerViews * 4, windowViews);
        ZLVView::resetLayoutStatistics();
        header->progressView()->setProgress(header->progressView()->progress() < 0.5 ? 0.75 : 0.25);
        loop->advance(ZLVPathFindingProgressView::kAnimationSeconds);
        settle();
        window->layoutIfNeeded();
        const auto solved = ZLVView::layoutStatistics();
        EXPECT_GE(solved.solves, 1u);
        EXPECT_LE(solved.largestSolveViews, headerViews);
        // The tick swaps the progress's width rule for a new one, which a solve may meet beside the old.
        EXPECT_LE(solved.constraints, solved.solves * (headerConstraints + 1));
        expectTheWholeWindowsLayout("progress tick");
    }

    // The walk, a second at a time, as the path manager steps the session.
    std::optional<ZLVPathSessionState> state;
    for (double t = 0.0; t <= walk.seconds + 30.0; t += 1.0) {
        userAt(walk.positionAt(t), walk.levelAt(t));
        Zelvor::shared()->cpp()->getPathManager()->getQueue()->dispatchSync(
            [cpp = session->cppPathSession()] { cpp->recalculatePath(__ZLVTime::now()); });
        loop->advance(1.0);
        deliver();
        state = guidance->pathSessionState();
        expectTheWholeWindowsLayout("walk at " + std::to_string(t) + " s");
        if (state == ZLVPathSessionStateArrived) {
            break;
        }
    }
    ASSERT_EQ(state, ZLVPathSessionStateArrived) << "arrived within 30 s of the walk's end";
    const auto footer = guidance->footerViewController();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->closeButton()->titleForState(ZLVControl::State::normal), "Done");

    // Done: the search again, emptied, in its drawer.
    footer->closeButtonTapped();
    deliver();
    finishMoves();
    EXPECT_FALSE(widget->pathFindingViewController());
    EXPECT_FALSE(widget->poiDetailViewController());
    EXPECT_EQ(search->searchText(), std::nullopt);
    auto* searchDrawer = drawerOf(search);
    ASSERT_NE(searchDrawer, nullptr);
    EXPECT_EQ(searchDrawer->currentState(), ZLVDrawerState::collapsed);
    EXPECT_EQ(searchDrawer->parentViewController(), widget.get());
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base()) << "the state says the search shows";

    // From there a tap on a shop's symbol opens its details, as from the search.
    const auto displayed = widget->mapViewController()->level();
    ASSERT_TRUE(displayed);
    const auto shops = sampleMallTileShops(displayed->index(), displayed->building()->internalIdentifier());
    ASSERT_FALSE(shops.empty());
    const ZLVLocationCoordinate2D shop{shops.front().latitude, shops.front().longitude};
    const auto& mapView = widget->mapViewController()->mapView();
    mapView->mapboxView()->setCenterCoordinate(shop, 20, 0, false);
    loop->advance(1.0);
    deliver();
    ASSERT_TRUE(mapView->tapGestureRecognizer()->simulateTapAtLocation(
        mapView->mapboxView()->convertCoordinateToPoint(shop)));
    finishMoves();
    ASSERT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::poiDetails);
    EXPECT_EQ(widget->layoutState().poi()->title(), shops.front().name);
    const auto tapped = widget->poiDetailViewController();
    ASSERT_TRUE(tapped);
    ASSERT_NE(drawerOf(tapped), nullptr);
    EXPECT_EQ(drawerOf(tapped)->currentState(), ZLVDrawerState::collapsed);
    EXPECT_EQ(searchDrawer->currentState(), ZLVDrawerState::closed);
    expectTheWholeWindowsLayout("done");
}

} // namespace
