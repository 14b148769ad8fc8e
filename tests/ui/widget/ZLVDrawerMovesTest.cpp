// Moving the drawer by call: who hears what in which order, the spring's parameters and its finished
// flag, the keyboard rule (only the expanded drawer keeps it), moves without parent, child or
// completion, the animated first appearance, and leaving through the child's dismissal.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DrawerFixture.h"
#include "platform/ui/animation/ZLVViewAnimation.h"
#include "ui/categories/ZLVViewControllerZelvor.h"

namespace {

using Lines = std::vector<std::string>;

// Starts drawer moves through moveToState (or through the child's dismissal) and reads back what
// the child and the delegate wrote into one shared journal, so the order between the two shows as
// plain list order. Animated moves run on the fixture's virtual clock: loop->advance stops inside
// a spring, finishMove carries it past its end. The completions push their flag into a local
// vector, which tells apart "not run yet", "ran with true" and "ran with false". Cases that
// compare the whole journal clear it first when adding the drawer is not part of what they check.
class DrawerMovesTest : public DrawerFixture {};

TEST_F(DrawerMovesTest, AMoveTellsTheChildAndTheDelegateBeforeAndAfterInOrder) {
    addDrawer();
    journal.clear();
    std::vector<bool> finished;
    EXPECT_EQ(
        drawer->moveToState(ZLVDrawerState::expanded, false, [&](bool done) { finished.push_back(done); }),
        nullptr);
    // An unanimated move writes the will and the did lines before moveToState returns, since
    // nothing advances the loop here. There is no animation to hand back, hence the nullptr above.
    EXPECT_EQ(journal, (Lines{"child will expanded", "delegate will expanded showing 0", "child did expanded",
                              "delegate did expanded"}));
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    EXPECT_EQ(drawerTop(), 64.0) << "not animated: there at once";

    journal.clear();
    const auto spring =
        drawer->moveToState(ZLVDrawerState::collapsed, true, [&](bool done) { finished.push_back(done); });
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->duration(), 0.5);
    EXPECT_EQ(spring->delay(), 0.0);
    ASSERT_TRUE(spring->spring().has_value());
    EXPECT_EQ(spring->spring()->dampingRatio, 0.7);
    EXPECT_EQ(spring->spring()->initialVelocity, 5.0);
    EXPECT_EQ(spring->options(), ZLVView::AnimationOptions::curveEaseOut);
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed) << "the state changes when the move starts";
    // Only the will lines are there while the spring runs; the did lines wait for its end.
    EXPECT_EQ(journal, (Lines{"child will collapsed", "delegate will collapsed showing 2"}));
    // One millisecond short of the 0.5 s duration, so the vector still holds just the first move's
    // entry.
    loop->advance(0.499);
    EXPECT_EQ(finished.size(), 1u);
    finishMove();
    EXPECT_EQ(journal, (Lines{"child will collapsed", "delegate will collapsed showing 2",
                              "child did collapsed", "delegate did collapsed"}));
    EXPECT_EQ(finished, (std::vector<bool>{true, true}));
    // The host is 800 high and the collapsed part 174, which gives 626. The 64 above is the top
    // inset 44 plus the margin of 20.
    EXPECT_EQ(drawerTop(), 626.0);
}

TEST_F(DrawerMovesTest, AnInterruptedSpringPassesFinishedFalseToTheCompletion) {
    addDrawer();
    std::vector<bool> finished;
    const auto spring =
        drawer->moveToState(ZLVDrawerState::expanded, true, [&](bool done) { finished.push_back(done); });
    loop->advance(0.2);
    // Removal at 0.2 s of 0.5 s ends the spring early. The completion then gets false, but the
    // drawer is not taken back: it stands at the expanded position and the did lines still go out.
    spring->remove();
    settle();
    EXPECT_EQ(finished, (std::vector<bool>{false}));
    EXPECT_EQ(drawerTop(), 64.0) << "the changes land at the removal";
    EXPECT_EQ(journal.back(), "delegate did expanded");
}

TEST_F(DrawerMovesTest, CollapsingResignsTheSearchFieldAndExpandingKeepsIt) {
    addDrawer();
    drawer->moveToState(ZLVDrawerState::expanded, false);
    ASSERT_TRUE(child->searchField->becomeFirstResponder());
    // A move from expanded to expanded: what counts for the keyboard is the state the drawer goes
    // to, not whether the state changes.
    drawer->moveToState(ZLVDrawerState::expanded, true);
    finishMove();
    EXPECT_TRUE(child->searchField->isFirstResponder()) << "the keyboard may stay up in the expanded drawer";
    drawer->moveToState(ZLVDrawerState::collapsed, true);
    // Checked before finishMove, so resigning has to happen inside the moveToState call and not in
    // the spring's completion.
    EXPECT_FALSE(child->searchField->isFirstResponder()) << "resigned when the move starts";

    // The field takes the keyboard again while the collapsing spring has not been run to its end.
    // The unanimated close must resign it as well.
    ASSERT_TRUE(child->searchField->becomeFirstResponder());
    drawer->moveToState(ZLVDrawerState::closed, false);
    EXPECT_FALSE(child->searchField->isFirstResponder());
}

TEST_F(DrawerMovesTest, AMoveWithoutCompletionChildOrParentStillUpdatesTheState) {
    const auto bare = std::make_shared<ZLVDrawerViewController>();
    bare->setDelegate(delegate);
    EXPECT_EQ(bare->currentState(), std::nullopt);
    // This drawer was never embedded into or added to anything, so moveToState has to cope with a
    // missing child, parent and completion at once.
    EXPECT_EQ(bare->moveToState(ZLVDrawerState::expanded, false), nullptr);
    EXPECT_EQ(bare->currentState(), ZLVDrawerState::expanded);
    EXPECT_EQ(journal, (Lines{"delegate did expanded"})) << "the delegate's will-move needs a child to ask";
    EXPECT_TRUE(bare->statePositions().empty()) << "no parent: no positions";

    bare->moveToState(ZLVDrawerState::collapsed, true);
    EXPECT_EQ(bare->currentState(), ZLVDrawerState::collapsed);
    finishMove();
    EXPECT_EQ(journal.back(), "delegate did collapsed");

    // With a child but no parent the child hears the move too.
    bare->embedChild(child);
    // With a child to ask, the delegate's will line appears too, and the order is the same as for
    // a drawer in a host.
    bare->moveToState(ZLVDrawerState::closed, false);
    EXPECT_EQ(bare->currentState(), ZLVDrawerState::closed);
    EXPECT_EQ(journal, (Lines{"delegate did expanded", "delegate did collapsed", "child will closed",
                              "delegate will closed showing 2", "child did closed", "delegate did closed"}));
}

TEST_F(DrawerMovesTest, ASpringThatOutlivesItsDrawerStillRunsTheCompletion) {
    addDrawer();
    std::vector<bool> finished;
    drawer->moveToState(ZLVDrawerState::expanded, true, [&](bool done) { finished.push_back(done); });
    // The drawer leaves the host's view and controller hierarchy before the reset, so that the
    // host does not keep it alive while its spring is still running.
    drawer->willMoveToParentViewController(nullptr);
    drawer->view()->removeFromSuperview();
    drawer->removeFromParentViewController();
    // The will lines were written when the spring started. Clearing them here means that a did
    // line written later would show up.
    journal.clear();
    drawer.reset();
    finishMove();
    EXPECT_TRUE(journal.empty()) << "nobody hears a move of a drawer that is gone";
    // The completion runs after the drawer is gone, so a caller's completion must not count on the
    // drawer still existing.
    EXPECT_EQ(finished, (std::vector<bool>{true}));
}

TEST_F(DrawerMovesTest, EmbeddingPinsTheChildAndAddingPlacesTheDrawerInTheHost) {
    // Set to something other than collapsed first, so that the reset done by embedChild can be
    // seen.
    drawer->setInitialState(ZLVDrawerState::expanded);
    drawer->embedChild(child, child->list, child->searchField);
    EXPECT_EQ(drawer->initialState(), ZLVDrawerState::collapsed) << "embedding resets the initial state";
    EXPECT_EQ(drawer->childViewController(), child);
    EXPECT_EQ(child->parentViewController(), drawer.get());
    EXPECT_EQ(child->view()->superview(), drawer->containerView().get());
    EXPECT_EQ(drawer->trackingScrollView(), child->list);
    EXPECT_EQ(drawer->keyboardResponder(), child->searchField);

    drawer->addToParent(*host, false);
    EXPECT_EQ(drawer->parentViewController(), host.get());
    EXPECT_EQ(drawer->view()->superview(), host->view().get());
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed);
    EXPECT_FALSE(drawer->shouldAnimateTransition());
    // The position is only right after a layout pass, so settle comes before reading drawerTop.
    settle();
    EXPECT_EQ(drawerTop(), 626.0) << "the first layout corrects the host-height constants";
}

TEST_F(DrawerMovesTest, AnAnimatedAdditionStartsClosedAndSlidesInWhenItAppears) {
    drawer->embedChild(child, child->list, child->searchField);
    drawer->addToParent(*host, true);
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::closed);
    EXPECT_TRUE(drawer->shouldAnimateTransition());
    settle();
    // The journal was not cleared in this case: the exact list also shows that starting out closed
    // was reported to nobody, and that the slide goes to the initial state, collapsed.
    EXPECT_EQ(journal, (Lines{"child will collapsed", "delegate will collapsed showing 2"}))
        << "the slide began when the drawer appeared";
    finishMove();
    EXPECT_EQ(drawerTop(), 626.0);
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed);

    // It slides in once: appearing again (a screen presented over the host and gone) leaves it where it
    // is.
    drawer->moveToState(ZLVDrawerState::expanded, false);
    journal.clear();
    // Called by hand as a second appearance. The drawer was moved to expanded before, so a
    // repeated slide to collapsed would show in both the journal and the state.
    drawer->viewDidAppear(true);
    finishMove();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::expanded);
}

TEST_F(DrawerMovesTest, TheChildsDismissalClosesTheDrawerAndTakesItOutOfTheHost) {
    addDrawer();
    journal.clear();
    int completions = 0;
    // The call gets only the child, and the drawer is reached from there. The state is closed as
    // soon as the call returns, while the completion waits for the end of the move.
    ZLVViewControllerZelvor::dismissFromDrawer(child, [&] { ++completions; });
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::closed);
    EXPECT_EQ(completions, 0);
    finishMove();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(drawer->parentViewController(), nullptr);
    EXPECT_TRUE(host->childViewControllers().empty());
    EXPECT_EQ(drawer->view()->superview(), nullptr);
    EXPECT_EQ(journal, (Lines{"child will closed", "delegate will closed showing 2", "child did closed",
                              "delegate did closed"}));
}

// Raw integers turn into a state only from 0 to 2. The neighbours -1 and 3 give nullopt instead of
// an enum value without a name.
TEST(DrawerStateTest, OnlyTheValuesZeroToTwoAreStates) {
    EXPECT_EQ(ZLVDrawerStateFromValue(-1), std::nullopt);
    EXPECT_EQ(ZLVDrawerStateFromValue(0), ZLVDrawerState::closed);
    EXPECT_EQ(ZLVDrawerStateFromValue(1), ZLVDrawerState::collapsed);
    EXPECT_EQ(ZLVDrawerStateFromValue(2), ZLVDrawerState::expanded);
    EXPECT_EQ(ZLVDrawerStateFromValue(3), std::nullopt);
}

} // namespace
