// The loading view over a controller's view: texts shown only when the config changes, the two styles,
// an empty ring for an empty progress text, and a show after the owner took the view off the screen.
#include "ui/widget/ZLVLoadingView.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "support/UIToolkitFixture.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVSpinnerView.h"

namespace {

class LoadingViewTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The attached loading view goes with its controller, before the main loop does.
        root.reset();
        window.reset();
        EXPECT_FALSE(ZLVLoadingView::loadingView(nullptr));
        UIToolkitFixture::TearDown();
    }
    static ZLVLoadingView::Config config(const std::string& title, const std::string& progress = "") {
        const ZLVColor blue = *ZLVColorZelvor::colorWithHexString("96B3F8");
        return {title, blue, progress, blue};
    }

    std::shared_ptr<ZLVViewController> root = std::make_shared<ZLVViewController>();
};

TEST_F(LoadingViewTest, LabelsChangeOnlyWithADifferentConfig) {
    EXPECT_FALSE(ZLVLoadingView::loadingView(root));
    ZLVLoadingView::showLoadingView(root, config("Loading"), false);
    const auto view = ZLVLoadingView::loadingView(root);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->superview(), root->view().get());
    EXPECT_TRUE(view->spinnerView()->isSpinning());
    ASSERT_TRUE(view->titleLabel()->attributedText());
    EXPECT_EQ(view->titleLabel()->attributedText()->string(), "Loading");

    // A text set behind the view's back shows whether the second show wrote the labels again.
    view->titleLabel()->setText("marker");
    ZLVLoadingView::showLoadingView(root, config("Loading"), false);
    EXPECT_EQ(ZLVLoadingView::loadingView(root), view);
    EXPECT_EQ(view->titleLabel()->text(), "marker");

    ZLVLoadingView::showLoadingView(root, config("Almost there"), false);
    ASSERT_TRUE(view->titleLabel()->attributedText());
    EXPECT_EQ(view->titleLabel()->attributedText()->string(), "Almost there");
}

TEST_F(LoadingViewTest, FullScreenTurnsTheBackdropWhiteAndDropsTheCardsCornersAndShadow) {
    ZLVLoadingView::showLoadingView(root, config("Loading"), false);
    const auto view = ZLVLoadingView::loadingView(root);
    auto grey = *ZLVColorZelvor::colorWithHexString("9095A2");
    grey.alpha = 0.6;
    EXPECT_EQ(view->backgroundColor(), grey);
    EXPECT_EQ(view->containerView()->layer()->cornerRadius(), 8.0);
    EXPECT_DOUBLE_EQ(view->containerView()->layer()->shadowOpacity(), 0.16);

    ZLVLoadingView::showLoadingView(root, config("Loading"), true);
    EXPECT_EQ(view->backgroundColor(), ZLVColor::white());
    EXPECT_EQ(view->containerView()->layer()->cornerRadius(), 0.0);
    EXPECT_EQ(view->containerView()->layer()->shadowOpacity(), 0.0);
}

TEST_F(LoadingViewTest, EmptyProgressLeavesTheRingEmptyAndTheCardStaysInside) {
    ZLVLoadingView::showLoadingView(root, config(std::string(400, 'w') + " end"), false);
    settle();
    const auto view = ZLVLoadingView::loadingView(root);
    ASSERT_TRUE(view->progressLabel()->attributedText());
    EXPECT_EQ(view->progressLabel()->attributedText()->string(), "");
    // A long title wraps inside the card, which keeps within 80 % of the screen.
    const ZLVRect card = view->containerView()->frame();
    EXPECT_LE(card.size.width, 0.8 * 390.0 + 1e-9);
    EXPECT_LE(card.size.height, 0.8 * 844.0 + 1e-9);
    EXPECT_EQ(view->frame(), (ZLVRect{0.0, 0.0, 390.0, 844.0}));
}

TEST_F(LoadingViewTest, RemovedByItsOwnerAndShownAgainItShows) {
    ZLVLoadingView::showLoadingView(root, config("Loading"), false);
    const auto view = ZLVLoadingView::loadingView(root);
    view->removeFromSuperview();
    ZLVLoadingView::showLoadingView(root, config("Loading"), false);
    EXPECT_EQ(ZLVLoadingView::loadingView(root), view);
    EXPECT_EQ(view->superview(), root->view().get());
    settle();
    EXPECT_EQ(view->frame(), (ZLVRect{0.0, 0.0, 390.0, 844.0}));
}

} // namespace
