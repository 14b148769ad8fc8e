#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/scene/ZLVARSceneViewDelegate.h"
#include "platform/ui/scene/ZLVScene.h"
#include "platform/ui/views/ZLVView.h"

class ZLVDisplayLink;
class ZLVReplayARSession;

// A stand-in for the platform's camera view with a 3D scene over it, which Linux lacks: shows nothing,
// but renders in the sense the scene needs. Each rendered frame (renderFrame, 60 a second on a display
// link of the installed main loop, from construction):
// 1. the point of view (a node named "camera" under the scene's root) takes the pose of the session's
//    current frame (AR space is the scene's world: metres, y up);
// 2. the session's anchors are compared with the last frame's: the delegate hears of each anchor added,
//    changed or removed, with the node the view keeps for it at the anchor's transform;
// 3. the scene's physics world tests its contacts (ZLVScenePhysicsWorld::detectContacts).
// The delegate is held weakly; the session is shared with its other owner (the AR controller, its
// delegate). Main thread only.
class ZLVARSceneView : public ZLVView {
public:
    static constexpr double kFramesPerSecond = 60.0;

    explicit ZLVARSceneView(ZLVRect frame = {});
    ~ZLVARSceneView() override;

    const std::shared_ptr<ZLVReplayARSession>& getSession() const { return _session; }
    void setSession(std::shared_ptr<ZLVReplayARSession> session) { _session = std::move(session); }
    const std::shared_ptr<ZLVScene>& getScene() const { return _scene; }
    // A new scene gets a point of view of its own.
    void setScene(std::shared_ptr<ZLVScene> scene);
    // The camera node; the scene has one from the start.
    const std::shared_ptr<ZLVSceneNode>& getPointOfView() const { return _pointOfView; }
    void setDelegate(std::weak_ptr<ZLVARSceneViewDelegate> delegate) { _delegate = std::move(delegate); }
    std::shared_ptr<ZLVARSceneViewDelegate> getDelegate() const { return _delegate.lock(); }
    bool autoenablesDefaultLighting() const { return _autoenablesDefaultLighting; }
    void setAutoenablesDefaultLighting(bool enables) { _autoenablesDefaultLighting = enables; }

    // The node the view keeps for the anchor with this identifier; none for an unknown one.
    std::shared_ptr<ZLVSceneNode> nodeForAnchor(const std::string& identifier) const;

    // One rendered frame (see the class comment). The display link calls it.
    void renderFrame();

private:
    struct AnchorNode {
        ZLVARPlaneAnchor anchor;
        std::shared_ptr<ZLVSceneNode> node;
    };

    std::shared_ptr<ZLVReplayARSession> _session;
    std::shared_ptr<ZLVScene> _scene;
    std::shared_ptr<ZLVSceneNode> _pointOfView;
    std::weak_ptr<ZLVARSceneViewDelegate> _delegate;
    bool _autoenablesDefaultLighting = false;
    std::map<std::string, AnchorNode> _anchorNodes; // by anchor identifier
    std::shared_ptr<ZLVDisplayLink> _displayLink;
};
