// The drawer's positions: plain arithmetic on the host's height and safe-area insets (bottom margin
// inset + 20, top margin inset + 20), checked against the frames the layout model gives the drawer,
// its container and the child.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DrawerFixture.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/widget/ZLVDrawerViewControllerParentProtocol.h"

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

// A parent that hosts its drawers in an area of its own, as the map widget does.
class HostingParent : public ZLVViewController, public ZLVDrawerViewControllerParentProtocol {
public:
    std::shared_ptr<ZLVView> drawerParentViewForDrawer(ZLVDrawerViewController&) override { return area; }
    const std::shared_ptr<ZLVView> area = std::make_shared<ZLVView>(ZLVRect{0.0, 100.0, 390.0, 600.0});
};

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

TEST_F(DrawerPositionsTest, TheSheetHasItsHandleContainerAndFillerBelowTheSpringsOvershoot) {
    addDrawer();
    // The filler lies behind the container, from 10 points above the drawer's bottom to 90 below it.
    EXPECT_EQ(drawer->view()->dumpTree(),
              "ZLVView id=\"map-widget-drawer\" frame=(0 626 390 736)\n"
              "  ZLVView id=\"map-widget-drawer-handle-view\" frame=(165 4 60 4)\n"
              "  ZLVView frame=(0 726 390 100)\n"
              "  ZLVView frame=(0 10 390 726)\n"
              "    ZLVView frame=(0 0 390 726)\n"
              "      ZLVScrollView frame=(0 60 390 600)\n"
              "      ZLVTextField frame=(16 8 358 36)\n");
    const ZLVLayer& layer = *drawer->view()->layer();
    EXPECT_EQ(layer.cornerRadius(), 8.0);
    EXPECT_EQ(layer.shadowOffset(), (ZLVSize{0.0, 1.0}));
    EXPECT_EQ(layer.shadowRadius(), 4.0);
    EXPECT_EQ(layer.shadowOpacity(), 0.3);
    EXPECT_EQ(layer.shadowColor(), ZLVColor::black());
    EXPECT_FALSE(drawer->view()->clipsToBounds()) << "the shadow would be cut off";
    EXPECT_EQ(drawer->view()->backgroundColor(), ZLVColor::white()) << "the child's default";
    EXPECT_EQ(drawer->view()->subviews()[1]->backgroundColor(), ZLVColor::white());
    EXPECT_EQ(drawer->handleView()->backgroundColor(), ZLVColorZelvor::colorWithHexString("D1D1D6"));
    EXPECT_EQ(drawer->handleView()->layer()->cornerRadius(), 2.0);
    EXPECT_EQ(drawer->containerView()->backgroundColor(), ZLVColor::clear());
    ASSERT_EQ(drawer->view()->gestureRecognizers().size(), 1u);
    EXPECT_EQ(drawer->view()->gestureRecognizers().front(), drawer->panGestureRecognizer());
}

TEST_F(DrawerPositionsTest, AParentsOwnHostViewGivesTheHeightAndTheInsets) {
    const auto parent = std::make_shared<HostingParent>();
    host->addChildViewController(parent);
    host->view()->addSubview(parent->view());
    parent->view()->addSubview(parent->area);
    parent->didMoveToParentViewController(host.get());
    drawer->embedChild(child);
    drawer->addToParent(*parent, false);
    settle();
    // The area (600 high, from 100 to 700) reaches into neither safe-area inset: both margins are 20.
    EXPECT_EQ(drawer->hostView(), parent->area);
    EXPECT_EQ(drawer->view()->superview(), parent->area.get());
    EXPECT_EQ(drawer->statePositions(), (std::map<ZLVDrawerState, double>{{ZLVDrawerState::closed, 600.0},
                                                                          {ZLVDrawerState::collapsed, 460.0},
                                                                          {ZLVDrawerState::expanded, 20.0}}));
    EXPECT_EQ(drawer->view()->frame(), (ZLVRect{0.0, 460.0, 390.0, 580.0}));
}

} // namespace
