// The guidance header's route bar on the virtual clock: a change of progress animates once and is held
// within [0, 1]; the user's icon sends a wave every second, each lasting two seconds, while it is on
// screen, and no wave timer outlives the icon's window or the view.
#include "ui/screens/ZLVPathFindingProgressView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "support/UIToolkitFixture.h"
#include "ui/map/WaveLayer.h"

#include "GuidanceTestSupport.h"

namespace {

class PathFindingProgressViewTest : public guidance_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        place(bar);
        settle();
    }
    void TearDown() override {
        bar.reset();
        ScreenFixture::TearDown();
    }

    // Across the root view above its safe area's bottom, 40 points high: the icons on the track reach
    // below the bar, as over the footer, and stay in the window.
    void place(const std::shared_ptr<ZLVPathFindingProgressView>& view) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->view()->addSubview(view);
        ZLVLayoutConstraint::activateConstraints({
            view->leadingAnchor().constraintEqualToAnchor(root->view()->leadingAnchor()),
            view->trailingAnchor().constraintEqualToAnchor(root->view()->trailingAnchor()),
            view->bottomAnchor().constraintEqualToAnchor(root->view()->safeAreaLayoutGuide().bottomAnchor()),
            view->heightAnchor().constraintEqualToConstant(40.0),
        });
    }
    size_t waves() const {
        size_t count = 0;
        for (const auto& layer : bar->userView()->layer()->sublayers()) {
            count += std::dynamic_pointer_cast<WaveLayer>(layer) != nullptr;
        }
        return count;
    }
    double coveredWidth() const { return bar->progressedPathView()->frame().size.width; }

    std::shared_ptr<ZLVPathFindingProgressView> bar = std::make_shared<ZLVPathFindingProgressView>();
};

TEST_F(PathFindingProgressViewTest, TheTrackRunsBetweenTheInsetsWithTheUserAtItsStartAndTheFlagAtItsEnd) {
    // 390 points wide, 16 inside each side: a 358-point track at the bottom.
    EXPECT_EQ(bar->pathView()->frame(), (ZLVRect{16.0, 36.0, 358.0, 4.0}));
    EXPECT_EQ(bar->progress(), 0.0);
    EXPECT_EQ(coveredWidth(), 0.0);
    EXPECT_EQ(bar->userView()->image()->name(), "pf-progress-bar-user");
    EXPECT_EQ(bar->destinationView()->image()->name(), "pf-progress-bar-destination-flag");
    EXPECT_EQ(bar->userView()->center().x, 16.0);
    EXPECT_EQ(bar->userView()->alpha(), 1.0);
    EXPECT_EQ(bar->destinationView()->center(), (ZLVPoint{374.0, 38.0}));
    // The flag lies over the user's icon.
    EXPECT_EQ(bar->subviews().back(), bar->destinationView());
}

TEST_F(PathFindingProgressViewTest, TheSameValueTwiceAnimatesOnce) {
    bar->setProgress(0.5);
    loop->advance(ZLVPathFindingProgressView::kAnimationSeconds / 2);
    settle();
    EXPECT_EQ(coveredWidth(), 0.0) << "the change lands at the animation's end";
    loop->advance(ZLVPathFindingProgressView::kAnimationSeconds / 2);
    settle();
    EXPECT_EQ(coveredWidth(), 179.0);
    EXPECT_EQ(bar->userView()->center().x, 16.0 + 179.0);
    const auto constraint = bar->progressedPathWidthConstraint();

    bar->setProgress(0.5);
    loop->advance(1.0);
    settle();
    EXPECT_EQ(bar->progressedPathWidthConstraint(), constraint) << "no second animation";
    EXPECT_EQ(coveredWidth(), 179.0);
}

TEST_F(PathFindingProgressViewTest, ValuesOutsideTheRangeAreClamped) {
    struct Case {
        double written;
        double stored;
        double width;
        double userAlpha;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1.2, 1.0, 358.0, 0.0},      {-0.3, 0.0, 0.0, 1.0},      {0.25, 0.25, 89.5, 1.0},
        {infinity, 1.0, 358.0, 0.0}, {-infinity, 0.0, 0.0, 1.0}, {std::nan(""), 1.0, 358.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        bar->setProgress(c.written);
        EXPECT_EQ(bar->progress(), c.stored);
        loop->advance(ZLVPathFindingProgressView::kAnimationSeconds);
        settle();
        EXPECT_EQ(coveredWidth(), c.width);
        EXPECT_EQ(bar->userView()->alpha(), c.userAlpha);
        EXPECT_LE(bar->progressedPathView()->frame().maxX(), bar->pathView()->frame().maxX());
    }
}

TEST_F(PathFindingProgressViewTest, AWaveEverySecondLastsTwoSecondsSoTwoOverlap) {
    EXPECT_EQ(waves(), 0u);
    loop->advance(1.5);
    EXPECT_EQ(waves(), 1u);
    const auto first = bar->userView()->layer()->sublayers().back();
    loop->advance(1.0);
    EXPECT_EQ(waves(), 2u);
    loop->advance(1.0); // 3.5 s: the first is gone, the third has come
    EXPECT_EQ(waves(), 2u);
    EXPECT_EQ(first->superlayer(), nullptr);
    // Each wave covers the icon's bounds.
    EXPECT_EQ(bar->userView()->layer()->sublayers().back()->position(), (ZLVPoint{16.0, 16.0}));
}

TEST_F(PathFindingProgressViewTest, TheWaveTimerStopsOffScreenAndWithTheView) {
    const std::weak_ptr<ZLVRunLoopTimer> onScreen = bar->userView()->animationTimer();
    ASSERT_TRUE(onScreen.lock() && onScreen.lock()->isValid());

    bar->removeFromSuperview();
    EXPECT_FALSE(onScreen.lock() && onScreen.lock()->isValid());
    loop->advance(5.0);
    EXPECT_EQ(waves(), 0u) << "the earlier waves ended, no new ones came";

    place(bar);
    settle();
    loop->advance(1.0);
    EXPECT_EQ(waves(), 1u) << "back on screen, it waves again";

    const std::weak_ptr<ZLVRunLoopTimer> again = bar->userView()->animationTimer();
    bar->removeFromSuperview();
    bar.reset();
    EXPECT_FALSE(again.lock() && again.lock()->isValid());
    // A bar never shown waves until it ends.
    std::weak_ptr<ZLVRunLoopTimer> unshown;
    {
        const auto offScreen = std::make_shared<ZLVPathFindingProgressView>();
        unshown = offScreen->userView()->animationTimer();
        EXPECT_TRUE(unshown.lock() && unshown.lock()->isValid());
    }
    EXPECT_FALSE(unshown.lock() && unshown.lock()->isValid());
}

} // namespace
