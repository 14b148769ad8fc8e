// The point-of-interest details' events on a map widget (library Off, out of offline): the action opens
// the route summary, starts guidance or explains why neither, by the widget's switches; close dismisses;
// the events nobody sends change nothing. The path handlers run over test managers, so where a route
// search ran and each request's visible state can be read while it runs.
#include "ui/screens/ZLVPoiDetailsEventsHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PoiDetailsEventsTestSupport.h"
#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVSite.h"
#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiDetailsEvent.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"

namespace {

using map_widget_test::popupTitlesOver;
using poi_details_test::RoutedWidgetFixture;
using Switch = ZLVMapWidgetConfiguration::Switch;

// The handler takes its event as a raw int64_t, so the two enumerators are cast once here. Tests
// can then also pass numbers such as 5 or -1, for which no enumerator exists.
constexpr int64_t kAction = static_cast<int64_t>(ZLVPoiDetailsEvent::action);
constexpr int64_t kDismiss = static_cast<int64_t>(ZLVPoiDetailsEvent::dismiss);

// A popup whose configuration has no title yields an empty string, so the tests compare plain
// strings with what popupTitlesOver returns.
std::string titleOf(ZLVPredefinedPopup popup) {
    return popup.configuration()->title.value_or("");
}

// Mind the order of the two flags, as both are bool and a swap would compile: withSwitches(false,
// true) leaves guidance as the action's way, withSwitches(true, false) the summary. The other
// settings stay at their defaults.
std::shared_ptr<ZLVMapWidgetConfiguration> withSwitches(bool routeSummary, bool pathFinding) {
    auto configuration = ZLVMapWidgetConfiguration::defaultConfiguration();
    configuration->setIsRouteSummaryEnabled(routeSummary);
    configuration->setIsPathFindingEnabled(pathFinding);
    return configuration;
}

class PoiDetailsEventsHandlerTest : public RoutedWidgetFixture {};

TEST_F(PoiDetailsEventsHandlerTest, EventValuesOutsideTheEnumerationAreNoEvent) {
    // Both directions are checked: 3 becomes an event and casts back to 3. The values -1 and 5
    // below are the nearest neighbours outside the range on either side.
    for (int64_t value = 0; value <= 4; ++value) {
        const auto event = ZLVPoiDetailsEventFromValue(value);
        // Dereferencing an empty optional is undefined, so a missing event has to end the test
        // here.
        ASSERT_TRUE(event);
        EXPECT_EQ(static_cast<int64_t>(*event), value);
    }
    EXPECT_EQ(ZLVPoiDetailsEventFromValue(-1), std::nullopt);
    EXPECT_EQ(ZLVPoiDetailsEventFromValue(5), std::nullopt);
}

// Route summary on: the route is searched off the main thread while the widget holds the request; the
// answer clears it and the summary opens with that route and the point of interest.
TEST_F(PoiDetailsEventsHandlerTest, WithTheRouteSummaryOnTheActionCalculatesARouteAndOpensTheSummary) {
    showRouted();
    const auto details = showCafeDetails();
    ASSERT_TRUE(details);

    // The test path manager notes this flag at each search. It is up only during the synchronous
    // call, so a search run inside the tap would be noted as true and one run later from a queue
    // as false.
    doubles->paths->insideATap = true;
    poiHandler->poiDetailsOnEvent(*details, kAction);
    doubles->paths->insideATap = false;
    ASSERT_TRUE(widget->pathHandler()) << "pending";
    EXPECT_TRUE(doubles->paths->searchedInsideATap.empty()) << "on the global queue, not inside the tap";
    finishMoves();
    // One entry, false: a single search ran, and it ran after the flag was lowered.
    EXPECT_EQ(doubles->paths->searchedInsideATap, std::vector<bool>{false});
    EXPECT_FALSE(widget->pathHandler()) << "cleared by the answer";
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::routeSummary(cafe, doubles->paths->path));
    const auto summary = widget->routeSummaryViewController();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->path(), doubles->paths->path);
    EXPECT_EQ(summary->destination(), cafe);
    EXPECT_EQ(doubles->paths->sessionStarts, 0);
    EXPECT_TRUE(popupTitlesOver(*widget).empty());
}

// No route: the path handler's popup shows once the request is cleared; the details stay.
TEST_F(PoiDetailsEventsHandlerTest, AFailedRouteShowsThePathHandlersPopupAfterTheRequestIsCleared) {
    using Routed = poi_details_test::RoutedPoiDetailsHandler;
    // Samples the handler's state at the moment of failure, before the base class acts on it.
    // After finishMoves both the request and the stored popup are gone, so the order of the steps
    // could no longer be seen from outside.
    class Recording : public Routed {
    public:
        using Routed::Routed;
        void handleCalculatePathFail() override {
            const auto held = mapWidget();
            pendingAtFailure = held && held->pathHandler();
            // Has to be read before the base call below, which shows the popup and leaves the
            // stored configuration empty.
            storedTitle = popupConfiguration() ? popupConfiguration()->title : std::nullopt;
            Routed::handleCalculatePathFail();
        }
        // Starts as true so that the test also fails if the failure handler is never called.
        bool pendingAtFailure = true;
        std::optional<std::string> storedTitle;
    };
    showRouted();
    const auto recording = std::make_shared<Recording>(widget, doubles);
    widget->setPoiDetailsEventsHandler(recording);
    // With no path to hand out, the search answers without a route. It is set before the tap,
    // since the search reads it later.
    doubles->paths->path = nullptr;
    const auto details = showCafeDetails();

    recording->poiDetailsOnEvent(*details, kAction);
    finishMoves();
    EXPECT_FALSE(recording->pendingAtFailure);
    EXPECT_EQ(recording->storedTitle, titleOf(ZLVPredefinedPopup::noPathError)) << "the user is on the site";
    EXPECT_FALSE(recording->popupConfiguration()) << "cleared once shown";
    EXPECT_EQ(popupTitlesOver(*widget), std::vector<std::string>{titleOf(ZLVPredefinedPopup::noPathError)});
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
    EXPECT_EQ(widget->poiDetailViewController(), details);
}

// Route summary off, path finding on: guidance starts, its session started off the main thread. The
// widget follows a user on another level before the path-finding layout shows; without a known user its
// level stays.
TEST_F(PoiDetailsEventsHandlerTest, WithOnlyPathFindingOnTheActionStartsGuidanceFollowingTheUsersLevel) {
    struct Case {
        const char* name;
        // Empty means that the widget knows no user location. The widget starts on level 1 in each
        // case, so just the first case expects a change of level.
        std::optional<int32_t> userLevel;
        int32_t shownLevel;
    };
    const Case cases[] = {
        {"the user on level 2", 2, 2},
        {"the user on the shown level", 1, 1},
        {"no user location known", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showRouted(withSwitches(false, true));
        const auto details = showCafeDetails();
        ASSERT_EQ(widget->level()->index(), 1);
        widgetKnowsUserAt(c.userLevel ? userOnLevel(*c.userLevel) : nullptr);
        // The site is cleared so that following the user leaves a trace. A move to level 2 has to
        // bring back site 12 and building 10, while a widget that stays on its level keeps no
        // site.
        widget->setSite(nullptr);

        poiHandler->poiDetailsOnEvent(*details, kAction);
        // Checked before finishMoves, while the session start is still queued. The widget's hold
        // on the path handler is what keeps the request alive until then.
        EXPECT_TRUE(widget->pathHandler()) << "kept while the session starts off the main thread";
        finishMoves();
        EXPECT_FALSE(widget->pathHandler());
        EXPECT_EQ(doubles->paths->sessionStarts, 1);
        EXPECT_TRUE(doubles->paths->searchedInsideATap.empty()) << "no route for a summary";
        const auto& state = widget->layoutState();
        // An assertion rather than an expectation, because the path session read next belongs to
        // the path-finding state.
        ASSERT_EQ(state.value(), ZLVMapWidgetLayoutState::Case::pathFinding);
        EXPECT_EQ(state.pathSession(), doubles->paths->session);
        ASSERT_TRUE(widget->pathFindingViewController());
        EXPECT_EQ(widget->pathEventsHandler()->pathSession(), doubles->paths->session);
        ASSERT_TRUE(widget->level());
        EXPECT_EQ(widget->level()->index(), c.shownLevel);
        // True just for the user on level 2. The user on level 1 and the unknown user both take
        // the other branch, where nothing was followed.
        if (c.userLevel && *c.userLevel != 1) {
            ASSERT_TRUE(widget->building() && widget->site());
            EXPECT_EQ(widget->building()->internalIdentifier(), 10);
            EXPECT_EQ(widget->site()->internalIdentifier(), 12);
        } else {
            EXPECT_FALSE(widget->site()) << "left alone on the user's level";
        }
        EXPECT_TRUE(popupTitlesOver(*widget).empty());
        // Each turn shows a new widget, so the old one first leaves guidance and then the window,
        // and settle lets the remaining work finish. The counter is zeroed last, or the second
        // turn would count 2 starts where it expects 1.
        widget->setLayoutState(ZLVMapWidgetLayoutState::base());
        finishMoves();
        window->setRootViewController(nullptr);
        settle();
        doubles->paths->sessionStarts = 0;
    }
}

TEST_F(PoiDetailsEventsHandlerTest, AFailedGuidanceStartShowsItsPopupAndKeepsTheDetails) {
    showRouted(withSwitches(false, true));
    // Without a session to hand out, the guidance start fails and the handler takes its failure
    // path. The layout has to stay on the details, as there is no session to show.
    doubles->paths->session = nullptr;
    const auto details = showCafeDetails();
    poiHandler->poiDetailsOnEvent(*details, kAction);
    finishMoves();
    EXPECT_EQ(popupTitlesOver(*widget), std::vector<std::string>{titleOf(ZLVPredefinedPopup::noPathError)});
    EXPECT_FALSE(poiHandler->popup()) << "cleared once shown";
    EXPECT_FALSE(widget->pathHandler());
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
}

TEST_F(PoiDetailsEventsHandlerTest, WithBothOffTheActionExplainsAndKeepsTheDetails) {
    showRouted(withSwitches(false, false));
    const auto details = showCafeDetails();
    poiHandler->poiDetailsOnEvent(*details, kAction);
    finishMoves();
    EXPECT_EQ(popupTitlesOver(*widget),
              std::vector<std::string>{titleOf(ZLVPredefinedPopup::pathFindingIsNotEnabledError)});
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
    EXPECT_EQ(widget->poiDetailViewController(), details);
    // No request is held, no session was started and no route was searched: the switches are
    // looked at before any path work begins.
    EXPECT_FALSE(widget->pathHandler());
    EXPECT_EQ(doubles->paths->sessionStarts, 0);
    EXPECT_TRUE(doubles->paths->searchedInsideATap.empty());
}

// The library not running gives no path handler: the popup generic, nothing asked.
TEST_F(PoiDetailsEventsHandlerTest, WithoutAPathHandlerTheActionShowsTheGenericPopup) {
    // Path finding stays on in both turns, so the first flag alone picks the branch: true goes for
    // the summary, false for guidance. Both need a path handler and have to end in the same popup.
    for (const bool routeSummary : {true, false}) {
        SCOPED_TRACE(routeSummary ? "route summary" : "path finding");
        show(withSwitches(routeSummary, true));
        const auto details = showCafeDetails();
        // The widget was shown with show() and not showRouted(), so the tap goes to the widget's
        // own events handler instead of the fixture's poiHandler.
        widget->poiDetailsEventsHandler()->poiDetailsOnEvent(*details, kAction);
        finishMoves();
        EXPECT_EQ(popupTitlesOver(*widget), std::vector<std::string>{titleOf(ZLVPredefinedPopup::generic)});
        EXPECT_FALSE(widget->pathHandler());
        EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
        window->setRootViewController(nullptr);
        settle();
    }
}

TEST_F(PoiDetailsEventsHandlerTest, CloseDismissesTheDetailsAndTheOtherEventsChangeNothing) {
    showRouted();
    const auto details = showCafeDetails();
    // Here 0, 3 and 4 are enumerators without an effect, while 5 and -1 convert to no event at
    // all. That leaves 1 and 2 for the action and the dismissal.
    for (const int64_t event : {int64_t{0}, int64_t{3}, int64_t{4}, int64_t{5}, int64_t{-1}}) {
        SCOPED_TRACE(event);
        poiHandler->poiDetailsOnEvent(*details, event);
        finishMoves();
        EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
        EXPECT_EQ(widget->poiDetailViewController(), details);
        EXPECT_FALSE(widget->pathHandler());
        EXPECT_TRUE(popupTitlesOver(*widget).empty());
    }
    EXPECT_TRUE(doubles->paths->searchedInsideATap.empty());
    EXPECT_EQ(doubles->paths->sessionStarts, 0);

    // Dismissing comes last because it removes the details that the checks in the loop rely on.
    poiHandler->poiDetailsOnEvent(*details, kDismiss);
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base());
}

// A second tap while the graph is awaited replaces the request; the first, released, never answers.
TEST_F(PoiDetailsEventsHandlerTest, ASecondTapReplacesThePendingRequest) {
    showRouted();
    // With no site in the graph the request cannot search yet and stays pending, which leaves time
    // for a second tap.
    doubles->graph->sites.clear();
    const auto details = showCafeDetails();
    poiHandler->poiDetailsOnEvent(*details, kAction);
    // A weak pointer, since a shared one held by the test would keep the first request alive and
    // expired() below could not become true.
    const std::weak_ptr<ZLVPathHandler> first = widget->pathHandler();
    ASSERT_FALSE(first.expired());
    poiHandler->poiDetailsOnEvent(*details, kAction);
    // Checked without running the loop: the second tap itself has to release the first request.
    EXPECT_TRUE(first.expired());
    ASSERT_TRUE(widget->pathHandler());
    doubles->graph->sites = {12};
    loop->advance(ZLVPathHandler::kTimeoutSeconds + 1.0); // the second's time-out searches once more
    finishMoves();
    // A single entry for two taps. Had the first request still been waiting, its search would have
    // added another.
    EXPECT_EQ(doubles->paths->searchedInsideATap, std::vector<bool>{false});
    EXPECT_FALSE(widget->pathHandler());
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::routeSummary);
}

TEST_F(PoiDetailsEventsHandlerTest, AHandlerWithoutItsWidgetDoesNothing) {
    showRouted();
    const auto details = showCafeDetails();
    // The empty weak pointer stands for a widget that is already gone. The fixture's widget is
    // still on screen with the details, so a stray effect of the orphan would show up in the
    // checks below.
    const auto orphan = std::make_shared<poi_details_test::RoutedPoiDetailsHandler>(
        std::weak_ptr<ZLVMapWidgetViewController>(), doubles);
    for (const int64_t event : {kAction, kDismiss}) {
        orphan->poiDetailsOnEvent(*details, event);
    }
    // These two are called directly, so the popup and failure paths are exercised without a widget
    // whatever the events above reach.
    orphan->setPopup(ZLVPredefinedPopup::generic);
    orphan->handlePathFindingFailed();
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
    EXPECT_TRUE(popupTitlesOver(*widget).empty());
    EXPECT_TRUE(doubles->paths->searchedInsideATap.empty());
}

} // namespace
