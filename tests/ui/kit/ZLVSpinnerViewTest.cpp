// The spinner: the ring's path from the view's size (a circle at the leading edge of a wide view), the
// two endless stroke animations and when they start (once for two requests, again after the application
// returns to the foreground, handed over from the posting thread to the main loop), and thicknesses and
// colours as the layers show them.
#include "ui/kit/ZLVSpinnerView.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <thread>

#include "platform/application/ZLVApplicationNotifications.h"
#include "platform/notifications/ZLVNotificationCenter.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/layers/ZLVBasicAnimation.h"
#include "platform/ui/layers/ZLVShapeLayer.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "support/UIToolkitFixture.h"

namespace {

class SpinnerTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
    }

    // A spinner of that frame in the window, drawn.
    std::shared_ptr<ZLVSpinnerView> placedSpinner(ZLVRect frame) {
        auto spinner = std::make_shared<ZLVSpinnerView>(frame);
        root->view()->addSubview(spinner);
        settle();
        return spinner;
    }

    // From the platform's side: posted on a thread of the application's, not the main thread.
    static void enterForegroundFromAnotherThread() {
        std::thread([] {
            ZLVNotificationCenter::defaultCenter().post(ZLVApplicationNotifications::kWillEnterForeground);
        }).join();
    }

    std::shared_ptr<ZLVViewController> root = std::make_shared<ZLVViewController>();
};

TEST_F(SpinnerTest, TheRingIsACircleOfHalfTheShorterSideAtTheLeadingEdge) {
    const struct {
        ZLVRect frame;
        double radius;
    } cases[] = {
        {{20, 100, 36, 36}, 18}, // centred in its square
        {{20, 200, 60, 36}, 18}, // at the leading edge, not in the middle (30, 18)
        {{20, 300, 36, 60}, 18}, // at the top
        {{20, 400, 80, 80}, 40},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.frame.size.width);
        const auto spinner = placedSpinner(row.frame);
        ASSERT_TRUE(spinner->borderLayer()->path());
        const auto& elements = spinner->borderLayer()->path()->elements();
        ASSERT_EQ(elements.size(), 1u);
        const auto& arc = elements[0];
        EXPECT_EQ(arc.kind, ZLVBezierPath::Kind::arc);
        EXPECT_EQ(arc.center, (ZLVPoint{row.radius, row.radius}));
        EXPECT_EQ(arc.radius, row.radius);
        // 480°, clockwise, from π/6: the values the platform's path is made with.
        EXPECT_DOUBLE_EQ(arc.startAngle, 0.5235987755982988);
        EXPECT_DOUBLE_EQ(arc.endAngle, 8.901179185171081);
        EXPECT_NEAR(arc.endAngle - arc.startAngle, 480.0 * std::numbers::pi / 180.0, 1e-12);
        EXPECT_TRUE(arc.clockwise);
        EXPECT_EQ(spinner->arcLayer()->path(), spinner->borderLayer()->path());
    }
}

TEST_F(SpinnerTest, SpinningRunsTwoEndlessLinearStrokeAnimationsStartedOnce) {
    const auto spinner = placedSpinner({0, 0, 36, 36});
    const auto& arc = *spinner->arcLayer();
    EXPECT_TRUE(arc.animationKeys().empty());
    EXPECT_EQ(arc.strokeStart(), 0);
    EXPECT_EQ(arc.strokeEnd(), 0.25);

    spinner->setIsSpinning(true);
    EXPECT_EQ(arc.animationKeys(), (std::vector<std::string>{"strokeStartAnimation", "strokeEndAnimation"}));
    const struct {
        const char* key;
        const char* keyPath;
        double from;
        double to;
    } animations[] = {{"strokeStartAnimation", "strokeStart", 0, 0.75},
                      {"strokeEndAnimation", "strokeEnd", 0.25, 1}};
    for (const auto& row : animations) {
        SCOPED_TRACE(row.key);
        const auto animation = std::dynamic_pointer_cast<ZLVBasicAnimation>(arc.animationForKey(row.key));
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->keyPath(), row.keyPath);
        EXPECT_EQ(animation->fromValue(), ZLVAnimationValue(row.from));
        EXPECT_EQ(animation->toValue(), ZLVAnimationValue(row.to));
        EXPECT_TRUE(animation->isInfinite());
        EXPECT_EQ(animation->duration(), 2);
        // Linear: half the duration is half the way.
        EXPECT_DOUBLE_EQ(animation->progressAt(0.5), 0.25);
        EXPECT_DOUBLE_EQ(animation->progressAt(3.0), 0.5);
    }

    // A second request does not start it again: the running animation keeps its start.
    const auto started = arc.animationStartSeconds("strokeEndAnimation");
    loop->advance(0.5);
    spinner->setIsSpinning(true);
    EXPECT_EQ(arc.animationStartSeconds("strokeEndAnimation"), started);
    loop->advance(100);
    EXPECT_EQ(arc.animationKeys().size(), 2u);

    // Stopping takes the animations off; spinning again starts them anew.
    spinner->setIsSpinning(false);
    EXPECT_TRUE(arc.animationKeys().empty());
    spinner->setIsSpinning(true);
    EXPECT_EQ(arc.animationStartSeconds("strokeEndAnimation"), ZLVUIClock::nowSeconds());
}

TEST_F(SpinnerTest, ARedrawRestartsTheAnimationOfASpinningSpinnerOnly) {
    const auto spinning = placedSpinner({0, 0, 36, 36});
    const auto idle = placedSpinner({0, 50, 36, 36});
    spinning->setIsSpinning(true);
    loop->advance(0.7);
    spinning->setFrame({0, 0, 48, 48});
    idle->setFrame({0, 50, 48, 48});
    spinning->setNeedsDisplay();
    idle->setNeedsDisplay();
    settle();
    EXPECT_EQ(spinning->arcLayer()->animationStartSeconds("strokeStartAnimation"), ZLVUIClock::nowSeconds());
    EXPECT_EQ(spinning->arcLayer()->path()->elements()[0].radius, 24);
    EXPECT_TRUE(idle->arcLayer()->animationKeys().empty());
}

TEST_F(SpinnerTest, BackFromTheBackgroundASpinningSpinnerRunsAgainOnTheMainLoop) {
    const auto spinning = placedSpinner({0, 0, 36, 36});
    auto idle = placedSpinner({0, 50, 36, 36});
    spinning->setIsSpinning(true);
    // The platform takes layer animations off while the application is in the background.
    spinning->arcLayer()->removeAllAnimations();
    loop->advance(5);

    enterForegroundFromAnotherThread();
    EXPECT_TRUE(spinning->arcLayer()->animationKeys().empty()); // handed to the main loop, not run there
    settle();
    EXPECT_EQ(spinning->arcLayer()->animationKeys().size(), 2u);
    EXPECT_EQ(spinning->arcLayer()->animationStartSeconds("strokeEndAnimation"), ZLVUIClock::nowSeconds());
    EXPECT_TRUE(idle->arcLayer()->animationKeys().empty());

    // A spinner gone before the main loop runs the restart is not reached.
    std::weak_ptr<ZLVSpinnerView> gone = idle;
    const size_t observers = ZLVNotificationCenter::defaultCenter().observerCount(
        ZLVApplicationNotifications::kWillEnterForeground);
    enterForegroundFromAnotherThread();
    idle->removeFromSuperview();
    idle.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(ZLVNotificationCenter::defaultCenter().observerCount(
                  ZLVApplicationNotifications::kWillEnterForeground),
              observers - 1);
    settle();
}

TEST_F(SpinnerTest, ThicknessesSetAfterCreationShowColoursAreReadOnce) {
    const auto spinner = placedSpinner({0, 0, 36, 36});
    EXPECT_EQ(spinner->borderLayer()->lineWidth(), 2);
    EXPECT_EQ(spinner->arcLayer()->lineWidth(), 4);
    spinner->setSpinnerThickness(2.67);
    spinner->setBorderThickness(1.33);
    EXPECT_EQ(spinner->arcLayer()->lineWidth(), 2.67);
    EXPECT_EQ(spinner->borderLayer()->lineWidth(), 1.33);

    EXPECT_EQ(spinner->borderLayer()->strokeColor(), (ZLVColor{0xCF / 255.0, 0xDD / 255.0, 0xFC / 255.0, 1}));
    EXPECT_EQ(spinner->arcLayer()->strokeColor(), (ZLVColor{0x34 / 255.0, 0x6D / 255.0, 0xF1 / 255.0, 1}));
    EXPECT_EQ(spinner->borderLayer()->fillColor(), ZLVColor::clear());
    EXPECT_EQ(spinner->backgroundColor(), ZLVColor::clear());
    spinner->setSpinnerColor(ZLVColor::black());
    EXPECT_EQ(spinner->arcLayer()->strokeColor(), (ZLVColor{0x34 / 255.0, 0x6D / 255.0, 0xF1 / 255.0, 1}));
}

} // namespace
