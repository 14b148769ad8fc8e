// Toasts on the main loop's clock: one at a time in the order asked, each after the one before has slid
// out; a replacing toast empties the queue and sends the current one out at once; the cards keep their
// margins; touches beside the cards reach the views behind the container.
#include "ui/kit/ZLVToastContainerView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/PangoOracle.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVToastView.h"

namespace {

class ToastTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Placed as its owner places it: across the screen below the safe area, as tall as its toast.
        container->setAccessibilityIdentifier("toast-view-container");
        container->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->view()->addSubview(container);
        ZLVLayoutConstraint::activateConstraints({
            container->topAnchor().constraintEqualToAnchor(root->view()->topAnchor(), 100),
            container->leadingAnchor().constraintEqualToAnchor(root->view()->leadingAnchor()),
            container->trailingAnchor().constraintEqualToAnchor(root->view()->trailingAnchor()),
        });
        // Without a toast it has no height of its own.
        auto empty = container->heightAnchor().constraintEqualToConstant(0);
        empty->setPriority(ZLVLayoutPriority::fittingSizeLevel);
        empty->setActive(true);
        settle();
        ZLVUIRecorder::shared().clear();
    }

    // The texts of the toasts on screen (sliding in or out included), back to front.
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (const auto& subview : container->subviews()) {
            if (const auto toast = std::dynamic_pointer_cast<ZLVToastView>(subview)) {
                texts.push_back(toast->label()->text().value_or(""));
            }
        }
        return texts;
    }
    std::shared_ptr<ZLVToastView> toastAt(size_t index) const {
        return std::dynamic_pointer_cast<ZLVToastView>(container->subviews().at(index));
    }
    // Moves the clock to `seconds` since the test's start.
    void advanceTo(double seconds) { loop->advance(seconds - elapsed()); }

    using Texts = std::vector<std::string>;
    std::shared_ptr<ZLVViewController> root = std::make_shared<ZLVViewController>();
    std::shared_ptr<ZLVToastContainerView> container = std::make_shared<ZLVToastContainerView>();
};

TEST_F(ToastTest, ToastsInARowShowOneAfterTheOtherHasSlidOut) {
    container->showToast("first", false, 3);
    container->showToast("second", false, 3);
    container->showToast("third", false, 3);
    ASSERT_EQ(shown(), Texts{"first"});
    EXPECT_EQ(container->toastQueue().size(), 2u);
    ASSERT_TRUE(container->lastShown());
    EXPECT_EQ(container->lastShown()->label()->text(), "first");

    // Sliding in: transparent and 10 points to the left until 0.3 s.
    EXPECT_EQ(toastAt(0)->alpha(), 0);
    EXPECT_EQ(toastAt(0)->frame().origin.x, 0);
    advanceTo(0.3);
    EXPECT_EQ(toastAt(0)->alpha(), 1);
    EXPECT_EQ(toastAt(0)->frame().origin.x, 10);

    // Out at its duration, gone 0.2 s later, when the next one comes: at 0, d + 0.2 and 2d + 0.4.
    const struct {
        double at;
        Texts shown;
    } timeline[] = {
        {2.999, {"first"}},  {3.0, {"first"}}, {3.199, {"first"}}, {3.2, {"second"}}, {6.199, {"second"}},
        {6.399, {"second"}}, {6.4, {"third"}}, {9.4, {"third"}},   {9.6, {}},
    };
    for (const auto& step : timeline) {
        advanceTo(step.at);
        EXPECT_EQ(shown(), step.shown) << "at " << step.at << " s";
    }
    EXPECT_TRUE(container->toastQueue().empty());
    EXPECT_FALSE(container->lastShown());

    // Idle again: the next one shows at once.
    container->showToast("fourth", false, 1);
    EXPECT_EQ(shown(), Texts{"fourth"});
}

TEST_F(ToastTest, AReplacingToastEmptiesTheQueueAndSendsTheCurrentOneOutAtOnce) {
    container->showToast("first", false, 3);
    container->showToast("second", false, 3);
    container->showToast("third", false, 3);
    advanceTo(1);
    container->showToast("urgent", true, 3);
    EXPECT_TRUE(container->toastQueue().empty());
    EXPECT_EQ(container->lastShown()->label()->text(), "urgent");
    EXPECT_EQ(shown(), (Texts{"first", "urgent"})); // the first sliding out, the new one sliding in

    const struct {
        double at;
        Texts shown;
    } timeline[] = {
        {1.199, {"first", "urgent"}},
        {1.2, {"urgent"}},
        {3.5, {"urgent"}}, // the first's own hiding at 3 s was cancelled
        {4.199, {"urgent"}},
        {4.2, {}}, // 3 s after it came, plus its slide-out; the queue emptied, nothing follows
        {20, {}},
    };
    for (const auto& step : timeline) {
        advanceTo(step.at);
        EXPECT_EQ(shown(), step.shown) << "at " << step.at << " s";
    }
}

TEST_F(ToastTest, AReplacingToastWithNothingShownIsSimplyPresented) {
    container->showToast("alone", true, 2);
    EXPECT_EQ(shown(), Texts{"alone"});
    advanceTo(2.199);
    EXPECT_EQ(shown(), Texts{"alone"});
    advanceTo(2.2);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ToastTest, AToastQueuedBehindAReplacementWaitsForItNotForTheReplacedOne) {
    container->showToast("first", false, 3);
    advanceTo(1);
    container->showToast("urgent", true, 3);
    container->showToast("after", false, 3);
    EXPECT_EQ(container->toastQueue().size(), 1u);
    // The first slides out at 1.2 s: the queued one must not join the replacement on screen.
    advanceTo(1.2);
    EXPECT_EQ(shown(), Texts{"urgent"});
    advanceTo(4.199);
    EXPECT_EQ(shown(), Texts{"urgent"});
    advanceTo(4.2);
    EXPECT_EQ(shown(), Texts{"after"});
}

TEST_F(ToastTest, ACardKeepsTenPointsFromBothEdgesAndTheContainerTakesItsHeight) {
    // The text 10 points inside the card: a short one on its own line, a long one wrapped at the widest
    // card, 10 points from the container's edges.
    const struct {
        const char* name;
        std::string text;
        bool wraps;
    } cases[] = {
        {"short", "Following", false},
        {"long", std::string(200, 'x'), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        container->showToast(row.text, true, 1);
        loop->advance(ZLVToastContainerView::kSlideInSeconds);
        const auto card = container->lastShown();
        const auto label = std::dynamic_pointer_cast<ZLVLabel>(card->subviews().at(0));
        ASSERT_TRUE(label);
        const auto text =
            PangoOracle::measure(row.text, PangoOracle::description(label->font()), row.wraps ? 390 - 40 : 0);
        EXPECT_EQ(text.lines > 1, row.wraps);
        EXPECT_EQ(card->frame(), (ZLVRect{10, 0, text.width + 20, text.height + 20}))
            << "its widest line's width";
        EXPECT_LE(card->frame().maxX(), 390 - 10);
        EXPECT_EQ(container->frame(), (ZLVRect{0, 100, 390, text.height + 20}));
        loop->advance(1);
    }
    EXPECT_EQ(recordedCalls(), std::vector<std::string>{}); // no layout conflict or ambiguity
}

TEST_F(ToastTest, TouchesBesideTheCardsReachTheViewsBehind) {
    container->showToast("Following", false, 3);
    loop->advance(ZLVToastContainerView::kSlideInSeconds);
    const ZLVRect card = container->lastShown()->frame();
    const ZLVPoint onCard = container->convertPointToView({card.midX(), card.midY()}, nullptr);
    const ZLVPoint beside = container->convertPointToView({card.maxX() + 50, card.midY()}, nullptr);

    ZLVView* hit = window->hitTest(onCard);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->isDescendantOfView(container->lastShown().get()));
    EXPECT_EQ(window->hitTest(beside), root->view().get());
    EXPECT_EQ(container->hitTest(container->convertPointFromView(beside, nullptr)), nullptr);
}

TEST_F(ToastTest, AContainerThatGoesAwayDropsItsToasts) {
    container->showToast("first", false, 3);
    container->showToast("second", false, 3);
    std::weak_ptr<ZLVToastView> first = container->lastShown();
    container->removeFromSuperview();
    container.reset();
    EXPECT_TRUE(first.expired());
    loop->advance(10); // the scheduled hiding finds nothing
}

} // namespace
