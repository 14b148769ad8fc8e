// The AR scene view renders on the main loop's clock: its point of view follows the session's current
// frame, the session's plane anchors reach its delegate with nodes at their transforms, and the scene's
// contacts are tested every frame (a user sphere under the camera walks into a coin).
#include "platform/ui/scene/ZLVARSceneView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneSphere.h"

namespace {

class AnchorJournal : public ZLVARSceneViewDelegate, public ZLVScenePhysicsContactDelegate {
public:
    void onRendererAddedNode(ZLVARSceneView&, const std::shared_ptr<ZLVSceneNode>& node,
                             const ZLVARPlaneAnchor& anchor) override {
        lines.push_back("added " + anchor.identifier);
        nodes.push_back(node);
    }
    void onRendererUpdatedNode(ZLVARSceneView&, const std::shared_ptr<ZLVSceneNode>&,
                               const ZLVARPlaneAnchor& anchor) override {
        lines.push_back("updated " + anchor.identifier);
    }
    void onRendererRemovedNode(ZLVARSceneView&, const std::shared_ptr<ZLVSceneNode>& node,
                               const ZLVARPlaneAnchor& anchor) override {
        lines.push_back("removed " + anchor.identifier);
        EXPECT_EQ(node->getParent(), nullptr);
    }
    void onPhysicsContactBegan(const ZLVScenePhysicsContact& contact) override {
        lines.push_back("contact " + contact.nodeA->getName() + "+" + contact.nodeB->getName());
    }
    std::vector<std::string> lines;
    std::vector<std::shared_ptr<ZLVSceneNode>> nodes;
};

using ARSceneViewTest = TestModeMainLoop;

TEST_F(ARSceneViewTest, TheViewFollowsTheSessionItsAnchorsAndItsContacts) {
    // 2 m ahead (world minus z) at 1 m/s, 10 frames a second; a floor plane seen on frame 5, grown on
    // frame 10.
    auto frames = ZLVReplayARSession::generateWalk({{0, 0}, {0, 2}}, 1.0, 10.0, 1700000000.0);
    ZLVARPlaneAnchor floor;
    floor.identifier = "floor";
    floor.transform = {1, 0, 0, 0.5, 0, 1, 0, -1.4, 0, 0, 1, -1, 0, 0, 0, 1};
    floor.extent = {1, 0, 1};
    frames[5].planes = {floor};
    floor.extent = {2, 0, 1.5};
    frames[10].planes = {floor};
    const auto session = std::make_shared<ZLVReplayARSession>(frames);
    session->deliverOnMainLoop(loop);
    ZLVARConfiguration configuration;
    configuration.setPlaneDetection(ZLVARConfiguration::PlaneDetection::horizontal);
    session->run(configuration);

    const auto view = std::make_shared<ZLVARSceneView>(ZLVRect{0, 0, 390, 844});
    view->setSession(session);
    const auto journal = std::make_shared<AnchorJournal>();
    view->setDelegate(journal);
    view->getScene()->getPhysicsWorld().setContactDelegate(journal);
    // The user's sphere rides with the camera; a coin lies on the way, 1.5 m ahead at knee height.
    auto user = std::make_shared<ZLVSceneNode>();
    user->setName("User");
    user->setGeometry(std::make_shared<ZLVSceneSphere>(0.6));
    user->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody, 1, 2});
    view->getPointOfView()->addChildNode(user);
    auto coin = std::make_shared<ZLVSceneNode>();
    coin->setName("coin");
    coin->setGeometry(std::make_shared<ZLVSceneBox>(0.2, 0.2, 0.02));
    coin->setPosition({0, 0.9F, -1.5F});
    coin->setPhysicsBody(ZLVScenePhysicsBody{ZLVScenePhysicsBody::Type::staticBody, 2, 1});
    view->getScene()->getRootNode()->addChildNode(coin);

    loop->advance(0.6); // the session's first frame comes a tenth of a second after the run
    const auto camera = view->getPointOfView()->getWorldPosition();
    EXPECT_NEAR(camera.x, 0.0, 1e-6);
    EXPECT_NEAR(camera.y, 1.4, 1e-6);
    EXPECT_NEAR(camera.z, -0.5, 1e-6);
    EXPECT_NEAR(view->getPointOfView()->getEulerAngles().y, 0.0, 1e-6) << "looking along minus z";
    ASSERT_EQ(journal->lines, std::vector<std::string>{"added floor"});
    ASSERT_EQ(view->nodeForAnchor("floor"), journal->nodes[0]);
    const auto plane = journal->nodes[0]->getWorldPosition();
    EXPECT_NEAR(plane.x, 0.5, 1e-6);
    EXPECT_NEAR(plane.y, -1.4, 1e-6);
    EXPECT_NEAR(plane.z, -1.0, 1e-6);

    loop->advance(1.5);
    session->removeAnchor("floor");
    loop->advance(0.1);
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"added floor", "updated floor", "contact User+coin",
                                                        "removed floor"}));
    EXPECT_EQ(view->nodeForAnchor("floor"), nullptr);
}

} // namespace
