// The guidance screen and the path events handler in a map widget: what starting shows, which routes
// refresh the children, what each session state does, the footer's button after and before arrival,
// cancelling and failing towards a point of interest or another marker, and a screen taken out of a
// drawer or dismissed.
#include "ui/screens/ZLVPathFindingViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../widget/MapWidgetTestSupport.h"
#include "PathFindingWidgetFixture.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathSessionState.h"
#include "api/model/ZLVPoi.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/views/ZLVView.h"
#include "support/HandMadeSites.h"
#include "support/PoiFixtures.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/categories/ZLVPathZelvor.h"
#include "ui/categories/ZLVViewControllerZelvor.h"
#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathFindingEventsHandler.h"
#include "ui/screens/ZLVPathFindingFooterViewController.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVHitThroughView.h"

namespace {

using guidance_test::Marker;
using guidance_test::route;

// Writes down which of the screen's two messages arrived.
class RecordingListener : public ZLVPathFindingEventsListener {
public:
    void pathFindingDidTapClose(ZLVPathFindingViewController&) override { heard.push_back("close"); }
    void pathFindingDidTapCancel(ZLVPathFindingViewController&) override { heard.push_back("cancel"); }
    std::vector<std::string> heard;
};

// Each test gets a fixture object of its own, and so a fresh site and session. The screen member
// stays null until a test stores what enterPathFinding returned, and the helpers that read its
// labels need it set first.
class PathFindingScreenTest : public guidance_test::PathFindingWidgetFixture {
protected:
    // The test's own references go before the base fixture is torn down, so that they do not keep
    // the screen or the session alive beyond the widget they belong to.
    void TearDown() override {
        screen.reset();
        session.reset();
        PathFindingWidgetFixture::TearDown();
    }
    // A missing title reads as an empty string, so a comparison with "Cancel" or "Done" fails with
    // a readable message instead of an exception.
    std::string buttonTitle() const {
        return screen->footerViewController()
            ->closeButton()
            ->titleForState(ZLVControl::State::normal)
            .value_or("");
    }
    std::string arrivalLine() const {
        return screen->footerViewController()->distanceLabel()->text().value_or("");
    }
    // Hands the state to the events handler as a notification and leaves the session itself alone.
    // That is why a later check that session->state() is Aborted proves that the handler aborted
    // it, whatever states were announced before. settle() runs the work this queued before any
    // check reads the screen.
    void state(ZLVPathSessionState value) {
        pathEvents->onPathSessionUpdatedState(session, value);
        settle();
    }
    std::shared_ptr<ZLVPoi> poi() const { return map_widget_test::cafeUno(siteRecord); }
    std::vector<std::string> popupMessages() const { return map_widget_test::popupMessagesOver(*widget); }

    std::shared_ptr<__ZLVSite> siteRecord = map_widget_test::handMadeSite();
    // The argument is the travel time of the session's route: the screen reports 120 from the
    // start.
    std::shared_ptr<ZLVPathSession> session = guidance_test::idleSession(120.0);
    std::shared_ptr<ZLVPathFindingViewController> screen;
};

// Checks what a start produces before any state or route has been announced, then that the
// session's own notifications arrive. This is the test that goes through the real session instead
// of calling the handler.
TEST_F(PathFindingScreenTest, StartingShowsTheCurrentRouteOnTheMapAndTheScreenOverTheMap) {
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), session);
    ASSERT_TRUE(screen);
    const auto current = session->currentPath();
    ASSERT_TRUE(current);
    // The route of the session, on the map and in both children, before any notification.
    ASSERT_TRUE(widget->mapViewController()->currentPath());
    // The route is compared by its travel time and not as an object, so the map may hold another
    // instance of it.
    EXPECT_FLOAT_EQ(widget->mapViewController()->currentPath()->travelTime(), current->travelTime());
    ASSERT_TRUE(screen->path());
    EXPECT_FLOAT_EQ(screen->path()->travelTime(), 120.0f);
    EXPECT_EQ(arrivalLine(), ZLVPathZelvor::arrivalSummaryText(*current));
    ASSERT_TRUE(screen->headerViewController());
    EXPECT_EQ(screen->headerViewController()->parentViewController(), screen.get());
    // A layer over the map in the widget's container; the footer in a drawer that cannot be dragged.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZLVHitThroughView>(screen->view()));
    EXPECT_EQ(screen->view()->superview(), widget->containerView().get());
    EXPECT_EQ(screen->parentViewController(), widget.get());
    ASSERT_TRUE(screen->footerDrawer());
    EXPECT_FALSE(screen->footerDrawer()->isDraggingEnabled());
    EXPECT_EQ(screen->footerDrawer()->parentViewController(), screen.get());
    EXPECT_EQ(screen->preferredStatusBarStyle(), ZLVStatusBarStyle::lightContent);
    EXPECT_FALSE(screen->pathSessionState());
    // Starting alone does not begin tracking; the handler reports "started" when the session
    // becomes active.
    EXPECT_TRUE(tracking->heard.empty());

    // The handler now listens: the session's own abort reaches the screen.
    session->abort();
    // The empty job waits its turn behind what the abort put on the global queue, and settle()
    // then delivers the results on the main side. Without both, the checks below could run before
    // the notification.
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    settle();
    EXPECT_EQ(screen->pathSessionState(), ZLVPathSessionStateAborted);
    // A lone "stopped": the session was never active here, so no "started" comes before it.
    EXPECT_EQ(tracking->heard, std::vector<std::string>{"stopped"});
}

TEST_F(PathFindingScreenTest, WithoutTheRouteHeaderTheScreenHasNone) {
    // Set before the screen is entered, because the check below is about how the screen is built
    // and not about a change while it is shown.
    widget->configuration()->setIsRouteHeaderViewEnabled(false);
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), session);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->headerViewController());
}

TEST_F(PathFindingScreenTest, OnlyARouteOfAnotherTravelTimeOrOtherDirectionsRefreshesTheChildren) {
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), session);
    ASSERT_TRUE(screen);
    // The text for the first route of 120 is the reference: the next two updates must leave it as
    // it is, the third must change it.
    const std::string shown = arrivalLine();
    // Same travel time, same (no) directions, another distance: stored, not shown.
    const auto longer = route(120.0, 300.0);
    // Route 120/300 against the session's 120: the travel time is equal and neither has
    // directions, so the screen keeps the new object but does not pass it to its children.
    screen->updatePath(longer);
    settle();
    EXPECT_EQ(screen->path(), longer);
    EXPECT_EQ(arrivalLine(), shown);
    EXPECT_EQ(screen->footerViewController()->path()->travelTime(), 120.0f);
    // The same object again: stored, not shown.
    screen->updatePath(longer);
    settle();
    EXPECT_EQ(arrivalLine(), shown);
    // Another travel time: both children get it.
    const auto shorter = route(60.0, 300.0);
    // 60 against the stored 120 is enough for a refresh, although the distance of 300 did not
    // change. Header and footer must then hold this same object.
    screen->updatePath(shorter);
    settle();
    EXPECT_EQ(screen->path(), shorter);
    EXPECT_EQ(screen->footerViewController()->path(), shorter);
    EXPECT_EQ(screen->headerViewController()->path(), shorter);
    EXPECT_EQ(arrivalLine(), ZLVPathZelvor::arrivalSummaryText(*shorter));
    // Guards the check above: if both travel times gave the same summary text, an unrefreshed
    // footer would pass it too.
    EXPECT_NE(arrivalLine(), shown);
}

TEST_F(PathFindingScreenTest, NewAndFadingChangeNothingActiveStartsTrackingAndShowsCancel) {
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), session);
    ASSERT_TRUE(screen);
    // Labels and title are read before any state is sent, so the test compares with whatever the
    // fresh screen shows and needs no fixed texts for it.
    const auto footerLabel = screen->footerViewController()->view()->accessibilityLabel();
    const auto headerLabel = screen->headerViewController()->view()->accessibilityLabel();
    const std::string title = buttonTitle();
    state(ZLVPathSessionStateNew);
    state(ZLVPathSessionStateFading);
    // Still without a value: the two states are not even stored, which matters because the
    // screen's look and the button's message depend on the stored state.
    EXPECT_FALSE(screen->pathSessionState());
    EXPECT_TRUE(tracking->heard.empty());
    EXPECT_EQ(buttonTitle(), title);
    EXPECT_EQ(screen->footerViewController()->view()->accessibilityLabel(), footerLabel);
    EXPECT_EQ(screen->headerViewController()->view()->accessibilityLabel(), headerLabel);

    state(ZLVPathSessionStateActive);
    EXPECT_EQ(screen->pathSessionState(), ZLVPathSessionStateActive);
    EXPECT_EQ(tracking->heard, std::vector<std::string>{"started"});
    EXPECT_EQ(buttonTitle(), "Cancel");
    EXPECT_EQ(screen->footerViewController()->view()->accessibilityLabel(), "Active path session");
    EXPECT_EQ(screen->headerViewController()->view()->accessibilityLabel(), "Path finding header active");
    // Fading after active keeps the active look.
    state(ZLVPathSessionStateFading);
    // The stored state is still Active, so Fading is dropped before it reaches the screen and
    // cannot undo the look that Active set.
    EXPECT_EQ(screen->pathSessionState(), ZLVPathSessionStateActive);
    EXPECT_EQ(buttonTitle(), "Cancel");
}

// Follows one session through active, a recalculated route and arrival. The route of 90 is sent
// first so that it can be told from the session's initial 120 and from the late 10.
TEST_F(PathFindingScreenTest, ArrivalTakesTheRouteOffStopsTrackingAndLaterRoutesAreNotDrawn) {
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), session);
    ASSERT_TRUE(screen);
    state(ZLVPathSessionStateActive);
    pathEvents->onPathSessionCalculatedPath(session, route(90.0));
    settle();
    ASSERT_TRUE(widget->mapViewController()->currentPath());
    EXPECT_FLOAT_EQ(widget->mapViewController()->currentPath()->travelTime(), 90.0f);

    state(ZLVPathSessionStateArrived);
    EXPECT_FALSE(widget->mapViewController()->currentPath());
    // The order counts as well as the content: one "started" from the active state, then one
    // "stopped" from the arrival.
    EXPECT_EQ(tracking->heard, (std::vector<std::string>{"started", "stopped"}));
    EXPECT_EQ(buttonTitle(), "Done");
    EXPECT_EQ(screen->footerViewController()->view()->accessibilityLabel(), "Arrived to the destination");
    EXPECT_EQ(screen->headerViewController()->view()->accessibilityLabel(),
              "Path finding header - arrived to the destination");
    // After arrival the handler no longer accepts routes, which is what keeps the route of 10
    // below off the map.
    EXPECT_FALSE(pathEvents->shouldHandlePathUpdates());
    // The screen stays until the user closes it; a route after arrival is not drawn.
    loop->advance(5.0);
    settle();
    // Five seconds have passed on the test's loop and the widget still holds the screen, so no
    // timer closes it after arrival.
    EXPECT_EQ(widget->pathFindingViewController(), screen);
    pathEvents->onPathSessionCalculatedPath(session, route(10.0));
    settle();
    EXPECT_FALSE(widget->mapViewController()->currentPath());
    // Still 90 and not 10: the late route is dropped before the screen stores it, not just left
    // undrawn.
    EXPECT_FLOAT_EQ(screen->path()->travelTime(), 90.0f);
}

// Stops the handler directly, without a tap on the button. The screen stays reachable and has to
// show the end by itself.
TEST_F(PathFindingScreenTest, StoppingWhileActiveAbortsClearsTheRouteAndShowsTheFinishedFooter) {
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), session);
    ASSERT_TRUE(screen);
    state(ZLVPathSessionStateActive);
    pathEvents->stopHandlingPathSession();
    settle();
    // Only Active was announced, so this state can only come from stopHandlingPathSession()
    // aborting the session.
    EXPECT_EQ(session->state(), ZLVPathSessionStateAborted);
    EXPECT_FALSE(widget->mapViewController()->currentPath());
    EXPECT_EQ(screen->pathSessionState(), ZLVPathSessionStateAborted);
    EXPECT_EQ(buttonTitle(), "Done");
    EXPECT_EQ(tracking->heard, (std::vector<std::string>{"started", "stopped"}));
    // No longer listening: the session's replayed abort does not reach the tracking handler again.
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    settle();
    EXPECT_EQ(tracking->heard.size(), 2u);

    // A handler never started does nothing when stopped.
    const auto idle = std::make_shared<ZLVPathEventsHandler>(widget);
    // There is no session to abort and no tracking to end, so the count of two messages must not
    // move.
    idle->stopHandlingPathSession();
    settle();
    EXPECT_EQ(tracking->heard.size(), 2u);
}

// The map controller draws a route on its main operation queue, one operation a drawing: each change
// of the route draws it once.
TEST_F(PathFindingScreenTest, EachRouteChangeIsDrawnOnceOnTheMap) {
    // The layout state is set directly instead of through enterPathFinding, so that the handler is
    // not yet started and the first case can measure the start by itself.
    widget->setLayoutState(
        ZLVMapWidgetLayoutState::pathFinding(std::make_shared<Marker>("innisfree"), session));
    settle();
    // Counts the main queue's operations during one change. settle() belongs inside the
    // measurement, because the drawing is queued by the change and runs later.
    const auto drawsDuring = [this](const std::function<void()>& change) {
        const size_t before = loop->calls().operations;
        change();
        settle();
        return loop->calls().operations - before;
    };
    struct Case {
        const char* change;
        std::function<void()> run;
    };
    // The cases run in this order on one session and build on each other: a new route needs the
    // start, and the stop comes when arrival has already removed the route. It still counts as one
    // operation.
    const Case cases[] = {
        {"start", [&] { pathEvents->startHandlingPathSession(session); }},
        {"new route", [&] { pathEvents->onPathSessionCalculatedPath(session, route(90.0)); }},
        {"arrival", [&] { pathEvents->onPathSessionUpdatedState(session, ZLVPathSessionStateArrived); }},
        {"stop", [&] { pathEvents->stopHandlingPathSession(); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawsDuring(c.run), 1u) << c.change;
    }
    EXPECT_FALSE(widget->mapViewController()->currentPath());
}

// The message depends on the stored state alone: Arrived gives "close", while no state, Active and
// Failed give "cancel".
TEST_F(PathFindingScreenTest, TheButtonSendsCancelBeforeArrivalAndCloseAfter) {
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), session);
    ASSERT_TRUE(screen);
    const auto listener = std::make_shared<RecordingListener>();
    screen->addListener(listener);
    struct Case {
        std::optional<ZLVPathSessionState> state;
        const char* message;
    };
    // The first tap already takes the screen out of the widget, as the cancelling test shows. The
    // fixture's reference keeps the screen alive, so the later cases can go on tapping its button.
    for (const Case& c : std::vector<Case>{{std::nullopt, "cancel"},
                                           {ZLVPathSessionStateActive, "cancel"},
                                           {ZLVPathSessionStateFailed, "cancel"},
                                           {ZLVPathSessionStateArrived, "close"}}) {
        SCOPED_TRACE(c.message);
        // Set on the screen itself and not through the handler, because a Failed sent to the
        // handler would leave guidance before the button could be tapped.
        screen->setPathSessionState(c.state);
        // Cleared after the state is set, so that the list holds just the message of this tap and
        // a second message would fail the check.
        listener->heard.clear();
        screen->footerViewController()->closeButtonTapped();
        settle();
        EXPECT_EQ(listener->heard, std::vector<std::string>{c.message});
    }
}

TEST_F(PathFindingScreenTest, CloseAfterArrivalReturnsToAnEmptySearch) {
    const auto search = widget->searchViewController();
    ASSERT_TRUE(search);
    search->loadViewIfNeeded();
    search->setSearchText("cafe");
    // Text and drawer are both moved away from their resting values, so the collapsed drawer and
    // missing text at the end prove a reset.
    widget->setPreferredSearchViewControllerDrawerState(ZLVDrawerState::expanded);
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), session);
    ASSERT_TRUE(screen);
    state(ZLVPathSessionStateActive);
    state(ZLVPathSessionStateArrived);

    screen->footerViewController()->closeButtonTapped();
    settle();
    // Gives the loop's clock a second to finish what the closing started before the checks on
    // parent and superview.
    loop->advance(1.0);
    settle();
    EXPECT_FALSE(widget->pathFindingViewController());
    EXPECT_FALSE(screen->parentViewController()) << "the screen left the widget";
    EXPECT_FALSE(screen->view()->superview());
    EXPECT_EQ(widget->preferredSearchViewControllerDrawerState(), ZLVDrawerState::collapsed);
    EXPECT_EQ(search->searchText(), std::nullopt);
    EXPECT_EQ(session->state(), ZLVPathSessionStateAborted) << "leaving stops the handler";
}

TEST_F(PathFindingScreenTest, CancellingOpensThePoiOrReturnsToTheSearch) {
    // Towards a point of interest: its details again, and the screen and the session end.
    const auto cafe = poi();
    // The kind of marker decides where cancelling leads: one that wraps a point of interest
    // returns to its details, a plain Marker to the search.
    screen = enterPathFinding(std::make_shared<ZLVFeatureMapViewMarker>(cafe), session);
    ASSERT_TRUE(screen);
    state(ZLVPathSessionStateActive);
    screen->footerViewController()->closeButtonTapped();
    settle();
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::poiDetails);
    EXPECT_FALSE(widget->pathFindingViewController());
    EXPECT_EQ(session->state(), ZLVPathSessionStateAborted);

    // Towards another marker: the search.
    const auto other = guidance_test::idleSession(80.0);
    // A second session is used because the first one ended aborted. No state is sent this time, so
    // cancelling is also covered before the session becomes active.
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), other);
    ASSERT_TRUE(screen);
    screen->footerViewController()->closeButtonTapped();
    settle();
    EXPECT_FALSE(widget->pathFindingViewController());
    EXPECT_EQ(other->state(), ZLVPathSessionStateAborted);
}

TEST_F(PathFindingScreenTest, AFailureShowsTheNoPathPopupOverThePoiOrTheSearch) {
    const std::string noPath = ZLVPredefinedPopup(ZLVPredefinedPopup::noPathError).message().value_or("");
    // An empty text could match a popup without a message, and the counts below would then prove
    // nothing.
    ASSERT_FALSE(noPath.empty());
    const auto cafe = poi();
    screen = enterPathFinding(std::make_shared<ZLVFeatureMapViewMarker>(cafe), session);
    ASSERT_TRUE(screen);
    state(ZLVPathSessionStateFailed);
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::poiDetails);
    EXPECT_FALSE(widget->pathFindingViewController());
    auto messages = popupMessages();
    // Counting instead of searching catches a popup shown twice for one failure.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), noPath), 1);

    const auto other = guidance_test::idleSession(80.0);
    screen = enterPathFinding(std::make_shared<Marker>("innisfree"), other);
    ASSERT_TRUE(screen);
    state(ZLVPathSessionStateFailed);
    EXPECT_FALSE(widget->pathFindingViewController());
    EXPECT_EQ(other->state(), ZLVPathSessionStateAborted);
    messages = popupMessages();
    // The first popup is still there, so the second failure brings the total to 2.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), noPath), 2);
}

TEST_F(PathFindingScreenTest, TakenFromADrawerOrDismissedWhenPresented) {
    // Outside a drawer: a presented view controller is dismissed.
    const auto presented = std::make_shared<ZLVViewController>();
    // Presented without animation, so the presentation is complete after one settle().
    widget->presentViewController(presented, false);
    settle();
    ASSERT_EQ(widget->presentedViewController(), presented);
    bool done = false;
    // The callback writes to a local variable, so the loop has to run it before the test returns;
    // the advance of one second below gives it the time.
    ZLVViewControllerZelvor::dismissFromDrawer(presented, [&] { done = true; });
    loop->advance(1.0);
    settle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(widget->presentedViewController());
}

} // namespace
