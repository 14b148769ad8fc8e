// View controllers on the main loop's clock: the view loads lazily and once; the life-cycle calls come
// in the platform's order for a window's root, a modal presentation and its dismissal (with the
// completion once, at the end of the transition and not before), children whose views come and go,
// and size transitions; presentations that cannot happen are refused without a completion; the
// status-bar style follows the visible controllers.
#include "platform/ui/controllers/ZLVViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/views/ZLVView.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/LogCapture.h"
#include "support/UIToolkitFixture.h"

namespace {

using Journal = std::vector<std::string>;

// Writes each life-cycle call as "name.call" into a shared journal.
class JournalController : public ZLVViewController {
public:
    JournalController(std::string name, std::shared_ptr<Journal> journal)
        : _name(std::move(name)), _journal(std::move(journal)) {}

    // Adds the note and leaves the making of the view to the base class. The note comes first, so
    // it stands before anything that loading sets off.
    void loadView() override {
        note("loadView");
        ZLVViewController::loadView();
    }
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }
    void viewWillLayoutSubviews() override { note("viewWillLayoutSubviews"); }
    void viewDidLayoutSubviews() override { note("viewDidLayoutSubviews"); }
    // The containment overrides tell joining from leaving by the parent, which is null when the
    // controller is being removed.
    void willMoveToParentViewController(ZLVViewController* parent) override {
        note(parent != nullptr ? "willMoveToParent" : "willMoveToNoParent");
    }
    void didMoveToParentViewController(ZLVViewController* parent) override {
        note(parent != nullptr ? "didMoveToParent" : "didMoveToNoParent");
    }
    // The base call is what hands the new size on to the children. As the note is written before
    // it, a parent's entry comes ahead of its children's. The width is cut to a whole number, so
    // 844.0 is written as "844".
    void viewWillTransitionToSize(ZLVSize size, const ZLVTransitionCoordinator& coordinator) override {
        note("viewWillTransitionToSize " + std::to_string(static_cast<int>(size.width)));
        ZLVViewController::viewWillTransitionToSize(size, coordinator);
    }
    ZLVStatusBarStyle preferredStatusBarStyle() const override { return style; }

    // Public so that a test can change it at any moment; preferredStatusBarStyle() answers with
    // whatever it holds when asked.
    ZLVStatusBarStyle style = ZLVStatusBarStyle::defaultStyle;

private:
    // Controllers made by one fixture write into one journal, so entries of different controllers
    // keep their true order.
    void note(const std::string& call) { _journal->push_back(_name + "." + call); }

    std::string _name;
    std::shared_ptr<Journal> _journal;
};

class ViewControllerTest : public UIToolkitFixture {
protected:
    std::shared_ptr<JournalController> make(const std::string& name) {
        return std::make_shared<JournalController>(name, journal);
    }
    // The journal so far, emptied.
    Journal take() { return std::exchange(*journal, {}); }
    // A shown window whose root controller has appeared.
    std::shared_ptr<JournalController> showRoot() {
        auto root = make("root");
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
        take();
        return root;
    }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(ViewControllerTest, TheViewLoadsOnFirstUseAndOnlyOnce) {
    auto controller = make("a");
    // These two questions must not load the view themselves, so they are asked before view() is
    // called for the first time.
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_EQ(controller->viewIfLoaded(), nullptr);
    const auto view = controller->view();
    EXPECT_EQ(controller->view(), view);
    EXPECT_TRUE(controller->isViewLoaded());
    EXPECT_EQ(view->owningViewController(), controller.get());
    // Events the view does not handle go to its controller next.
    EXPECT_EQ(view->nextResponder(), controller.get());
    // view() was called twice, yet loading left one pair of entries.
    EXPECT_EQ(take(), (Journal{"a.loadView", "a.viewDidLoad"}));
}

TEST_F(ViewControllerTest, AShownWindowsRootAppearsAndItsLayoutCallsFrameItsViewsLayout) {
    auto root = make("root");
    // Setting the root loads its view and gives it the window's bounds at once, while the
    // appearance calls wait until the window is shown.
    window->setRootViewController(root);
    EXPECT_EQ(take(), (Journal{"root.loadView", "root.viewDidLoad"})) << "a hidden window shows nothing";
    EXPECT_EQ(root->view()->frame(), window->bounds());

    window->makeKeyAndVisible();
    EXPECT_TRUE(window->isKeyWindow());
    // Showing the window starts the appearance inside the call; the layout and viewDidAppear need
    // the loop to run.
    EXPECT_EQ(take(), (Journal{"root.viewWillAppear"}));
    settle();
    EXPECT_EQ(take(),
              (Journal{"root.viewWillLayoutSubviews", "root.viewDidLayoutSubviews", "root.viewDidAppear"}))
        << "laid out between the two calls";
    EXPECT_EQ(root->appearance(), ZLVViewController::Appearance::appeared);

    root->view()->setNeedsLayout();
    root->view()->setNeedsLayout();
    EXPECT_TRUE(take().empty()) << "the layout pass waits for the loop";
    settle();
    EXPECT_EQ(take(), (Journal{"root.viewWillLayoutSubviews", "root.viewDidLayoutSubviews"}))
        << "once for both asks";

    auto other = make("other");
    window->setRootViewController(other);
    // The old root is told it will disappear before the new one has even loaded its view.
    EXPECT_EQ(take(), (Journal{"root.viewWillDisappear", "other.loadView", "other.viewDidLoad",
                               "other.viewWillAppear"}));
    settle();
    // The new view is laid out before either appearance ends, and the old controller finishes
    // before the new one.
    EXPECT_EQ(take(), (Journal{"other.viewWillLayoutSubviews", "other.viewDidLayoutSubviews",
                               "root.viewDidDisappear", "other.viewDidAppear"}));
    // The replaced root keeps its view loaded, but that view is no longer in a window.
    EXPECT_EQ(root->viewIfLoaded()->window(), nullptr);
}

TEST_F(ViewControllerTest,
       AModalPresentationAndItsDismissalRunTheirCallsInOrderAndTheCompletionOnceAtTheEnd) {
    auto root = showRoot();
    auto modal = make("modal");
    // A full-screen presentation covers the presenter, which is why the root gets disappearance
    // calls here; the sheet test below leaves the style alone and the root gets none.
    modal->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    // A counter and not a flag, so a completion that ran twice would show.
    int presented = 0;
    root->presentViewController(modal, true, [&] { ++presented; });
    EXPECT_EQ(take(), (Journal{"modal.loadView", "modal.viewDidLoad", "root.viewWillDisappear",
                               "modal.viewWillAppear"}));
    EXPECT_TRUE(modal->isBeingPresented());
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root.get());
    // The presented view goes straight into the window, beside the presenter's view and not inside
    // it.
    EXPECT_EQ(modal->view()->superview(), window.get());
    EXPECT_EQ(modal->view()->frame(), window->bounds());

    // Stops a hundredth of a second short: the layout has been done, but neither the "did" calls
    // nor the completion have come. The next 0.01 makes up the full duration.
    loop->advance(ZLVViewController::kTransitionSeconds - 0.01);
    EXPECT_EQ(presented, 0) << "not before the transition's end";
    EXPECT_EQ(take(), (Journal{"modal.viewWillLayoutSubviews", "modal.viewDidLayoutSubviews"}));
    loop->advance(0.01);
    // The presented controller finishes first in both directions: here it appears before the root
    // disappears, and in the dismissal it disappears before the root appears.
    EXPECT_EQ(take(), (Journal{"modal.viewDidAppear", "root.viewDidDisappear"}));
    EXPECT_EQ(presented, 1);
    EXPECT_FALSE(modal->isBeingPresented());

    int dismissed = 0;
    // Called on the presented controller itself, which has nothing of its own on top, so it is the
    // one that goes.
    modal->dismissViewControllerAnimated(true, [&] { ++dismissed; });
    EXPECT_EQ(take(), (Journal{"modal.viewWillDisappear", "root.viewWillAppear"}));
    loop->advance(ZLVViewController::kTransitionSeconds);
    settle();
    EXPECT_EQ(take(), (Journal{"modal.viewDidDisappear", "root.viewDidAppear"}));
    EXPECT_EQ(dismissed, 1);
    // Checked again because the dismissal must run its own completion and leave that of the
    // presentation alone.
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentingViewController(), nullptr);
    EXPECT_EQ(modal->view()->window(), nullptr);
    EXPECT_EQ(recordedCalls(),
              (std::vector<std::string>{"present (anonymous namespace)::JournalController on "
                                        "(anonymous namespace)::JournalController, animated",
                                        "dismiss (anonymous namespace)::JournalController animated"}));
}

TEST_F(ViewControllerTest, ASheetLeavesThePresentersAppearanceAloneAndANotAnimatedOneEndsOnTheNextTurn) {
    auto root = showRoot();
    auto sheet = make("sheet");
    bool done = false;
    // Not animated, so there is no time to wait out, but the ending still belongs to a later turn
    // of the loop; a caller can rely on its completion not running before the call returns.
    root->presentViewController(sheet, false, [&] { done = true; });
    EXPECT_EQ(take(), (Journal{"sheet.loadView", "sheet.viewDidLoad", "sheet.viewWillAppear"}));
    EXPECT_FALSE(done) << "never inside the call";
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(take(), (Journal{"sheet.viewWillLayoutSubviews", "sheet.viewDidLayoutSubviews",
                               "sheet.viewDidAppear"}));
    EXPECT_EQ(root->appearance(), ZLVViewController::Appearance::appeared);

    // Asked of the presenter this time: it dismisses what it presents and stays on screen itself.
    root->dismissViewControllerAnimated(false);
    settle();
    // Both halves are read together, as the journal is taken only after settling; the root adds no
    // entry.
    EXPECT_EQ(take(), (Journal{"sheet.viewWillDisappear", "sheet.viewDidDisappear"}));
}

TEST_F(ViewControllerTest, PresentationsThatCannotHappenAreRefusedWithoutACompletion) {
    auto root = showRoot();
    LogCapture log;
    int completions = 0;
    // One counter serves each attempt in this test, so its total tells how many completions ran:
    // 1, from the single presentation that was accepted.
    const auto count = [&] { ++completions; };

    auto outside = make("outside");
    // This controller's view was not put in the window, so there is nothing to present over.
    outside->presentViewController(make("x"), false, count);
    EXPECT_TRUE(log.contains("whose view is not in the window hierarchy"));

    auto first = make("first");
    root->presentViewController(first, false, count);
    settle();
    EXPECT_EQ(completions, 1);
    // The root still has the first controller up, and a presenter can hold one at a time.
    root->presentViewController(make("second"), false, count);
    EXPECT_TRUE(log.contains("which is already presenting"));
    // The first controller is free to present, but the root is already on screen beneath it and
    // cannot be shown a second time.
    first->presentViewController(root, false, count);
    EXPECT_TRUE(log.contains("is presented already, a child or shown"));
    settle();
    // Settling first gives a completion wrongly queued by a refusal the chance to run and be
    // counted.
    EXPECT_EQ(completions, 1);

    auto nothing = make("nothing");
    nothing->dismissViewControllerAnimated(false, count);
    settle();
    EXPECT_EQ(completions, 1) << "nothing to dismiss, no completion";
}

TEST_F(ViewControllerTest, AChildPresentsThroughItsTopmostAncestorAndAChildOfThePresentedDismissesIt) {
    auto root = showRoot();
    auto child = make("child");
    // Adding a child takes three steps: attach the controller, place its view, then report the
    // move as done. The last is up to the caller.
    root->addChildViewController(child);
    root->view()->addSubview(child->view());
    child->didMoveToParentViewController(root.get());
    settle();
    take();

    auto inner = make("inner");
    auto navigation = std::make_shared<ZLVNavigationController>(inner);
    navigation->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    child->presentViewController(navigation, false);
    // The child asked, but the root holds the presentation; both answer with the same controller,
    // so either can be used to find it.
    EXPECT_EQ(root->presentedViewController(), navigation);
    EXPECT_EQ(child->presentedViewController(), navigation);
    // The inner controller is not presented itself; the answer comes through its navigation
    // controller.
    EXPECT_EQ(inner->presentingViewController(), root.get());
    settle();
    EXPECT_EQ(root->appearance(), ZLVViewController::Appearance::disappeared);
    EXPECT_EQ(child->appearance(), ZLVViewController::Appearance::disappeared) << "covered with its parent";
    EXPECT_EQ(inner->appearance(), ZLVViewController::Appearance::appeared);

    // The request climbs from the inner controller to the presented navigation controller, and the
    // root and its child then appear again together.
    inner->dismissViewControllerAnimated(false);
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(inner->appearance(), ZLVViewController::Appearance::disappeared);
    EXPECT_EQ(child->appearance(), ZLVViewController::Appearance::appeared);
}

TEST_F(ViewControllerTest, AChildFollowsItsViewInAndOutOfAShownWindow) {
    auto root = showRoot();
    auto child = make("child");
    root->addChildViewController(child);
    // Attaching announces the move by itself, and the child's view is not loaded yet.
    EXPECT_EQ(take(), (Journal{"child.willMoveToParent"}));
    EXPECT_EQ(child->parentViewController(), root.get());

    root->view()->addSubview(child->view());
    // Placing the view in a shown window is what starts the child's appearance; the test makes no
    // appearance call of its own.
    EXPECT_EQ(take(), (Journal{"child.loadView", "child.viewDidLoad", "child.viewWillAppear"}));
    child->didMoveToParentViewController(root.get());
    settle();
    // The move is reported inside the call and so comes first. After it the parent is laid out
    // before the child, and the child's appearance ends last.
    EXPECT_EQ(take(), (Journal{"child.didMoveToParent", "root.viewWillLayoutSubviews",
                               "root.viewDidLayoutSubviews", "child.viewWillLayoutSubviews",
                               "child.viewDidLayoutSubviews", "child.viewDidAppear"}));

    // Removal mirrors the adding: the caller announces the move, takes the view out, then
    // detaches, and detaching reports the end. The disappearance is complete without a turn of the
    // loop.
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
    EXPECT_EQ(take(), (Journal{"child.willMoveToNoParent", "child.viewWillDisappear",
                               "child.viewDidDisappear", "child.didMoveToNoParent"}));
    EXPECT_TRUE(root->childViewControllers().empty());
    EXPECT_EQ(child->parentViewController(), nullptr);
}

TEST_F(ViewControllerTest, AParentPassesItsAppearanceAndSizeTransitionsToTheChildrenInItsView) {
    auto root = make("root");
    auto shown = make("shown");
    auto unplaced = make("unplaced");
    root->addChildViewController(shown);
    root->view()->addSubview(shown->view());
    // Attached as a child, but its view is not placed, which separates what follows the view from
    // what follows the child list.
    root->addChildViewController(unplaced);
    window->setRootViewController(root);
    take();
    window->makeKeyAndVisible();
    EXPECT_EQ(take(), (Journal{"root.viewWillAppear", "shown.viewWillAppear"}));
    settle();
    // Layout goes through parent and child before either viewDidAppear, and each step takes the
    // parent first.
    EXPECT_EQ(take(), (Journal{"root.viewWillLayoutSubviews", "root.viewDidLayoutSubviews",
                               "shown.viewWillLayoutSubviews", "shown.viewDidLayoutSubviews",
                               "root.viewDidAppear", "shown.viewDidAppear"}));
    EXPECT_EQ(unplaced->appearance(), ZLVViewController::Appearance::disappeared);

    // The unplaced child hears of the new size though it got no appearance calls: size changes go
    // to the children by the list, appearance only to those whose views are in the parent's.
    window->transitionToSize({844.0, 390.0});
    EXPECT_EQ(take(), (Journal{"root.viewWillTransitionToSize 844", "shown.viewWillTransitionToSize 844",
                               "unplaced.viewWillTransitionToSize 844"}));
    // The root's frame is new as soon as the call returns, with no settling.
    EXPECT_EQ(root->view()->frame(), (ZLVRect{0.0, 0.0, 844.0, 390.0}));
}

TEST_F(ViewControllerTest, TheStatusBarStyleFollowsTheCoveringPresentationsAndTheChildrenAskedForIt) {
    auto root = showRoot();
    // No update is asked for here: the window works out the style when it is read, so the changed
    // value shows at once.
    root->style = ZLVStatusBarStyle::darkContent;
    EXPECT_EQ(window->statusBarStyle(), ZLVStatusBarStyle::darkContent);

    auto top = make("top");
    top->style = ZLVStatusBarStyle::lightContent;
    auto navigation = std::make_shared<ZLVNavigationController>(top);
    navigation->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    root->presentViewController(navigation, false);
    settle();
    // While its bar is shown, the navigation controller answers for itself and the top
    // controller's light style is not used.
    EXPECT_EQ(window->statusBarStyle(), ZLVStatusBarStyle::defaultStyle) << "a shown bar decides";
    navigation->setNavigationBarHidden(true, false);
    EXPECT_EQ(window->statusBarStyle(), ZLVStatusBarStyle::lightContent) << "a hidden bar asks the top";

    // The request is counted on the controller and also recorded. The single record shows that
    // presenting and hiding the bar did not add one.
    root->setNeedsStatusBarAppearanceUpdate();
    EXPECT_EQ(root->statusBarAppearanceUpdates(), 1u);
    EXPECT_EQ(ZLVUIRecorder::shared().entriesOfCall("statusBarUpdate").size(), 1u);
}

} // namespace
