// The scene graph's frames against Eigen's affine transforms, clones that share geometry, search by name,
// bounding boxes and the fixed-advance text.
#include "platform/ui/scene/ZLVSceneNode.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneSphere.h"
#include "platform/ui/scene/ZLVSceneText.h"

namespace {

// The defaults make a node whose frame equals its parent's. The scale has to default to ones, as
// zeros would collapse everything below the node to a point.
std::shared_ptr<ZLVSceneNode> makeNode(const std::string& name, ZLVSceneVector3 position = {},
                                       ZLVSceneVector3 angles = {}, ZLVSceneVector3 scale = {1, 1, 1}) {
    auto node = std::make_shared<ZLVSceneNode>();
    node->setName(name);
    node->setPosition(position);
    node->setEulerAngles(angles);
    node->setScale(scale);
    return node;
}

// The same frame built by Eigen: translate, then pitch * yaw * roll, then scale.
Eigen::Affine3d eigenTransform(const ZLVSceneNode& node) {
    const auto& p = node.getPosition();
    const auto& a = node.getEulerAngles();
    const auto& s = node.getScale();
    Eigen::Affine3d transform = Eigen::Affine3d::Identity();
    // Eigen's calls multiply on the right, so the matrix is T * Rx * Ry * Rz * S and a point is
    // scaled first and moved last. Reordering these calls would describe another frame than the
    // node's.
    transform.translate(Eigen::Vector3d(p.x, p.y, p.z));
    transform.rotate(Eigen::AngleAxisd(a.x, Eigen::Vector3d::UnitX()));
    transform.rotate(Eigen::AngleAxisd(a.y, Eigen::Vector3d::UnitY()));
    transform.rotate(Eigen::AngleAxisd(a.z, Eigen::Vector3d::UnitZ()));
    transform.scale(Eigen::Vector3d(s.x, s.y, s.z));
    return transform;
}

// The nodes hold floats while Eigen computes in doubles, so the default tolerance leaves room for
// float rounding through several levels.
void expectNear(const ZLVSceneVector3& actual, const Eigen::Vector3d& expected, double tolerance = 1e-5) {
    EXPECT_NEAR(actual.x, expected.x(), tolerance);
    EXPECT_NEAR(actual.y, expected.y(), tolerance);
    EXPECT_NEAR(actual.z, expected.z(), tolerance);
}

TEST(SceneNodeTest, AChildsWorldPositionUnderARotatedAndTranslatedParent) {
    // A quarter turn to the left about y turns the child's x onto minus z.
    const auto parent = makeNode("parent", {2, 0, -1}, {0, std::numbers::pi_v<float> / 2, 0});
    const auto child = makeNode("child", {1, 0, 0});
    parent->addChildNode(child);
    // The child's offset (1, 0, 0) becomes (0, 0, -1) after the turn; added to the parent's (2, 0,
    // -1) it gives (2, 0, -2).
    const ZLVSceneVector3 world = child->getWorldPosition();
    EXPECT_NEAR(world.x, 2.0, 1e-6);
    EXPECT_NEAR(world.y, 0.0, 1e-6);
    EXPECT_NEAR(world.z, -2.0, 1e-6);

    // Three levels with every kind of move, against Eigen.
    const auto root = makeNode("root", {0.5F, -1.25F, 3}, {0.3F, -1.1F, 0.7F}, {2, 2, 2});
    const auto middle = makeNode("middle", {-1, 2, 0.25F}, {-0.4F, 2.5F, 0.1F}, {0.5F, 1, 3});
    const auto leaf = makeNode("leaf", {0.2F, 0.4F, -0.6F}, {1.2F, 0.2F, -2.2F});
    root->addChildNode(middle);
    middle->addChildNode(leaf);
    const Eigen::Affine3d leafToWorld =
        eigenTransform(*root) * eigenTransform(*middle) * eigenTransform(*leaf);
    // The translation of the combined transform is where the leaf's own origin lands, which is
    // what a world position means.
    expectNear(leaf->getWorldPosition(), leafToWorld.translation());
    const Eigen::Vector3d point(0.7, -0.3, 1.9);
    // A null target stands for world space, so the expected value needs no inverse.
    expectNear(leaf->convertPositionTo({0.7F, -0.3F, 1.9F}, nullptr), leafToWorld * point);
    // Between two nodes, both ways.
    const auto other = makeNode("other", {4, 0, 0}, {0, 0.9F, 0});
    root->addChildNode(other);
    const Eigen::Affine3d otherToWorld = eigenTransform(*root) * eigenTransform(*other);
    // The way leads up from the leaf to the world, then down into the other node through the
    // inverse of its world transform.
    expectNear(leaf->convertPositionTo({0.7F, -0.3F, 1.9F}, other.get()),
               otherToWorld.inverse() * leafToWorld * point);
    // The same conversion asked from the receiving side, so the expected point is the same as
    // above.
    expectNear(other->convertPositionFrom({0.7F, -0.3F, 1.9F}, leaf.get()),
               otherToWorld.inverse() * leafToWorld * point);
    // With a null source the point is given in world space and only the leaf's inverse applies.
    expectNear(leaf->convertPositionFrom({1, 2, 3}, nullptr),
               leafToWorld.inverse() * Eigen::Vector3d(1, 2, 3));
}

TEST(SceneNodeTest, AddingMovesANodeAndRefusesCycles) {
    const auto a = makeNode("a");
    const auto b = makeNode("b");
    const auto c = makeNode("c");
    a->addChildNode(c);
    // The node still hangs under a at this point. Adding it to b must take it out of a's children
    // as well, or two parents would list it.
    b->addChildNode(c);
    EXPECT_TRUE(a->getChildNodes().empty());
    EXPECT_EQ(c->getParent(), b);
    a->addChildNode(b);
    // The chain is now a, b, c from the top; putting a under c would close it into a ring that no
    // walk up or down could leave. The refusal is reported by the return value.
    EXPECT_FALSE(c->addChildNode(a)) << "a is c's grandparent";
    EXPECT_FALSE(a->addChildNode(a));
    c->removeFromParentNode();
    EXPECT_EQ(c->getParent(), nullptr);
    // Removal has to clear both directions, the child's parent above and the parent's list here.
    EXPECT_TRUE(b->getChildNodes().empty());
}

TEST(SceneNodeTest, ACloneIsIndependentAndSharesGeometry) {
    const auto original = makeNode("sign", {1, 0, 0});
    const auto box = std::make_shared<ZLVSceneBox>(1.0, 0.2, 0.02);
    original->setGeometry(box);
    original->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody, 2, 1});
    const auto text = makeNode("text", {0, 1, 0});
    text->setGeometry(std::make_shared<ZLVSceneText>("Destination"));
    original->addChildNode(text);
    const auto parent = makeNode("parent");
    parent->addChildNode(original);

    const auto copy = original->clone();
    // The original hangs under a parent, but its copy starts detached and shows in a scene only
    // after being added somewhere.
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getName(), "sign");
    EXPECT_EQ(copy->getGeometry(), box) << "the same geometry object";
    // The body is carried over too: 2 is the category given to the original above.
    EXPECT_EQ(copy->getPhysicsBody()->categoryBitMask, 2u);
    ASSERT_EQ(copy->getChildNodes().size(), 1u);
    const auto copiedText = copy->getChildNodes()[0];
    // Nodes are copied at every level while geometry is shared at every level, so the text node
    // differs but its geometry is the same object.
    EXPECT_NE(copiedText, text);
    EXPECT_EQ(copiedText->getParent(), copy);
    EXPECT_EQ(copiedText->getGeometry(), text->getGeometry());

    // Moving the copy and taking away its child must leave the original's position, children and
    // parent as they were.
    copy->setPosition({5, 5, 5});
    copiedText->removeFromParentNode();
    EXPECT_EQ(original->getPosition(), (ZLVSceneVector3{1, 0, 0}));
    EXPECT_EQ(original->getChildNodes().size(), 1u);
    EXPECT_EQ(original->getParent(), parent);
    // A change of the shared geometry shows in both.
    box->width = 2.5;
    // The width is written through the original's pointer and read through the copy. The copy's
    // text was detached above, so the box alone decides the 2.5.
    EXPECT_FLOAT_EQ(copy->getBoundingBox().width(), 2.5F);
}

TEST(SceneNodeTest, ChildrenAreFoundByNameDeepOrShallow) {
    const auto root = makeNode("root");
    const auto a = makeNode("a");
    const auto deep = makeNode("deep");
    const auto b = makeNode("b");
    root->addChildNode(a);
    a->addChildNode(makeNode("x"));
    a->childNodeWithName("x", false)->addChildNode(deep);
    root->addChildNode(b);
    b->addChildNode(makeNode("deep")); // a second one, later in depth-first order
    // Depth-first order finishes a's branch (a, x, deep) before it looks at b. The match three
    // levels down therefore wins over the one two levels down, which a level-by-level search would
    // return.
    EXPECT_EQ(root->childNodeWithName("deep", true), deep);
    // Both nodes of this name lie below the root's direct children, so a shallow search finds
    // neither.
    EXPECT_EQ(root->childNodeWithName("deep", false), nullptr);
    EXPECT_EQ(root->childNodeWithName("b", false), b);
    EXPECT_EQ(root->childNodeWithName("missing", true), nullptr);
}

TEST(SceneNodeTest, BoundingBoxesHoldGeometryAndChildren) {
    const auto node = makeNode("node");
    // Without geometry or children the box equals a default-constructed one.
    EXPECT_EQ(node->getBoundingBox(), ZLVSceneBoundingBox());
    node->setGeometry(std::make_shared<ZLVSceneBox>(2.0, 1.0, 4.0));
    // A box is centred on its node's origin, so sizes 2, 1 and 4 reach 1, 0.5 and 2 to either
    // side.
    EXPECT_EQ(node->getBoundingBox(), (ZLVSceneBoundingBox{{-1, -0.5F, -2}, {1, 0.5F, 2}}));
    // A sphere of radius 1 scaled by 2, centred 5 to the right.
    const auto child = makeNode("child", {5, 0, 0}, {}, {2, 2, 2});
    child->setGeometry(std::make_shared<ZLVSceneSphere>(1.0));
    node->addChildNode(child);
    // The box is in the node's own space, so the child's scale and position count. The sphere
    // covers 3 to 7 in x and -2 to 2 in y and z; joined with the node's own box, that gives -1 to
    // 7 in x.
    EXPECT_EQ(node->getBoundingBox(), (ZLVSceneBoundingBox{{-1, -2, -2}, {7, 2, 2}}));
}

TEST(SceneNodeTest, TextIsAFixedAdvancePerCharacterWide) {
    const struct {
        const char* text;
        size_t characters;
    } cases[] = {{"", 0}, {"Destination", 11}, {"Zürich", 6}, {"東京", 2}, {"🚶 go", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ZLVSceneText text(c.text, 0.5);
        text.fontSize = 10.0;
        // Characters are counted, not UTF-8 bytes: "Zürich" takes 7 bytes for 6 characters, "東京" 6
        // bytes for 2, and the walking figure is 4 bytes but a single character.
        EXPECT_EQ(text.characterCount(), c.characters);
        const auto box = text.boundingBox();
        // Each character advances 0.6 of the font size, 6 units at size 10, so "Destination" is 11
        // * 6 = 66 wide.
        EXPECT_FLOAT_EQ(box.width(), static_cast<float>(6.0 * static_cast<double>(c.characters)));
        // The height is the font size whatever the text, so the empty string has zero width but
        // still a height of 10.
        EXPECT_FLOAT_EQ(box.height(), 10.0F);
        EXPECT_FLOAT_EQ(box.length(), 0.5F);
    }
}

TEST(SceneNodeTest, APoseSetAsATransformGivesTheSameTransformBack) {
    // Eigen builds each pose: a rotation about a slanted axis, a move and a scale; the node takes it apart
    // into position, Euler angles and scale and must give the same matrix back.
    const struct {
        double angle;
        Eigen::Vector3d axis;
        Eigen::Vector3d move;
        Eigen::Vector3d scale;
    } cases[] = {
        {0.0, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}},
        {1.1, {0, 1, 0}, {2, 1.4, -3}, {1, 1, 1}},
        {-2.3, {0.3, -0.8, 0.5}, {-1, 0.5, 7}, {0.5, 2, 1.5}},
        {std::numbers::pi / 2, {0, 1, 0}, {1, 2, 3}, {1, 1, 1}}, // yaw of a quarter turn
        {0.7, {1, 0, 0}, {0, 1.4, 0}, {0.06, 0.06, 0.06}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Eigen::Affine3d pose = Eigen::Affine3d::Identity();
        pose.translate(c.move);
        // Eigen's angle-axis rotation requires a unit axis, and the slanted one in the table is
        // not of length 1.
        pose.rotate(Eigen::AngleAxisd(c.angle, c.axis.normalized()));
        pose.scale(c.scale);
        ZLVSceneMatrix4 matrix;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                // The values are stored row by row: y's translation, at row 1 and column 3, is
                // element 7. Eigen stores by columns by default, so the elements are copied by
                // index and not as a block.
                matrix.values[static_cast<size_t>(4 * row + column)] = pose.matrix()(row, column);
            }
        }
        const auto node = std::make_shared<ZLVSceneNode>();
        node->setTransform(matrix);
        const ZLVSceneMatrix4 back = node->getTransform();
        for (size_t i = 0; i < 16; ++i) {
            // Matrices are compared and not angles, since different Euler angles can describe one
            // rotation. At a yaw of a quarter turn, pitch and roll turn about the same line and
            // only their combination is determined.
            EXPECT_NEAR(back.values[i], matrix.values[i], 1e-5) << "element " << i;
        }
    }
}

TEST(SceneNodeTest, AWorldRotationReadsBackAsEigensAxisAndAngle) {
    const struct {
        double angle;
        Eigen::Vector3d axis;
    } cases[] = {{0.0, {1, 0, 0}},
                 {0.8, {0, 1, 0}},
                 {2.9, {0.2, -0.9, 0.4}},
                 {std::numbers::pi, {0, 0, 1}},
                 {std::numbers::pi, {0.6, 0.8, 0}},
                 {1e-3, {1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const Eigen::Vector3d unit = c.axis.normalized();
        // Scaled and moved too: only the rotation counts.
        Eigen::Affine3d pose = Eigen::Affine3d::Identity();
        pose.translate(Eigen::Vector3d(1, 2, 3));
        pose.rotate(Eigen::AngleAxisd(c.angle, unit));
        // Unequal factors stretch the matrix's columns to lengths 0.5, 2 and 3, which must be
        // divided out before the rotation can be read.
        pose.scale(Eigen::Vector3d(0.5, 2, 3));
        ZLVSceneMatrix4 matrix;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                matrix.values[static_cast<size_t>(4 * row + column)] = pose.matrix()(row, column);
            }
        }
        ZLVSceneVector3 axis;
        // The angle is returned and the axis is written into the argument.
        const double angle = matrix.rotationAxisAngle(axis);
        EXPECT_NEAR(angle, c.angle, 1e-6);
        // A rotation by 0 has no axis of its own, and at 0.001 it is poorly determined, so those
        // two cases check the angle only.
        if (c.angle > 1e-2) {
            // A half turn about a and about -a is the same turn.
            const double sign = (axis.x * unit.x() + axis.y * unit.y() + axis.z * unit.z()) < 0 ? -1.0 : 1.0;
            EXPECT_NEAR(axis.x * sign, unit.x(), 1e-5);
            EXPECT_NEAR(axis.y * sign, unit.y(), 1e-5);
            EXPECT_NEAR(axis.z * sign, unit.z(), 1e-5);
            // Only at exactly pi are both directions right. At 2.9, a reversed axis with the same
            // angle would be the opposite rotation, so the sign must be positive there.
            if (c.angle < std::numbers::pi) {
                EXPECT_GT(sign, 0) << "below a half turn the axis keeps its direction";
            }
        }
    }
}

} // namespace
