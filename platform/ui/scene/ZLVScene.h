#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/scene/ZLVSceneMatrix4.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/scene/ZLVSceneParticleSystem.h"
#include "platform/ui/scene/ZLVScenePhysicsWorld.h"

// A 3D scene: a root node, the physics world of its bodies, and the particle systems placed in it.
//
// Scene files are JSON descriptions of our own: {"nodes": [node, ...]}, each node an object with every key
// optional: "name" (text), "position", "eulerAngles", "scale" (three numbers each), "opacity" (0 to 1),
// "hidden" (true or false), "geometry" and "children" (nodes). A geometry is {"type": "box", "width",
// "height", "length", "chamferRadius"}, {"type": "cylinder", "radius", "height"}, {"type": "sphere",
// "radius"}, {"type": "text", "string", "fontSize", "extrusionDepth"} or {"type": "shape", "points":
// [[x, y], ...], "extrusionDepth"}, with an optional "color" ("RRGGBB") for its material. Sizes are
// metres, not negative; angles radians. The nodes hang under the root in file order. Main thread only.
class ZLVScene {
public:
    // Nodes nested deeper than this in a file are refused.
    static constexpr int kMaximumFileDepth = 64;

    struct PlacedParticleSystem {
        ZLVSceneParticleSystem system;
        ZLVSceneMatrix4 transform; // where, in world coordinates
    };

    ZLVScene();

    const std::shared_ptr<ZLVSceneNode>& getRootNode() const { return _rootNode; }
    ZLVScenePhysicsWorld& getPhysicsWorld() { return _physicsWorld; }
    // Runs the physics world's contact test over the tree; how many contacts began.
    size_t detectContacts() { return _physicsWorld.detectContacts(_rootNode); }

    void addParticleSystem(ZLVSceneParticleSystem system, const ZLVSceneMatrix4& transform);
    const std::vector<PlacedParticleSystem>& getParticleSystems() const { return _particleSystems; }

    // The scene of a file; none, with a warning naming the file and the fault, for a file that cannot be
    // read or does not describe a scene (wrong kinds, negative sizes, numbers that are not finite, an
    // unknown geometry type, nesting too deep).
    static std::shared_ptr<ZLVScene> readFile(const std::string& path);

private:
    std::shared_ptr<ZLVSceneNode> _rootNode;
    ZLVScenePhysicsWorld _physicsWorld;
    std::vector<PlacedParticleSystem> _particleSystems;
};
