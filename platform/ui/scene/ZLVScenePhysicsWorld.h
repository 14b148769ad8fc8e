#pragma once

#include <memory>
#include <set>
#include <utility>

#include "platform/ui/scene/ZLVScenePhysicsContactDelegate.h"

class ZLVSceneNode;

// The contacts of one scene. No simulation moves anything: contacts come either injected
// (reportContact, as a test or a recorded session supplies them) or from detectContacts, a simple test
// of the tree's bodies: a node whose geometry is a sphere touches another body's node when the sphere
// (world centre, radius times the node's largest world scale) meets that node's bounding box in world
// space (the box of its bounding-box corners). Pairs of bodies without a sphere are not tested. A pair
// that touches is reported once, when it begins; it is reported again only after it has come apart.
//
// The delegate is held weakly. Main thread only; the delegate may change the tree from its callback.
class ZLVScenePhysicsWorld {
public:
    void setContactDelegate(std::weak_ptr<ZLVScenePhysicsContactDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    std::shared_ptr<ZLVScenePhysicsContactDelegate> getContactDelegate() const { return _delegate.lock(); }

    // Tells the delegate that the two nodes began to touch at `point` (world coordinates).
    void reportContact(const std::shared_ptr<ZLVSceneNode>& nodeA, const std::shared_ptr<ZLVSceneNode>& nodeB,
                       const ZLVSceneVector3& point = {});
    // Tests the bodies under `root` (hidden nodes included) and reports the pairs that began to touch;
    // how many were reported.
    size_t detectContacts(const std::shared_ptr<ZLVSceneNode>& root);

private:
    std::weak_ptr<ZLVScenePhysicsContactDelegate> _delegate;
    using NodePair = std::pair<std::weak_ptr<ZLVSceneNode>, std::weak_ptr<ZLVSceneNode>>;
    struct NodePairOrder {
        bool operator()(const NodePair& a, const NodePair& b) const;
    };
    // Pairs touching at the last detection, by node identity: weakly held, so a node made later at a
    // freed node's address is not taken for it.
    std::set<NodePair, NodePairOrder> _touching;
};
