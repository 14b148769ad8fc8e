#pragma once

#include <memory>

#include "platform/ar/ZLVARPlaneAnchor.h"

class ZLVARSceneView;
class ZLVSceneNode;

// What an AR scene view tells about the session's anchors, each with the scene node the view keeps for
// it (placed at the anchor's transform, under the scene's root). Every callback has an empty default body.
class ZLVARSceneViewDelegate {
public:
    virtual ~ZLVARSceneViewDelegate() = default;
    virtual void onRendererAddedNode(ZLVARSceneView& view, const std::shared_ptr<ZLVSceneNode>& node,
                                     const ZLVARPlaneAnchor& anchor) {
        (void)view;
        (void)node;
        (void)anchor;
    }
    virtual void onRendererUpdatedNode(ZLVARSceneView& view, const std::shared_ptr<ZLVSceneNode>& node,
                                       const ZLVARPlaneAnchor& anchor) {
        (void)view;
        (void)node;
        (void)anchor;
    }
    virtual void onRendererRemovedNode(ZLVARSceneView& view, const std::shared_ptr<ZLVSceneNode>& node,
                                       const ZLVARPlaneAnchor& anchor) {
        (void)view;
        (void)node;
        (void)anchor;
    }
};
