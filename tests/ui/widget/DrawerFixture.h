#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/views/ZLVView.h"
#include "support/UIToolkitFixture.h"
#include "ui/widget/ZLVDrawerViewController.h"

inline std::string drawerStateName(std::optional<ZLVDrawerState> state) {
    if (!state) {
        return "none";
    }
    switch (*state) {
    case ZLVDrawerState::closed:
        return "closed";
    case ZLVDrawerState::collapsed:
        return "collapsed";
    case ZLVDrawerState::expanded:
        return "expanded";
    }
    return "?";
}

// A drawer child as the search screen is: configurable content heights, a list and a search field, and
// every call it hears written to the journal.
class JournalingDrawerChild : public ZLVViewController, public ZLVDrawerViewControllerChildProtocol {
public:
    explicit JournalingDrawerChild(std::vector<std::string>& journal) : _journal(journal) {}

    std::optional<double> drawerContentHeight(ZLVDrawerViewController&, ZLVDrawerState state) override {
        return state == ZLVDrawerState::expanded ? expandedHeight : collapsedHeight;
    }
    std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController&, ZLVDrawerState state) override {
        return state == ZLVDrawerState::expanded ? std::set<int64_t>{} : std::set<int64_t>{3, 4};
    }
    void willMoveToDrawerState(ZLVDrawerViewController&, ZLVDrawerState state) override {
        _journal.push_back("child will " + drawerStateName(state));
    }
    void didMoveToDrawerState(ZLVDrawerViewController&, ZLVDrawerState state) override {
        _journal.push_back("child did " + drawerStateName(state));
    }
    void drawerTransitionProgress(ZLVDrawerViewController&, double progress) override {
        progresses.push_back(progress);
    }

    void viewDidLoad() override {
        list->setContentSize({390.0, 2000.0});
        list->setContentInsetAdjustmentBehavior(ZLVScrollView::ContentInsetAdjustmentBehavior::never);
        view()->addSubview(list);
        view()->addSubview(searchField);
    }

    std::optional<double> collapsedHeight = 120.0;
    std::optional<double> expandedHeight;
    std::vector<double> progresses;
    const std::shared_ptr<ZLVScrollView> list = std::make_shared<ZLVScrollView>(ZLVRect{0, 60, 390, 600});
    const std::shared_ptr<ZLVTextField> searchField = std::make_shared<ZLVTextField>(ZLVRect{16, 8, 358, 36});

private:
    std::vector<std::string>& _journal;
};

// The widget's part as the drawer's delegate: what it hears, and the child's component kinds it would
// apply before each move.
class JournalingDrawerDelegate : public ZLVDrawerViewControllerDelegate {
public:
    explicit JournalingDrawerDelegate(std::vector<std::string>& journal) : _journal(journal) {}

    void drawerWillMoveToState(ZLVDrawerViewController& drawer, ZLVDrawerState state) override {
        const auto types = drawer.child()->visibleComponentTypes(drawer, state);
        _journal.push_back("delegate will " + drawerStateName(state) + " showing " +
                           std::to_string(types.size()));
    }
    void drawerDidMoveToState(ZLVDrawerViewController&, ZLVDrawerState state) override {
        _journal.push_back("delegate did " + drawerStateName(state));
    }

private:
    std::vector<std::string>& _journal;
};

// A plain host 800 points high with safe-area insets 44 at the top and 34 at the bottom, shown in its
// window; the drawer made with a journaling child and delegate, not yet added.
class DrawerFixture : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        window = std::make_shared<ZLVWindow>(ZLVRect{0.0, 0.0, 390.0, 800.0});
        window->setSafeAreaInsets({44.0, 0.0, 34.0, 0.0});
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        drawer->setDelegate(delegate);
    }
    void TearDown() override {
        drawer.reset();
        child.reset();
        host.reset();
        UIToolkitFixture::TearDown();
    }

    // Embeds the child with its list and search field and adds the drawer to the host, not animated.
    void addDrawer() {
        drawer->embedChild(child, child->list, child->searchField);
        drawer->addToParent(*host, false);
        settle();
    }
    double drawerTop() const { return drawer->view()->frame().origin.y; }
    // Lets an animated move end on the loop's clock.
    void finishMove() {
        loop->advance(ZLVDrawerViewController::kMoveSeconds);
        settle();
    }

    std::vector<std::string> journal;
    std::shared_ptr<ZLVViewController> host = std::make_shared<ZLVViewController>();
    std::shared_ptr<JournalingDrawerChild> child = std::make_shared<JournalingDrawerChild>(journal);
    std::shared_ptr<JournalingDrawerDelegate> delegate = std::make_shared<JournalingDrawerDelegate>(journal);
    std::shared_ptr<ZLVDrawerViewController> drawer = std::make_shared<ZLVDrawerViewController>();
};
