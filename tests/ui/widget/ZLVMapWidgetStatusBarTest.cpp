// What the path-finding screen changes above the map while it shows, on a widget shown with the library
// Off: the status bar's style (the widget asks for an update when the screen comes and goes) and the
// route header, which slides out when the screen leaves.
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <gtest/gtest.h>

#include "MapWidgetLayoutFixture.h"
#include "platform/ui/controllers/ZLVStatusBarStyle.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/screens/ZLVPathFindingViewController.h"

namespace {

class MapWidgetStatusBarTest : public map_widget_test::MapWidgetLayoutFixture {};

TEST_F(MapWidgetStatusBarTest, PathFindingTakesTheStatusBarStyleAndGivesItBackWithAnUpdateEachTime) {
    show();
    EXPECT_EQ(window->statusBarStyle(), ZLVStatusBarStyle::defaultStyle);
    const size_t before = widget->statusBarAppearanceUpdates();
    widget->startPathFinding(session(), cafe);
    finishMoves();
    ASSERT_TRUE(widget->pathFindingViewController());
    EXPECT_EQ(widget->statusBarAppearanceUpdates(), before + 1);
    EXPECT_EQ(window->statusBarStyle(), ZLVStatusBarStyle::lightContent);

    widget->setLayoutState(ZLVMapWidgetLayoutState::base());
    finishMoves();
    EXPECT_EQ(widget->statusBarAppearanceUpdates(), before + 2);
    EXPECT_EQ(window->statusBarStyle(), ZLVStatusBarStyle::defaultStyle);
}

TEST_F(MapWidgetStatusBarTest, TheRouteHeaderSlidesOutWhenPathFindingEnds) {
    show();
    widget->startPathFinding(session(), cafe);
    finishMoves();
    const auto header = widget->pathFindingViewController()->headerViewController();
    ASSERT_TRUE(header);
    const auto host = header->view()->superview();
    ASSERT_NE(host, nullptr);

    widget->setLayoutState(ZLVMapWidgetLayoutState::base());
    settle();
    EXPECT_EQ(header->view()->superview(), host) << "still sliding";
    loop->advance(ZLVPathFindingHeaderViewController::kSlideSeconds + 0.1);
    settle();
    EXPECT_EQ(header->view()->superview(), nullptr);
    EXPECT_EQ(header->parentViewController(), nullptr);
}

} // namespace
