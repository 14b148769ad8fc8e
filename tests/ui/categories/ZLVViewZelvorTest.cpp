// The view shortcuts: layout constraints resolved into frames on the phone-sized window (390 × 844
// points), what they refuse, the frame shortcuts and the spaced text.
#include "ui/categories/ZLVViewZelvor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/UIToolkitFixture.h"

namespace {

// A 300 by 200 container sits in the window and holds one view without a frame. Tests constrain
// that view, lay the window out and read the frame in the container's coordinates. The container's
// own offset of 100 therefore must not show up in the results.
class ViewShortcutsTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        container = std::make_shared<ZLVView>(ZLVRect{0, 100, 300, 200});
        // Four different margins, in the order top, left, bottom, right, so that a mix-up of two
        // edges changes the expected frame.
        container->setLayoutMargins({10, 12, 14, 20});
        window->addSubview(container);
        view = std::make_shared<ZLVView>();
        container->addSubview(view);
    }
    // Constraints move nothing until a layout pass runs. The pass starts at the window so that the
    // container is laid out together with the view.
    ZLVRect laidOutFrame() {
        window->layoutIfNeeded();
        return view->frame();
    }

    std::shared_ptr<ZLVView> container;
    std::shared_ptr<ZLVView> view;
};

TEST_F(ViewShortcutsTest, InsetsPinTheFourEdgesInsideTheSuperview) {
    const auto made = ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*view, {8, 16, 24, 32}, false);
    ASSERT_EQ(made.size(), 4u);
    // Top, leading, bottom, trailing; the bottom and trailing constants negated.
    const ZLVLayoutAttribute order[] = {ZLVLayoutAttribute::top, ZLVLayoutAttribute::leading,
                                        ZLVLayoutAttribute::bottom, ZLVLayoutAttribute::trailing};
    // A constraint reads view edge = superview edge + constant. Staying 24 points inside the
    // bottom edge therefore needs -24, while top and leading insets keep their sign.
    const double constants[] = {8, 16, -24, -32};
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->firstAttribute(), order[i]);
        EXPECT_EQ(made[i]->secondAttribute(), order[i]);
        EXPECT_EQ(made[i]->relation(), ZLVLayoutRelation::equal);
        EXPECT_EQ(made[i]->multiplier(), 1.0);
        EXPECT_EQ(made[i]->constant(), constants[i]);
        // A constraint between a view and its superview is held by the superview, not by the view
        // that was passed in.
        EXPECT_EQ(made[i]->holder(), container.get());
    }
    // The shortcut has to turn this off, or the view's old empty frame would be turned into
    // constraints that contradict the new ones.
    EXPECT_FALSE(view->translatesAutoresizingMaskIntoConstraints());
    // This comes to x 16, y 8, width 252 and height 168.
    EXPECT_EQ(laidOutFrame(), (ZLVRect{16, 8, 300 - 16 - 32, 200 - 8 - 24}));
}

TEST_F(ViewShortcutsTest, ToMarginRelatesToTheLayoutMargins) {
    const auto made = ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*view, {1, 2, 3, 4}, true);
    ASSERT_EQ(made.size(), 4u);
    // Margins 10 top, 12 left, 14 bottom, 20 right, then the insets.
    EXPECT_EQ(laidOutFrame(), (ZLVRect{12 + 2, 10 + 1, 300 - 12 - 2 - 20 - 4, 200 - 10 - 1 - 14 - 3}));
}

TEST_F(ViewShortcutsTest, TrailingSixteenInsideTheSuperview) {
    // The 16 is given as a positive distance inwards, so the right edge lands at 284. The top,
    // width and height that follow are needed to fix the rest of the frame; with width 50 the view
    // starts at 234.
    ASSERT_TRUE(ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*view, 16, false));
    ZLVViewZelvor::zlv_addTopConstraintToSuperviewWithConstant(*view, 0, false);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*view, 50);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*view, 40);
    const ZLVRect frame = laidOutFrame();
    EXPECT_EQ(frame.maxX(), 300 - 16);
    EXPECT_EQ(frame.size, (ZLVSize{50, 40}));
}

TEST_F(ViewShortcutsTest, LeadingEightAfterAnotherViewOverlapsItByEight) {
    auto other = std::make_shared<ZLVView>(ZLVRect{0, 0, 100, 30});
    container->addSubview(other);
    const auto leading = ZLVViewZelvor::zlv_addLeadingConstraintToView(*view, other.get(), 8);
    ASSERT_TRUE(leading);
    // Without a named attribute, leading relates to the other view's trailing edge and the
    // constant is negated, so a positive 8 means overlap and not a gap. Top keeps its sign, so
    // there a positive 8 is a gap below.
    EXPECT_EQ(leading->constant(), -8);
    const auto top = ZLVViewZelvor::zlv_addTopConstraintToView(*view, other.get(), 8);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->constant(), 8);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*view, 50);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*view, 40);
    const ZLVRect frame = laidOutFrame();
    // The leading edge 8 points to the left of the other view's trailing edge; the top 8 below it.
    EXPECT_EQ(frame.origin.x, 100 - 8);
    EXPECT_EQ(frame.origin.y, 30 + 8);
}

TEST_F(ViewShortcutsTest, TheCentresAndTheOptionalEdges) {
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*view, 5);
    ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*view, -5);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*view, 100);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*view, 50);
    // The container's middle is (150, 100). Half the size is taken off and the offset added: x is
    // 150 - 50 + 5 = 105 and y is 100 - 25 - 5 = 70, so a negative vertical constant moves the
    // view up.
    EXPECT_EQ(laidOutFrame(), (ZLVRect{150 - 50 + 5, 100 - 25 - 5, 100, 50}));

    auto other = std::make_shared<ZLVView>();
    container->addSubview(other);
    const auto made =
        ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*other, 4, std::nullopt, 6, 8, false);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->firstAttribute(), ZLVLayoutAttribute::top);
    EXPECT_EQ(made[1]->firstAttribute(), ZLVLayoutAttribute::leading);
    EXPECT_EQ(made[2]->firstAttribute(), ZLVLayoutAttribute::trailing);
    EXPECT_EQ(made[2]->constant(), -8);
}

TEST_F(ViewShortcutsTest, WhatCannotApplyMakesNothing) {
    // This view has no superview, so each shortcut that relates to one must return null or an
    // empty list, never a partial set.
    auto loose = std::make_shared<ZLVView>();
    EXPECT_FALSE(ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*loose, 16, false));
    EXPECT_FALSE(ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*loose, 16, true));
    EXPECT_TRUE(ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*loose, {1, 1, 1, 1}, false).empty());
    EXPECT_TRUE(ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*loose, 1, 1, 1, 1, true).empty());
    EXPECT_FALSE(ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*loose, 0));
    // A refused call must also leave this flag alone. Clearing it without adding constraints would
    // leave the view with nothing to define its frame.
    EXPECT_TRUE(loose->translatesAutoresizingMaskIntoConstraints());
    // A size needs no superview.
    EXPECT_TRUE(ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*loose, 10));
    // A width refers to no second view, so the view itself can hold the constraint.
    EXPECT_EQ(loose->constraints().size(), 1u);

    // Only the superview or a sibling: not a view elsewhere in the tree, not a subview, not none.
    auto elsewhere = std::make_shared<ZLVView>();
    window->addSubview(elsewhere);
    auto inner = std::make_shared<ZLVView>();
    view->addSubview(inner);
    EXPECT_FALSE(ZLVViewZelvor::zlv_addTopConstraintToView(*view, elsewhere.get(), 0));
    EXPECT_FALSE(ZLVViewZelvor::zlv_addTopConstraintToView(*view, inner.get(), 0));
    EXPECT_FALSE(ZLVViewZelvor::zlv_addTopConstraintToView(*view, nullptr, ZLVLayoutAttribute::top, 0));
    // After three refusals neither the view's flag nor the container's list of constraints has
    // changed, so the target is checked before anything is modified.
    EXPECT_TRUE(view->translatesAutoresizingMaskIntoConstraints());
    EXPECT_TRUE(container->constraints().empty());
    // The superview is a valid target. A view without a superview shares no parent with the
    // target, so the last check must fail.
    EXPECT_TRUE(ZLVViewZelvor::canApplyConstaintsToView(*view, container.get()));
    EXPECT_FALSE(ZLVViewZelvor::canApplyConstaintsToView(*loose, container.get()));
}

TEST_F(ViewShortcutsTest, TheAttributeVariantsRelateToTheNamedAttribute) {
    auto other = std::make_shared<ZLVView>(ZLVRect{0, 0, 100, 30});
    container->addSubview(other);
    const auto top =
        ZLVViewZelvor::zlv_addTopConstraintToView(*view, other.get(), ZLVLayoutAttribute::top, 3);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->secondAttribute(), ZLVLayoutAttribute::top);
    EXPECT_EQ(top->constant(), 3);
    // With a named attribute the constant is used as given: -2 stays -2, whereas the leading
    // variant without one turns 8 into -8. The target here is the superview, which is allowed just
    // as a sibling is.
    const auto trailing = ZLVViewZelvor::zlv_addTrailingConstraintToView(*view, container.get(),
                                                                         ZLVLayoutAttribute::centerX, -2);
    ASSERT_TRUE(trailing);
    EXPECT_EQ(trailing->firstAttribute(), ZLVLayoutAttribute::trailing);
    EXPECT_EQ(trailing->secondAttribute(), ZLVLayoutAttribute::centerX);
    EXPECT_EQ(trailing->constant(), -2);
}

TEST(ZLVViewZelvorTest, FrameShortcutsChangeOneValueEach) {
    ZLVView view(ZLVRect{1, 2, 3, 4});
    EXPECT_EQ(ZLVViewZelvor::x(view), 1.0f);
    EXPECT_EQ(ZLVViewZelvor::height(view), 4.0f);
    ZLVViewZelvor::setX(view, 10);
    ZLVViewZelvor::setY(view, 20);
    ZLVViewZelvor::setWidth(view, 30);
    // The shortcuts work in float while the frame holds double. Values such as 40.5 are exact in
    // both, so the frame can be compared without a tolerance.
    ZLVViewZelvor::setHeight(view, 40.5f);
    EXPECT_EQ(view.frame(), (ZLVRect{10, 20, 30, 40.5}));
    EXPECT_EQ(ZLVViewZelvor::y(view), 20.0f);
    EXPECT_EQ(ZLVViewZelvor::width(view), 30.0f);
}

TEST(ZLVViewZelvorTest, SpacedTextCarriesTheKerningOverAllOfIt) {
    // No text stays no text, while an empty string, checked at the end, gives a text object with
    // no characters. Callers can tell the two apart.
    EXPECT_EQ(ZLVViewZelvor::_beautifyText(std::nullopt, 1.5f), std::nullopt);
    const auto text = ZLVViewZelvor::_beautifyText("NEAREST", 1.5f);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "NEAREST");
    ASSERT_EQ(text->runs().size(), 1u);
    // One run covers the seven characters of "NEAREST", from index 0 with length 7, so the last
    // letter carries the kerning too.
    EXPECT_EQ(text->runs()[0].range, (ZLVRange{0, 7}));
    EXPECT_EQ(text->runs()[0].attributes.kern, 1.5);
    const auto empty = ZLVViewZelvor::_beautifyText("", 2.0f);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->string(), "");
}

} // namespace
