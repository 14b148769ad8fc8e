// The map widget's layout states on a widget shown with the library Off (the handlers' operations lay
// out in any state): which screens show, when a state change rebuilds nothing, the drawers the screens
// sit in and where the components dock.
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "MapWidgetLayoutFixture.h"
#include "platform/ui/controls/ZLVButton.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathEventsHandler.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryEventsHandler.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"

namespace {

using map_widget_test::drawerOf;
using map_widget_test::sameAnchor;
// The tests follow one pattern: show() puts the widget on screen, a state change starts drawer
// moves, and finishMoves() lets queued work and moves end before the screens are checked. The
// widget's screen getters return null for a screen that is not there, so they are asserted before
// use.
class MapWidgetLayoutStateTest : public map_widget_test::MapWidgetLayoutFixture {
protected:
    // The route summary to the cafe along `route`, once its drawer settled.
    std::shared_ptr<ZLVRouteSummaryViewController> summarise(const std::shared_ptr<ZLVPath>& route) {
        // The state change alone is not enough for a check: until finishMoves() the drawer may
        // still be on its way in. Callers must test the result, which is null if no summary was
        // shown.
        widget->setLayoutState(ZLVMapWidgetLayoutState::routeSummary(cafe, route));
        finishMoves();
        return widget->routeSummaryViewController();
    }
};

// The base state is what the other tests start from and return to: the search drawer collapsed,
// with the components docked to its top edge so that they move with it.
TEST_F(MapWidgetLayoutStateTest, BaseShowsTheSearchDrawerCollapsedWithTheComponentsOnIt) {
    show();
    auto* drawer = searchDrawer();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed);
    EXPECT_EQ(drawer->hostView(), widget->containerView());
    // The cast picks the widget's delegate base, so that two pointers of the same type are
    // compared.
    EXPECT_EQ(drawer->delegate().get(), static_cast<ZLVDrawerViewControllerDelegate*>(widget.get()));
    EXPECT_TRUE(sameAnchor(components().bottomDockAnchor(), drawer->view()->topAnchor()));
}

// Presenting a point of interest compares by equality and not by object: an equal one keeps the
// screen and its drawer, a different one gets a new screen in a drawer of its own.
TEST_F(MapWidgetLayoutStateTest, SamePoiKeepsItsScreenAndAnotherReplacesIt) {
    show();
    widget->presentPoiDetails(cafe, false);
    ASSERT_TRUE(drawerOf(widget->poiDetailViewController()));
    // Checked before finishMoves() on purpose: the drawer is in place but still closed, which
    // shows that it slides in from there and does not appear already open.
    EXPECT_EQ(drawerOf(widget->poiDetailViewController())->currentState(), ZLVDrawerState::closed);
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
    // Holding the screen here keeps it alive after it is replaced, so the later comparisons cannot
    // be fooled by a new object at the same address.
    const auto first = widget->poiDetailViewController();
    ASSERT_TRUE(first);
    auto* drawer = drawerOf(first);
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed) << "slid in from closed";
    EXPECT_EQ(searchDrawer()->currentState(), ZLVDrawerState::closed);
    EXPECT_TRUE(sameAnchor(components().bottomDockAnchor(), drawer->view()->topAnchor()));

    // An equal POI (another object for the same record) counts as unchanged.
    widget->setLayoutState(ZLVMapWidgetLayoutState::poiDetails(ZLVPoi::initWithPoi(cafe->cppPoi())));
    // Gives a wrongly started replacement the time to finish, so that it would show in the two
    // checks below.
    finishMoves();
    EXPECT_EQ(widget->poiDetailViewController(), first);
    EXPECT_EQ(drawerOf(first), drawer);

    widget->presentPoiDetails(shoes, false);
    finishMoves();
    const auto second = widget->poiDetailViewController();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->poi(), shoes);
    EXPECT_EQ(drawerOf(first), nullptr) << "the first one left its drawer";
    EXPECT_EQ(drawerOf(second)->currentState(), ZLVDrawerState::collapsed);
}

// A repeated state keeps its screen. For the route summary the same destination and route are
// passed again; for path finding the session decides, and a different marker does not rebuild the
// screen.
TEST_F(MapWidgetLayoutStateTest, EqualRouteSummaryAndPathFindingStatesLayOutOnce) {
    show();
    const auto route = path();
    const auto summary = summarise(route);
    ASSERT_TRUE(summary);
    EXPECT_EQ(drawerOf(summary)->currentState(), ZLVDrawerState::collapsed);
    widget->setLayoutState(ZLVMapWidgetLayoutState::routeSummary(cafe, route));
    finishMoves();
    EXPECT_EQ(widget->routeSummaryViewController(), summary);

    const auto guidance = session();
    widget->setLayoutState(
        ZLVMapWidgetLayoutState::pathFinding(std::make_shared<ZLVFeatureMapViewMarker>(cafe), guidance));
    finishMoves();
    const auto pathFinding = widget->pathFindingViewController();
    ASSERT_TRUE(pathFinding);
    EXPECT_FALSE(widget->routeSummaryViewController()) << "the other route screen went";
    // The same session with another destination: the screen must stay, yet the stored state has to
    // carry the new marker.
    widget->setLayoutState(
        ZLVMapWidgetLayoutState::pathFinding(std::make_shared<ZLVFeatureMapViewMarker>(shoes), guidance));
    finishMoves();
    EXPECT_EQ(widget->pathFindingViewController(), pathFinding);
    // Compared by identifier, since the marker built here is a different object from the one in
    // the state.
    EXPECT_EQ(widget->layoutState().marker()->identifier(), ZLVFeatureMapViewMarker(shoes).identifier())
        << "the new value is stored all the same";
}

// The two switches decide the action button together. Path finding off hides it, whatever the
// summary switch says. With path finding on, the summary switch picks the style: directions when
// on, navigate when off.
TEST_F(MapWidgetLayoutStateTest, ActionButtonFollowsTheRouteSummaryAndPathFindingSwitches) {
    struct Case {
        bool routeSummary;
        bool pathFinding;
        ZLVPoiLocationDetailsActionButtonStyle style;
        bool visible;
    };
    // The third case also expects a style, although the button is hidden: the style follows the
    // summary switch alone and is set even when nobody sees it.
    for (const Case c : {Case{true, true, ZLVPoiLocationDetailsActionButtonStyle::directions, true},
                         Case{false, true, ZLVPoiLocationDetailsActionButtonStyle::navigate, true},
                         Case{true, false, ZLVPoiLocationDetailsActionButtonStyle::directions, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "route summary " << c.routeSummary << ", path finding " << c.pathFinding);
        auto configuration = ZLVMapWidgetConfiguration::defaultConfiguration();
        configuration->setIsRouteSummaryEnabled(c.routeSummary);
        configuration->setIsPathFindingEnabled(c.pathFinding);
        show(configuration);
        widget->presentPoiDetails(cafe, false);
        finishMoves();
        ASSERT_TRUE(widget->poiDetailViewController());
        const auto& details = widget->poiDetailViewController()->locationDetailsView();
        EXPECT_EQ(details->actionButtonStyle(), c.style);
        EXPECT_EQ(!details->actionButton()->isHidden(), c.visible);
        // Takes this round's widget off the window and lets pending work end, so that it cannot
        // disturb the widget which show() sets up for the next case.
        window->setRootViewController(nullptr);
        settle();
    }
}

// Path finding takes over both docking edges: the footer drawer's top at the bottom and, if
// enabled, the header's bottom at the top. Going back to base must return both, with and without a
// header.
TEST_F(MapWidgetLayoutStateTest, PathFindingDocksUnderItsHeaderAndLeavingItForBaseRestoresTheSearch) {
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "with the route header" : "without it");
        auto configuration = ZLVMapWidgetConfiguration::defaultConfiguration();
        configuration->setIsRouteHeaderViewEnabled(header);
        show(configuration);
        // Set to expanded because collapsed is the usual state: a return to collapsed would not
        // show that the preference was used.
        widget->setPreferredSearchViewControllerDrawerState(ZLVDrawerState::expanded);
        widget->startPathFinding(session(), cafe);
        finishMoves();
        // Keeps the screen alive past its removal, so its parent and superview can still be read
        // once the widget has let go of it.
        const auto screen = widget->pathFindingViewController();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->parentViewController(), widget.get());
        EXPECT_EQ(screen->view()->superview(), widget->containerView().get());
        EXPECT_EQ(searchDrawer()->currentState(), ZLVDrawerState::closed);
        const auto& footerDrawer = screen->footerDrawer();
        ASSERT_TRUE(footerDrawer);
        // The footer stays at its collapsed height during guidance; the user cannot drag it.
        EXPECT_FALSE(footerDrawer->isDraggingEnabled());
        EXPECT_EQ(footerDrawer->currentState(), ZLVDrawerState::collapsed);
        EXPECT_TRUE(sameAnchor(components().bottomDockAnchor(), footerDrawer->view()->topAnchor()));
        EXPECT_EQ(static_cast<bool>(screen->headerViewController()), header);
        // Without a header there is nothing to dock under, so the top edge falls back to the
        // widget's container view.
        EXPECT_TRUE(sameAnchor(components().topDockAnchor(),
                               header ? screen->headerViewController()->view()->bottomAnchor()
                                      : widget->containerView()->topAnchor()));
        // While guidance shows, its screen and not the widget determines the status bar's style.
        EXPECT_EQ(widget->childViewControllerForStatusBarStyle(), screen.get());

        widget->setLayoutState(ZLVMapWidgetLayoutState::base());
        // The screen is removed when its footer has closed, so its parent may still be set before
        // this call.
        finishMoves();
        EXPECT_FALSE(widget->pathFindingViewController());
        EXPECT_EQ(screen->parentViewController(), nullptr) << "gone once its footer closed";
        EXPECT_EQ(screen->view()->superview(), nullptr);
        EXPECT_TRUE(sameAnchor(components().topDockAnchor(), widget->containerView()->topAnchor()));
        EXPECT_EQ(searchDrawer()->currentState(), ZLVDrawerState::expanded) << "the preferred state";
        EXPECT_TRUE(sameAnchor(components().bottomDockAnchor(), searchDrawer()->view()->topAnchor()));
        window->setRootViewController(nullptr);
        settle();
    }
}

// Both public path-finding entries start guidance where the user is: a user on another level moves the
// widget to their level, building and site; a user on the shown level leaves them; either way the map is
// asked to centre on the user (the map is not rendered here, so the request waits as its pending action).
// Without a known user nothing moves.
TEST_F(MapWidgetLayoutStateTest, ThePublicPathFindingEntriesFollowTheUsersLevelAndCentreOnThem) {
    // One situation of the user, with what the widget should show afterwards.
    struct Case {
        const char* name;
        // Empty means that the widget knows no location for the user, which is different from a
        // user on a level.
        std::optional<int32_t> userLevel;
        int32_t shownLevel;
        bool followed; // the widget's building and site became the user's
    };
    const Case cases[] = {
        {"the user on level 2", 2, 2, true},
        {"the user on the shown level", 1, 1, false},
        {"no user location known", std::nullopt, 1, false},
    };
    // Both overloads run through the same three cases, six rounds in all, since the destination's
    // type must make no difference to how the user is followed.
    for (const bool withMarker : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withMarker ? ", destination marker" : ", point of interest"));
            show();
            // Every round starts on level 1 without building or site. A building or site found
            // afterwards can then have come just from following the user, and a user on level 1
            // counts as being on the shown level.
            widget->setLevel(cafeLevel(1));
            widget->setBuilding(nullptr);
            widget->setSite(nullptr);
            widget->setPathEventsHandler(std::make_shared<ZLVPathEventsHandler>(widget));
            // Has to be known before path finding starts, because the level to move to and the
            // centring are derived from it.
            widgetKnowsUserAt(c.userLevel ? userOnLevel(*c.userLevel) : nullptr);
            // Makes sure that a pending action found at the end was caused by path finding and not
            // by the setup.
            ASSERT_FALSE(widget->mapViewController()->hasPendingMapAction());

            const auto guidance = session();
            if (withMarker) {
                widget->showPathFindingWithPathSession(guidance,
                                                       std::make_shared<ZLVFeatureMapViewMarker>(cafe));
            } else {
                widget->showPathFindingWithPathSession(guidance, cafe);
            }
            // The call returns before the state changes: the work is posted to the main queue and
            // runs in finishMoves().
            EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::base) << "posted";
            finishMoves();

            const auto& state = widget->layoutState();
            ASSERT_EQ(state.value(), ZLVMapWidgetLayoutState::Case::pathFinding);
            EXPECT_EQ(state.pathSession(), guidance);
            // The session must reach the events handler as well as the state; the two are stored
            // separately.
            EXPECT_EQ(widget->pathEventsHandler()->pathSession(), guidance);
            ASSERT_TRUE(widget->level());
            EXPECT_EQ(widget->level()->index(), c.shownLevel);
            if (c.followed) {
                ASSERT_TRUE(widget->building() && widget->site());
                // The building and site of the user's location, not those set on the widget, which
                // were null.
                EXPECT_EQ(widget->building()->internalIdentifier(), 10);
                EXPECT_EQ(widget->site()->internalIdentifier(), 12);
            } else {
                EXPECT_FALSE(widget->building() || widget->site()) << "left alone";
            }
            // Centring depends on a known user alone: it is requested on the shown level too,
            // where nothing else moves, and it is absent when the location is unknown.
            EXPECT_EQ(widget->mapViewController()->hasPendingMapAction(), c.userLevel.has_value());
            window->setRootViewController(nullptr);
            settle();
        }
    }
}

// Closing the summary has to change the stored state as well as the screen. If the state stayed
// routeSummary, the same summary requested again would count as unchanged and would not open.
TEST_F(MapWidgetLayoutStateTest, ClosingTheRouteSummaryShowsTheDetailsAndTheSameSummaryOpensAgain) {
    show();
    const auto route = path();
    const auto summary = summarise(route);
    ASSERT_TRUE(summary);
    auto* summaryDrawer = drawerOf(summary);
    ASSERT_NE(summaryDrawer, nullptr);

    // Calls the handler as the close button would, so the path from the tap to the new state is
    // covered too.
    widget->routeSummaryEventsHandler()->routeSummaryDidTapClose(*summary);
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
    EXPECT_FALSE(widget->routeSummaryViewController());
    EXPECT_EQ(drawerOf(summary), nullptr) << "its drawer closed and left";
    // The details were not shown before the summary in this test, so closing it has to create
    // them.
    ASSERT_TRUE(widget->poiDetailViewController());
    EXPECT_EQ(drawerOf(widget->poiDetailViewController())->currentState(), ZLVDrawerState::collapsed);

    widget->setLayoutState(ZLVMapWidgetLayoutState::routeSummary(cafe, route));
    finishMoves();
    ASSERT_TRUE(widget->routeSummaryViewController());
    // The old summary is still held by the test, so a different pointer proves that a new screen
    // was made.
    EXPECT_NE(widget->routeSummaryViewController(), summary);
}

// The details taken down for the route summary are kept; closing the summary brings them back on
// screen, in a drawer of the widget again.
TEST_F(MapWidgetLayoutStateTest, DetailsKeptUnderTheRouteSummaryShowAgainWhenItCloses) {
    show();
    widget->presentPoiDetails(cafe, false);
    finishMoves();
    const auto details = widget->poiDetailViewController();
    ASSERT_TRUE(details);
    widget->setLayoutState(ZLVMapWidgetLayoutState::routeSummary(cafe, path()));
    finishMoves();
    // The widget holds on to the details although the summary has taken their place on screen.
    EXPECT_EQ(widget->poiDetailViewController(), details);
    ASSERT_TRUE(widget->routeSummaryViewController());

    // The same close as by the user, but now with details to return to: the same screen must come
    // back and not a new one.
    widget->routeSummaryEventsHandler()->routeSummaryDidTapClose(*widget->routeSummaryViewController());
    finishMoves();
    EXPECT_EQ(widget->poiDetailViewController(), details);
    auto* drawer = drawerOf(details);
    ASSERT_NE(drawer, nullptr);
    // Being in a drawer is not sufficient: if that drawer had been left without the widget as its
    // parent, it would not be on screen.
    EXPECT_EQ(drawer->parentViewController(), widget.get());
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed);
    EXPECT_TRUE(sameAnchor(components().bottomDockAnchor(), drawer->view()->topAnchor()));
}

// Dismissing asks the drawer and not just the state: with the drawer closed the call changes
// nothing, with it open the widget returns to base.
TEST_F(MapWidgetLayoutStateTest, DismissingDetailsReturnsToBaseOnlyWhileTheirDrawerIsOpen) {
    show();
    widget->presentPoiDetails(cafe, false);
    finishMoves();
    auto* drawer = drawerOf(widget->poiDetailViewController());
    ASSERT_NE(drawer, nullptr);
    // Closes the drawer directly, past the widget, so the stored state remains poiDetails while
    // nothing is open.
    drawer->moveToState(ZLVDrawerState::closed, false);
    widget->dismissPoiDetails();
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::poiDetails);

    // Opened again by hand, so the second dismissal differs from the first in the drawer's state
    // alone.
    drawer->moveToState(ZLVDrawerState::collapsed, false);
    widget->dismissPoiDetails();
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base());
    EXPECT_FALSE(widget->poiDetailViewController());
    EXPECT_EQ(searchDrawer()->currentState(), ZLVDrawerState::collapsed);
}

// A handler that went back to the search by itself (guidance closed after arrival) leaves the state of
// the screen it took away; dismissing the details then makes it base. While a route screen still
// shows, it stays.
TEST_F(MapWidgetLayoutStateTest, DismissingDetailsAfterAReturnToTheSearchMakesTheStateBase) {
    show();
    widget->setLayoutState(ZLVMapWidgetLayoutState::routeSummary(cafe, path()));
    finishMoves();
    ASSERT_TRUE(widget->routeSummaryViewController());
    // No details are on screen, but the summary is: dismissing must not take that screen's state
    // away.
    widget->dismissPoiDetails();
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::routeSummary) << "it shows";

    widget->startPathFinding(session(), cafe);
    finishMoves();
    ASSERT_TRUE(widget->pathFindingViewController());
    // These three calls repeat what a handler does when it returns to the search: they change the
    // screens and leave the stored state at pathFinding.
    widget->removeRouteSummary();
    widget->removePathFinding();
    widget->showSearch();
    // With no route screen left, the stale state is what gets corrected here, although there are
    // no details to dismiss.
    widget->dismissPoiDetails();
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base());
    ASSERT_NE(searchDrawer(), nullptr);
    EXPECT_EQ(searchDrawer()->currentState(), ZLVDrawerState::collapsed);

    // From there a point of interest's details open as from the search.
    widget->showPoiDetails(shoes);
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(shoes));
    ASSERT_TRUE(widget->poiDetailViewController());
    EXPECT_EQ(searchDrawer()->currentState(), ZLVDrawerState::closed);
}

// A show operation called on another thread while the main thread changes the state reads the state
// only on the main thread, where it runs: offline by then, it is ignored.
TEST_F(MapWidgetLayoutStateTest, AShowFromAnotherThreadTestsTheStateWhereItRuns) {
    show();
    // The call runs alongside the state change in the next statement, so reading the state on this
    // thread would be a data race. The request is queued to the main thread instead.
    std::thread caller([&] { widget->showPoiDetails(cafe); });
    widget->setLayoutState(ZLVMapWidgetLayoutState::poiDetails(shoes));
    // After the join the request is certain to be queued, but it cannot have run, because the main
    // thread has not returned to its queue.
    caller.join();
    // Set directly on the main thread, ahead of the queued request. When that runs in
    // finishMoves(), it finds the offline state, in which no details may open.
    widget->setLayoutState(ZLVMapWidgetLayoutState::offline());
    finishMoves();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::offline());
    EXPECT_FALSE(widget->poiDetailViewController());
}

} // namespace
