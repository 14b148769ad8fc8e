// The layout model: constraints resolved into frames (known answers worked by hand on the phone-sized
// window: 390 × 844 points, safe area 47 at the top and 34 at the bottom), the visual format, clamps
// and priorities, conflicts and ambiguities reported, stack views, the labels' and images' intrinsic
// sizes, and hit testing.
#include "platform/ui/views/ZLVLayoutSolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/LogCapture.h"
#include "support/UIToolkitFixture.h"

namespace {

// A view that lets touches through wherever none of its subviews takes them.
class PassThroughView : public ZLVView {
public:
    ZLVView* hitTest(ZLVPoint point) override {
        ZLVView* hit = ZLVView::hitTest(point);
        return hit == this ? nullptr : hit;
    }
};

std::shared_ptr<ZLVView> constrainedView() {
    auto view = std::make_shared<ZLVView>();
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

std::shared_ptr<ZLVLabel> labelWithText(const std::string& text) {
    auto label = std::make_shared<ZLVLabel>();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setText(text);
    return label;
}

// What a label of the text takes in the system font of `size` (the solver holds it to that).
ZLVSize ownSize(const std::string& text, double size = 17) {
    ZLVLabel label;
    label.setFont(ZLVFont::systemFontOfSize(size));
    label.setText(text);
    return label.intrinsicContentSize();
}

// Pins the view's edges to the item's with the insets.
void pinEdges(ZLVView& view, const ZLVLayoutItem& item, double inset) {
    ZLVLayoutConstraint::activateConstraints({
        view.leadingAnchor().constraintEqualToAnchor(item.leadingAnchor(), inset),
        view.trailingAnchor().constraintEqualToAnchor(item.trailingAnchor(), -inset),
        view.topAnchor().constraintEqualToAnchor(item.topAnchor(), inset),
        view.bottomAnchor().constraintEqualToAnchor(item.bottomAnchor(), -inset),
    });
}

// A view at the window's top leading corner, 10 high, for a test to give its width constraints.
std::shared_ptr<ZLVView> widthProbe(ZLVView& window) {
    auto view = constrainedView();
    window.addSubview(view);
    ZLVLayoutConstraint::activateConstraints({
        view->leadingAnchor().constraintEqualToAnchor(window.leadingAnchor()),
        view->topAnchor().constraintEqualToAnchor(window.topAnchor()),
        view->heightAnchor().constraintEqualToConstant(10),
    });
    return view;
}

void expectNear(const ZLVRect& actual, const ZLVRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9) << what;
}

class LayoutTest : public UIToolkitFixture {
protected:
    static std::vector<std::string> reports(const std::string& call) {
        std::vector<std::string> lines;
        for (const auto& entry : ZLVUIRecorder::shared().entriesOfCall(call)) {
            lines.push_back(entry.subject + " | " + entry.detail);
        }
        return lines;
    }
    static void expectNoReports() {
        EXPECT_EQ(reports("layoutConflict"), std::vector<std::string>{});
        EXPECT_EQ(reports("layoutAmbiguous"), std::vector<std::string>{});
    }
};

TEST_F(LayoutTest, AnchorsResolveIntoKnownFrames) {
    auto card = constrainedView();
    window->addSubview(card);
    pinEdges(*card, window->safeAreaLayoutGuide(), 16);

    auto centred = constrainedView();
    window->addSubview(centred);
    ZLVLayoutConstraint::activateConstraints({
        centred->centerXAnchor().constraintEqualToAnchor(window->centerXAnchor()),
        centred->centerYAnchor().constraintEqualToAnchor(window->centerYAnchor()),
        centred->widthAnchor().constraintEqualToConstant(100),
        centred->heightAnchor().constraintEqualToConstant(50),
    });

    // Half the card's width, below its top margin: coordinates of the card.
    auto half = constrainedView();
    card->addSubview(half);
    card->setLayoutMargins({10, 12, 10, 12});
    ZLVLayoutConstraint::activateConstraints({
        half->widthAnchor().constraintEqualToAnchorMultiplier(card->widthAnchor(), 0.5),
        half->heightAnchor().constraintEqualToAnchorMultiplier(half->widthAnchor(), 0.25, 5),
        half->trailingAnchor().constraintEqualToAnchor(card->layoutMarginsGuide().trailingAnchor()),
        half->topAnchor().constraintEqualToAnchor(card->layoutMarginsGuide().topAnchor()),
    });

    // A label sized by its text, its baseline on the half view's bottom.
    auto label = labelWithText("Café");
    card->addSubview(label);
    ZLVLayoutConstraint::activateConstraints({
        label->leadingAnchor().constraintEqualToAnchor(card->leadingAnchor(), 4),
        label->firstBaselineAnchor().constraintEqualToAnchor(half->bottomAnchor()),
    });

    // The visual format pinning a table to its container.
    auto table = constrainedView();
    half->addSubview(table);
    const std::map<std::string, ZLVView*> views{{"tableView", table.get()}};
    const auto vertical =
        ZLVLayoutConstraint::constraintsWithVisualFormat("V:|-0-[tableView]-0-|", 0, {}, views);
    const auto horizontal =
        ZLVLayoutConstraint::constraintsWithVisualFormat("H:|-0-[tableView]-0-|", 0, {}, views);
    ASSERT_EQ(vertical.size(), 2u);
    ASSERT_EQ(horizontal.size(), 2u);
    EXPECT_EQ(vertical[1]->description(), "ZLVView.bottom == ZLVView.bottom @1000");
    ZLVLayoutConstraint::activateConstraints(vertical);
    ZLVLayoutConstraint::activateConstraints(horizontal);

    window->layoutIfNeeded();
    EXPECT_EQ(card->frame(), (ZLVRect{16, 63, 358, 731}));
    EXPECT_EQ(centred->frame(), (ZLVRect{145, 397, 100, 50}));
    EXPECT_EQ(half->frame(), (ZLVRect{167, 10, 179, 49.75}));
    const ZLVSize cafe = ownSize("Café");
    EXPECT_EQ(label->frame(), (ZLVRect{4, 59.75 - label->firstBaselineOffset(), cafe.width, cafe.height}));
    EXPECT_LT(cafe.width, ownSize("Cafee").width) << "four characters, not five bytes";
    EXPECT_EQ(table->frame(), (ZLVRect{0, 0, 179, 49.75}));
    EXPECT_EQ(window->safeAreaLayoutGuide().layoutFrame(), (ZLVRect{0, 47, 390, 763}));
    expectNoReports();

    // A rotation's new size flows through on the next pass.
    window->transitionToSize({844, 390});
    settle();
    window->layoutIfNeeded();
    EXPECT_EQ(card->frame(), (ZLVRect{16, 63, 812, 277}));
    EXPECT_EQ(centred->frame(), (ZLVRect{372, 170, 100, 50}));
    expectNoReports();
}

TEST_F(LayoutTest, ClampsAndPrioritiesDecideAndOnlyRequiredDisagreementsAreReported) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, float>> equalWidths; // constant, priority
        std::optional<double> atLeast;
        std::optional<double> atMost;
        double width;
        size_t conflicts;
    };
    const std::vector<Case> cases{
        {"a weaker equality yields", {{100, 1000}, {200, 750}}, {}, {}, 100, 0},
        {"the stronger of two weak ones", {{120, 250}, {140, 500}}, {}, {}, 140, 0},
        {"two required ones disagree", {{100, 1000}, {200, 1000}}, {}, {}, 100, 1},
        {"a minimum clamps a weak equality", {{200, 750}}, 300.0, {}, 300, 0},
        {"a maximum clamps a weak equality", {{200, 750}}, {}, 150.0, 150, 0},
        {"a kept clamp changes nothing", {{200, 750}}, 100.0, 250.0, 200, 0},
        {"a required equality against a required clamp", {{200, 1000}}, 300.0, {}, 200, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ZLVUIRecorder::shared().clear();
        auto view = widthProbe(*window);
        std::vector<std::shared_ptr<ZLVLayoutConstraint>> widths;
        for (const auto& [constant, priority] : test.equalWidths) {
            widths.push_back(view->widthAnchor().constraintEqualToConstant(constant));
            widths.back()->setPriority(priority);
        }
        if (test.atLeast) {
            widths.push_back(view->widthAnchor().constraintGreaterThanOrEqualToConstant(*test.atLeast));
        }
        if (test.atMost) {
            widths.push_back(view->widthAnchor().constraintLessThanOrEqualToConstant(*test.atMost));
        }
        ZLVLayoutConstraint::activateConstraints(widths);
        LogCapture log;
        window->layoutIfNeeded();
        EXPECT_EQ(view->frame().size.width, test.width);
        EXPECT_EQ(reports("layoutConflict").size(), test.conflicts);
        EXPECT_EQ(log.contains("Unable to satisfy"), test.conflicts > 0);
        EXPECT_EQ(reports("layoutAmbiguous"), std::vector<std::string>{});
        view->removeFromSuperview();
    }
    // The conflict names the constraint broken and its holder.
    ZLVUIRecorder::shared().clear();
    auto view = constrainedView();
    view->setAccessibilityIdentifier("box");
    window->addSubview(view);
    pinEdges(*view, *window, 0);
    view->widthAnchor().constraintEqualToConstant(50)->setActive(true);
    window->layoutIfNeeded();
    EXPECT_EQ(reports("layoutConflict"),
              (std::vector<std::string>{"ZLVView(box).width == 50 @1000 | ZLVView(box)"}));
    EXPECT_EQ(view->frame(), (ZLVRect{0, 0, 390, 844})) << "the constraints taken first hold";
}

// A centred card sized by its contents only: a 36-point ring with at least 8 points either side, and a
// label 12 points in from each edge (its 13-point text's own size). The card takes the wider of the
// two minimums, whichever clamp the solver met first.
TEST_F(LayoutTest, ACardSizedByItsContentsTakesTheWiderOfTheirMinimums) {
    struct Case {
        const char* text;
        double width;
    };
    ASSERT_GT(ownSize("Loading", 13).width + 24, 36 + 16);
    ASSERT_LT(ownSize("OK", 13).width + 24, 36 + 16);
    for (const Case& test : {Case{"Loading", ownSize("Loading", 13).width + 24}, Case{"OK", 36 + 16}}) {
        SCOPED_TRACE(test.text);
        ZLVUIRecorder::shared().clear();
        auto card = constrainedView();
        auto ring = constrainedView();
        auto label = labelWithText(test.text);
        label->setFont(ZLVFont::systemFontOfSize(13));
        window->addSubview(card);
        card->addSubview(ring);
        card->addSubview(label);
        ZLVLayoutConstraint::activateConstraints({
            card->widthAnchor().constraintLessThanOrEqualToAnchorMultiplier(window->widthAnchor(), 0.8),
            card->centerXAnchor().constraintEqualToAnchor(window->centerXAnchor()),
            card->centerYAnchor().constraintEqualToAnchor(window->centerYAnchor()),
            ring->topAnchor().constraintEqualToAnchor(card->topAnchor(), 12),
            ring->centerXAnchor().constraintEqualToAnchor(card->centerXAnchor()),
            ring->widthAnchor().constraintEqualToConstant(36),
            ring->heightAnchor().constraintEqualToConstant(36),
            ring->leadingAnchor().constraintGreaterThanOrEqualToAnchor(card->leadingAnchor(), 8),
            ring->trailingAnchor().constraintLessThanOrEqualToAnchor(card->trailingAnchor(), -8),
            label->topAnchor().constraintEqualToAnchor(ring->bottomAnchor(), 8),
            label->leadingAnchor().constraintEqualToAnchor(card->leadingAnchor(), 12),
            label->trailingAnchor().constraintEqualToAnchor(card->trailingAnchor(), -12),
            label->bottomAnchor().constraintEqualToAnchor(card->bottomAnchor(), -12),
        });
        window->layoutIfNeeded();
        const double line = ownSize(test.text, 13).height;
        const double height = 12 + 36 + 8 + line + 12;
        expectNear(card->frame(), {(390 - test.width) / 2, (844 - height) / 2, test.width, height}, "card");
        expectNear(label->frame(), {12, 56, test.width - 24, line}, "label");
        expectNoReports();
        card->removeFromSuperview();
    }
}

// Two labels side by side between the window's edges share the width their texts leave over: the one
// that hugs its text less (250 against 251) takes it, whichever of the two it is.
TEST_F(LayoutTest, TheLabelThatHugsItsTextLessTakesTheWidthLeftOver) {
    struct Case {
        float leftHugging;
        float rightHugging;
        double leftWidth;
    };
    ASSERT_EQ(ownSize("Ab").height, ownSize("Cd").height);
    const double line = ownSize("Ab").height;
    for (const Case& test :
         {Case{250, 251, 390 - ownSize("Cd").width}, Case{251, 250, ownSize("Ab").width}}) {
        SCOPED_TRACE(test.leftHugging);
        ZLVUIRecorder::shared().clear();
        auto left = labelWithText("Ab");
        auto right = labelWithText("Cd");
        left->setContentHuggingPriority(test.leftHugging, ZLVLayoutAxis::horizontal);
        right->setContentHuggingPriority(test.rightHugging, ZLVLayoutAxis::horizontal);
        window->addSubview(left);
        window->addSubview(right);
        ZLVLayoutConstraint::activateConstraints({
            left->leadingAnchor().constraintEqualToAnchor(window->leadingAnchor()),
            right->leadingAnchor().constraintEqualToAnchor(left->trailingAnchor()),
            right->trailingAnchor().constraintEqualToAnchor(window->trailingAnchor()),
            left->topAnchor().constraintEqualToAnchor(window->topAnchor()),
            right->topAnchor().constraintEqualToAnchor(window->topAnchor()),
        });
        window->layoutIfNeeded();
        expectNear(left->frame(), {0, 0, test.leftWidth, line}, "left");
        expectNear(right->frame(), {test.leftWidth, 0, 390 - test.leftWidth, line}, "right");
        expectNoReports();
        left->removeFromSuperview();
        right->removeFromSuperview();
    }
}

// A width wish against the text's own width (between 20 and 100 points): below the text it must beat
// the compression resistance (750), above it only the hugging (250).
TEST_F(LayoutTest, AWidthWishYieldsToTheTextUnlessItOutranksTheLabelsOwnPriorities) {
    struct Case {
        double wish;
        float priority;
        double width;
    };
    const ZLVSize hello = ownSize("Hello");
    ASSERT_GT(hello.width, 20);
    ASSERT_LT(hello.width, 100);
    const Case cases[] = {
        {20, 500, hello.width}, // narrower than the text, weaker than the resistance: the text's width
        {20, 800, 20},          // stronger than the resistance: squeezed
        {100, 500, 100},        // wider, stronger than the hugging: stretched
        {100, 200, hello.width},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.wish) + " @" + std::to_string(test.priority));
        ZLVUIRecorder::shared().clear();
        auto label = labelWithText("Hello");
        window->addSubview(label);
        auto wish = label->widthAnchor().constraintEqualToConstant(test.wish);
        wish->setPriority(test.priority);
        ZLVLayoutConstraint::activateConstraints({
            label->leadingAnchor().constraintEqualToAnchor(window->leadingAnchor(), 10),
            label->topAnchor().constraintEqualToAnchor(window->topAnchor(), 10),
            wish,
        });
        window->layoutIfNeeded();
        expectNear(label->frame(), {10, 10, test.width, hello.height}, "label");
        expectNoReports();
        label->removeFromSuperview();
    }
}

// 150 cells the program places (a table's rows), each with a box whose weak wish for 50 points of width
// its required minimum of 100 overrules: meeting a minimum the values broke takes the solver a round.
// The boxes share no constraint, so each settles as it does alone, however many rounds the others took.
TEST_F(LayoutTest, ManyIndependentPartsEachSettleAsOneDoesAlone) {
    constexpr int kCells = 150;
    std::vector<std::shared_ptr<ZLVView>> boxes;
    for (int index = 0; index < kCells; ++index) {
        auto cell = std::make_shared<ZLVView>(ZLVRect{0, index * 20.0, 390, 20});
        window->addSubview(cell);
        auto box = constrainedView();
        cell->addSubview(box);
        auto wish = box->widthAnchor().constraintEqualToConstant(50);
        wish->setPriority(ZLVLayoutPriority::defaultLow);
        ZLVLayoutConstraint::activateConstraints({
            wish,
            box->widthAnchor().constraintGreaterThanOrEqualToConstant(100),
            box->leadingAnchor().constraintEqualToAnchor(cell->leadingAnchor(), 10),
            box->topAnchor().constraintEqualToAnchor(cell->topAnchor()),
            box->heightAnchor().constraintEqualToConstant(20),
        });
        boxes.push_back(box);
    }
    window->layoutIfNeeded();
    for (int index = 0; index < kCells; ++index) {
        expectNear(boxes[index]->frame(), {10, 0, 100, 20}, "box " + std::to_string(index));
    }
    expectNoReports();
}

// 120 boxes in a row, each 2 points after the one before, each wishing weakly for 5 points of width that
// a required minimum of 10 overrules: one group of rows, where every minimum is met only once the wish
// beside it yields. All of them hold, however many there are.
TEST_F(LayoutTest, EveryMinimumOfALongRowHolds) {
    constexpr int kBoxes = 120;
    std::vector<std::shared_ptr<ZLVView>> boxes;
    ZLVView* before = nullptr;
    for (int index = 0; index < kBoxes; ++index) {
        auto box = constrainedView();
        window->addSubview(box);
        auto wish = box->widthAnchor().constraintEqualToConstant(5);
        wish->setPriority(ZLVLayoutPriority::defaultLow);
        ZLVLayoutConstraint::activateConstraints({
            wish,
            box->widthAnchor().constraintGreaterThanOrEqualToConstant(10),
            before != nullptr ? box->leadingAnchor().constraintEqualToAnchor(before->trailingAnchor(), 2)
                              : box->leadingAnchor().constraintEqualToAnchor(window->leadingAnchor()),
            box->topAnchor().constraintEqualToAnchor(window->topAnchor()),
            box->heightAnchor().constraintEqualToConstant(20),
        });
        before = box.get();
        boxes.push_back(box);
    }
    window->layoutIfNeeded();
    for (int index = 0; index < kBoxes; ++index) {
        expectNear(boxes[index]->frame(), {12.0 * index, 0, 10, 20}, "box " + std::to_string(index));
    }
    expectNoReports();
}

// Priorities are levels: a stronger one outweighs any number of weaker ones, however far they are
// broken; weaker ones then settle what the stronger leave open. Widths of one view, worked by hand.
TEST_F(LayoutTest, AStrongerPriorityOutweighsAnyNumberOfWeakerOnes) {
    struct Wish {
        ZLVLayoutRelation relation;
        double constant;
        float priority;
    };
    struct Case {
        const char* name;
        std::vector<Wish> wishes;
        double width;
    };
    const auto equal = ZLVLayoutRelation::equal;
    const auto atLeast = ZLVLayoutRelation::greaterThanOrEqual;
    const auto atMost = ZLVLayoutRelation::lessThanOrEqual;
    const std::vector<Case> cases{
        {"one strong against three weak",
         {{equal, 200, 251}, {equal, 100, 250}, {equal, 100, 250}, {equal, 100, 250}},
         200},
        {"a weak minimum above a stronger wish yields", {{equal, 200, 750}, {atLeast, 300, 500}}, 200},
        {"a strong maximum under a weak wish holds", {{atMost, 150, 750}, {equal, 200, 500}}, 150},
        {"the weaker settle what the stronger leave open",
         {{atLeast, 100, 750}, {atMost, 300, 750}, {equal, 50, 500}, {equal, 400, 250}},
         100},
        {"three weak at one level: the middle one",
         {{equal, 100, 250}, {equal, 120, 250}, {equal, 300, 250}},
         120},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ZLVUIRecorder::shared().clear();
        auto view = widthProbe(*window);
        std::vector<std::shared_ptr<ZLVLayoutConstraint>> widths;
        for (const Wish& wish : test.wishes) {
            widths.push_back(wish.relation == equal
                                 ? view->widthAnchor().constraintEqualToConstant(wish.constant)
                             : wish.relation == atLeast
                                 ? view->widthAnchor().constraintGreaterThanOrEqualToConstant(wish.constant)
                                 : view->widthAnchor().constraintLessThanOrEqualToConstant(wish.constant));
            widths.back()->setPriority(wish.priority);
        }
        ZLVLayoutConstraint::activateConstraints(widths);
        window->layoutIfNeeded();
        EXPECT_EQ(view->frame().size.width, test.width);
        expectNoReports();
        view->removeFromSuperview();
    }
}

// Two equally weak wishes the room cannot both meet: any split between them is an optimum, so the
// layout is ambiguous, and each keeps what it had as far as the split allows.
TEST_F(LayoutTest, ATieBetweenEquallyWeakWishesIsAmbiguous) {
    auto left = constrainedView();
    auto right = constrainedView();
    left->setAccessibilityIdentifier("left");
    right->setAccessibilityIdentifier("right");
    window->addSubview(left);
    window->addSubview(right);
    auto leftWish = left->widthAnchor().constraintEqualToConstant(100);
    auto rightWish = right->widthAnchor().constraintEqualToConstant(100);
    leftWish->setPriority(ZLVLayoutPriority::defaultLow);
    rightWish->setPriority(ZLVLayoutPriority::defaultLow);
    ZLVLayoutConstraint::activateConstraints({
        leftWish,
        rightWish,
        left->leadingAnchor().constraintEqualToAnchor(window->leadingAnchor()),
        right->leadingAnchor().constraintEqualToAnchor(left->trailingAnchor()),
        right->trailingAnchor().constraintEqualToAnchor(window->trailingAnchor()),
        left->topAnchor().constraintEqualToAnchor(window->topAnchor()),
        right->topAnchor().constraintEqualToAnchor(window->topAnchor()),
        left->heightAnchor().constraintEqualToConstant(10),
        right->heightAnchor().constraintEqualToConstant(10),
    });
    window->layoutIfNeeded();
    EXPECT_EQ(reports("layoutAmbiguous"),
              (std::vector<std::string>{"ZLVView(left) | width", "ZLVView(right) | x width"}));
    EXPECT_EQ(left->frame().size.width + right->frame().size.width, 390);
    EXPECT_EQ(reports("layoutConflict"), std::vector<std::string>{});
}

TEST_F(LayoutTest, WhatTheConstraintsLeaveFreeIsReportedAsAmbiguous) {
    auto view = constrainedView();
    view->setAccessibilityIdentifier("loose");
    window->addSubview(view);
    view->leadingAnchor().constraintEqualToAnchor(window->leadingAnchor(), 5)->setActive(true);
    view->heightAnchor().constraintEqualToConstant(30)->setActive(true);
    window->layoutIfNeeded();
    EXPECT_EQ(reports("layoutAmbiguous"), (std::vector<std::string>{"ZLVView(loose) | width y"}));
    EXPECT_EQ(view->frame(), (ZLVRect{5, 0, 0, 30})) << "free values keep what they were";

    // A label's text fixes its size; a view left to the program is never ambiguous.
    ZLVUIRecorder::shared().clear();
    auto label = labelWithText("Hi");
    window->addSubview(label);
    window->addSubview(std::make_shared<ZLVView>(ZLVRect{1, 2, 3, 4}));
    label->leadingAnchor().constraintEqualToAnchor(window->leadingAnchor())->setActive(true);
    label->topAnchor().constraintEqualToAnchor(view->bottomAnchor(), 2)->setActive(true);
    view->topAnchor().constraintEqualToAnchor(window->topAnchor())->setActive(true);
    view->widthAnchor().constraintEqualToConstant(40)->setActive(true);
    window->layoutIfNeeded();
    expectNoReports();
    EXPECT_EQ(label->frame(), (ZLVRect{0, 32, ownSize("Hi").width, ownSize("Hi").height}));
    // Laid out again from its own frames, it stays fixed.
    label->setNeedsLayout();
    window->layoutIfNeeded();
    expectNoReports();

    // Stretched between edges, a label's hugging gives way; a larger font grows it.
    label->trailingAnchor().constraintEqualToAnchor(window->trailingAnchor())->setActive(true);
    label->setFont(ZLVFont::systemFontOfSize(20));
    window->layoutIfNeeded();
    EXPECT_EQ(label->frame(), (ZLVRect{0, 32, 390, ownSize("Hi", 20).height}));
    EXPECT_GT(ownSize("Hi", 20).height, ownSize("Hi").height);
    expectNoReports();
}

TEST_F(LayoutTest, ImagesTakeTheirSizeAndStackViewsLineUpTheirVisibleViews) {
    auto image = std::make_shared<ZLVImageView>(std::make_shared<ZLVImage>(ZLVSize{24, 18}, 1.0, "pin"));
    image->setTranslatesAutoresizingMaskIntoConstraints(false);
    window->addSubview(image);
    image->topAnchor().constraintEqualToAnchor(window->safeAreaLayoutGuide().topAnchor())->setActive(true);
    image->trailingAnchor().constraintEqualToAnchor(window->trailingAnchor(), -16)->setActive(true);

    const auto one = labelWithText("One");
    const auto two = labelWithText("Two");
    const auto three = labelWithText("Three");
    auto stack = std::make_shared<ZLVStackView>(std::vector<std::shared_ptr<ZLVView>>{one, two, three});
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    stack->setAxis(ZLVStackView::Axis::vertical);
    stack->setSpacing(8);
    window->addSubview(stack);
    ZLVLayoutConstraint::activateConstraints({
        stack->leadingAnchor().constraintEqualToAnchor(window->safeAreaLayoutGuide().leadingAnchor(), 16),
        stack->trailingAnchor().constraintEqualToAnchor(window->safeAreaLayoutGuide().trailingAnchor(), -16),
        stack->topAnchor().constraintEqualToAnchor(image->bottomAnchor(), 8),
    });
    // Placed under the stack: follows where the stack puts its last view.
    auto under = constrainedView();
    window->addSubview(under);
    ZLVLayoutConstraint::activateConstraints({
        under->leadingAnchor().constraintEqualToAnchor(three->trailingAnchor(), -40),
        under->topAnchor().constraintEqualToAnchor(three->bottomAnchor()),
        under->widthAnchor().constraintEqualToConstant(40),
        under->heightAnchor().constraintEqualToConstant(2),
    });

    window->layoutIfNeeded();
    EXPECT_EQ(image->frame(), (ZLVRect{350, 47, 24, 18}));
    // Three lines of 17 points, 8 apart.
    const double line = ownSize("One").height;
    ASSERT_EQ(ownSize("Three").height, line);
    EXPECT_EQ(stack->frame(), (ZLVRect{16, 73, 358, 3 * line + 2 * 8}));
    EXPECT_EQ(one->frame(), (ZLVRect{0, 0, 358, line}));
    EXPECT_EQ(two->frame(), (ZLVRect{0, line + 8, 358, line}));
    EXPECT_EQ(three->frame(), (ZLVRect{0, 2 * line + 16, 358, line}));
    EXPECT_EQ(under->frame(), (ZLVRect{334, 73 + 3 * line + 16, 40, 2}));
    expectNoReports();

    // The hidden middle view takes no room: the gap closes and the stack shrinks.
    two->setHidden(true);
    window->layoutIfNeeded();
    EXPECT_EQ(three->frame(), (ZLVRect{0, line + 8, 358, line}));
    EXPECT_EQ(stack->frame().size.height, 2 * line + 8);
    EXPECT_EQ(under->frame().origin.y, 73 + 2 * line + 8);
    expectNoReports();

    // Along a horizontal axis, by distribution and alignment.
    struct Case {
        ZLVStackView::Distribution distribution;
        ZLVStackView::Alignment alignment;
        std::vector<ZLVRect> frames;
    };
    // Own sizes of "abc", "abcde" and "ab", one line high; room 300 × 40 (320 for the proportions).
    const double a = ownSize("abc").width;
    const double b = ownSize("abcde").width;
    const double c = ownSize("ab").width;
    const double spare = 300 - 20 - a - b - c; // what the fill gives the first view, the spacing its share
    const double gap = (300 - a - b - c) / 2;
    const double share = 320 - 20;
    const std::vector<Case> cases{
        {ZLVStackView::Distribution::fill,
         ZLVStackView::Alignment::fill,
         {{0, 0, a + spare, 40}, {a + spare + 10, 0, b, 40}, {300 - c, 0, c, 40}}},
        {ZLVStackView::Distribution::fillEqually,
         ZLVStackView::Alignment::top,
         {{0, 0, 280.0 / 3, line},
          {280.0 / 3 + 10, 0, 280.0 / 3, line},
          {560.0 / 3 + 20, 0, 280.0 / 3, line}}},
        {ZLVStackView::Distribution::equalSpacing,
         ZLVStackView::Alignment::center,
         {{0, (40 - line) / 2, a, line},
          {a + gap, (40 - line) / 2, b, line},
          {300 - c, (40 - line) / 2, c, line}}},
        {ZLVStackView::Distribution::fillProportionally,
         ZLVStackView::Alignment::bottom,
         {{0, 40 - line, share * a / (a + b + c), line},
          {share * a / (a + b + c) + 10, 40 - line, share * b / (a + b + c), line},
          {share * (a + b) / (a + b + c) + 20, 40 - line, share * c / (a + b + c), line}}},
    };
    for (const auto& test : cases) {
        auto row = std::make_shared<ZLVStackView>(std::vector<std::shared_ptr<ZLVView>>{
            labelWithText("abc"), labelWithText("abcde"), labelWithText("ab")});
        row->setFrame(
            {0, 0, test.distribution == ZLVStackView::Distribution::fillProportionally ? 320.0 : 300.0, 40});
        row->setSpacing(10);
        row->setDistribution(test.distribution);
        row->setAlignment(test.alignment);
        row->layoutIfNeeded();
        for (size_t index = 0; index < test.frames.size(); ++index) {
            expectNear(row->arrangedSubviews()[index]->frame(), test.frames[index],
                       "distribution " + std::to_string(static_cast<int>(test.distribution)) + " view " +
                           std::to_string(index));
        }
    }
}

TEST_F(LayoutTest, TouchesGoToTheFrontmostViewThatTakesThemAndThroughPassThroughViews) {
    window->setHidden(false);
    auto map = std::make_shared<ZLVView>(window->bounds());
    window->addSubview(map);
    auto overlay = std::make_shared<PassThroughView>();
    overlay->setFrame(window->bounds());
    window->addSubview(overlay);
    auto button = std::make_shared<ZLVView>(ZLVRect{20, 100, 80, 40});
    overlay->addSubview(button);
    auto faded = std::make_shared<ZLVView>(ZLVRect{200, 100, 80, 40});
    faded->setAlpha(0);
    overlay->addSubview(faded);
    auto hidden = std::make_shared<ZLVView>(ZLVRect{200, 200, 80, 40});
    hidden->setHidden(true);
    overlay->addSubview(hidden);
    auto inert = std::make_shared<ZLVView>(ZLVRect{200, 300, 80, 40});
    inert->setUserInteractionEnabled(false);
    overlay->addSubview(inert);
    // A subview sticking out of a small parent is reached only inside the parent.
    auto small = std::make_shared<ZLVView>(ZLVRect{20, 400, 50, 50});
    overlay->addSubview(small);
    auto outside = std::make_shared<ZLVView>(ZLVRect{30, 30, 50, 50});
    small->addSubview(outside);

    struct Case {
        ZLVPoint point;
        const ZLVView* expected;
        const char* what;
    };
    const std::vector<Case> cases{
        {{60, 120}, button.get(), "a subview of the pass-through view"},
        {{60, 160}, map.get(), "the pass-through view's empty area reaches the view behind"},
        {{240, 120}, map.get(), "alpha 0 takes no touch"},
        {{240, 220}, map.get(), "hidden takes no touch"},
        {{240, 320}, map.get(), "no interaction takes no touch"},
        {{60, 440}, outside.get(), "the part inside its parent"},
        {{90, 460}, map.get(), "the part outside its parent"},
        {{-5, 10}, nullptr, "outside the window"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(window->hitTest(test.point), test.expected) << test.what;
    }
    // In the receiver's own coordinates.
    EXPECT_EQ(overlay->hitTest({40, 20}), nullptr);
    EXPECT_EQ(button->hitTest({40, 20}), button.get());
}

} // namespace
