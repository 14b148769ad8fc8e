// View animations and property animators on the main loop's clock: the changes apply and the
// completion runs when the clock reaches the end, not before; pauses hold the clock; stopping,
// finishing and removing follow the platform's rules; timing curves are kept as parameters and read
// against known values of the cubic curves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/animation/ZLVCubicTimingParameters.h"
#include "platform/ui/animation/ZLVSpringTimingParameters.h"
#include "platform/ui/animation/ZLVViewAnimation.h"
#include "platform/ui/animation/ZLVViewPropertyAnimator.h"
#include "platform/ui/layers/ZLVMediaTimingFunction.h"
#include "platform/ui/views/ZLVView.h"
#include "support/UIToolkitFixture.h"

namespace {

using Position = ZLVViewPropertyAnimator::Position;

class AnimationTest : public UIToolkitFixture {
protected:
    std::shared_ptr<ZLVView> popup = std::make_shared<ZLVView>(ZLVRect{0, 0, 100, 100});
};

TEST_F(AnimationTest, AViewAnimationAppliesItsEndValuesAndCompletesWhenTheClockReachesItsEndNotBefore) {
    popup->setAlpha(0);
    popup->setTransform(ZLVAffineTransform::makeScale(0, 0));
    std::vector<std::string> completions;
    ZLVView::animateWithDuration(
        0.3,
        [&] {
            popup->setAlpha(1);
            popup->setTransform(ZLVAffineTransform::identity());
        },
        [&](bool finished) { completions.push_back(finished ? "finished" : "removed"); });
    loop->advance(0.299);
    EXPECT_EQ(popup->alpha(), 0);
    EXPECT_EQ(popup->transform(), ZLVAffineTransform::makeScale(0, 0));
    EXPECT_TRUE(completions.empty());
    loop->advance(0.001);
    EXPECT_EQ(popup->alpha(), 1);
    EXPECT_TRUE(popup->transform().isIdentity());
    EXPECT_EQ(completions, (std::vector<std::string>{"finished"}));
    loop->advance(10);
    EXPECT_EQ(completions.size(), 1u);

    // A delay counts before the duration; a spring keeps its parameters.
    const auto spring = ZLVView::animateWithDurationUsingSpring(
        0.5, 0.2, 0.7, 5, ZLVView::AnimationOptions::curveEaseOut, [&] { popup->setAlpha(0.5); }, nullptr);
    EXPECT_EQ(spring->spring()->dampingRatio, 0.7);
    loop->advance(0.69);
    EXPECT_EQ(popup->alpha(), 1);
    loop->advance(0.01);
    EXPECT_EQ(popup->alpha(), 0.5);
    EXPECT_TRUE(spring->isFinished());
}

TEST_F(AnimationTest,
       ARemovedViewAnimationAppliesAtOnceAndCompletesWithFalseAndAZeroOneCompletesOnTheNextTurn) {
    std::vector<std::string> completions;
    const auto animation = ZLVView::animateWithDuration(
        0.5, 0, 0, [&] { popup->setAlpha(0.2); },
        [&](bool finished) { completions.push_back(finished ? "finished" : "removed"); });
    loop->advance(0.1);
    animation->remove();
    EXPECT_EQ(popup->alpha(), 0.2);
    EXPECT_EQ(completions, (std::vector<std::string>{"removed"}));
    loop->advance(1);
    animation->remove();
    EXPECT_EQ(completions.size(), 1u) << "once";

    ZLVView::animateWithDuration(
        0, [&] { popup->setAlpha(0.9); },
        [&](bool finished) { completions.push_back(finished ? "at once" : "?"); });
    EXPECT_EQ(popup->alpha(), 0.9);
    EXPECT_EQ(completions.size(), 1u);
    settle();
    EXPECT_EQ(completions.back(), "at once");
}

TEST_F(AnimationTest, APropertyAnimatorEndsAtItsEndTimeAndCountsPausesOut) {
    popup->setAlpha(0);
    std::vector<std::string> heard;
    auto animator = std::make_shared<ZLVViewPropertyAnimator>(0.3, ZLVPoint{0.5, 0.1}, ZLVPoint{0.5, 0.9},
                                                              [&] { popup->setAlpha(1); });
    animator->addCompletion(
        [&](Position position) { heard.push_back(position == Position::end ? "end" : "other"); });
    EXPECT_EQ(animator->state(), ZLVViewPropertyAnimator::State::inactive);
    const auto timing = animator->timingParameters()->cubicTimingParameters();
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->controlPoint2(), (ZLVPoint{0.5, 0.9}));
    EXPECT_EQ(animator->timingParameters()->timingCurveType(), ZLVTimingCurveType::cubic);

    std::weak_ptr<ZLVViewPropertyAnimator> weak = animator;
    animator->startAnimation();
    animator.reset();
    loop->advance(0.15);
    animator = weak.lock();
    ASSERT_TRUE(animator) << "a running animator keeps itself";
    EXPECT_NEAR(animator->fractionComplete(), 0.5, 1e-9);
    animator->pauseAnimation();
    EXPECT_FALSE(animator->isRunning());
    loop->advance(1);
    EXPECT_EQ(popup->alpha(), 0) << "paused";
    EXPECT_NEAR(animator->fractionComplete(), 0.5, 1e-9);
    animator->addAnimations([&] { popup->setBackgroundColor(ZLVColor::white()); });
    animator->startAnimation();
    animator.reset();
    loop->advance(0.149);
    EXPECT_EQ(popup->alpha(), 0);
    loop->advance(0.001);
    EXPECT_EQ(popup->alpha(), 1);
    EXPECT_EQ(popup->backgroundColor(), ZLVColor::white()) << "added while running";
    EXPECT_EQ(heard, (std::vector<std::string>{"end"}));
    settle();
    EXPECT_FALSE(weak.lock()) << "let go once ended";
}

TEST_F(AnimationTest, StoppingWithoutFinishingLeavesTheViewsAndFinishingChoosesThePosition) {
    struct Case {
        const char* name;
        bool withoutFinishing;
        std::optional<Position> finishAt;
        double alpha;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"stopped without finishing", true, std::nullopt, 0, {}},
        {"finished at the end", false, Position::end, 1, {"end"}},
        {"finished at the start", false, Position::start, 0, {"start"}},
        {"finished where it is", false, Position::current, 0, {"current"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup->setAlpha(0);
        std::vector<std::string> heard;
        auto animator = std::make_shared<ZLVViewPropertyAnimator>(0.3, ZLVViewAnimationCurve::easeInOut,
                                                                  [&] { popup->setAlpha(1); });
        animator->addCompletion([&](Position position) {
            heard.push_back(position == Position::end     ? "end"
                            : position == Position::start ? "start"
                                                          : "current");
        });
        animator->startAnimation();
        loop->advance(0.1);
        animator->stopAnimation(c.withoutFinishing);
        EXPECT_EQ(animator->state(), c.withoutFinishing ? ZLVViewPropertyAnimator::State::inactive
                                                        : ZLVViewPropertyAnimator::State::stopped);
        if (c.finishAt) {
            animator->finishAnimationAtPosition(*c.finishAt);
        }
        loop->advance(1);
        EXPECT_EQ(popup->alpha(), c.alpha);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(animator->state(), ZLVViewPropertyAnimator::State::inactive);
    }
}

TEST_F(AnimationTest, ARunningAnimatorStartsAfterItsDelay) {
    std::vector<std::string> heard;
    const auto animator = ZLVViewPropertyAnimator::runningPropertyAnimatorWithDuration(
        0.3, 0.2, 0, [&] { popup->setAlpha(0.4); }, [&](Position) { heard.push_back("done"); });
    EXPECT_TRUE(animator->isRunning());
    loop->advance(0.2);
    EXPECT_EQ(animator->fractionComplete(), 0) << "the delay is not the duration";
    loop->advance(0.29);
    EXPECT_NE(popup->alpha(), 0.4);
    loop->advance(0.01);
    EXPECT_EQ(popup->alpha(), 0.4);
    EXPECT_EQ(heard, (std::vector<std::string>{"done"}));
    EXPECT_EQ(animator->fractionComplete(), 1);
}

// A spring that is also a cubic curve, as a screen's own timing parameters may be.
class ComposedTiming : public ZLVSpringTimingParameters {
public:
    using ZLVSpringTimingParameters::ZLVSpringTimingParameters;
    ZLVTimingCurveType timingCurveType() const override { return ZLVTimingCurveType::composed; }
    std::shared_ptr<const ZLVCubicTimingParameters> cubicTimingParameters() const override {
        return std::make_shared<ZLVCubicTimingParameters>(ZLVPoint{0.5, 0.1}, ZLVPoint{0.5, 0.9});
    }
};

TEST_F(AnimationTest, TimingCurvesAreKeptAsParametersAndReadAgainstKnownValues) {
    auto composed = std::make_shared<ComposedTiming>(0.7, ZLVPoint{});
    const auto animator = std::make_shared<ZLVViewPropertyAnimator>(0.2, composed);
    EXPECT_EQ(animator->timingParameters()->timingCurveType(), ZLVTimingCurveType::composed);
    EXPECT_EQ(animator->timingParameters()->springTimingParameters().get(), composed.get());
    EXPECT_EQ(animator->timingParameters()->springTimingParameters()->dampingRatio(), 0.7);
    EXPECT_EQ(animator->timingParameters()->cubicTimingParameters()->controlPoint1(), (ZLVPoint{0.5, 0.1}));
    const ZLVSpringTimingParameters physical(1, 100, 10, {});
    EXPECT_DOUBLE_EQ(physical.dampingRatio(), 0.5);
    EXPECT_EQ(ZLVCubicTimingParameters().timingCurveType(), ZLVTimingCurveType::builtin);

    // The CSS "ease" curve (the platform's default timing) is at 0.8024033877 halfway; a curve symmetric
    // about its centre is at one half halfway.
    using Name = ZLVMediaTimingFunction::Name;
    EXPECT_NEAR(ZLVMediaTimingFunction::functionWithName(Name::defaultTiming).valueAt(0.5),
                0.8024033877399112, 1e-7);
    EXPECT_NEAR(ZLVMediaTimingFunction::functionWithName(Name::easeInEaseOut).valueAt(0.5), 0.5, 1e-9);
    EXPECT_NEAR(ZLVMediaTimingFunction({0.5, 0.1}, {0.5, 0.9}).valueAt(0.5), 0.5, 1e-9);
    EXPECT_NEAR(ZLVMediaTimingFunction::functionWithName(Name::linear).valueAt(0.37), 0.37, 1e-9);
    EXPECT_EQ(ZLVMediaTimingFunction::functionWithName(Name::easeIn).valueAt(2), 1);
    EXPECT_EQ(ZLVMediaTimingFunction::functionWithName(Name::easeIn).valueAt(-1), 0);
}

} // namespace
