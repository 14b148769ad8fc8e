#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/scene/ZLVSceneAction.h"
#include "platform/ui/scene/ZLVSceneBoundingBox.h"
#include "platform/ui/scene/ZLVSceneGeometry.h"
#include "platform/ui/scene/ZLVSceneMatrix4.h"
#include "platform/ui/scene/ZLVSceneParticleSystem.h"
#include "platform/ui/scene/ZLVScenePhysicsBody.h"
#include "platform/ui/scene/ZLVSceneVector3.h"

class ZLVSceneRunningAction;

// A node of a 3D scene: a place in its parent's frame (position, Euler angles, scale), what it shows
// (geometry, opacity, hidden), what it takes part in (physics body, particle systems), its children, and
// the actions running on it.
//
// Frames: a node's transform maps its own coordinates into its parent's: translate(position) *
// rotate(Euler angles: roll about z first, then yaw about y, then pitch about x) * scale. The world is the
// frame of the tree's root. Metres and radians.
//
// Nodes are held in shared pointers (make_shared, also for subclasses): a parent owns its children, a
// child refers to its parent weakly. Actions run only on nodes so held. Main thread only; a callback
// (action block, contact delegate) may change the tree.
class ZLVSceneNode : public std::enable_shared_from_this<ZLVSceneNode> {
public:
    ZLVSceneNode();
    virtual ~ZLVSceneNode();
    ZLVSceneNode(const ZLVSceneNode&) = delete;
    ZLVSceneNode& operator=(const ZLVSceneNode&) = delete;

    const std::string& getName() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    const ZLVSceneVector3& getPosition() const { return _position; }
    void setPosition(const ZLVSceneVector3& position) { _position = position; }
    const ZLVSceneVector3& getEulerAngles() const { return _eulerAngles; }
    void setEulerAngles(const ZLVSceneVector3& angles) { _eulerAngles = angles; }
    const ZLVSceneVector3& getScale() const { return _scale; }
    void setScale(const ZLVSceneVector3& scale) { _scale = scale; }
    // 0 transparent to 1 opaque; multiplies down the tree when drawn.
    float getOpacity() const { return _opacity; }
    void setOpacity(float opacity) { _opacity = opacity; }
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden) { _hidden = hidden; }

    const std::shared_ptr<ZLVSceneGeometry>& getGeometry() const { return _geometry; }
    void setGeometry(std::shared_ptr<ZLVSceneGeometry> geometry) { _geometry = std::move(geometry); }
    const std::optional<ZLVScenePhysicsBody>& getPhysicsBody() const { return _physicsBody; }
    void setPhysicsBody(std::optional<ZLVScenePhysicsBody> body) { _physicsBody = body; }
    // Particle systems emitting from this node (records, ZLVSceneParticleSystem).
    const std::vector<ZLVSceneParticleSystem>& getParticleSystems() const { return _particleSystems; }
    void addParticleSystem(ZLVSceneParticleSystem system) { _particleSystems.push_back(std::move(system)); }

    // Own coordinates to the parent's.
    ZLVSceneMatrix4 getTransform() const;
    // Takes position, Euler angles and scale from an affine transform without shear (a pose, a plane
    // anchor's transform): the inverse of getTransform. At a yaw of plus or minus a quarter turn pitch and
    // roll are one turn: it is all given to pitch.
    void setTransform(const ZLVSceneMatrix4& transform);
    // Own coordinates to the world's (the root's).
    ZLVSceneMatrix4 getWorldTransform() const;
    ZLVSceneVector3 getWorldPosition() const { return getWorldTransform().translationPart(); }
    // `point` in this node's coordinates, given in `from`'s (none: the world's).
    ZLVSceneVector3 convertPositionFrom(const ZLVSceneVector3& point, const ZLVSceneNode* from) const;
    // `point`, given in this node's coordinates, in `to`'s (none: the world's).
    ZLVSceneVector3 convertPositionTo(const ZLVSceneVector3& point, const ZLVSceneNode* to) const;

    std::shared_ptr<ZLVSceneNode> getParent() const { return _parent.lock(); }
    const std::vector<std::shared_ptr<ZLVSceneNode>>& getChildNodes() const { return _children; }
    // Appends `child`, taking it out of any other parent first. Refused (false, error logged) for the
    // node itself or one of its ancestors, and for an empty pointer.
    bool addChildNode(const std::shared_ptr<ZLVSceneNode>& child);
    void removeFromParentNode();
    // The first node of that name among the children, or, recursively, in the whole subtree depth first
    // in child order; none when absent.
    std::shared_ptr<ZLVSceneNode> childNodeWithName(const std::string& name, bool recursively) const;

    // A copy without parent: the same name, place, opacity, hidden flag, physics body and particle
    // systems, the SAME geometry object (clones share it), and clones of the children. Running actions
    // are not copied. Subclasses are copied as plain nodes.
    std::shared_ptr<ZLVSceneNode> clone() const;

    // The box of the node's geometry and of its children's boxes in this node's coordinates; two zero
    // corners when there is neither.
    ZLVSceneBoundingBox getBoundingBox() const;

    // Runs `action` from now; a key replaces the action running under it. Needs the node in a shared
    // pointer (else nothing runs).
    void runAction(ZLVSceneAction::Ptr action, const std::string& key = "");
    void removeActionForKey(const std::string& key);
    void removeAllActions();
    bool hasActions() const;
    bool hasActionForKey(const std::string& key) const;
    // Moves this node's running actions to `nowSeconds` of the installed clock's monotonic time; finished
    // ones are dropped. ZLVSceneActionRunner calls it.
    void updateActions(double nowSeconds);

private:
    friend class ZLVSceneActionRunner;
    struct RunningEntry;

    std::string _name;
    ZLVSceneVector3 _position;
    ZLVSceneVector3 _eulerAngles;
    ZLVSceneVector3 _scale{1.0F, 1.0F, 1.0F};
    float _opacity = 1.0F;
    bool _hidden = false;
    std::shared_ptr<ZLVSceneGeometry> _geometry;
    std::optional<ZLVScenePhysicsBody> _physicsBody;
    std::vector<ZLVSceneParticleSystem> _particleSystems;
    std::weak_ptr<ZLVSceneNode> _parent;
    std::vector<std::shared_ptr<ZLVSceneNode>> _children;
    std::vector<std::shared_ptr<RunningEntry>> _actions;
    bool _watchedByRunner = false; // in ZLVSceneActionRunner's list, so it is put there once
};
