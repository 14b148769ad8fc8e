// The search for the view controller the user sees, through tabs, navigation stacks and presented
// controllers, on a shown window.
#include "ui/categories/ZLVWindowZelvor.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controllers/ZLVTabBarController.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/UIToolkitFixture.h"

namespace {

class VisibleControllerTest : public UIToolkitFixture {};

// The tree is a tab controller whose first tab is a navigation stack and whose second is a plain
// controller. The search starts at the window's root, goes to the selected tab, then to the top of
// the stack, then through whatever is presented.
TEST_F(VisibleControllerTest, ThroughTabsNavigationAndPresentedControllers) {
    auto tabs = std::make_shared<ZLVTabBarController>();
    auto first = std::make_shared<ZLVViewController>();
    auto second = std::make_shared<ZLVViewController>();
    auto navigation = std::make_shared<ZLVNavigationController>(first);
    auto otherTab = std::make_shared<ZLVViewController>();
    tabs->setViewControllers({navigation, otherTab});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    settle();
    navigation->pushViewController(second, false);
    settle();

    EXPECT_EQ(ZLVWindowZelvor::zlv_visibleViewController(*window), second);

    auto sheet = std::make_shared<ZLVViewController>();
    second->presentViewController(sheet, false);
    settle();
    // A presented controller takes precedence over the one presenting it, although second is still
    // on top of its stack.
    EXPECT_EQ(ZLVWindowZelvor::zlv_visibleViewController(*window), sheet);

    // A presented navigation stack goes on to its top.
    auto innerTop = std::make_shared<ZLVViewController>();
    auto innerStack = std::make_shared<ZLVNavigationController>(innerTop);
    sheet->presentViewController(innerStack, false);
    settle();
    EXPECT_EQ(ZLVWindowZelvor::zlv_visibleViewController(*window), innerTop);

    // The presented controllers go innermost first, each dismissed through its presenter, with the
    // loop run in between so that one dismissal is finished before the next begins.
    sheet->dismissViewControllerAnimated(false);
    settle();
    second->dismissViewControllerAnimated(false);
    settle();
    tabs->setSelectedIndex(1);
    settle();
    // The first tab's stack still holds second, but it is not selected, so the search must not
    // enter it.
    EXPECT_EQ(ZLVWindowZelvor::zlv_visibleViewController(*window), otherTab);
}

TEST_F(VisibleControllerTest, AbsentStartsAndEmptyContainersGiveNone) {
    EXPECT_EQ(ZLVWindowZelvor::getVisibleViewControllerFrom(nullptr), nullptr);
    // No root controller has been set on this window, so the search has nowhere to start.
    EXPECT_EQ(ZLVWindowZelvor::zlv_visibleViewController(*window), nullptr);
    // A container without content gives null and not itself, unlike the plain controller at the
    // end, which is its own answer.
    EXPECT_EQ(ZLVWindowZelvor::getVisibleViewControllerFrom(std::make_shared<ZLVTabBarController>()),
              nullptr);
    EXPECT_EQ(ZLVWindowZelvor::getVisibleViewControllerFrom(std::make_shared<ZLVNavigationController>()),
              nullptr);
    auto plain = std::make_shared<ZLVViewController>();
    EXPECT_EQ(ZLVWindowZelvor::getVisibleViewControllerFrom(plain), plain);
}

} // namespace
