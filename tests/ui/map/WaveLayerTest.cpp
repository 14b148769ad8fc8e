// A wave on the virtual clock: it widens, thins and fades over its duration, then leaves the tree.
#include "ui/map/WaveLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "api/TestModeMainLoop.h"
#include "platform/ui/layers/ZLVAnimationGroup.h"
#include "platform/ui/layers/ZLVBasicAnimation.h"

namespace {

class WaveLayerTest : public TestModeMainLoop {
protected:
    // A member animation's value at the end of the group (progress 1).
    static ZLVAnimationValue endValue(const ZLVAnimationGroup& group, size_t index) {
        const auto member = std::dynamic_pointer_cast<ZLVBasicAnimation>(group.animations().at(index));
        return *member->valueAtProgress(1, std::nullopt);
    }
};

TEST_F(WaveLayerTest, ASquareGrowsToAnEllipseTwiceAsWideFadesAndRemovesItselfAtItsDuration) {
    const auto producer = std::make_shared<ZLVLayer>();
    producer->setBounds({0, 0, 40, 40});
    const ZLVColor blue{0, 0.5, 1, 1};
    auto wave = WaveLayer::create(producer->bounds(), blue, 2, 3);
    producer->addSublayer(wave);

    // A circle of diameter 40 about the layer's position, the frame's centre.
    EXPECT_EQ(wave->position(), (ZLVPoint{20, 20}));
    ASSERT_TRUE(wave->path());
    EXPECT_EQ(wave->path()->bounds(), (ZLVRect{-20, -20, 40, 40}));
    EXPECT_EQ(wave->path()->elements().front().radius, 20);
    EXPECT_EQ(wave->strokeColor(), blue);
    EXPECT_EQ(wave->fillColor(), ZLVColor::clear());
    EXPECT_EQ(wave->opacity(), 0); // nothing stays once the animation is over
    EXPECT_EQ(wave->zPosition(), -10);

    ASSERT_EQ(wave->animationKeys().size(), 1u);
    const auto group =
        std::dynamic_pointer_cast<ZLVAnimationGroup>(wave->animationForKey(wave->animationKeys()[0]));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->duration(), 2);
    ASSERT_EQ(group->animations().size(), 3u);
    // At its end: 80 wide and 40 high, transparent, with no line.
    const auto scale = std::get<ZLVTransform3D>(endValue(*group, 0));
    const ZLVRect end = scale.affineTransform().apply(wave->path()->bounds());
    EXPECT_EQ(end.size, (ZLVSize{80, 40}));
    EXPECT_EQ(std::get<double>(endValue(*group, 1)), 0);
    EXPECT_EQ(std::get<double>(endValue(*group, 2)), 0);
    // The curve through (0.5, 0.1) and (0.5, 0.9): slow, fast, slow; half way at half the time.
    EXPECT_NEAR(group->progressAt(1), 0.5, 1e-6);
    EXPECT_LT(group->progressAt(0.2), 0.1);

    loop->advance(1.99);
    EXPECT_EQ(wave->superlayer(), producer.get());
    loop->advance(0.02);
    EXPECT_EQ(wave->superlayer(), nullptr);
    EXPECT_TRUE(producer->sublayers().empty());
}

TEST_F(WaveLayerTest, AWaveWhoseAnimationIsRemovedLeavesAtOnce) {
    const auto producer = std::make_shared<ZLVLayer>();
    std::weak_ptr<WaveLayer> watched;
    {
        auto wave = WaveLayer::create({10, 0, 60, 20}, ZLVColor::black(), 5, 2);
        EXPECT_EQ(wave->position(), (ZLVPoint{40, 10}));
        // A capsule: the corners are half the height.
        EXPECT_EQ(wave->path()->elements().front().radius, 10);
        producer->addSublayer(wave);
        watched = wave;
    }
    watched.lock()->removeAllAnimations();
    EXPECT_TRUE(producer->sublayers().empty());
    // Nothing else held it.
    EXPECT_TRUE(watched.expired());
}

} // namespace
