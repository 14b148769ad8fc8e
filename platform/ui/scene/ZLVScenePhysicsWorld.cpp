/*
 * Finds which bodies touch and tells the delegate about new contacts. detectContacts gathers the
 * nodes with a body, tests them pair by pair and compares the result with _touching, the pairs of
 * the call before. Touches are therefore seen only at the moments it is called: one that begins
 * and ends between two calls goes unnoticed. reportContact passes a contact straight on and leaves
 * _touching alone, so an injected contact does not hold back a detected one.
 */
#include "platform/ui/scene/ZLVScenePhysicsWorld.h"

#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/scene/ZLVSceneSphere.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Aligned with the world axes. min must not exceed max on any axis, as std::clamp requires;
// physicsWorldBox ensures it by starting both at one corner and only widening.
struct PhysicsBox {
    ZLVSceneVector3 min;
    ZLVSceneVector3 max;
};

// The node's bounding box in world space: the box of its eight corners moved there.
PhysicsBox physicsWorldBox(const ZLVSceneNode& node) {
    // Includes the boxes of the node's children. A body with neither geometry nor children shrinks
    // to a point at the node's world origin.
    const ZLVSceneBoundingBox box = node.getBoundingBox();
    const ZLVSceneMatrix4 transform = node.getWorldTransform();
    PhysicsBox result{transform.transformPoint(box.min), transform.transformPoint(box.min)};
    for (int corner = 1; corner < 8; ++corner) {
        const ZLVSceneVector3 point = transform.transformPoint({(corner & 1) ? box.max.x : box.min.x,
                                                                (corner & 2) ? box.max.y : box.min.y,
                                                                (corner & 4) ? box.max.z : box.min.z});
        result.min = {std::min(result.min.x, point.x), std::min(result.min.y, point.y),
                      std::min(result.min.z, point.z)};
        result.max = {std::max(result.max.x, point.x), std::max(result.max.y, point.y),
                      std::max(result.max.z, point.z)};
    }
    return result;
}

// The sphere of a node whose geometry is one: world centre and radius (times the largest world scale).
bool physicsWorldSphere(const ZLVSceneNode& node, ZLVSceneVector3& centre, float& radius) {
    // The cast also gives null for a node without geometry, which so counts as no sphere.
    const auto* sphere = dynamic_cast<const ZLVSceneSphere*>(node.getGeometry().get());
    if (!sphere) {
        return false;
    }
    const ZLVSceneMatrix4 transform = node.getWorldTransform();
    double scale = 0.0;
    for (int column = 0; column < 3; ++column) {
        // A column's length is the scale along that axis. With scales 1, 2 and 1, a radius of 0.5
        // is tested as 1.0.
        scale = std::max(
            scale, std::hypot(transform.at(0, column), transform.at(1, column), transform.at(2, column)));
    }
    centre = transform.translationPart();
    radius = static_cast<float>(sphere->radius * scale);
    return true;
}

// Whether the sphere meets the box; `point` is the box's point nearest the centre.
bool physicsWorldSphereMeetsBox(const ZLVSceneVector3& centre, float radius, const PhysicsBox& box,
                                ZLVSceneVector3& point) {
    point = {std::clamp(centre.x, box.min.x, box.max.x), std::clamp(centre.y, box.min.y, box.max.y),
             std::clamp(centre.z, box.min.z, box.max.z)};
    // A centre inside the box is its own nearest point, at distance 0. For a box from 0 to 1 and a
    // centre at (3, 0.5, 0.5) the point is (1, 0.5, 0.5), and radius 2 just touches.
    return (point - centre).length() <= radius;
}

} // namespace

bool ZLVScenePhysicsWorld::NodePairOrder::operator()(const NodePair& a, const NodePair& b) const {
    // Ownership order stays the same after a node dies, so the set remains sorted while it holds
    // expired pointers.
    const std::owner_less<std::weak_ptr<ZLVSceneNode>> less;
    if (less(a.first, b.first)) {
        return true;
    }
    if (less(b.first, a.first)) {
        return false;
    }
    return less(a.second, b.second);
}

void ZLVScenePhysicsWorld::reportContact(const std::shared_ptr<ZLVSceneNode>& nodeA,
                                         const std::shared_ptr<ZLVSceneNode>& nodeB,
                                         const ZLVSceneVector3& point) {
    // The lock keeps the delegate alive through its callback; with no delegate the contact is
    // dropped.
    if (const auto delegate = _delegate.lock()) {
        delegate->onPhysicsContactBegan({nodeA, nodeB, point});
    }
}

size_t ZLVScenePhysicsWorld::detectContacts(const std::shared_ptr<ZLVSceneNode>& root) {
    std::vector<std::shared_ptr<ZLVSceneNode>> bodies;
    const std::function<void(const std::shared_ptr<ZLVSceneNode>&)> collect = [&](const auto& node) {
        if (node->getPhysicsBody()) {
            bodies.push_back(node);
        }
        for (const auto& child : node->getChildNodes()) {
            collect(child);
        }
    };
    // Without a root nothing touches, so _touching ends up empty and later contacts count as new.
    if (root) {
        collect(root);
    }
    std::set<NodePair, NodePairOrder> touching;
    std::vector<ZLVScenePhysicsContact> began;
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Starting at i + 1 gives each pair once: 4 bodies make 6 pairs.
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            const auto& a = bodies[i];
            const auto& b = bodies[j];
            if (!ZLVScenePhysicsBody::testsContact(*a->getPhysicsBody(), *b->getPhysicsBody())) {
                continue;
            }
            ZLVSceneVector3 centre;
            float radius = 0.0F;
            ZLVSceneVector3 point;
            // The second test runs only if the first fails, and overwrites centre, radius and
            // point, so `point` belongs to the test that succeeded.
            const bool meets = (physicsWorldSphere(*a, centre, radius) &&
                                physicsWorldSphereMeetsBox(centre, radius, physicsWorldBox(*b), point)) ||
                               (physicsWorldSphere(*b, centre, radius) &&
                                physicsWorldSphereMeetsBox(centre, radius, physicsWorldBox(*a), point));
            if (!meets) {
                continue;
            }
            NodePair pair{a, b};
            if (!_touching.contains(pair)) {
                began.push_back({a, b, point});
            }
            // Pairs already known are inserted as well; left out, they would be reported again at
            // the next call.
            touching.insert(std::move(pair));
        }
    }
    // Replaced before the callbacks, so a delegate that calls detectContacts again finds these
    // pairs already known.
    _touching = std::move(touching);
    // Told after the test, so a delegate that changes the tree does not change what was found.
    for (const auto& contact : began) {
        reportContact(contact.nodeA, contact.nodeB, contact.contactPoint);
    }
    // Counts the contacts found, even when no delegate was there to hear of them.
    return began.size();
}
