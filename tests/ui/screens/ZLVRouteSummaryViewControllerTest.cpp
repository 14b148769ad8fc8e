// The route summary in the map widget's drawer (library Off, out of offline): the "Directions" title
// over the route's rows, where the expanded drawer ends, the rows' texts, the fade over the scrolled
// list, and the two buttons through the widget's route summary handler.
#include "ui/screens/ZLVRouteSummaryViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PoiDetailsEventsTestSupport.h"
#include "api/managers/ZLVPathSession.h"
#include "engine/routing/__ZLVPathDirection.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/layers/ZLVGradientLayer.h"
#include "platform/ui/resources/ZLVImage.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryDirectionCell.h"
#include "ui/screens/ZLVRouteSummaryEventsHandler.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"

namespace {

using map_widget_test::drawerOf;
using map_widget_test::popupTitlesOver;

// One row of the list. With the type defaulted, a plain turn is written as a message and a
// distance, and only other kinds of step name their type.
struct Step {
    std::string message;
    double meters;
    int32_t type = 3; // turn right
};

// A route of those directions (the last one the destination, as every route ends).
std::shared_ptr<ZLVPath> routeOf(const std::vector<Step>& steps) {
    // The engine's path is built around an empty internal path, as the summary's rows need only
    // the directions. An empty list of steps still gives a path object, which is a different case
    // from the null route tested below.
    auto path = std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>());
    std::vector<__ZLVPathDirection> directions;
    for (const Step& step : steps) {
        // The same distance fills both trailing arguments, so the tests do not depend on which of
        // the two a row reads.
        directions.emplace_back(__ZLVLocation(), "", step.type, step.message, 0, 0.0, step.meters,
                                step.meters);
    }
    path->setDirections(directions);
    return ZLVPath::initWithPath(path);
}

// Gives count turns plus the arrival, so one row more than asked for: turns(1) makes 2 rows and
// turns(30) makes 31. The number in each message keeps the rows distinct.
std::vector<Step> turns(size_t count) {
    std::vector<Step> steps;
    for (size_t i = 0; i < count; ++i) {
        steps.push_back({"Turn right at the fountain " + std::to_string(i), 12.0});
    }
    steps.push_back({"You have arrived", 3.0, 11});
    return steps;
}

// `image` is the bundle's picture `name`: a PNG file as large as the row's icon square.
void expectPackagedIcon(const std::shared_ptr<ZLVImage>& image, const std::string& name) {
    // In a helper, ASSERT_TRUE returns from the helper alone. It protects the dereferences below,
    // while the calling test carries on with its next check.
    ASSERT_TRUE(image) << name << " is missing from the bundle";
    EXPECT_EQ(image->name(), name);
    EXPECT_EQ(image->format(), ZLVImage::Format::png);
    EXPECT_EQ(image->size(), (ZLVSize{64.0, 64.0})) << "the row's icon square, one pixel a point";
}

class RouteSummaryTest : public poi_details_test::RoutedWidgetFixture {
protected:
    // The summary of `route` to the cafe, expanded in its drawer.
    std::shared_ptr<ZLVRouteSummaryViewController> summarise(const std::shared_ptr<ZLVPath>& route) {
        // The order matters: the layout change has to finish before the widget has a summary to
        // return, and the drawer can be expanded only once the summary sits in it. The second
        // finishMoves lets the expanded layout settle, so that callers can read final frames.
        widget->setLayoutState(ZLVMapWidgetLayoutState::routeSummary(cafe, route));
        finishMoves();
        const auto summary = widget->routeSummaryViewController();
        if (auto* drawer = drawerOf(summary)) {
            drawer->moveToState(ZLVDrawerState::expanded, false);
        }
        finishMoves();
        return summary;
    }
    // Asks the summary itself what height it wants when expanded. A missing answer becomes -1,
    // which no real position equals, so the comparison fails visibly. The summary must be owned by
    // a shared pointer, as shared_from_this throws for an object on the stack.
    static double expandedHeight(ZLVRouteSummaryViewController& summary) {
        return summary
            .drawerContentHeight(
                *drawerOf(std::static_pointer_cast<ZLVViewController>(summary.shared_from_this())),
                ZLVDrawerState::expanded)
            .value_or(-1.0);
    }
    // Null when the table has no cell there or the cell is of another type, hence the ASSERT_NE in
    // the callers. The pointer owns nothing, so it may be used only while the table still holds
    // the cell.
    static ZLVRouteSummaryDirectionCell* row(ZLVRouteSummaryViewController& summary, size_t index) {
        return dynamic_cast<ZLVRouteSummaryDirectionCell*>(
            summary.directionsTableView()->cellForRowAtIndexPath({0, index}).get());
    }
};

TEST_F(RouteSummaryTest, ARouteWithoutDirectionsShowsTheTitleOverAnEmptyList) {
    showRouted();
    const auto summary = summarise(routeOf({}));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->directionsTitleLabel()->text(), "Directions");
    EXPECT_FALSE(summary->directionsTitleLabel()->isHidden());
    const auto& table = *summary->directionsTableView();
    EXPECT_EQ(table.numberOfRowsInSection(0), 0u);
    // The list starts exactly where the title ends. With no rows to add, the expanded height below
    // comes out as that same line.
    EXPECT_DOUBLE_EQ(table.frame().origin.y, summary->directionsTitleLabel()->frame().maxY());
    EXPECT_DOUBLE_EQ(expandedHeight(*summary), table.frame().origin.y) << "the drawer ends at the list's top";

    // A screen made without a route behaves the same.
    ZLVRouteSummaryViewController bare(cafe, nullptr);
    // The bare screen is asked directly as a data source, with the other summary's table as the
    // argument, because it is not shown in a widget itself. A null route has to count as no rows
    // and give an empty arrival text.
    EXPECT_EQ(bare.tableViewNumberOfRowsInSection(*summary->directionsTableView(), 0), 0u);
    EXPECT_EQ(bare.arrivalSummaryText(), "");
}

// Shorter than the room: the expanded drawer ends with the last row; longer: the drawer stands at its
// tallest and ends with the table, whose rows scroll.
TEST_F(RouteSummaryTest, TheExpandedDrawerEndsAtTheLastRowOrTheTablesBottom) {
    showRouted();
    const auto shortList = summarise(routeOf(turns(1)));
    ASSERT_TRUE(shortList);
    const auto& shortTable = *shortList->directionsTableView();
    ASSERT_EQ(shortTable.numberOfRowsInSection(0), 2u);
    // The row's rectangle is in the table's coordinates, so the table's own offset is added to
    // compare it with the drawer's height. Index 1 is the arrival, the last of the two rows.
    const double lastRowBottom =
        shortTable.frame().origin.y + shortTable.rectForRowAtIndexPath({0, 1}).maxY();
    EXPECT_DOUBLE_EQ(expandedHeight(*shortList), lastRowBottom);
    EXPECT_LT(lastRowBottom, 844.0 / 2) << "two rows need far less than the screen";
    // The highest place the drawer's top may reach. Since y grows downwards, the short list's
    // drawer has to lie at a greater y, and the long list's drawer exactly here.
    const double topMargin = 47.0 + ZLVDrawerViewController::kMarginAboveSafeArea;
    EXPECT_GT(drawerOf(shortList)->view()->frame().origin.y, topMargin);

    // This replaces the first summary in the same widget. The shortList pointer keeps the earlier
    // screen, and with it the shortTable reference, alive.
    const auto longList = summarise(routeOf(turns(30)));
    ASSERT_TRUE(longList);
    const auto& longTable = *longList->directionsTableView();
    // The precondition for the rest: if the 31 rows fitted into the table, the checks on the
    // tallest drawer would prove nothing.
    ASSERT_GT(longTable.contentSize().height, longTable.frame().size.height) << "the rows scroll";
    EXPECT_DOUBLE_EQ(drawerOf(longList)->view()->frame().origin.y, topMargin) << "the tallest drawer";
    EXPECT_DOUBLE_EQ(longTable.frame().maxY(), longList->view()->bounds().maxY()) << "the table to its end";
}

TEST_F(RouteSummaryTest, RowsShowTheIconMessageAndDistanceBelowOrAboveTheThreshold) {
    showRouted();
    // Each step aims at one form of the distance text: 1200 m is shown in kilometres with "in", 3
    // m falls below the threshold and gets the fixed wording, and the arrival's 40 m stands
    // without "in". The first step relies on the default type 3 for its right-turn icon.
    const auto summary =
        summarise(routeOf({{"Turn right", 1200.0}, {"Turn left", 3.0, 1}, {"You have arrived", 40.0, 11}}));
    ASSERT_TRUE(summary);
    struct Expected {
        std::string message;
        std::string distance;
        std::string icon;
    };
    // The line break in "less than\n5 m" is part of the text itself, which is why the distance
    // label needs its two lines.
    const Expected expected[] = {
        {"Turn right", "in 1.2 km", "pf-route-summary-hard-right"},
        {"Turn left", "less than\n5 m", "pf-route-summary-hard-left"},
        {"You have arrived", "40 m", "pf-route-summary-destination-flag"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        auto* cell = row(*summary, i);
        ASSERT_NE(cell, nullptr);
        expectPackagedIcon(cell->iconView()->image(), expected[i].icon);
        EXPECT_EQ(cell->titleLabel()->text(), expected[i].message);
        EXPECT_EQ(cell->distanceLabel()->text(), expected[i].distance);
        EXPECT_EQ(cell->titleLabel()->numberOfLines(), 3u);
        EXPECT_EQ(cell->distanceLabel()->numberOfLines(), 2u);
        EXPECT_DOUBLE_EQ(cell->titleLabel()->minimumScaleFactor(), 0.75);
        // The icon's square begins 17 points from the left edge and is 64 wide, so the title
        // starts at 81. The distance mirrors that margin and ends 17 points before the right edge.
        EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().origin.x, 17.0 + 64.0) << "after the icon's square";
        EXPECT_DOUBLE_EQ(cell->distanceLabel()->frame().maxX(), cell->bounds().size.width - 17.0);
    }
}

// Every image the icon table names is in the bundle: each symbol's row shows it, a 64-point square.
TEST_F(RouteSummaryTest, EveryDirectionsIconIsAPackagedImageOfTheIconsSize) {
    showRouted();
    struct Case {
        int32_t type;
        std::string node;
        std::string icon;
    };
    // For types 7, 8 and 9 the node decides as well: a lift node gives the plain lift icon with 7,
    // the upward one with 8 and the downward one with 9. Type 7 with an empty node falls back to
    // the follow-the-line icon. Rows are matched to cases by index, so the order here is the order
    // in the list.
    const Case cases[] = {
        {0, "", "pf-route-summary-hard-left"},
        {3, "", "pf-route-summary-hard-right"},
        {12, "", "pf-route-summary-rotate-back"},
        {7, "lift-node", "pf-route-summary-lift"},
        {7, "stairs-node", "pf-route-summary-stairs"},
        {7, "", "pf-route-summary-follow-the-line"},
        {8, "lift-node", "pf-route-summary-lift-up"},
        {8, "escalator-node", "pf-route-summary-escalator-up"},
        {8, "stairs-node", "pf-route-summary-stairs-up"},
        {8, "ramp-node", "pf-route-summary-ramp-up"},
        {9, "lift-node", "pf-route-summary-lift-down"},
        {9, "escalator-node", "pf-route-summary-escalator-down"},
        {9, "stairs-node", "pf-route-summary-stairs-down"},
        {9, "ramp-node", "pf-route-summary-ramp-down"},
        {10, "shuttle-node", "pf-route-summary-shuttle-station"},
        {11, "", "pf-route-summary-destination-flag"},
    };
    auto path = std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>());
    std::vector<__ZLVPathDirection> directions;
    for (const Case& c : cases) {
        // The icon's name doubles as the row's message, as the wording plays no part in this test.
        directions.emplace_back(__ZLVLocation(), c.node, c.type, c.icon, 0, 0.0, 10.0, 10.0);
    }
    path->setDirections(directions);
    const auto summary = summarise(ZLVPath::initWithPath(path));
    ASSERT_TRUE(summary);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].icon);
        auto* cell = row(*summary, i);
        ASSERT_NE(cell, nullptr);
        expectPackagedIcon(cell->iconView()->image(), cases[i].icon);
        EXPECT_EQ(cell->iconView()->frame().size, (ZLVSize{64.0, 64.0}));
    }
}

TEST_F(RouteSummaryTest, ARowWithoutIconKeepsItsTextAfterTheIconSquare) {
    showRouted();
    // A travelator up has no route-summary icon.
    auto path = std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>());
    // Type 8 has upward icons for lift, escalator, stairs and ramp nodes, but this node matches
    // none of them. The row then has to come up without an image rather than with a wrong one.
    path->setDirections(
        {__ZLVPathDirection(__ZLVLocation(), "Travelator", 8, "Take the travelator up", 0, 0.0, 20.0, 20.0)});
    const auto summary = summarise(ZLVPath::initWithPath(path));
    ASSERT_TRUE(summary);
    auto* cell = row(*summary, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->iconView()->image());
    // The same 81 points as in a row with an icon, so the titles stay aligned down the list.
    EXPECT_DOUBLE_EQ(cell->titleLabel()->frame().origin.x, 17.0 + 64.0);
}

TEST_F(RouteSummaryTest, TheFadeShowsAtOnceWhenScrolledAndGoesAtTheTop) {
    showRouted();
    // The list has to be longer than its table, so that there is something to scroll under the
    // fade.
    const auto summary = summarise(routeOf(turns(30)));
    ASSERT_TRUE(summary);
    const auto& gradient = *summary->directionsGradientView();
    ASSERT_TRUE(summary->directionsGradientLayer());
    // Sublayers are drawn from first to last, so being at the front of the list puts the gradient
    // beneath whatever else the view holds.
    EXPECT_EQ(gradient.layer()->sublayers().front(), summary->directionsGradientLayer())
        << "the lowest layer";
    EXPECT_EQ(summary->directionsGradientLayer()->frame(), gradient.bounds());
    // The gradient ends in white with zero alpha rather than in another transparent colour, so the
    // blend in between stays white.
    EXPECT_EQ(summary->directionsGradientLayer()->colors(),
              (std::vector<ZLVColor>{ZLVColor::white(), ZLVColor::white().withAlphaComponent(0.0)}));
    EXPECT_DOUBLE_EQ(gradient.frame().size.height, 48.0);
    EXPECT_DOUBLE_EQ(gradient.alpha(), 0.0);

    auto& table = *summary->directionsTableView();
    // One point is enough to count as scrolled. The alpha is read straight after each offset
    // without finishMoves, so a fade that took time would fail here.
    table.setContentOffset({0.0, 1.0});
    EXPECT_DOUBLE_EQ(gradient.alpha(), 1.0) << "at once, without animation";
    table.setContentOffset({0.0, 0.0});
    EXPECT_DOUBLE_EQ(gradient.alpha(), 0.0);
}

TEST_F(RouteSummaryTest, TheDrawerKeepsOnlyTheExitButtonOverTheSummary) {
    showRouted();
    const auto summary = summarise(routeOf(turns(1)));
    ASSERT_TRUE(summary);
    auto& drawer = *drawerOf(summary);
    // A closed drawer leaves all five component types visible, while an open one, collapsed or
    // expanded, keeps just type 2. The closed state also gets no content height from the summary,
    // which is an empty optional and not zero.
    EXPECT_EQ(summary->visibleComponentTypes(drawer, ZLVDrawerState::closed),
              (std::set<int64_t>{0, 1, 2, 3, 4}));
    for (const auto state : {ZLVDrawerState::collapsed, ZLVDrawerState::expanded}) {
        EXPECT_EQ(summary->visibleComponentTypes(drawer, state), std::set<int64_t>{2});
    }
    EXPECT_EQ(summary->drawerContentHeight(drawer, ZLVDrawerState::closed), std::nullopt);
    // Collapsed, the drawer ends within the header, above the line over the list.
    const double collapsed = summary->drawerContentHeight(drawer, ZLVDrawerState::collapsed).value_or(-1.0);
    // A missing height would read as -1 and fall short of the header's top. Between them the two
    // bounds leave room for layout changes inside the header without letting the list show.
    EXPECT_GE(collapsed, summary->locationDetailsView()->frame().origin.y);
    EXPECT_LE(collapsed, summary->separatorView()->frame().origin.y);
}

// The buttons reach the listeners; a screen gone by then tells nobody.
TEST_F(RouteSummaryTest, TheHeadersButtonsReachTheListenersWhileTheScreenExists) {
    // Writes the taps down in the order they arrive, so one comparison covers which button was
    // reported, how often and in what order.
    class Heard : public ZLVRouteSummaryEventsListener {
    public:
        void routeSummaryDidTapClose(ZLVRouteSummaryViewController&) override { taps.push_back("close"); }
        void routeSummaryDidTapNavigateButton(ZLVRouteSummaryViewController&) override {
            taps.push_back("navigate");
        }
        std::vector<std::string> taps;
    };
    const auto heard = std::make_shared<Heard>();
    // The screen is built without a widget, so nothing but the listener reacts to the taps and no
    // layout changes.
    auto screen = std::make_shared<ZLVRouteSummaryViewController>(cafe, routeOf(turns(1)));
    screen->addListener(heard);
    // The second registration of the same listener must have no effect, or each tap would be
    // recorded twice.
    screen->addListener(heard);
    screen->poiLocationDetailsViewDidTapAction(*screen->locationDetailsView());
    screen->poiLocationDetailsViewDidTapClose(*screen->locationDetailsView());
    // Lets the calls to the listeners arrive before the record is read.
    settle();
    EXPECT_EQ(heard->taps, (std::vector<std::string>{"navigate", "close"})) << "held once";

    // One removal is enough although the listener was added twice. The close tap that follows must
    // leave the record at its 2 entries.
    screen->removeListener(heard);
    screen->poiLocationDetailsViewDidTapClose(*screen->locationDetailsView());
    settle();
    EXPECT_EQ(heard->taps.size(), 2u);
}

TEST_F(RouteSummaryTest, NavigateWithPathFindingOffExplainsAndReturnsToTheDetails) {
    auto configuration = ZLVMapWidgetConfiguration::defaultConfiguration();
    configuration->setIsPathFindingEnabled(false);
    showRouted(configuration);
    const auto summary = summarise(routeOf(turns(1)));
    ASSERT_TRUE(summary);
    // The handler's method is called directly, so this test covers what the handler does with the
    // tap and not how the button reaches it.
    summaryHandler->routeSummaryDidTapNavigateButton(*summary);
    finishMoves();
    EXPECT_EQ(popupTitlesOver(*widget),
              std::vector<std::string>{
                  ZLVPredefinedPopup(ZLVPredefinedPopup::pathFindingIsNotEnabledError).title()});
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::poiDetails(cafe));
    // The popup comes with a step back: the summary is gone, and the details take its place in a
    // collapsed drawer.
    EXPECT_FALSE(widget->routeSummaryViewController());
    ASSERT_TRUE(widget->poiDetailViewController());
    EXPECT_EQ(drawerOf(widget->poiDetailViewController())->currentState(), ZLVDrawerState::collapsed);
    EXPECT_EQ(doubles->paths->sessionStarts, 0);
}

TEST_F(RouteSummaryTest, NavigateStartsGuidanceFollowingTheUser) {
    showRouted();
    const auto summary = summarise(routeOf(turns(1)));
    ASSERT_TRUE(summary);
    // The user has to be known before the tap, since that location decides the level the widget
    // moves to. Level 2 differs from the level the widget starts on, so the move can be seen.
    widgetKnowsUserAt(userOnLevel(2));
    summaryHandler->routeSummaryDidTapNavigateButton(*summary);
    finishMoves();
    EXPECT_FALSE(widget->pathHandler());
    ASSERT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::pathFinding);
    EXPECT_EQ(widget->layoutState().pathSession(), doubles->paths->session);
    EXPECT_FALSE(widget->routeSummaryViewController()) << "the summary made way";
    EXPECT_EQ(widget->level()->index(), 2);
    EXPECT_EQ(widget->pathEventsHandler()->pathSession(), doubles->paths->session);

    // A failed start: the path handler's popup, the summary stays.
    widget->setLayoutState(ZLVMapWidgetLayoutState::base());
    finishMoves();
    const auto again = summarise(routeOf(turns(1)));
    ASSERT_TRUE(again);
    // Withdrawn only now, as the first half needed the session to succeed.
    doubles->paths->session = nullptr;
    summaryHandler->routeSummaryDidTapNavigateButton(*again);
    finishMoves();
    EXPECT_EQ(popupTitlesOver(*widget),
              std::vector<std::string>{ZLVPredefinedPopup(ZLVPredefinedPopup::noPathError).title()});
    EXPECT_FALSE(summaryHandler->popup());
    // Compared by pointer: the failed start has to leave the very same screen in place, not a
    // rebuilt one with equal content.
    EXPECT_EQ(widget->routeSummaryViewController(), again);
}

TEST_F(RouteSummaryTest, NavigateWithoutAPathHandlerShowsTheGenericPopupAndKeepsTheSummary) {
    show();
    const auto summary = summarise(routeOf(turns(1)));
    ASSERT_TRUE(summary);
    // Shown with show(), the widget uses its own summary handler here, so the tap goes there and
    // not to the fixture's summaryHandler.
    widget->routeSummaryEventsHandler()->routeSummaryDidTapNavigateButton(*summary);
    finishMoves();
    EXPECT_EQ(popupTitlesOver(*widget),
              std::vector<std::string>{ZLVPredefinedPopup(ZLVPredefinedPopup::generic).title()});
    // Unlike the case with path finding switched off, this failure does not lead back to the
    // details: the summary stays, and no request is left behind.
    EXPECT_EQ(widget->routeSummaryViewController(), summary);
    EXPECT_FALSE(widget->pathHandler());
}

} // namespace
