// Dragging the drawer with scripted pans on the manual clock: the top follows the finger between the
// collapsed (626) and expanded (64) positions and resists beyond them, the child hears the progress,
// and the release settles by flick speed or by the nearer position. A pull on the child's list at its
// top moves the drawer instead of the list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawerFixture.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"

namespace {

using State = ZLVGestureRecognizer::State;
using Step = ZLVPanGestureRecognizer::Step;

// The fixture's host is 800 points high with insets of 44 and 34 and a collapsed content height of
// 120. Changing any of these in the fixture moves the positions, and these two constants must
// follow.
constexpr double kCollapsedTop = 626.0;
constexpr double kExpandedTop = 64.0;
constexpr double kMidpoint = (kCollapsedTop + kExpandedTop) / 2.0; // 345

class DrawerDragTest : public DrawerFixture {
protected:
    // The base set-up has to come first: it puts the host in a shown window and sets the delegate,
    // and addDrawer then embeds the child and settles the layout the drags start from.
    void SetUp() override {
        DrawerFixture::SetUp();
        addDrawer();
    }
    ZLVPanGestureRecognizer& pan() { return *drawer->panGestureRecognizer(); }
    // Starts a drag at the drawer's handle and moves it by `dy` points.
    void dragBy(double dy, double velocity = 0.0) {
        // The drag takes two steps, and the translation is the total since the start, not the
        // change since the last step. The location moves by the same dy, so the two agree. A
        // failed assertion leaves this helper, not the test that called it.
        ASSERT_TRUE(pan().send({State::began, {195, 6}, {0, 0}, {0, 0}}));
        ASSERT_TRUE(pan().send({State::changed, {195, 6 + dy}, {0, dy}, {0, velocity}}));
    }
    void release(double dy, double velocity) {
        // Repeats the translation of the last changed step, so the release itself adds no movement
        // and the outcome depends on where the drag stopped and on the velocity.
        ASSERT_TRUE(pan().send({State::ended, {195, 6 + dy}, {0, dy}, {0, velocity}}));
    }
};

TEST_F(DrawerDragTest, TheTopFollowsTheFingerBetweenThePositionsAndResistsBeyondThem) {
    struct DragCase {
        std::string name;
        ZLVDrawerState from;
        double dy;
        double top;
        double progress;
    };
    // Progress is the share of the 562 points between the positions that the top has risen: 140.5
    // / 562 = 0.25. Beyond either end it stays at 1 or 0 while the top still gives a little.
    const DragCase cases[] = {
        // 100^0.6 = 15.85 (single precision), 100^0.9 = 63.10.
        {"100 above expanded", ZLVDrawerState::expanded, -100.0, kExpandedTop - std::pow(100.0, 0.6), 1.0},
        {"100 below collapsed", ZLVDrawerState::collapsed, 100.0, kCollapsedTop + std::pow(100.0, 0.9), 0.0},
        {"to the midpoint", ZLVDrawerState::collapsed, kMidpoint - kCollapsedTop, kMidpoint, 0.5},
        {"a quarter up", ZLVDrawerState::collapsed, -140.5, kCollapsedTop - 140.5, 0.25},
        {"to expanded exactly", ZLVDrawerState::collapsed, kExpandedTop - kCollapsedTop, kExpandedTop, 1.0},
        {"to collapsed exactly", ZLVDrawerState::expanded, kCollapsedTop - kExpandedTop, kCollapsedTop, 0.0},
    };
    for (const auto& known : cases) {
        SCOPED_TRACE(known.name);
        drawer->moveToState(known.from, false);
        // The previous case left its entry here, which would break the count of one below.
        child->progresses.clear();
        dragBy(known.dy);
        // The tolerance covers the single-precision powers in the drawer; the expected values are
        // computed in double.
        EXPECT_NEAR(drawerTop(), known.top, 1e-4);
        ASSERT_EQ(child->progresses.size(), 1u);
        EXPECT_DOUBLE_EQ(child->progresses.front(), known.progress);
        EXPECT_EQ(drawer->view()->frame().size.height, 736.0) << "only the top moves";
        // Ends the gesture without a release, so the next case can begin a new one from its own
        // state.
        pan().send({State::cancelled, {195, 6}, {0, 0}, {0, 0}});
    }
    EXPECT_NEAR(kExpandedTop - std::pow(100.0, 0.6), 48.15, 0.01) << "15.8 points above expanded";
}

TEST_F(DrawerDragTest, AReleaseSettlesByFlickSpeedOrByTheNearerPosition) {
    struct ReleaseCase {
        std::string name;
        ZLVDrawerState from;
        double dy;
        double velocity; // points per second, positive downwards
        ZLVDrawerState landsOn;
    };
    // A speed of 500 counts as a flick and 499 does not. Slower releases go to the nearer
    // position, and the tie at 345 goes to collapsed, while 344 goes to expanded. A flick down
    // from collapsed has no lower position to go to, so nearness decides: 626 - 300 = 326 is above
    // 345, hence expanded.
    const ReleaseCase cases[] = {
        {"fast flick down from expanded, near the top", ZLVDrawerState::expanded, 10.0, 500.0,
         ZLVDrawerState::collapsed},
        {"a flick just too slow, near the top", ZLVDrawerState::expanded, 10.0, 499.0,
         ZLVDrawerState::expanded},
        {"fast flick up from collapsed, near the bottom", ZLVDrawerState::collapsed, -10.0, -500.0,
         ZLVDrawerState::expanded},
        {"slow release exactly at the midpoint", ZLVDrawerState::collapsed, kMidpoint - kCollapsedTop, 0.0,
         ZLVDrawerState::collapsed},
        {"slow release a point above it", ZLVDrawerState::collapsed, kMidpoint - 1.0 - kCollapsedTop, 0.0,
         ZLVDrawerState::expanded},
        {"fast flick down while collapsed: the nearer one", ZLVDrawerState::collapsed, -300.0, 800.0,
         ZLVDrawerState::expanded},
        {"pulled far below collapsed: never closes", ZLVDrawerState::collapsed, 300.0, 2000.0,
         ZLVDrawerState::collapsed},
    };
    for (const auto& known : cases) {
        SCOPED_TRACE(known.name);
        drawer->moveToState(known.from, false);
        // Drops what the move to the starting state wrote, so the last entry checked below comes
        // from the release.
        journal.clear();
        dragBy(known.dy, known.velocity);
        release(known.dy, known.velocity);
        // The state changes at the release, before the clock moves; the frame is compared only
        // after finishMove has run the animation out.
        EXPECT_EQ(drawer->currentState(), known.landsOn);
        EXPECT_EQ(drawer->panGestureBeganPosition(), std::nullopt);
        finishMove();
        EXPECT_EQ(drawerTop(), drawer->statePositions().at(known.landsOn));
        // Holds also where the drawer lands on the state it started from, as with the 499 flick:
        // such a release still reports a finished move.
        EXPECT_EQ(journal.back(), "delegate did " + drawerStateName(known.landsOn));
    }
}

TEST_F(DrawerDragTest, ADisabledDrawerIgnoresDragsAndADragResignsTheKeyboard) {
    drawer->moveToState(ZLVDrawerState::expanded, false);
    ASSERT_TRUE(child->searchField->becomeFirstResponder());
    drawer->setIsDraggingEnabled(false);
    // The recognizer still accepts the steps, as the assertions in dragBy require; it is the
    // drawer that does not act on them.
    dragBy(200.0);
    release(200.0, 0.0);
    EXPECT_EQ(drawerTop(), kExpandedTop);
    EXPECT_TRUE(child->searchField->isFirstResponder());
    EXPECT_TRUE(child->progresses.empty());

    drawer->setIsDraggingEnabled(true);
    // Only the start is sent, so the keyboard has to go before the finger has moved at all.
    ASSERT_TRUE(pan().send({State::began, {195, 6}, {0, 0}, {0, 0}}));
    EXPECT_FALSE(child->searchField->isFirstResponder()) << "even a drag that stays expanded";
    EXPECT_EQ(drawer->panGestureBeganPosition(), kExpandedTop);
}

class DrawerScrollHandOverTest : public DrawerDragTest {
protected:
    ZLVPanGestureRecognizer& listPan() { return child->list->panGestureRecognizer(); }
};

TEST_F(DrawerScrollHandOverTest, APullDownOnTheListAtItsTopMovesTheDrawerInstead) {
    drawer->moveToState(ZLVDrawerState::expanded, false);
    // The hand-over is decided at the start of the gesture, from the list's offset of 0 and the
    // downward velocity, before there is any translation.
    ASSERT_TRUE(listPan().send({State::began, {195, 200}, {0, 0}, {0, 300}}));
    EXPECT_TRUE(drawer->shouldBlockScrollViewOnCurrentGesture());
    ASSERT_TRUE(listPan().send({State::changed, {195, 320}, {0, 120}, {0, 300}}));
    EXPECT_EQ(child->list->contentOffset(), (ZLVPoint{0, 0})) << "the list holds still";
    EXPECT_EQ(drawerTop(), kExpandedTop + 120.0);
    // The top is the starting 64 plus the whole translation, so 300 gives 364, not 184 + 300.
    ASSERT_TRUE(listPan().send({State::changed, {195, 500}, {0, 300}, {0, 300}}));
    EXPECT_EQ(drawerTop(), kExpandedTop + 300.0);
    ASSERT_TRUE(listPan().send({State::ended, {195, 500}, {0, 300}, {0, 600}}));
    // The block lasts for one gesture; left set, it would hold the list still in the next one.
    EXPECT_FALSE(drawer->shouldBlockScrollViewOnCurrentGesture());
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed) << "released as a flick down";
    finishMove();
    EXPECT_EQ(drawerTop(), kCollapsedTop);
    EXPECT_EQ(child->list->contentOffset(), (ZLVPoint{0, 0}));
}

TEST_F(DrawerScrollHandOverTest, ThePullScrollsTheListWhenItIsScrolledDownOrGoesUp) {
    drawer->moveToState(ZLVDrawerState::expanded, false);
    child->list->setContentOffset({0, 200});
    // The list starts 200 points down, so a pull of 100 leaves it at 200 - 100 = 100 and the
    // drawer stays put.
    listPan().play({{State::began, {195, 200}, {0, 0}, {0, 300}},
                    {State::changed, {195, 300}, {0, 100}, {0, 300}},
                    {State::ended, {195, 300}, {0, 100}, {0, 0}}});
    EXPECT_EQ(child->list->contentOffset(), (ZLVPoint{0, 100}));
    EXPECT_EQ(drawerTop(), kExpandedTop);
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::expanded);

    // At the top, a push up scrolls the content as well.
    child->list->setContentOffset({0, 0});
    listPan().play({{State::began, {195, 300}, {0, 0}, {0, -300}},
                    {State::changed, {195, 200}, {0, -100}, {0, -300}},
                    {State::ended, {195, 200}, {0, -100}, {0, 0}}});
    EXPECT_EQ(child->list->contentOffset(), (ZLVPoint{0, 100}));
    EXPECT_EQ(drawerTop(), kExpandedTop);
    EXPECT_FALSE(drawer->shouldBlockScrollViewOnCurrentGesture());
}

TEST_F(DrawerScrollHandOverTest, ANewTrackingListTakesOverTheHandOverFromTheOldOne) {
    const auto other = std::make_shared<ZLVScrollView>(ZLVRect{0, 60, 390, 300});
    other->setContentSize({390, 1000});
    child->view()->addSubview(other);
    // Counted relative to the start, because the list's recognizer also has a target of its own.
    const size_t before = listPan().targetCount();
    drawer->setTrackingScrollView(other);
    EXPECT_EQ(listPan().targetCount(), before - 1);
    drawer->moveToState(ZLVDrawerState::expanded, false);
    // The old list is at its top and pulled down, just the case that would move the drawer if it
    // were still tracked.
    listPan().play(
        {{State::began, {195, 200}, {0, 0}, {0, 300}}, {State::changed, {195, 300}, {0, 100}, {0, 300}}});
    EXPECT_EQ(drawerTop(), kExpandedTop) << "the old list no longer moves the drawer";
    other->panGestureRecognizer().play(
        {{State::began, {195, 100}, {0, 0}, {0, 300}}, {State::changed, {195, 150}, {0, 50}, {0, 300}}});
    EXPECT_EQ(drawerTop(), kExpandedTop + 50.0);

    // Passing null detaches the drawer from the current list without attaching it to another.
    drawer->setTrackingScrollView(nullptr);
    EXPECT_EQ(other->panGestureRecognizer().targetCount(), 1u) << "only the list's own drag is left";
}

} // namespace
