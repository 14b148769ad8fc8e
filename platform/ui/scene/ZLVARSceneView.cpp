/*
 * Mirrors an AR session into a scene graph, once per tick of a display link. renderFrame copies
 * the camera's pose to the point of view, matches the anchor nodes with the session's anchors,
 * tells the delegate what changed and then looks for contacts. _anchorNodes remembers, for each
 * identifier, the node and the anchor as last seen, which is how added, changed and removed
 * anchors are told apart.
 */
#include "platform/ui/scene/ZLVARSceneView.h"

#include "platform/ar/ZLVReplayARSession.h"
#include "platform/mainloop/ZLVDisplayLink.h"
#include "platform/mainloop/ZLVMainLoop.h"

#include <algorithm>
#include <vector>

namespace {

ZLVSceneMatrix4 sceneViewMatrix(const std::array<double, 16>& values) {
    ZLVSceneMatrix4 matrix;
    matrix.values = values;
    return matrix;
}

std::shared_ptr<ZLVSceneNode> sceneViewCamera() {
    auto camera = std::make_shared<ZLVSceneNode>();
    camera->setName("camera");
    return camera;
}

} // namespace

ZLVARSceneView::ZLVARSceneView(ZLVRect frame)
    : ZLVView(frame), _scene(std::make_shared<ZLVScene>()), _pointOfView(sceneViewCamera()) {
    _scene->getRootNode()->addChildNode(_pointOfView);
    // Without an installed main loop there is no link, and the view does not render by itself.
    if (const auto loop = ZLVMainLoop::installed()) {
        // The link's callback ends with the view: the destructor invalidates it on the main thread.
        _displayLink = loop->addDisplayLink(kFramesPerSecond, [this](double) { renderFrame(); });
    }
}

ZLVARSceneView::~ZLVARSceneView() {
    if (_displayLink) {
        _displayLink->invalidate();
    }
}

void ZLVARSceneView::setScene(std::shared_ptr<ZLVScene> scene) {
    if (!scene) {
        return;
    }
    _scene = std::move(scene);
    // A fresh camera node, as the former one stays in the former scene.
    _pointOfView = sceneViewCamera();
    _scene->getRootNode()->addChildNode(_pointOfView);
    // Forgets the nodes of the former scene without reporting them as removed. The next frame
    // finds each of the session's anchors unknown, makes its node in the new scene and reports it
    // as added.
    _anchorNodes.clear();
}

std::shared_ptr<ZLVSceneNode> ZLVARSceneView::nodeForAnchor(const std::string& identifier) const {
    const auto found = _anchorNodes.find(identifier);
    return found == _anchorNodes.end() ? nullptr : found->second.node;
}

void ZLVARSceneView::renderFrame() {
    const auto scene = _scene; // a callback may replace it
    if (_session) {
        // Without a current frame the camera keeps its last pose.
        if (const auto& frame = _session->getCurrentFrame()) {
            _pointOfView->setTransform(sceneViewMatrix(frame->matrix));
        }
        // Anchors: gone ones first, then the session's in its order, new or changed.
        std::vector<AnchorNode> removed;
        // With A and B known and the session holding B and C, A is removed here, C is added below,
        // and B is reported only if its anchor differs from the stored one.
        for (auto it = _anchorNodes.begin(); it != _anchorNodes.end();) {
            const auto& anchors = _session->getAnchors();
            const bool kept =
                std::any_of(anchors.begin(), anchors.end(),
                            [&](const ZLVARPlaneAnchor& anchor) { return anchor.identifier == it->first; });
            if (kept) {
                ++it;
            } else {
                it->second.node->removeFromParentNode();
                // Moved out before the erase, so the delegate still gets the node and the last
                // anchor.
                removed.push_back(std::move(it->second));
                it = _anchorNodes.erase(it);
            }
        }
        std::vector<AnchorNode> added;
        std::vector<AnchorNode> updated;
        for (const auto& anchor : _session->getAnchors()) {
            auto found = _anchorNodes.find(anchor.identifier);
            if (found == _anchorNodes.end()) {
                auto node = std::make_shared<ZLVSceneNode>();
                node->setTransform(sceneViewMatrix(anchor.transform));
                scene->getRootNode()->addChildNode(node);
                _anchorNodes.emplace(anchor.identifier, AnchorNode{anchor, node});
                added.push_back({anchor, node});
            } else if (!(found->second.anchor == anchor)) {
                found->second.anchor = anchor;
                found->second.node->setTransform(sceneViewMatrix(anchor.transform));
                updated.push_back(found->second);
            }
        }
        // Told only once the map and the scene are up to date, and from local lists, so a callback
        // may call setScene or nodeForAnchor without disturbing a loop. Without a delegate the
        // changes are applied all the same and not reported later.
        if (const auto delegate = _delegate.lock()) {
            for (const auto& entry : removed) {
                delegate->onRendererRemovedNode(*this, entry.node, entry.anchor);
            }
            for (const auto& entry : added) {
                delegate->onRendererAddedNode(*this, entry.node, entry.anchor);
            }
            for (const auto& entry : updated) {
                delegate->onRendererUpdatedNode(*this, entry.node, entry.anchor);
            }
        }
    }
    // Runs after the nodes have moved, with or without a session, on the scene this frame began
    // with.
    scene->detectContacts();
}
