// Actions complete on the main loop's virtual clock: fades, custom actions, sequences with blocks and
// removal, rotations repeated for ever under a key.
#include "platform/ui/scene/ZLVSceneAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "platform/ui/scene/ZLVSceneActionRunner.h"
#include "platform/ui/scene/ZLVSceneNode.h"

namespace {

using SceneActionTest = TestModeMainLoop;

// One node is taken through two sequences; the second starts from the opacity of 1 that the first
// leaves behind.
TEST_F(SceneActionTest, AHalfSecondFadeCompletesAtHalfASecond) {
    const auto parent = std::make_shared<ZLVSceneNode>();
    const auto node = std::make_shared<ZLVSceneNode>();
    parent->addChildNode(node);
    node->setOpacity(0.0F);
    // No clock reading here is negative, so a block that never ran would fail the comparison with
    // 0.5 further down.
    double finishedAt = -1;
    node->runAction(
        ZLVSceneAction::sequence({ZLVSceneAction::fadeIn(0.5),
                                  ZLVSceneAction::runBlock([&](ZLVSceneNode&) { finishedAt = elapsed(); })}));
    EXPECT_EQ(ZLVSceneAction::fadeIn(0.5)->duration(), 0.5);
    loop->advance(0.25);
    // The fade starts from opacity 0, so 0.25 s of 0.5 s gives 0.25 / 0.5 = 0.5.
    EXPECT_NEAR(node->getOpacity(), 0.5F, 1e-6);
    EXPECT_TRUE(node->hasActions());
    loop->advance(0.25);
    EXPECT_EQ(node->getOpacity(), 1.0F);
    EXPECT_DOUBLE_EQ(finishedAt, 0.5);
    EXPECT_FALSE(node->hasActions());

    // Fading out then leaving the parent, as objects leave the scene.
    node->runAction(
        ZLVSceneAction::sequence({ZLVSceneAction::fadeOut(1.0), ZLVSceneAction::removeFromParentNode()}));
    // Halfway through the fade the parent must still be there, because the removal is the
    // sequence's second step and waits for the first to end.
    loop->advance(0.5);
    EXPECT_NEAR(node->getOpacity(), 0.5F, 1e-6);
    EXPECT_EQ(node->getParent(), parent);
    loop->advance(0.5);
    EXPECT_EQ(node->getOpacity(), 0.0F);
    EXPECT_EQ(node->getParent(), nullptr);
    // The count is static and not asked of this node, so zero means that the runner watches no
    // node whatsoever.
    EXPECT_EQ(ZLVSceneActionRunner::watchedCount(), 0u) << "the display link stops when nothing runs";
}

TEST_F(SceneActionTest, ACustomActionSeesTheElapsedTimeEndingAtItsDuration) {
    const auto node = std::make_shared<ZLVSceneNode>();
    std::vector<double> seen;
    node->runAction(ZLVSceneAction::customAction(0.1, [&](ZLVSceneNode& target, double elapsedSeconds) {
        seen.push_back(elapsedSeconds);
        // The elapsed time over the duration is the progress: the third step, at 0.05 s, gives a
        // scale of 0.5.
        const auto scale = static_cast<float>(elapsedSeconds / 0.1);
        target.setScale({scale, scale, scale});
    }));
    // Ten times the duration, so a call made after the end would show as a seventh entry.
    loop->advance(1.0);
    ASSERT_EQ(seen.size(), 6u) << "a step every sixtieth of a second until 0.1 s";
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], static_cast<double>(i + 1) / 60.0, 1e-6);
    }
    // The last step must report the duration itself and not a nearby sum of frame times; only then
    // is the scale below exactly 1.
    EXPECT_EQ(seen.back(), 0.1);
    EXPECT_EQ(node->getScale(), (ZLVSceneVector3{1, 1, 1}));
}

TEST_F(SceneActionTest, ARotationRepeatedForEverRunsUntilItsKeyIsRemoved) {
    const auto node = std::make_shared<ZLVSceneNode>();
    node->runAction(ZLVSceneAction::repeatForever(ZLVSceneAction::rotateBy({0, 1, 0}, 3.0)), "rotation");
    EXPECT_TRUE(node->hasActionForKey("rotation"));
    loop->advance(7.5);
    // One radian every 3 s gives 7.5 / 3 = 2.5, so the third repetition is half done and each one
    // continued from where the last ended.
    EXPECT_NEAR(node->getEulerAngles().y, 2.5F, 1e-4);
    // The same key replaces the running action.
    node->runAction(ZLVSceneAction::rotateBy({0, -1, 0}, 1.0), "rotation");
    // One radian back from 2.5 gives 1.5. Had the replaced rotation gone on, these 2 s would have
    // added about 0.67.
    loop->advance(2.0);
    EXPECT_NEAR(node->getEulerAngles().y, 1.5F, 1e-4);
    EXPECT_FALSE(node->hasActionForKey("rotation"));

    node->runAction(ZLVSceneAction::repeatForever(ZLVSceneAction::rotateBy({0, 1, 0}, 3.0)), "rotation");
    loop->advance(1.5);
    node->removeActionForKey("rotation");
    // The 1.5 s before the removal add 0.5 to 1.5; these 3 s would add a whole radian more if the
    // rotation still ran.
    loop->advance(3.0);
    EXPECT_NEAR(node->getEulerAngles().y, 2.0F, 1e-4);
    EXPECT_FALSE(node->hasActions());
}

TEST_F(SceneActionTest, ABlockMayStopOtherActionsAndTheNodeMayGoAway) {
    auto node = std::make_shared<ZLVSceneNode>();
    node->runAction(ZLVSceneAction::repeatForever(ZLVSceneAction::rotateBy({0, 1, 0}, 3.0)), "rotation");
    node->runAction(ZLVSceneAction::sequence(
        {ZLVSceneAction::fadeOut(0.2),
         ZLVSceneAction::runBlock([](ZLVSceneNode& n) { n.removeActionForKey("rotation"); })}));
    loop->advance(0.5);
    // The rotation never ends by itself, so an idle node shows that the block, run at 0.2 s from
    // inside the stepping, removed it.
    EXPECT_FALSE(node->hasActions());

    // Started again before the runner saw it idle: still stepped once a frame.
    int steps = 0;
    const auto counted = ZLVSceneAction::customAction(1.0, [&](ZLVSceneNode&, double) { ++steps; });
    node->runAction(counted);
    // The loop does not turn between the removal and the restart. A node watched twice would count
    // 2 steps in the next frame.
    node->removeAllActions();
    node->runAction(counted);
    loop->advance(1.0 / 60.0);
    EXPECT_EQ(steps, 1);

    node->runAction(ZLVSceneAction::fadeIn(10.0));
    node.reset(); // gone while its actions run: nothing steps it any more
    loop->advance(1.0);
    // The 10 s fade cannot have finished after 1 s, so the count falls to zero because the node is
    // gone.
    EXPECT_EQ(ZLVSceneActionRunner::watchedCount(), 0u);
}

} // namespace
