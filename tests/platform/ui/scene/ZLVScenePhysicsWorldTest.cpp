// Contacts reach the delegate with the two nodes: injected ones as they are, detected ones (a sphere
// against bounding boxes) once when they begin, only between bodies whose masks test each other.
#include "platform/ui/scene/ZLVScenePhysicsWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/scene/ZLVScene.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneSphere.h"

namespace {

// Notes a contact as the joined names of its two nodes plus its point, then passes it to an
// optional callback, so a test can check the order of the nodes or change the scene in the middle
// of a pass. The tests feed it in two ways: reportContact hands over a contact directly, while
// detectContacts searches the scene and returns how many contacts began. The counts depend on what
// the previous pass left touching, so the order of moves and passes matters.
class ContactJournal : public ZLVScenePhysicsContactDelegate {
public:
    void onPhysicsContactBegan(const ZLVScenePhysicsContact& contact) override {
        contacts.push_back(contact.nodeA->getName() + "+" + contact.nodeB->getName());
        points.push_back(contact.contactPoint);
        // An empty std::function throws when called, so tests that set no callback need this
        // check.
        if (onContact) {
            onContact(contact);
        }
    }
    std::vector<std::string> contacts;
    std::vector<ZLVSceneVector3> points;
    std::function<void(const ZLVScenePhysicsContact&)> onContact;
};

// The last two arguments are bit masks. The user's 1 and 2 mirror a coin's 2 and 1, so each tests
// the other's category.
std::shared_ptr<ZLVSceneNode> body(const std::string& name, std::shared_ptr<ZLVSceneGeometry> geometry,
                                   ZLVSceneVector3 position, uint32_t category, uint32_t contactTest) {
    auto node = std::make_shared<ZLVSceneNode>();
    node->setName(name);
    node->setGeometry(std::move(geometry));
    node->setPosition(position);
    node->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody, category, contactTest});
    return node;
}

TEST(ScenePhysicsWorldTest, AnInjectedContactReachesTheDelegateWithBothNodes) {
    ZLVScene scene;
    const auto journal = std::make_shared<ContactJournal>();
    scene.getPhysicsWorld().setContactDelegate(journal);
    const auto user = body("User", std::make_shared<ZLVSceneSphere>(1.0), {}, 1, 2);
    const auto coin = body("coin", std::make_shared<ZLVSceneBox>(0.2, 0.2, 0.02), {0, 0, -3}, 2, 1);
    // The coin is passed first and stays nodeA, hence "coin+User". Neither node is in the scene
    // tree, so the contact comes from this call and not from geometry.
    scene.getPhysicsWorld().reportContact(coin, user, {0, 0, -2});
    EXPECT_EQ(journal->contacts, std::vector<std::string>{"coin+User"});
    EXPECT_EQ(journal->points[0], (ZLVSceneVector3{0, 0, -2}));

    // A delegate that is gone hears nothing, and nothing fails.
    scene.getPhysicsWorld().setContactDelegate(std::weak_ptr<ContactJournal>());
    scene.getPhysicsWorld().reportContact(coin, user);
    EXPECT_EQ(journal->contacts.size(), 1u);
}

TEST(ScenePhysicsWorldTest, ASphereWalkingIntoCoinsTouchesEachOnce) {
    ZLVScene scene;
    const auto journal = std::make_shared<ContactJournal>();
    scene.getPhysicsWorld().setContactDelegate(journal);
    const auto user = body("User", std::make_shared<ZLVSceneSphere>(1.0), {}, 1, 2);
    const auto floor = std::make_shared<ZLVSceneNode>();
    // Without geometry or body, the floor just shifts its children: a coin at y 1.0 ends up at
    // -0.4 in the world.
    floor->setPosition({0, -1.4F, 0});
    scene.getRootNode()->addChildNode(user);
    scene.getRootNode()->addChildNode(floor);
    const auto coin = std::make_shared<ZLVSceneBox>(0.3, 0.3, 0.05);
    floor->addChildNode(body("near", coin, {0, 1.0F, -2}, 2, 1));
    floor->addChildNode(body("far", coin, {0, 1.0F, -6}, 2, 1));
    // It shares the near coin's place, so the masks alone keep it out of the counts.
    floor->addChildNode(body("wall", coin, {0, 1.0F, -2}, 4, 0)); // tests nothing, not tested by the user

    EXPECT_EQ(scene.detectContacts(), 0u);
    // The near coin's closest point is now 0.475 ahead and 0.25 below, about 0.54 from the centre
    // and within the radius of 1.
    user->setPosition({0, 0, -1.5F});
    EXPECT_EQ(scene.detectContacts(), 1u);
    EXPECT_EQ(scene.detectContacts(), 0u) << "still touching: not reported again";
    user->setPosition({0, 0, -5.5F}); // left the near coin, reached the far one
    EXPECT_EQ(scene.detectContacts(), 1u);
    user->setPosition({0, 0, -2});
    EXPECT_EQ(scene.detectContacts(), 1u) << "apart, then touching again";
    EXPECT_EQ(journal->contacts, (std::vector<std::string>{"User+near", "User+far", "User+near"}));
    // The box's nearest point: the top of the coin's near face, 1.4 - 1.0 - 0.15 m below the camera.
    EXPECT_NEAR(journal->points[0].y, -0.25F, 1e-5);
    EXPECT_NEAR(journal->points[0].z, -1.975F, 1e-5);
}

TEST(ScenePhysicsWorldTest, ADelegateMayCollectTheCoinItTouches) {
    ZLVScene scene;
    const auto journal = std::make_shared<ContactJournal>();
    journal->onContact = [](const ZLVScenePhysicsContact& contact) {
        // The category must be read before the body is reset below.
        const auto& coin =
            contact.nodeA->getPhysicsBody()->categoryBitMask == 2 ? contact.nodeA : contact.nodeB;
        coin->setPhysicsBody(std::nullopt);
        coin->removeFromParentNode();
    };
    scene.getPhysicsWorld().setContactDelegate(journal);
    scene.getRootNode()->addChildNode(body("User", std::make_shared<ZLVSceneSphere>(1.0), {}, 1, 2));
    for (const auto& name : {"a", "b"}) {
        scene.getRootNode()->addChildNode(
            body(name, std::make_shared<ZLVSceneBox>(0.2, 0.2, 0.2), {0, 0, -0.5F}, 2, 1));
    }
    // Both boxes begin at z -0.4, inside the sphere. Collecting the first during the pass must not
    // hide the second.
    EXPECT_EQ(scene.detectContacts(), 2u);
    EXPECT_EQ(scene.getRootNode()->getChildNodes().size(), 1u);
    EXPECT_EQ(scene.detectContacts(), 0u);
}

} // namespace
