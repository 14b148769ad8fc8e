// A layout pass solves only the part of the tree that a change can move: the subtree of the change's
// layout boundary. After every change the frames are those a fresh solve of the whole tree gives, and a
// change inside a card whose frame its content cannot move solves that card alone. On the phone-sized
// window (390 × 844 points, safe area 47 at the top and 34 at the bottom).
#include "platform/ui/views/ZLVLayoutBoundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/LayoutAgreement.h"
#include "support/UIToolkitFixture.h"

namespace {

uint64_t viewsIn(const ZLVView& view) {
    uint64_t count = 1;
    for (const auto& subview : view.subviews()) {
        count += viewsIn(*subview);
    }
    return count;
}

std::shared_ptr<ZLVView> constrainedView(const std::string& identifier) {
    auto view = std::make_shared<ZLVView>();
    view->setAccessibilityIdentifier(identifier);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

// Two cards in the safe area: `pinned` of a fixed size, holding a title and a text, and below it
// `hugging`, whose height follows its label; a stack of two labels at the bottom; a container placed
// in code holding a constrained badge.
class RelayoutTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVLayoutGuide& safe = window->safeAreaLayoutGuide();
        pinned = constrainedView("pinned");
        window->addSubview(pinned);
        title = label("title", "Turn left");
        text = label("text", "In 20 m");
        pinned->addSubview(title);
        pinned->addSubview(text);
        hugging = constrainedView("hugging");
        window->addSubview(hugging);
        note = label("note", "A note");
        hugging->addSubview(note);
        stack = std::make_shared<ZLVStackView>();
        stack->setAxis(ZLVStackView::Axis::vertical);
        stack->setSpacing(4);
        stack->setTranslatesAutoresizingMaskIntoConstraints(false);
        window->addSubview(stack);
        first = label("first", "One");
        stack->addArrangedSubview(first);
        stack->addArrangedSubview(label("second", "Two"));
        placed = std::make_shared<ZLVView>(ZLVRect{20, 600, 200, 60});
        window->addSubview(placed);
        badge = constrainedView("badge");
        placed->addSubview(badge);
        widthConstraint = pinned->widthAnchor().constraintEqualToConstant(300);
        ZLVLayoutConstraint::activateConstraints({
            pinned->topAnchor().constraintEqualToAnchor(safe.topAnchor(), 8),
            pinned->leadingAnchor().constraintEqualToAnchor(safe.leadingAnchor(), 16),
            pinned->heightAnchor().constraintEqualToConstant(80),
            title->topAnchor().constraintEqualToAnchor(pinned->topAnchor(), 8),
            title->leadingAnchor().constraintEqualToAnchor(pinned->leadingAnchor(), 8),
            text->topAnchor().constraintEqualToAnchor(title->bottomAnchor(), 4),
            text->leadingAnchor().constraintEqualToAnchor(title->leadingAnchor()),
            text->trailingAnchor().constraintLessThanOrEqualToAnchor(pinned->trailingAnchor(), -8),
            hugging->topAnchor().constraintEqualToAnchor(pinned->bottomAnchor(), 8),
            hugging->leadingAnchor().constraintEqualToAnchor(pinned->leadingAnchor()),
            hugging->trailingAnchor().constraintEqualToAnchor(pinned->trailingAnchor()),
            note->topAnchor().constraintEqualToAnchor(hugging->topAnchor(), 6),
            note->bottomAnchor().constraintEqualToAnchor(hugging->bottomAnchor(), -6),
            note->leadingAnchor().constraintEqualToAnchor(hugging->leadingAnchor(), 6),
            stack->bottomAnchor().constraintEqualToAnchor(safe.bottomAnchor(), -16),
            stack->trailingAnchor().constraintEqualToAnchor(safe.trailingAnchor(), -16),
            badge->topAnchor().constraintEqualToAnchor(placed->topAnchor(), 4),
            badge->trailingAnchor().constraintEqualToAnchor(placed->trailingAnchor(), -4),
            badge->widthAnchor().constraintEqualToConstant(24),
            badge->heightAnchor().constraintEqualToAnchor(badge->widthAnchor()),
        });
        widthConstraint->setActive(true);
        window->layoutIfNeeded();
        settle();
    }

    static std::shared_ptr<ZLVLabel> label(const std::string& identifier, const std::string& shown) {
        auto made = std::make_shared<ZLVLabel>();
        made->setAccessibilityIdentifier(identifier);
        made->setTranslatesAutoresizingMaskIntoConstraints(false);
        made->setText(shown);
        return made;
    }

    std::shared_ptr<ZLVView> pinned;
    std::shared_ptr<ZLVLabel> title;
    std::shared_ptr<ZLVLabel> text;
    std::shared_ptr<ZLVView> hugging;
    std::shared_ptr<ZLVLabel> note;
    std::shared_ptr<ZLVStackView> stack;
    std::shared_ptr<ZLVLabel> first;
    std::shared_ptr<ZLVView> placed;
    std::shared_ptr<ZLVView> badge;
    std::shared_ptr<ZLVLayoutConstraint> widthConstraint;
};

// After each change, one after the other on the same tree: the frames of a whole tree's solve, and no
// solve larger than the part the change can move (the whole window where it can move anything).
TEST_F(RelayoutTest, EachChangeSolvesItsBoundarysSubtreeWithTheWholeTreesFrames) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<const ZLVView&()> largest; // the largest subtree a solve may take in
    };
    const Case cases[] = {
        {"a text in the fixed card", [&] { text->setText("In 15 m, then keep right"); },
         [&]() -> const ZLVView& { return *pinned; }},
        {"a title taller by a line", [&] { title->setText("Turn left\nat the fountain"); },
         [&]() -> const ZLVView& { return *pinned; }},
        {"the text of the card that hugs it", [&] { note->setText("A note\non two lines"); },
         [&]() -> const ZLVView& { return *window; }},
        {"the fixed card's width", [&] { widthConstraint->setConstant(320); },
         [&]() -> const ZLVView& { return *window; }},
        {"an arranged label", [&] { first->setText("One, longer now"); },
         [&]() -> const ZLVView& { return *window; }},
        {"the container placed in code moves",
         [&] {
             placed->setFrame({30, 620, 240, 60});
         },
         [&]() -> const ZLVView& { return *placed; }},
        {"the badge's size", [&] { badge->constraints().back()->setActive(false); },
         [&]() -> const ZLVView& { return *placed; }},
        {"a constrained view moved in code comes back",
         [&] {
             title->setFrame({0, 0, 10, 10});
         },
         [&]() -> const ZLVView& { return *pinned; }},
        {"the safe area",
         [&] {
             window->setSafeAreaInsets({59, 0, 34, 0});
         },
         [&]() -> const ZLVView& { return *window; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZLVView::resetLayoutStatistics();
        c.change();
        window->layoutIfNeeded();
        const auto solved = ZLVView::layoutStatistics();
        EXPECT_GE(solved.solves, 1u);
        EXPECT_LE(solved.largestSolveViews, viewsIn(c.largest()));
        EXPECT_EQ(layout_agreement::itemsAWholeTreeSolveMoves(*window), std::vector<std::string>{});
    }
}

// The window marks itself in these cases; a change inside the fixed card alone must not solve it.
TEST_F(RelayoutTest, AChangeInAFixedCardLaysOutThatCardAlone) {
    ZLVView::resetLayoutStatistics();
    text->setText("In 5 m");
    window->layoutIfNeeded();
    const auto solved = ZLVView::layoutStatistics();
    EXPECT_EQ(solved.solves, 1u);
    EXPECT_EQ(solved.views, viewsIn(*pinned));
    EXPECT_EQ(solved.constraints, pinned->constraints().size());
    EXPECT_EQ(layout_agreement::itemsAWholeTreeSolveMoves(*window), std::vector<std::string>{});
}

// What a solve of a subtree alone cannot tell: a constraint tying a view inside the card to one outside
// it, and a position times a multiplier, which reads where the subtree lies in the window.
TEST_F(RelayoutTest, WhatTiesASubtreeToTheRestWidensItsBoundary) {
    ZLVLayoutBoundary boundaries;
    EXPECT_EQ(&boundaries.boundaryOf(*text), pinned.get());
    EXPECT_EQ(&boundaries.boundaryOf(*note), window.get()) << "its card's height follows the note";
    EXPECT_EQ(&boundaries.boundaryOf(*first), window.get()) << "the stack's size follows its labels";
    EXPECT_EQ(&boundaries.boundaryOf(*badge), placed.get());

    const auto tie = text->leadingAnchor().constraintEqualToAnchor(note->leadingAnchor());
    tie->setActive(true);
    EXPECT_EQ(&ZLVLayoutBoundary().boundaryOf(*text), window.get());
    tie->setActive(false);
    EXPECT_EQ(&ZLVLayoutBoundary().boundaryOf(*text), pinned.get());

    const auto fraction =
        ZLVLayoutConstraint::constraintWithItem(*badge, ZLVLayoutAttribute::centerY, ZLVLayoutRelation::equal,
                                                placed.get(), ZLVLayoutAttribute::centerY, 0.5, 0);
    fraction->setPriority(ZLVLayoutPriority::defaultLow);
    fraction->setActive(true);
    EXPECT_EQ(&ZLVLayoutBoundary().boundaryOf(*badge), window.get());
    window->layoutIfNeeded();
    EXPECT_EQ(layout_agreement::itemsAWholeTreeSolveMoves(*window), std::vector<std::string>{});
    fraction->setActive(false);
    EXPECT_EQ(&ZLVLayoutBoundary().boundaryOf(*badge), placed.get());
}

} // namespace
