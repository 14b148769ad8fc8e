// A navigation stack and tabs: push and pop update the stack at once, swap the top views with the
// platform's appearance order and containment calls when the transition ends, and are recorded; the
// bar shows the top controller's item; switching tabs swaps the shown tab.
#include "platform/ui/controllers/ZLVNavigationController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controllers/ZLVBarButtonItem.h"
#include "platform/ui/controllers/ZLVNavigationBar.h"
#include "platform/ui/controllers/ZLVTabBar.h"
#include "platform/ui/controllers/ZLVTabBarController.h"
#include "platform/ui/views/ZLVView.h"
#include "support/LogCapture.h"
#include "support/UIToolkitFixture.h"

namespace {

using Journal = std::vector<std::string>;

// Stands in for a screen and writes each appearance and containment call as "name.call".
// Controllers made by one fixture share a journal, so the order between two controllers can be
// checked and not just the order within one.
class StackController : public ZLVViewController {
public:
    StackController(std::string name, std::shared_ptr<Journal> journal)
        : _name(std::move(name)), _journal(std::move(journal)) {
        // The name doubles as the title, which the tests read back from the navigation bar ("top")
        // and from the tab bar ("map", "list").
        setTitle(_name);
    }

    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }
    // A null parent means the controller is leaving its container, so joining and leaving get
    // different entries.
    void willMoveToParentViewController(ZLVViewController* parent) override {
        note(parent != nullptr ? "willMoveToParent" : "willMoveToNoParent");
    }
    void didMoveToParentViewController(ZLVViewController* parent) override {
        note(parent != nullptr ? "didMoveToParent" : "didMoveToNoParent");
    }

private:
    void note(const std::string& call) { _journal->push_back(_name + "." + call); }

    std::string _name;
    // Shared ownership keeps the journal alive for as long as a controller can still write to it,
    // whichever of them goes first.
    std::shared_ptr<Journal> _journal;
};

class NavigationControllerTest : public UIToolkitFixture {
protected:
    std::shared_ptr<StackController> make(const std::string& name) {
        return std::make_shared<StackController>(name, journal);
    }
    // Empties the vector but keeps the object, so controllers that already hold the pointer go on
    // writing to the same journal.
    Journal take() { return std::exchange(*journal, {}); }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(NavigationControllerTest, PushingAndPoppingUpdateTheStackAndRunTheAppearanceCallsInThePlatformsOrder) {
    auto first = make("first");
    auto navigation = std::make_shared<ZLVNavigationController>(first);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    settle();
    // Drops the calls from showing the first controller, so the next check sees the push alone.
    take();

    auto second = make("second");
    navigation->pushViewController(second, true);
    // The stack is already new here, before the loop has moved; the views are swapped only when
    // the transition ends.
    EXPECT_EQ(navigation->viewControllers(),
              (std::vector<std::shared_ptr<ZLVViewController>>{first, second}));
    EXPECT_EQ(navigation->topViewController(), second);
    EXPECT_EQ(second->navigationController(), navigation.get());
    // The first half of the push runs inside the call: containment is announced, then the outgoing
    // view, then the incoming one.
    EXPECT_EQ(take(),
              (Journal{"second.willMoveToParent", "first.viewWillDisappear", "second.viewWillAppear"}));
    loop->advance(ZLVViewController::kTransitionSeconds);
    settle();
    // The second half closes in a different order: the outgoing view, the incoming one, and
    // containment last.
    EXPECT_EQ(take(), (Journal{"first.viewDidDisappear", "second.viewDidAppear", "second.didMoveToParent"}));
    // The covered view is taken out of the tree but stays loaded, so viewIfLoaded still has
    // something to return.
    EXPECT_EQ(first->viewIfLoaded()->superview(), nullptr);
    EXPECT_EQ(second->view()->superview(), navigation->view().get());

    // Even without animation the pop has two halves: the "will" calls come at once and the "did"
    // calls wait for settle().
    const auto popped = navigation->popViewControllerAnimated(false);
    EXPECT_EQ(popped, second);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ZLVViewController>>{first}));
    EXPECT_EQ(take(),
              (Journal{"second.willMoveToNoParent", "second.viewWillDisappear", "first.viewWillAppear"}));
    settle();
    EXPECT_EQ(take(),
              (Journal{"second.viewDidDisappear", "first.viewDidAppear", "second.didMoveToNoParent"}));
    EXPECT_EQ(second->parentViewController(), nullptr);
    // A refused pop answers null and is not recorded either: the record below holds a single pop.
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr) << "the root stays";

    // Entries carry the type of the controller moved, and "animated" is added only when it was
    // asked for.
    EXPECT_EQ(recordedCalls(),
              (std::vector<std::string>{"push (anonymous namespace)::StackController animated",
                                        "pop (anonymous namespace)::StackController"}));
}

TEST_F(NavigationControllerTest, PoppingToTheRootSkipsTheMiddleAndTheBarShowsTheTopItem) {
    auto root = make("root");
    auto navigation = std::make_shared<ZLVNavigationController>(root);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto middle = make("middle");
    auto top = make("top");
    // Two pushes with no turn of the loop between them; the second must not be lost or refused
    // because the first has not ended.
    navigation->pushViewController(middle, false);
    navigation->pushViewController(top, false);
    // Set after the push, so the bar has to pick up an item that changes once its controller is
    // already on top.
    top->navigationItem().setLeftBarButtonItem(
        std::make_shared<ZLVBarButtonItem>("Close", ZLVBarButtonItem::Style::plain, nullptr));
    settle();
    EXPECT_EQ(navigation->navigationBar().topController(), top);
    EXPECT_NE(navigation->view()->dumpTree().find(
                  "ZLVNavigationBar frame=(0 47 390 44) title=\"top\" left=\"Close\""),
              std::string::npos)
        << navigation->view()->dumpTree();
    take();

    const auto popped = navigation->popToRootViewControllerAnimated(false);
    // The popped controllers come back in stack order, lowest first, and the root is not among
    // them.
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ZLVViewController>>{middle, top}));
    settle();
    const Journal calls = take();
    // The middle controller gets containment calls and no appearance calls, because its view was
    // not on screen. The top and the root exchange places between the two containment halves.
    EXPECT_EQ(calls, (Journal{"middle.willMoveToNoParent", "top.willMoveToNoParent", "top.viewWillDisappear",
                              "root.viewWillAppear", "top.viewDidDisappear", "root.viewDidAppear",
                              "middle.didMoveToNoParent", "top.didMoveToNoParent"}));
    EXPECT_EQ(navigation->visibleViewController(), root);

    LogCapture log;
    // The root is already on the stack, so the push is logged and refused, and the count stays at
    // 1.
    navigation->pushViewController(root, false);
    EXPECT_TRUE(log.contains("Cannot push"));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(NavigationControllerTest, AStackBuiltBeforeItsViewLoadsShowsItsTopWhenItDoes) {
    auto navigation = std::make_shared<ZLVNavigationController>(make("root"));
    // With no view loaded there is no transition to wait for, so both containment calls arrive
    // without a turn of the loop.
    EXPECT_EQ(take(), (Journal{"root.willMoveToParent", "root.didMoveToParent"}));
    auto pushed = make("pushed");
    navigation->pushViewController(pushed, false);
    EXPECT_EQ(take(), (Journal{"pushed.willMoveToParent", "pushed.didMoveToParent"}))
        << "nothing to show yet";
    // Asking for the view loads it, and the first subview is then the pushed controller's view,
    // not the root's.
    EXPECT_EQ(navigation->view()->subviews().front(), pushed->view());
}

TEST_F(NavigationControllerTest, SelectingATabSwapsTheShownTabWithItsAppearanceCalls) {
    auto tabs = std::make_shared<ZLVTabBarController>();
    auto map = make("map");
    auto list = make("list");
    tabs->setViewControllers({map, list});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    settle();
    take();
    // No index has been set yet: the first tab is selected by default.
    EXPECT_EQ(tabs->selectedViewController(), map);
    EXPECT_EQ(map->tabBarController(), tabs.get());

    tabs->setSelectedIndex(1);
    // There are no containment calls here, as both tabs have been children since
    // setViewControllers; a switch changes only which one is shown.
    EXPECT_EQ(take(), (Journal{"map.viewWillDisappear", "list.viewWillAppear"}));
    settle();
    EXPECT_EQ(take(), (Journal{"map.viewDidDisappear", "list.viewDidAppear"}));
    EXPECT_EQ(tabs->tabBar().selectedIndex(), 1u);
    EXPECT_EQ(tabs->tabBar().itemTitles(), (std::vector<std::string>{"map", "list"}));
    // The hidden tab's view leaves the tree but is not unloaded.
    EXPECT_EQ(map->viewIfLoaded()->superview(), nullptr);
    // Two tabs allow indexes 0 and 1, so 7 is ignored and the selection stays at 1.
    tabs->setSelectedIndex(7);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
}

} // namespace
