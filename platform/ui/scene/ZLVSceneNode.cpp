/*
 * Places nodes in a tree, maps points between their frames and moves their actions along in time.
 * Nothing is cached: world transforms are multiplied up the parent chain and boxes gathered down
 * the children at each call, so a setter takes effect at once. addChildNode and
 * removeFromParentNode change the child list and the weak parent link together. runAction stamps
 * an entry with the clock and hands the node to ZLVSceneActionRunner; updateActions later steps
 * the entries by the time passed since their stamps.
 */
#include "platform/ui/scene/ZLVSceneNode.h"

#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/ui/scene/ZLVSceneActionRunner.h"
#include "platform/ui/scene/ZLVSceneRunningAction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// Held by shared pointer so that _actions and the copy updateActions walks see the same `removed`
// flag.
struct ZLVSceneNode::RunningEntry {
    std::string key;
    ZLVSceneRunningAction run;
    double lastSeconds = 0.0; // the clock's monotonic seconds the run was last moved to
    bool removed = false;
};

namespace {

// Must share its time base with the `nowSeconds` given to updateActions, since the two are
// subtracted. 2500000 microseconds give 2.5.
double sceneNowSeconds() {
    return static_cast<double>(__ZLVClock::current().steadyMicroseconds()) / 1e6;
}

} // namespace

ZLVSceneNode::ZLVSceneNode() = default;
ZLVSceneNode::~ZLVSceneNode() = default;

// The rightmost factor applies first. With scale 2, a yaw of a quarter turn and position (1, 0,
// 0), the point (1, 0, 0) goes to (2, 0, 0), then (0, 0, -2), then (1, 0, -2).
ZLVSceneMatrix4 ZLVSceneNode::getTransform() const {
    return ZLVSceneMatrix4::translation(_position.x, _position.y, _position.z) *
           ZLVSceneMatrix4::eulerRotation(_eulerAngles) *
           ZLVSceneMatrix4::scaling(_scale.x, _scale.y, _scale.z);
}

void ZLVSceneNode::setTransform(const ZLVSceneMatrix4& transform) {
    // Columns of the upper 3 x 3 are the rotated axes times the scale.
    double scale[3];
    for (int column = 0; column < 3; ++column) {
        scale[column] = std::hypot(transform.at(0, column), transform.at(1, column), transform.at(2, column));
    }
    // A column scaled to zero has no direction left, so the identity's column stands in and
    // nothing is divided by zero.
    const auto r = [&](int row, int column) {
        return scale[column] != 0.0 ? transform.at(row, column) / scale[column] : (row == column ? 1.0 : 0.0);
    };
    // R = Rx(pitch) * Ry(yaw) * Rz(roll): r02 = sin(yaw), r00 = cos(yaw) cos(roll), r01 = -cos(yaw)
    // sin(roll), r12 = -sin(pitch) cos(yaw), r22 = cos(pitch) cos(yaw).
    const double sinYaw = std::clamp(r(0, 2), -1.0, 1.0);
    // Rounding can leave r02 a hair above 1, for which asin would return NaN; hence the clamp
    // before it.
    const double yaw = std::asin(sinYaw);
    double pitch = 0.0;
    double roll = 0.0;
    // asin keeps yaw within a quarter turn either way, so cos(yaw) is positive here and cancels
    // out of both quotients.
    if (std::abs(sinYaw) < 1.0 - 1e-12) {
        pitch = std::atan2(-r(1, 2), r(2, 2));
        roll = std::atan2(-r(0, 1), r(0, 0));
    } else {
        // With cos(yaw) at 0 the terms used above vanish. At yaw +90 degrees, pitch 20 and roll 30
        // come back as pitch 50 and roll 0; at yaw -90 they come back as pitch -10.
        pitch = std::atan2(r(2, 1), r(1, 1));
    }
    _position = transform.translationPart();
    _eulerAngles = {static_cast<float>(pitch), static_cast<float>(yaw), static_cast<float>(roll)};
    _scale = {static_cast<float>(scale[0]), static_cast<float>(scale[1]), static_cast<float>(scale[2])};
}

ZLVSceneMatrix4 ZLVSceneNode::getWorldTransform() const {
    ZLVSceneMatrix4 transform = getTransform();
    // Each parent goes on the left because it acts after the child. A child at x = 3 under a
    // parent at x = 1 with scale 2 has its origin at 1 + 2 * 3 = 7.
    for (auto parent = _parent.lock(); parent; parent = parent->_parent.lock()) {
        transform = parent->getTransform() * transform;
    }
    return transform;
}

ZLVSceneVector3 ZLVSceneNode::convertPositionFrom(const ZLVSceneVector3& point,
                                                  const ZLVSceneNode* from) const {
    const ZLVSceneVector3 world = from ? from->getWorldTransform().transformPoint(point) : point;
    // For a node scaled to zero the inverse is the identity, so the world point comes back
    // unchanged.
    return getWorldTransform().inverse().transformPoint(world);
}

ZLVSceneVector3 ZLVSceneNode::convertPositionTo(const ZLVSceneVector3& point, const ZLVSceneNode* to) const {
    const ZLVSceneVector3 world = getWorldTransform().transformPoint(point);
    return to ? to->getWorldTransform().inverse().transformPoint(world) : world;
}

bool ZLVSceneNode::addChildNode(const std::shared_ptr<ZLVSceneNode>& child) {
    if (!child) {
        return false;
    }
    // Meeting `child` on the way up means the link would close a ring, in which getWorldTransform
    // would never reach a root and the nodes would own each other for good.
    for (const ZLVSceneNode* node = this; node; node = node->_parent.lock().get()) {
        if (node == child.get()) {
            ZLV_LOG_ERROR("A scene node cannot become a child of itself or of its own descendant");
            return false;
        }
    }
    const auto keep = child; // the old parent may hold the last reference
    // `child` may refer to a slot of the old parent's list, which the removal shifts, so only
    // `keep` is used from here. Adding A again to the children A, B, C gives B, C, A.
    keep->removeFromParentNode();
    // Needs this node in a shared pointer; otherwise the link is empty and the child reports no
    // parent.
    keep->_parent = weak_from_this();
    _children.push_back(keep);
    return true;
}

void ZLVSceneNode::removeFromParentNode() {
    const auto parent = _parent.lock();
    // Cleared while the node surely still exists, because the erase below may end it.
    _parent.reset();
    if (!parent) {
        return;
    }
    const auto found =
        std::find_if(parent->_children.begin(), parent->_children.end(),
                     [this](const std::shared_ptr<ZLVSceneNode>& child) { return child.get() == this; });
    if (found != parent->_children.end()) {
        parent->_children.erase(found); // may destroy this node: touch nothing after
    }
}

std::shared_ptr<ZLVSceneNode> ZLVSceneNode::childNodeWithName(const std::string& name,
                                                              bool recursively) const {
    for (const auto& child : _children) {
        // A child is tested before its own subtree, and that subtree before the next sibling; the
        // node the search starts from is not tested.
        if (child->_name == name) {
            return child;
        }
        if (recursively) {
            if (auto found = child->childNodeWithName(name, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<ZLVSceneNode> ZLVSceneNode::clone() const {
    auto copy = std::make_shared<ZLVSceneNode>();
    copy->_name = _name;
    copy->_position = _position;
    copy->_eulerAngles = _eulerAngles;
    copy->_scale = _scale;
    copy->_opacity = _opacity;
    copy->_hidden = _hidden;
    copy->_geometry = _geometry;
    copy->_physicsBody = _physicsBody;
    copy->_particleSystems = _particleSystems;
    for (const auto& child : _children) {
        // The clone must already be in a shared pointer here, or its children would get no parent
        // link.
        copy->addChildNode(child->clone());
    }
    return copy;
}

ZLVSceneBoundingBox ZLVSceneNode::getBoundingBox() const {
    // Tells "nothing included" from a real box, since low and high start inverted.
    bool any = false;
    ZLVSceneVector3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::max()};
    ZLVSceneVector3 high{-low.x, -low.y, -low.z};
    const auto include = [&](const ZLVSceneVector3& point) {
        any = true;
        low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    };
    if (_geometry) {
        const ZLVSceneBoundingBox box = _geometry->boundingBox();
        include(box.min);
        include(box.max);
    }
    for (const auto& child : _children) {
        const ZLVSceneBoundingBox box = child->getBoundingBox();
        // The zero box alone proves nothing, as a point-sized geometry at the origin has it too.
        if (box == ZLVSceneBoundingBox() && !child->_geometry && child->_children.empty()) {
            continue; // an empty child adds nothing
        }
        const ZLVSceneMatrix4 transform = child->getTransform();
        // Under a rotation any corner can become the extreme one, so all eight are moved. Bits 0,
        // 1 and 2 pick the maximum of x, y and z: corner 5 is max x, min y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            include(transform.transformPoint({(corner & 1) ? box.max.x : box.min.x,
                                              (corner & 2) ? box.max.y : box.min.y,
                                              (corner & 4) ? box.max.z : box.min.z}));
        }
    }
    return any ? ZLVSceneBoundingBox{low, high} : ZLVSceneBoundingBox();
}

void ZLVSceneNode::runAction(ZLVSceneAction::Ptr action, const std::string& key) {
    const auto self = weak_from_this().lock();
    if (!action || !self) {
        return;
    }
    // An empty key names nothing here: actions run without a key go on side by side.
    if (!key.empty()) {
        removeActionForKey(key);
    }
    _actions.push_back(std::make_shared<RunningEntry>(
        RunningEntry{key, ZLVSceneRunningAction(std::move(action)), sceneNowSeconds(), false}));
    ZLVSceneActionRunner::watch(self);
}

void ZLVSceneNode::removeActionForKey(const std::string& key) {
    for (const auto& entry : _actions) {
        if (entry->key == key) {
            // The flag reaches an updateActions pass in progress, whose copy still holds the entry
            // after the erase.
            entry->removed = true;
        }
    }
    std::erase_if(_actions, [](const auto& entry) { return entry->removed; });
}

void ZLVSceneNode::removeAllActions() {
    for (const auto& entry : _actions) {
        entry->removed = true;
    }
    _actions.clear();
}

bool ZLVSceneNode::hasActions() const {
    return !_actions.empty();
}

bool ZLVSceneNode::hasActionForKey(const std::string& key) const {
    return std::any_of(_actions.begin(), _actions.end(),
                       [&](const auto& entry) { return entry->key == key; });
}

void ZLVSceneNode::updateActions(double nowSeconds) {
    const auto self = weak_from_this().lock(); // a block may drop the last other reference
    // A block may run or remove actions: step a copy of the list, skipping entries removed meanwhile.
    const auto running = _actions;
    for (const auto& entry : running) {
        if (entry->removed) {
            continue;
        }
        // An action started by a block may be stamped later than this pass's `nowSeconds`; it then
        // steps by 0 and not backwards.
        const double seconds = std::max(0.0, nowSeconds - entry->lastSeconds);
        entry->lastSeconds = nowSeconds;
        // Tests whether a value came back, not its size: a leftover of 0.0 also means finished.
        if (entry->run.step(*this, seconds)) {
            entry->removed = true;
        }
    }
    std::erase_if(_actions, [](const auto& entry) { return entry->removed; });
}
