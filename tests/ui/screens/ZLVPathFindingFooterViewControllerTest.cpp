// The guidance footer: its look by session state, one arrival refresh timer at most and none after the
// session ended, the arrival line following the clock, a long title, the button's tap, and its height
// as the drawer's child.
#include "ui/screens/ZLVPathFindingFooterViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/model/ZLVPathSessionState.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "support/ScopedEnvironment.h"
#include "support/UIToolkitFixture.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/screens/ZLVPathFindingFooterViewControllerDelegate.h"
#include "ui/widget/ZLVDrawerViewController.h"

#include "GuidanceTestSupport.h"

namespace {

using guidance_test::route;

class CountingDelegate : public ZLVPathFindingFooterViewControllerDelegate {
public:
    // Keeps only the address, so that a test can check which footer called and how often. It does
    // not keep the footer alive.
    void footerViewControllerDidTapClose(ZLVPathFindingFooterViewController& footer) override {
        tapped.push_back(&footer);
    }
    std::vector<ZLVPathFindingFooterViewController*> tapped;
};

class PathFindingFooterTest : public guidance_test::ScreenFixture {
protected:
    // Members of a fixture are destroyed after TearDown, so without these resets footer and drawer
    // would outlive the base fixture's own teardown.
    void TearDown() override {
        footer.reset();
        drawer.reset();
        ScreenFixture::TearDown();
    }

    // The title may be none, which gives a marker without a text and lets a test reach the
    // footer's fallback title.
    std::shared_ptr<ZLVPathFindingFooterViewController> makeFooter(std::optional<std::string> title) {
        return std::make_shared<ZLVPathFindingFooterViewController>(
            std::make_shared<guidance_test::Marker>(std::move(title)));
    }
    // The footer in a drawer of the root, collapsed, as the guidance screen places it.
    void placeInDrawer() {
        // The footer goes in before the drawer is moved, because the collapsed position is worked
        // out from the height of the card.
        drawer->embedChild(footer);
        drawer->setIsDraggingEnabled(false);
        drawer->addToParent(*root, false);
        drawer->moveToState(ZLVDrawerState::collapsed, false);
        settle();
    }
    // No text and an empty text read the same here, so tests of an emptied line do not depend on
    // which of them the label holds.
    std::string arrivalLine() const { return footer->distanceLabel()->text().value_or(""); }
    bool timerRuns() const { return footer->arrivalTimer() && footer->arrivalTimer()->isValid(); }

    // 2023-11-14 22:13:20 UTC on the loop's clock, metric on a 24-hour clock.
    ScopedEnvironment language{"LANGUAGE", "en_GB"};
    // Members are built in order, so language and time zone are set up before the footer is made,
    // and they are undone only after it is gone.
    ScopedEnvironment zone{"TZ", "UTC"};
    std::shared_ptr<ZLVDrawerViewController> drawer = std::make_shared<ZLVDrawerViewController>();
    std::shared_ptr<ZLVPathFindingFooterViewController> footer = makeFooter("Zara");
};

TEST_F(PathFindingFooterTest, TheLookFollowsTheSessionState) {
    struct Case {
        ZLVPathSessionState state;
        std::string title;
        const char* colour;
        bool timer;
        std::optional<std::string> label; // after starting from no label
    };
    // A new session looks like an active one. Fading keeps the button and the timer but sets no
    // label. The unnamed value 9 gets the look of an ended session, not that of a running one.
    const Case cases[] = {
        {ZLVPathSessionStateNew, "Cancel", "CC3247", true, "Active path session"},
        {ZLVPathSessionStateActive, "Cancel", "CC3247", true, "Active path session"},
        {ZLVPathSessionStateFading, "Cancel", "CC3247", true, std::nullopt},
        {ZLVPathSessionStateArrived, "Done", "00B46C", false, "Arrived to the destination"},
        {ZLVPathSessionStateAborted, "Done", "00B46C", false, std::nullopt},
        {ZLVPathSessionStateFailed, "Done", "00B46C", false, std::nullopt},
        {static_cast<ZLVPathSessionState>(9), "Done", "00B46C", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // A new footer for each case, so the label starts as none and a state that sets no label
        // cannot pass on the one from the case before.
        footer = makeFooter("Zara");
        footer->loadViewIfNeeded();
        EXPECT_EQ(footer->closeButton()->titleForState(ZLVControl::State::normal), std::nullopt)
            << "no title before the first state";
        footer->setPath(route(240.0, 230.0));
        // The line is filled before the state is applied. Otherwise an empty line after arrival
        // would prove nothing, as it might never have had a text.
        footer->updateArrivalLine(footer->path());
        footer->applyPathSessionState(c.state);
        EXPECT_EQ(footer->closeButton()->titleForState(ZLVControl::State::normal), c.title);
        EXPECT_EQ(footer->closeButton()->backgroundColor(), ZLVColorZelvor::colorWithHexString(c.colour));
        EXPECT_EQ(timerRuns(), c.timer);
        EXPECT_EQ(footer->view()->accessibilityLabel(), c.label);
        EXPECT_EQ(arrivalLine().empty(), !c.timer) << "a session that ended empties the line";
    }
    // Before its view is loaded the footer changes nothing.
    footer = makeFooter("Zara");
    // The view of this footer was never loaded, so even the active state must not start a timer.
    footer->applyPathSessionState(ZLVPathSessionStateActive);
    EXPECT_FALSE(footer->arrivalTimer());
}

TEST_F(PathFindingFooterTest, ActiveFadingActiveLeaveExactlyOneRefreshTimer) {
    footer->loadViewIfNeeded();
    std::vector<std::weak_ptr<ZLVRunLoopTimer>> started;
    for (const ZLVPathSessionState state :
         {ZLVPathSessionStateActive, ZLVPathSessionStateFading, ZLVPathSessionStateActive}) {
        footer->applyPathSessionState(state);
        // Weak pointers, so that the list does not keep a replaced timer alive. A timer reused for
        // all three states would be counted three times, so the test also asks that each state
        // starts its own.
        started.push_back(footer->arrivalTimer());
    }
    size_t running = 0;
    for (const auto& timer : started) {
        running += timer.lock() && timer.lock()->isValid();
    }
    EXPECT_EQ(running, 1u);
    // One tick a second hands one refresh to the main operation queue.
    const size_t before = loop->calls().operations;
    // Three seconds give three operations. A second timer left running would add its own ticks and
    // make the difference larger.
    loop->advance(3.0);
    EXPECT_EQ(loop->calls().operations - before, 3u);
}

TEST_F(PathFindingFooterTest, TheArrivalLineFollowsTheClockUntilArrivalAndNotAfter) {
    footer->loadViewIfNeeded();
    footer->setPath(route(240.0, 230.0));
    footer->updateArrivalLine(footer->path());
    footer->applyPathSessionState(ZLVPathSessionStateActive);
    // The clock reads 22:13:20 and the route takes 240 s, so arrival is at 22:17:20, shown as
    // 22:17, and 240 / 60 gives 4 min.
    EXPECT_EQ(arrivalLine(), "Arrival 22:17 \u2022 4 min \u2022 230 m");
    // Only the clock moves: 22:14:20 plus the same 240 s is 22:18:20. Time and distance left still
    // come from the stored route and do not change.
    loop->advance(60.0);
    EXPECT_EQ(arrivalLine(), "Arrival 22:18 \u2022 4 min \u2022 230 m") << "no new route, a later clock";

    footer->applyPathSessionState(ZLVPathSessionStateArrived);
    EXPECT_EQ(arrivalLine(), "");
    loop->advance(5.0);
    EXPECT_EQ(arrivalLine(), "") << "no tick changes the line after arrival";
    EXPECT_FALSE(footer->arrivalTimer());

    // A missing route is accepted and leaves the line empty.
    footer->updateArrivalLine(nullptr);
    EXPECT_EQ(arrivalLine(), "");
}

TEST_F(PathFindingFooterTest, ATickAfterTheFooterWentAwayDoesNothing) {
    footer->loadViewIfNeeded();
    footer->applyPathSessionState(ZLVPathSessionStateActive);
    const std::weak_ptr<ZLVRunLoopTimer> timer = footer->arrivalTimer();
    footer.reset();
    // Passes when the timer is gone or merely stopped. The running timer must not hold the footer,
    // or the reset above would not end it.
    EXPECT_FALSE(timer.lock() && timer.lock()->isValid());
    EXPECT_EQ(loop->advance(3.0), 0u);
}

TEST_F(PathFindingFooterTest, TheTitleIsTheDestinationsOnThreeLinesThatShrinkBeforeTheyAreCut) {
    const std::string longTitle = "The Very Long Named Department Store of Fine Goods and Household Wares";
    footer = makeFooter(longTitle);
    footer->loadViewIfNeeded();
    // A reference into the footer's own label. It must not be used once the footer is replaced
    // further down.
    const auto& title = *footer->titleLabel();
    EXPECT_EQ(title.text(), longTitle);
    EXPECT_EQ(title.numberOfLines(), 3u);
    EXPECT_TRUE(title.adjustsFontSizeToFitWidth());
    // The text may shrink to three quarters of its font size to fit the three lines, and only what
    // still does not fit is cut at the end.
    EXPECT_EQ(title.minimumScaleFactor(), 0.75);
    EXPECT_EQ(title.lineBreakMode(), ZLVLabel::LineBreakMode::byTruncatingTail);

    footer = makeFooter(std::nullopt);
    footer->loadViewIfNeeded();
    EXPECT_EQ(footer->titleLabel()->text(), "Destination") << "a marker without a text";
}

TEST_F(PathFindingFooterTest, TheButtonTellsTheDelegate) {
    const auto delegate = std::make_shared<CountingDelegate>();
    footer->setDelegate(delegate);
    footer->loadViewIfNeeded();
    EXPECT_EQ(footer->closeButton()->accessibilityIdentifier(), "map-widget-path-finding-close-button");
    // The event is sent through the button, not by calling the footer's handler, so the test also
    // covers the link between the two.
    footer->closeButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    // One entry with this footer's address: a second call for the same tap would fail as well.
    EXPECT_EQ(delegate->tapped, std::vector<ZLVPathFindingFooterViewController*>{footer.get()});
}

TEST_F(PathFindingFooterTest, TheDrawerIsAsTallAsTheCard) {
    footer->setPath(route(240.0, 230.0));
    placeInDrawer();
    footer->updateArrivalLine(footer->path());
    footer->applyPathSessionState(ZLVPathSessionStateActive);
    // The layout has to run after the line and the state have changed, since the frames below are
    // read directly.
    settle();
    const double card = footer->containerView()->frame().maxY();
    // The card: 12 points down, as tall as the 48-point button.
    EXPECT_EQ(card, 12.0 + 48.0);
    EXPECT_EQ(footer->drawerContentHeight(*drawer, ZLVDrawerState::collapsed), card);
    // Collapsed, the drawer shows the card above the bottom margin (inset 34 + 20).
    EXPECT_EQ(drawer->statePositions().at(ZLVDrawerState::collapsed), 844.0 - card - 54.0);
    // The position is 844 - 60 - 54 = 730. The line above checks the drawer's plan, this one where
    // its view really is.
    EXPECT_EQ(drawer->view()->frame().origin.y, 844.0 - card - 54.0);
    EXPECT_EQ(footer->view()->accessibilityIdentifier(), "map-widget-path-finding-footer-view");
    // Closed, every corner component shows; open, the exit button does not.
    EXPECT_EQ(footer->visibleComponentTypes(*drawer, ZLVDrawerState::closed),
              (std::set<int64_t>{0, 1, 2, 3, 4}));
    // The types 1 and 2 are in the closed set only, and expanded gives the same set as collapsed.
    EXPECT_EQ(footer->visibleComponentTypes(*drawer, ZLVDrawerState::collapsed),
              (std::set<int64_t>{0, 3, 4}));
    EXPECT_EQ(footer->visibleComponentTypes(*drawer, ZLVDrawerState::expanded), (std::set<int64_t>{0, 3, 4}));
}

} // namespace
