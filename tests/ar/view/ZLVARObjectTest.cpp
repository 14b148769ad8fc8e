// The AR scene objects over the shipped scene "path-objects", on the main loop's virtual clock: what a
// new object is made of and how it starts, how each animation brings it in and takes it out, the child
// object's turn, and the end of a running rotation when it leaves.
#include "ar/view/ZLVARObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "ARPathLayerFixtures.h"
#include "platform/ui/scene/ZLVSceneAction.h"

namespace {

using namespace arfixtures;
using ARObjectTest = ARPathSceneTest;

// Every object is placed at (1, 0, -2), the position the first test reads back. A configuration
// that does not build is recorded as a failure, but the helper still goes on to make the object,
// because an expectation does not return.
std::shared_ptr<ZLVARObject> makeObject(const Dictionary& dictionary, double angle = 0.0) {
    const auto configuration = objectConfiguration(dictionary);
    EXPECT_NE(configuration, nullptr);
    return ZLVARObject::make(configuration, {1.0F, 0.0F, -2.0F}, angle);
}

TEST_F(ARObjectTest, AnObjectWhoseNodeCannotBeLoadedIsOpaqueAtUnitScaleWithoutChild) {
    auto missingScene = fileObject("path-arrow", "fade");
    // The whole "file" entry is replaced so that the node name stays one other tests load. Only
    // the scene lookup can then fail, which keeps this case apart from the one where the scene is
    // there and the node is not.
    missingScene["file"] = Value(
        Dictionary{{"type", text("scn")}, {"name", text("no-such-scene")}, {"nodeName", text("path-arrow")}});
    const struct {
        const char* name;
        Dictionary dictionary;
    } cases[] = {{"node not in the scene", fileObject("no-such-node", "fade")},
                 {"scene missing", missingScene},
                 {"growing, node not in the scene", fileObject("no-such-node", "scale")}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto object = makeObject(each.dictionary);
        // A failed load is not the placeholder: only makeEmpty below gives an object that calls
        // itself empty.
        EXPECT_FALSE(object->isEmpty());
        EXPECT_TRUE(object->getChildNodes().empty());
        // With a node loaded, "fade" would start at opacity 0 and "scale" at zero scale, as the
        // next tests show. Without one, neither starting state is taken, so the third case must
        // read a scale of 1 although its animation is "scale".
        EXPECT_EQ(object->getOpacity(), 1.0F);
        EXPECT_EQ(object->getScale(), (ZLVSceneVector3{1, 1, 1}));
        EXPECT_EQ(object->getPosition(), (ZLVSceneVector3{1, 0, -2}));
    }

    const auto placeholder = ZLVARObject::makeEmpty();
    EXPECT_TRUE(placeholder->isEmpty());
    EXPECT_TRUE(placeholder->getChildNodes().empty());
    EXPECT_EQ(placeholder->configuration()->type(), ZLVARObjectType::none);
    EXPECT_EQ(placeholder->getOpacity(), 1.0F);
    EXPECT_FALSE(placeholder->hadCollision());
    EXPECT_FALSE(placeholder->isAnimating());
    EXPECT_EQ(placeholder->angle(), 0.0);
}

TEST_F(ARObjectTest, AFadingObjectStartsTransparentAndFadesInOnce) {
    const auto parent = std::make_shared<ZLVSceneNode>();
    const auto object = makeObject(fileObject("path-hexagon", "fade", 0.5));
    ASSERT_EQ(object->getChildNodes().size(), 1u);
    EXPECT_EQ(object->getChildNodes().front()->getName(), "path-hexagon");
    EXPECT_EQ(object->getOpacity(), 0.0F);
    parent->addChildNode(object);
    object->appear();
    // Half of the 0.5 second fade, so the opacity is near 0.5. The second step reaches 1 exactly.
    loop->advance(0.25);
    EXPECT_NEAR(object->getOpacity(), 0.5F, 1e-4);
    loop->advance(0.25);
    EXPECT_EQ(object->getOpacity(), 1.0F);
    // The finished fade must leave no action behind, or the check after the second appear() could
    // not tell a new fade from the old one.
    EXPECT_FALSE(object->hasActions());

    object->appear();
    EXPECT_FALSE(object->hasActions()) << "an opaque object does not fade in again";
}

TEST_F(ARObjectTest, AGrowingObjectStartsAtZeroScaleAndGrowsOverItsDuration) {
    const auto parent = std::make_shared<ZLVSceneNode>();
    const auto object = makeObject(fileObject("path-arrow", "scale", 0.3));
    EXPECT_EQ(object->getScale(), (ZLVSceneVector3{0, 0, 0}));
    EXPECT_EQ(object->getOpacity(), 1.0F);
    parent->addChildNode(object);
    object->appear();
    loop->advance(0.15);
    EXPECT_NEAR(object->getScale().x, 0.5F, 1e-4);
    // Growth is the same on the axes compared, so the object keeps its proportions on the way up.
    EXPECT_EQ(object->getScale().x, object->getScale().z);
    loop->advance(0.15);
    EXPECT_EQ(object->getScale(), (ZLVSceneVector3{1, 1, 1}));

    // Leaving, it shrinks back to nothing, then goes.
    object->disappear();
    loop->advance(0.15);
    EXPECT_NEAR(object->getScale().y, 0.5F, 1e-4);
    // At 0.15 of 0.3 seconds the object is half its size and must still hang in the scene.
    // Removing it at the start would cut the shrinking off.
    EXPECT_EQ(object->getParent(), parent);
    // The shrinking ends at 0.3 seconds. The extra sixtieth of a second leaves a step for the
    // removal that follows it.
    loop->advance(0.15 + 1.0 / 60);
    EXPECT_EQ(object->getScale(), (ZLVSceneVector3{0, 0, 0}));
    EXPECT_EQ(object->getParent(), nullptr);
}

TEST_F(ARObjectTest, AGrowingObjectOfNoDurationTakesItsFullScaleAtOnce) {
    const auto parent = std::make_shared<ZLVSceneNode>();
    const auto object = makeObject(fileObject("path-arrow", "scale", 0.0));
    parent->addChildNode(object);
    object->appear();
    // One frame is all the time given, so a duration of 0 must end at full scale in the first
    // step.
    loop->advance(1.0 / 60);
    EXPECT_EQ(object->getScale(), (ZLVSceneVector3{1, 1, 1})) << "no division by a zero duration";
}

TEST_F(ARObjectTest, AnInstantObjectShowsAndGoesAtOnce) {
    const auto parent = std::make_shared<ZLVSceneNode>();
    const auto object = makeObject(fileObject("path-coin", "none"));
    EXPECT_EQ(object->getOpacity(), 1.0F);
    parent->addChildNode(object);
    object->appear();
    // An object with animation "none" is opaque from the start, so appear() has nothing to run.
    EXPECT_FALSE(object->hasActions()) << "already shown";
    int removed = 0;
    object->setRemoveCompletion([&] { ++removed; });
    object->disappear();
    loop->advance(1.0 / 60);
    EXPECT_EQ(object->getParent(), nullptr);
    EXPECT_EQ(object->getOpacity(), 0.0F);
    EXPECT_EQ(removed, 1);
}

TEST_F(ARObjectTest, TheChildObjectIsTurnedAQuarterTurnBeyondTheAngle) {
    // The expected turns are about 1.571, 2.571 and -1.571 radians. The last comes from -pi +
    // pi/2, so a negative angle is carried through with its sign.
    for (const double angle : {0.0, 1.0, -std::numbers::pi}) {
        SCOPED_TRACE(angle);
        auto arrow = fileObject("path-hexagon");
        // The child is a full object dictionary nested under its parent's, so one call to
        // makeObject builds both.
        arrow["childObject"] = Value(fileObject("path-arrow"));
        const auto object = makeObject(arrow, angle);
        ASSERT_EQ(object->getChildNodes().size(), 1u);
        const auto& loaded = object->getChildNodes().front();
        ASSERT_EQ(loaded->getChildNodes().size(), 1u) << "the child object hangs in the loaded node";
        const auto& child = loaded->getChildNodes().front();
        EXPECT_EQ(child->getName(), "path-arrow");
        // The sum is taken in double and narrowed once, hence the comparison within float
        // rounding. The other two axes must be exactly 0.
        EXPECT_FLOAT_EQ(child->getEulerAngles().y, static_cast<float>(angle + std::numbers::pi / 2));
        EXPECT_EQ(child->getEulerAngles().x, 0.0F);
        EXPECT_EQ(child->getEulerAngles().z, 0.0F);
    }
    auto missingChild = fileObject("path-hexagon");
    missingChild["childObject"] = Value(fileObject("no-such-node"));
    const auto object = makeObject(missingChild);
    ASSERT_EQ(object->getChildNodes().size(), 1u);
    EXPECT_TRUE(object->getChildNodes().front()->getChildNodes().empty()) << "a missing child is skipped";
}

TEST_F(ARObjectTest, DisappearingStopsARunningRotationAfterTheRemoval) {
    const auto parent = std::make_shared<ZLVSceneNode>();
    const auto object = makeObject(fileObject("path-coin", "fade", 0.5));
    parent->addChildNode(object);
    // Opacity is set directly instead of through appear(), so no fade-in is running beside the
    // rotation and the fade-out starts from opaque.
    object->setOpacity(1.0F);
    // A repeating action never ends by itself. When its key is gone later, only the object's
    // leaving can have ended it.
    object->runAction(ZLVSceneAction::repeatForever(ZLVSceneAction::rotateBy({0, 1, 0}, 1.0)),
                      ZLVARObject::kRotationActionKey);
    object->setIsAnimating(true);
    int removed = 0;
    // The check inside the callback fixes the order: first out of the parent, then the completion.
    // The object is captured by reference, so the callback it stores does not hold a shared
    // pointer back to it and keep it alive.
    object->setRemoveCompletion([&] {
        ++removed;
        EXPECT_EQ(object->getParent(), nullptr) << "called once out of the scene";
    });

    object->disappear();
    loop->advance(0.25);
    // Halfway through the 0.5 second fade the coin must still be turning. Stopping the rotation at
    // the start of disappear() would freeze it while it is still visible.
    EXPECT_TRUE(object->hasActionForKey(ZLVARObject::kRotationActionKey));
    EXPECT_TRUE(object->isAnimating());
    EXPECT_EQ(object->getParent(), parent);
    loop->advance(0.25 + 1.0 / 60);
    EXPECT_EQ(object->getParent(), nullptr);
    EXPECT_FALSE(object->hasActionForKey(ZLVARObject::kRotationActionKey));
    EXPECT_FALSE(object->isAnimating());
    EXPECT_EQ(removed, 1);
    // A further second shows that the completion is not called again and that no action is left on
    // the removed object.
    loop->advance(1.0);
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(object->hasActions());
}

} // namespace
