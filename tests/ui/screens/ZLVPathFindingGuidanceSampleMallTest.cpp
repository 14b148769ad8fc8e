// Guidance on the sample mall: a real path session over the mall's pathfinder follows a walk along one
// of its routes that changes level, stepped once a second as the path manager steps it, and the test
// passes each route and state to the header and the footer as the guidance screen does. Until arrival
// both are refreshed every second; at arrival the header turns green with the flag and the footer says
// "Done". Pictures for people (never compared): header and footer at the start, at the level change and
// at arrival. The same walk through the map widget, where the path events handler does that passing
// from the session's queue, ends with "Done" and closes into an empty search; a session already running
// when guidance opens is not shown twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathSessionState.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "engine/routing/__ZLVPathSession.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/resources/ZLVImage.h"
#include "support/ScopedEnvironment.h"
#include "support/SnapshotPicture.h" // frees the snapshot caches at the end
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/TestWatchdog.h"
#include "support/UIToolkitFixture.h"
#include "tools/walk-simulator/RouteWalks.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathFindingDirectionView.h"
#include "ui/screens/ZLVPathFindingFooterViewController.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/screens/ZLVPathFindingProgressView.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVDrawerViewController.h"

#include "../widget/MapWidgetTestSupport.h"
#include "GuidanceTestSupport.h"
#include "PathFindingWidgetFixture.h"

namespace {

const walk_simulator::Mall& mall() {
    static const walk_simulator::Mall instance;
    return instance;
}

// Where the walker is `t` seconds into the walk, as the session's source.
std::shared_ptr<__ZLVLocation> walkerAt(const walk_simulator::Walk& walk, double t) {
    return std::make_shared<__ZLVLocation>(
        __ZLVConversionHelper::toExternalCoordinates(walk.positionAt(t), mall().reference()), walk.levelAt(t),
        sample_mall::kSiteId, sample_mall::kBuildingId);
}

// A real session over the mall's pathfinder along `route`'s walk, from its start to its last node.
struct MallGuidance {
    std::shared_ptr<__ZLVPathSession> session;
    std::shared_ptr<ZLVPathSession> guidance;
};
MallGuidance mallGuidance(const walk_simulator::RouteWalks& routes, const walk_simulator::RouteWalk& route) {
    const sample_mall::Routing& routing = routes.routing();
    const auto sites = std::make_shared<sample_mall::Buildings>(routing.site);
    const auto pathfinder = std::make_shared<__ZLVPathfinder>(
        routing.graph, routing.obstacles, routing.configurations, __ZLVPathfindingMode::All, sites);
    const auto nodes = route.route->getNodes();
    const auto destination =
        std::make_shared<__ZLVLocation>(nodes.back().getPosition().toLocation(routing.centre));
    const auto session = std::make_shared<__ZLVPathSession>(
        pathfinder,
        __ZLVInternalGraphHelper::toPath(route.route, walkerAt(route.walk, 0.0), destination, routing.centre,
                                         sites),
        routing.configurations, sites);
    return {session, ZLVPathSession::initWithCpp(session)};
}

// What the header and the footer showed at one second of the walk.
struct Frame {
    double second;
    ZLVPathSessionState state;
    std::string title;
    std::string icon;
    double progress;
    std::string arrivalLine;
};

class GuidanceSampleMallTest : public guidance_test::ScreenFixture {
protected:
    void TearDown() override {
        header.reset();
        footer.reset();
        drawer.reset();
        ScreenFixture::TearDown();
    }

    Frame frameAt(double second, ZLVPathSessionState state) const {
        const auto& image = header->directionView()->iconView()->image();
        return {second,
                state,
                header->directionView()->titleLabel()->text().value_or(""),
                image ? image->name() : "",
                header->progressView()->progress(),
                footer->distanceLabel()->text().value_or("")};
    }

    TestWatchdog watchdog{std::chrono::seconds(600)};
    ScopedEnvironment language{"LANGUAGE", "en_GB"};
    ScopedEnvironment zone{"TZ", "UTC"};
    std::shared_ptr<ZLVDrawerViewController> drawer = std::make_shared<ZLVDrawerViewController>();
    std::shared_ptr<ZLVPathFindingHeaderViewController> header;
    std::shared_ptr<ZLVPathFindingFooterViewController> footer;
};

TEST_F(GuidanceSampleMallTest, AWalkThatChangesLevelRefreshesHeaderAndFooterEverySecondUntilArrival) {
    walk_simulator::RouteWalks routes(mall());
    const auto route = routes.seededWalk(3);
    ASSERT_TRUE(route.found) << route.reason;
    const walk_simulator::Walk& walk = route.walk;
    ASSERT_FALSE(walk.levelChanges.empty()) << "a walk that changes level";
    const auto [session, guidance] = mallGuidance(routes, route);

    // The screen's two children, as it places them: the header at the top, the footer in its drawer.
    root->view()->setBackgroundColor(*ZLVColorZelvor::colorWithHexString("E8ECF2"));
    const auto marker = std::make_shared<guidance_test::Marker>("innisfree");
    header = std::make_shared<ZLVPathFindingHeaderViewController>(marker, guidance);
    footer = std::make_shared<ZLVPathFindingFooterViewController>(marker);
    header->setPath(guidance->currentPath());
    header->refresh();
    footer->setPath(guidance->currentPath());
    footer->updateArrivalLine(footer->path());
    header->show(*root, false);
    drawer->embedChild(footer);
    drawer->setIsDraggingEnabled(false);
    drawer->addToParent(*root, false);
    drawer->moveToState(ZLVDrawerState::collapsed, false);
    settle();

    TempFolder scratch;
    const auto picture = [&](const std::string& name) {
        settle();
        EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath(name, scratch)));
        // The direction icons and the route bar's marks come with their pixels.
        EXPECT_EQ(imagesWithoutPixels(window->dumpTree(),
                                      {"pf-progress-bar-user", "pf-progress-bar-destination-flag"}),
                  std::vector<std::string>{})
            << name;
    };

    std::vector<Frame> frames;
    std::optional<ZLVPathSessionState> shownState;
    bool pictureAtLevelChange = false;
    const double lastSecond = walk.seconds + 30.0;
    for (double t = 0.0; t <= lastSecond; t += 1.0) {
        session->setSource(walkerAt(walk, t));
        session->recalculatePath(__ZLVTime::now());
        // What the path events handler hands the screen, and the screen its children.
        const ZLVPathSessionState state = guidance->state();
        const auto path = guidance->currentPath();
        header->setPath(path);
        header->refresh();
        footer->setPath(path);
        footer->updateArrivalLine(path);
        if (state != shownState) {
            footer->applyPathSessionState(state);
            header->applyPathSessionState(state);
            shownState = state;
        }
        // The bar's animation ends within the second.
        loop->advance(ZLVPathFindingProgressView::kAnimationSeconds);
        settle();
        frames.push_back(frameAt(t, state));
        if (t == 0.0) {
            picture("guidance-start");
        }
        // At the level change: the first instruction to take a portal up or down.
        const std::string& icon = frames.back().icon;
        if (!pictureAtLevelChange && (icon.ends_with("-up") || icon.ends_with("-down"))) {
            pictureAtLevelChange = true;
            picture("guidance-level-change");
        }
        if (state == ZLVPathSessionStateArrived) {
            break;
        }
        loop->advance(1.0 - ZLVPathFindingProgressView::kAnimationSeconds);
    }
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(frames.back().state, ZLVPathSessionStateArrived) << "arrived within 30 s of the walk's end";
    picture("guidance-arrival");

    EXPECT_TRUE(pictureAtLevelChange) << "the header showed the level change";
    // Every second until arrival: a route, the header's instruction and the footer's arrival line.
    std::set<std::string> titles;
    std::set<std::string> icons;
    std::set<std::string> lines;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        SCOPED_TRACE(frames[i].second);
        EXPECT_EQ(frames[i].state, ZLVPathSessionStateActive);
        EXPECT_FALSE(frames[i].title.empty());
        EXPECT_EQ(frames[i].arrivalLine.rfind("Arrival ", 0), 0u) << frames[i].arrivalLine;
        if (i > 0) {
            EXPECT_GE(frames[i].progress, 0.0);
        }
        titles.insert(frames[i].title);
        icons.insert(frames[i].icon);
        lines.insert(frames[i].arrivalLine);
    }
    // The distances count down and the arrival line follows them: the texts change as the user walks.
    EXPECT_GT(titles.size(), frames.size() / 4);
    EXPECT_GT(lines.size(), 3u);
    // The level change was announced by its portal's icon: up or down by lift, escalator or stairs.
    bool levelChangeIcon = false;
    for (const std::string& icon : icons) {
        levelChangeIcon |= icon.ends_with("-up") || icon.ends_with("-down");
    }
    EXPECT_TRUE(levelChangeIcon) << testing::PrintToString(icons);
    // The bar moved forward on the way.
    EXPECT_GT(frames[frames.size() - 2].progress, 0.5);

    // Arrival.
    EXPECT_EQ(header->view()->backgroundColor(), ZLVColorZelvor::colorWithHexString("00B46C"));
    EXPECT_EQ(frames.back().icon, "pf-direction-destination-flag");
    EXPECT_EQ(frames.back().progress, 1.0);
    EXPECT_EQ(header->view()->accessibilityLabel(), "Path finding header - arrived to the destination");
    EXPECT_EQ(footer->closeButton()->titleForState(ZLVControl::State::normal), "Done");
    EXPECT_EQ(footer->distanceLabel()->text(), "");
    EXPECT_EQ(footer->view()->accessibilityLabel(), "Arrived to the destination");
    EXPECT_FALSE(footer->arrivalTimer());
    loop->advance(3.0);
    EXPECT_EQ(footer->distanceLabel()->text(), "") << "no tick after arrival";
}

} // namespace

namespace {

// The same guidance through the map widget: the layout installs the screen, the path events handler
// listens to the session and feeds the map and the screen from the session's queue.
class WidgetGuidanceSampleMallTest : public guidance_test::PathFindingWidgetFixture {
protected:
    // What the session's queue posted, then the main queue.
    void deliver() {
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        settle();
    }

    TestWatchdog watchdog{std::chrono::seconds(600)};
    ScopedEnvironment language{"LANGUAGE", "en_GB"};
    ScopedEnvironment zone{"TZ", "UTC"};
};

// From a shop on the lowest level of the mall to one two levels up.
walk_simulator::RouteWalk twoLevelsUp(walk_simulator::RouteWalks& routes) {
    const auto& pois = routes.routing().pois;
    int32_t lowest = pois.front().getLocation().getLevelIndex();
    for (const auto& poi : pois) {
        lowest = std::min(lowest, poi.getLocation().getLevelIndex());
    }
    for (const auto& from : pois) {
        if (from.getLocation().getLevelIndex() != lowest) {
            continue;
        }
        for (const auto& to : pois) {
            if (to.getLocation().getLevelIndex() == lowest + 2) {
                auto walk = routes.walk(5, from.getLocation(), to.getLocation());
                if (walk.found) {
                    return walk;
                }
            }
        }
    }
    return {};
}

TEST_F(WidgetGuidanceSampleMallTest, GuidanceTwoLevelsUpMovesRouteHeaderAndFooterUntilDoneThenCloses) {
    walk_simulator::RouteWalks routes(mall());
    const auto route = twoLevelsUp(routes);
    ASSERT_TRUE(route.found) << route.reason;
    const walk_simulator::Walk& walk = route.walk;
    ASSERT_FALSE(walk.levelChanges.empty());
    const auto [session, guidance] = mallGuidance(routes, route);
    const auto search = widget->searchViewController();
    ASSERT_TRUE(search);
    search->loadViewIfNeeded();
    search->setSearchText("innisfree");

    enterPathFinding(std::make_shared<guidance_test::Marker>("innisfree"), guidance);
    const auto screen = widget->pathFindingViewController();
    ASSERT_TRUE(screen);
    const auto header = screen->headerViewController();
    const auto footer = screen->footerViewController();
    ASSERT_TRUE(header);
    ASSERT_TRUE(widget->mapViewController()->currentPath()) << "the first route before any step";

    // Pictures for people (never compared): the widget at the start, at the level change and at arrival.
    TempFolder scratch;
    const auto picture = [&](const std::string& name) {
        settle();
        EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath(name, scratch)));
        // The direction icons and the route bar's marks come with their pixels.
        EXPECT_EQ(imagesWithoutPixels(window->dumpTree(),
                                      {"pf-progress-bar-user", "pf-progress-bar-destination-flag"}),
                  std::vector<std::string>{})
            << name;
    };
    // The offline widget's generic popup would cover the screen in the pictures.
    for (const auto& popup : map_widget_test::popupsOver(*widget)) {
        popup->hide(false);
    }
    picture("widget-guidance-start");

    std::vector<float> mapTravelTimes;
    std::set<std::string> titles;
    std::set<std::string> lines;
    bool levelChangeIcon = false;
    ZLVPathSessionState state = ZLVPathSessionStateNew;
    const double lastSecond = walk.seconds + 30.0;
    for (double t = 0.0; t <= lastSecond; t += 1.0) {
        session->setSource(walkerAt(walk, t));
        session->recalculatePath(__ZLVTime::now());
        deliver();
        loop->advance(1.0);
        deliver();
        state = screen->pathSessionState().value_or(ZLVPathSessionStateNew);
        if (state == ZLVPathSessionStateArrived) {
            break;
        }
        SCOPED_TRACE(t);
        EXPECT_EQ(state, ZLVPathSessionStateActive);
        const auto onMap = widget->mapViewController()->currentPath();
        ASSERT_TRUE(onMap);
        mapTravelTimes.push_back(onMap->travelTime());
        titles.insert(header->directionView()->titleLabel()->text().value_or(""));
        lines.insert(footer->distanceLabel()->text().value_or(""));
        const auto& image = header->directionView()->iconView()->image();
        const std::string icon = image ? image->name() : "";
        if (!levelChangeIcon && (icon.ends_with("-up") || icon.ends_with("-down"))) {
            levelChangeIcon = true;
            picture("widget-guidance-level-change");
        }
        EXPECT_EQ(footer->closeButton()->titleForState(ZLVControl::State::normal), "Cancel");
    }
    ASSERT_EQ(state, ZLVPathSessionStateArrived) << "arrived within 30 s of the walk's end";
    EXPECT_EQ(tracking->heard, (std::vector<std::string>{"started", "stopped"}));
    // The route on the map shortened as the user walked; the texts followed it.
    ASSERT_GT(mapTravelTimes.size(), 10u);
    EXPECT_LT(mapTravelTimes.back(), mapTravelTimes.front() / 4);
    EXPECT_GT(titles.size(), mapTravelTimes.size() / 4);
    EXPECT_GT(lines.size(), 3u);
    EXPECT_TRUE(levelChangeIcon) << "the header showed the level change";
    // Arrival: no route on the map, "Done", the green header; the screen stays.
    EXPECT_FALSE(widget->mapViewController()->currentPath());
    EXPECT_EQ(footer->closeButton()->titleForState(ZLVControl::State::normal), "Done");
    EXPECT_EQ(header->view()->backgroundColor(), ZLVColorZelvor::colorWithHexString("00B46C"));
    loop->advance(3.0);
    deliver();
    EXPECT_EQ(widget->pathFindingViewController(), screen);
    picture("widget-guidance-arrival");

    // Closing returns to an empty search.
    footer->closeButtonTapped();
    deliver();
    loop->advance(1.0);
    deliver();
    EXPECT_FALSE(widget->pathFindingViewController());
    EXPECT_FALSE(screen->parentViewController());
    EXPECT_EQ(search->searchText(), std::nullopt);
}

} // namespace

namespace {

// A session already under way replays its state and route to the handler once it listens; the route was
// shown before, so the replayed equal route is stored and refreshes nothing.
TEST_F(WidgetGuidanceSampleMallTest, TheReplayOfARunningSessionDoesNotShowItsRouteTwice) {
    walk_simulator::RouteWalks routes(mall());
    const auto route = twoLevelsUp(routes);
    ASSERT_TRUE(route.found) << route.reason;
    const auto [session, guidance] = mallGuidance(routes, route);
    session->setSource(walkerAt(route.walk, 0.0));
    session->recalculatePath(__ZLVTime::now());
    ASSERT_EQ(guidance->state(), ZLVPathSessionStateActive);

    enterPathFinding(std::make_shared<guidance_test::Marker>("innisfree"), guidance);
    const auto screen = widget->pathFindingViewController();
    ASSERT_TRUE(screen);
    const auto shown = screen->footerViewController()->path();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(widget->mapViewController()->currentPath());
    deliver();
    EXPECT_EQ(screen->pathSessionState(), ZLVPathSessionStateActive) << "the replayed state";
    EXPECT_NE(screen->path(), shown) << "the replayed route is stored";
    EXPECT_EQ(screen->footerViewController()->path(), shown) << "and not shown again";
    EXPECT_EQ(screen->headerViewController()->path(), shown);
    EXPECT_EQ(tracking->heard, std::vector<std::string>{"started"});
}

} // namespace
