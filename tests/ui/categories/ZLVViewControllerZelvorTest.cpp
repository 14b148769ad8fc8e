// The slide-in and slide-out of a child view controller: the calls each controller hears, in order,
// against the main loop's clock, and what is refused.
#include "ui/categories/ZLVViewControllerZelvor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/LogCapture.h"
#include "support/UIToolkitFixture.h"

namespace {

// Writes the calls it hears, "name call", into a shared list.
class JournalController : public ZLVViewController {
public:
    // The list is held by reference, so parent and child write into the same one and the order
    // between the two controllers can be checked, not just the order within each. The list has to
    // outlive the calls they receive.
    JournalController(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}
    void viewWillAppear(bool) override { _journal.push_back(_name + " willAppear"); }
    void viewDidAppear(bool) override { _journal.push_back(_name + " didAppear"); }
    void viewWillDisappear(bool) override { _journal.push_back(_name + " willDisappear"); }
    void viewDidDisappear(bool) override { _journal.push_back(_name + " didDisappear"); }
    // Records just whether there is a parent: a null pointer means that the child is being taken
    // out.
    void willMoveToParentViewController(ZLVViewController* parent) override {
        _journal.push_back(_name + " willMoveTo " + (parent ? "parent" : "none"));
    }
    void didMoveToParentViewController(ZLVViewController* parent) override {
        _journal.push_back(_name + " didMoveTo " + (parent ? "parent" : "none"));
    }

private:
    std::string _name;
    std::vector<std::string>& _journal;
};

class SlideTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        parent = std::make_shared<JournalController>("P", journal);
        child = std::make_shared<JournalController>("C", journal);
        window->setRootViewController(parent);
        window->makeKeyAndVisible();
        settle();
        // Showing the window makes the parent appear, which is journalled too. Clearing after
        // settling, not before, lets each test start from an empty list.
        journal.clear();
    }

    std::vector<std::string> journal;
    std::shared_ptr<JournalController> parent;
    std::shared_ptr<JournalController> child;
};

TEST_F(SlideTest, TheChildSlidesInThenOut) {
    int completions = 0;
    // Up to the journal check below, the loop's clock has not moved, so those entries are what the
    // call does synchronously. The did-calls and the completion wait for the end of the slide.
    ZLVViewControllerZelvor::zlv_transitionTo(parent, child, [&] {
        journal.push_back("completion");
        ++completions;
    });
    // The child's view entering the shown window makes it appear, as containers do on the platform.
    EXPECT_EQ(journal, (std::vector<std::string>{"P willDisappear", "C willMoveTo parent", "C willAppear"}));
    const auto childView = child->view();
    EXPECT_EQ(childView->superview(), parent->view().get());
    EXPECT_EQ(child->parentViewController(), parent.get());
    // The child starts one window width, 390 points, to the right and slides to the identity
    // transform. Its frame includes the translation, so x reads 390 while the size is already the
    // full window.
    EXPECT_EQ(childView->transform(), ZLVAffineTransform::makeTranslation(390, 0));
    EXPECT_EQ(childView->frame(), (ZLVRect{390, 0, 390, 844}));

    // The animation follows the loop's clock, not real time: advancing by the slide's length makes
    // its end due, and settling runs whatever that end posts.
    loop->advance(ZLVViewControllerZelvor::kSlideSeconds);
    settle();
    EXPECT_TRUE(childView->transform().isIdentity());
    // The completion comes last, after both controllers have heard their did-calls, so a caller's
    // block finds the hierarchy in its final state.
    EXPECT_EQ(journal, (std::vector<std::string>{"P willDisappear", "C willMoveTo parent", "C willAppear",
                                                 "C didAppear", "C didMoveTo parent", "P didDisappear",
                                                 "completion"}));
    EXPECT_EQ(completions, 1);

    journal.clear();
    // Only the child is passed; the way back goes to the parent it was given by the transition.
    // Until the slide ends just the parent is told, since the child is still on screen.
    ZLVViewControllerZelvor::zlv_popBackWithCompletion(child, [&] { journal.push_back("completion"); });
    EXPECT_EQ(journal, (std::vector<std::string>{"P willAppear"}));
    loop->advance(ZLVViewControllerZelvor::kSlideSeconds);
    settle();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"P willAppear", "C willMoveTo none", "C willDisappear",
                                        "C didDisappear", "C didMoveTo none", "P didAppear", "completion"}));
    EXPECT_EQ(childView->superview(), nullptr);
    EXPECT_EQ(child->parentViewController(), nullptr);
    // The offset used for sliding out is undone after removal, so the child's view does not keep
    // it if it is shown again.
    EXPECT_TRUE(childView->transform().isIdentity());
}

TEST_F(SlideTest, AChildAlreadyShownIsRefused) {
    ZLVViewControllerZelvor::zlv_transitionTo(parent, child);
    loop->advance(ZLVViewControllerZelvor::kSlideSeconds);
    settle();
    // Drops the entries of the first, accepted transition, so that anything found later comes from
    // the refused one.
    journal.clear();
    LogCapture log;
    bool completed = false;
    ZLVViewControllerZelvor::zlv_transitionTo(parent, child, [&] { completed = true; });
    // A full slide is played even though a refusal is expected; otherwise a late did-call or
    // completion would go unnoticed.
    loop->advance(ZLVViewControllerZelvor::kSlideSeconds);
    settle();
    EXPECT_EQ(log.count("VC already added!"), 1u);
    EXPECT_TRUE(journal.empty());
    // A refused transition does not run its completion, so callers cannot rely on the block being
    // called for every request.
    EXPECT_FALSE(completed);
    EXPECT_EQ(parent->childViewControllers().size(), 1u);
}

TEST_F(SlideTest, AbsentChildAndOtherThreadsAreRefused) {
    LogCapture log;
    ZLVViewControllerZelvor::zlv_transitionTo(parent, nullptr);
    // Unlike the image fetch, a transition asked for on another thread is dropped, not moved to
    // the main loop: after settling the parent still has no child.
    std::thread([&] { ZLVViewControllerZelvor::zlv_transitionTo(parent, child); }).join();
    settle();
    EXPECT_TRUE(log.contains("Should be called on main thread"));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(parent->childViewControllers().empty());
    // The refusal comes before the child's view is touched, because asking for the view would load
    // it.
    EXPECT_FALSE(child->isViewLoaded());
}

} // namespace
