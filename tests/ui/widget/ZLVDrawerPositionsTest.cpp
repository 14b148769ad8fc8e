// The drawer's positions: plain arithmetic on the host's height and safe-area insets (bottom margin
// inset + 20, top margin inset + 20), checked against the frames the layout model gives the drawer,
// its container and the child.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DrawerFixture.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"

namespace {

struct PositionCase {
    std::string name;
    std::optional<double> collapsedContent;
    std::optional<double> expandedContent;
    double collapsedHeight;
    double expandedHeight;
    bool handleHidden;
};

class DrawerPositionsTest : public DrawerFixture {};

TEST_F(DrawerPositionsTest, PositionsFollowTheHostHeightTheInsetsAndTheChildsAnswers) {
    // Host 800, insets 44 and 34: bottom margin 54, top margin 64, tallest expanded height 736.
    const PositionCase cases[] = {
        {"expanded answers nothing: the tallest", 120.0, std::nullopt, 174.0, 736.0, false},
        {"expanded 300", 120.0, 300.0, 174.0, 354.0, false},
        {"expanded 700: capped", 120.0, 700.0, 174.0, 736.0, false},
        {"expanded 682 reaches the top margin: capped", 120.0, 682.0, 174.0, 736.0, false},
        {"expanded 681 stays below it", 120.0, 681.0, 174.0, 735.0, false},
        {"expanded negative: the tallest", 120.0, -1.0, 174.0, 736.0, false},
        {"collapsed answers nothing: 50", std::nullopt, 300.0, 104.0, 354.0, false},
        {"equal heights: nothing to drag", 120.0, 120.0, 174.0, 174.0, true},
    };
    addDrawer();
    for (const auto& known : cases) {
        SCOPED_TRACE(known.name);
        child->collapsedHeight = known.collapsedContent;
        child->expandedHeight = known.expandedContent;
        drawer->view()->setNeedsLayout();
        settle();
        EXPECT_EQ(drawer->statePositions(), (std::map<ZLVDrawerState, double>{
                                                {ZLVDrawerState::closed, 800.0},
                                                {ZLVDrawerState::collapsed, 800.0 - known.collapsedHeight},
                                                {ZLVDrawerState::expanded, 800.0 - known.expandedHeight}}));
        EXPECT_EQ(drawer->handleView()->isHidden(), known.handleHidden);
        // The layout model puts the drawer at the collapsed position, as tall as its expanded part.
        EXPECT_EQ(drawer->view()->frame(),
                  (ZLVRect{0.0, 800.0 - known.collapsedHeight, 390.0, known.expandedHeight}));
        EXPECT_EQ(drawer->containerView()->frame(), (ZLVRect{0.0, 10.0, 390.0, known.expandedHeight - 10.0}));
        EXPECT_EQ(child->view()->frame(), (ZLVRect{0.0, 0.0, 390.0, known.expandedHeight - 10.0}));
    }
}

TEST_F(DrawerPositionsTest, KnownAnswersOfTheIssueAndTheStatesPositionsInTheLayoutModel) {
    addDrawer();
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed);
    EXPECT_EQ(drawer->statePositions().at(ZLVDrawerState::closed), 800.0);
    EXPECT_EQ(drawer->statePositions().at(ZLVDrawerState::collapsed), 626.0);
    EXPECT_EQ(drawer->statePositions().at(ZLVDrawerState::expanded), 64.0);
    EXPECT_EQ(drawer->topConstraint()->constant(), 626.0);
    EXPECT_EQ(drawer->heightConstraint()->constant(), 736.0);
    EXPECT_EQ(drawer->handleView()->frame(), (ZLVRect{165.0, 4.0, 60.0, 4.0}));

    drawer->moveToState(ZLVDrawerState::expanded, false);
    EXPECT_EQ(drawer->view()->frame(), (ZLVRect{0.0, 64.0, 390.0, 736.0}));
    drawer->moveToState(ZLVDrawerState::closed, false);
    EXPECT_EQ(drawer->view()->frame(), (ZLVRect{0.0, 800.0, 390.0, 736.0})) << "out of sight below the host";

    // A taller host (rotation, a resized widget) moves every position at the next layout pass.
    drawer->moveToState(ZLVDrawerState::collapsed, false);
    window->setFrame({0.0, 0.0, 390.0, 900.0});
    host->view()->setFrame({0.0, 0.0, 390.0, 900.0});
    drawer->view()->setNeedsLayout();
    settle();
    EXPECT_EQ(drawer->statePositions().at(ZLVDrawerState::collapsed), 726.0);
    EXPECT_EQ(drawer->view()->frame(), (ZLVRect{0.0, 726.0, 390.0, 836.0}));
}

} // namespace
