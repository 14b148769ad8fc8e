#pragma once

#include <string>
#include <vector>

#include "platform/ui/scene/ZLVSceneBoundingBox.h"
#include "platform/ui/scene/ZLVSceneMaterial.h"

// The shape a scene node shows, in the node's own frame (metres). Geometries are shared: a node's clones
// show the same object, so changing its size or material changes them all. Main thread only.
class ZLVSceneGeometry {
public:
    virtual ~ZLVSceneGeometry() = default;

    // The shape's name in scene files and snapshots ("box", "cylinder", "sphere", "text", "shape").
    virtual std::string kindName() const = 0;
    virtual ZLVSceneBoundingBox boundingBox() const = 0;

    std::vector<ZLVSceneMaterial>& materials() { return _materials; }
    const std::vector<ZLVSceneMaterial>& materials() const { return _materials; }
    // The material the shape is drawn with; one is made when there is none.
    ZLVSceneMaterial& firstMaterial();

protected:
    ZLVSceneGeometry() = default;

private:
    std::vector<ZLVSceneMaterial> _materials{ZLVSceneMaterial()};
};
