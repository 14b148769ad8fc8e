#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ar/view/ZLVARFloorScannerDelegate.h"
#include "ar/view/ZLVARFloorScannerState.h"
#include "ar/view/ZLVARPathConfiguration.h"
#include "platform/ar/ZLVARPlaneAnchor.h"
#include "platform/ui/scene/ZLVARSceneViewDelegate.h"
#include "platform/ui/scene/ZLVSceneVector3.h"

class ZLVARCameraTransform;
class ZLVARDarkGlobe;
class ZLVARSceneView;
class ZLVARScanningAnimator;
class ZLVButton;
class ZLVImageView;
class ZLVLabel;
class ZLVRunLoopTimer;
class ZLVSceneNode;

// The AR screen's floor scan, and the floor node all route content hangs under.
//
// States (the screen sets them; only Start moves on by itself): off shows nothing; waitingForStart shows
// the scanning animation, "Point down your camera to the floor to scan" and the Start button; scanning
// switches the session to horizontal plane detection (anchors removed), lays a faint floor grid of the
// scan layer's background object around the camera, darkens the view with a globe around the camera,
// dots the planes found (ZLVARScanningAnimator), and every 2 seconds, from 5 seconds on, takes the
// height of the most recently seen plane larger than 1 m^2 as the floor; found, or after 15 seconds
// without, it tells its delegate (the screen), which moves on to the path. Leaving scanning switches
// plane detection off, removes the anchors and forgets the estimate; the eye height measured
// (estimatedUserHeight, 1.2 m until a first estimate) is kept. The scanner switches plane detection
// only on a running session: a paused one (the screen gone or going, or no camera permission) is never
// run by it, so no scan step turns the camera on.
//
// Frame: AR space, the scene's world (metres, y up). In every state each camera update places
// `floorNode` at (0, camera height - estimatedUserHeight, 0).
//
// Threads: everything on the main thread, except the scene view's plane callbacks, which the platform
// makes on its rendering thread: they copy the anchor and hop to the main queue
// (ZLVDispatchAsyncOnMainQueue, at once when already there) before they touch the plane tables and the
// animator, so the main-thread timer never races them. The scanning animation is decoded on the main
// loop's global queue and set on the main thread. Made only through make() (timers and callbacks refer
// to the scanner weakly).
class ZLVARFloorScannerController : public ZLVARSceneViewDelegate,
                                    public std::enable_shared_from_this<ZLVARFloorScannerController> {
public:
    static constexpr double kScanningTimerInterval = 2.0;     // seconds
    static constexpr double kScanningMinimumDuration = 5.0;   // seconds
    static constexpr double kScanningMaximumDuration = 15.0;  // seconds
    static constexpr float kMinimumFloorPlaneArea = 1.0F;     // square metres, exclusive
    static constexpr float kFloorEstimateTolerance = 0.2F;    // metres, inclusive
    static constexpr float kInitialUserHeight = 1.2F;         // metres
    static constexpr float kFloorGridDepthBelowCamera = 1.5F; // metres
    static constexpr int32_t kFloorGridReach = 30;            // cells each way around the camera's
    static constexpr float kFloorGridOpacity = 0.2F;
    static constexpr double kFacingDownThreshold = 0.6; // |m12| of the camera transform, exclusive
    static constexpr const char* kScanAnimationName = "AR-Scan-640x420-12fps";

    // Adds `floorNode` to the scene's root and the instruction views to the scene view (all hidden),
    // then lays the scene view out. `configuration`: the screen's current path configuration, whose scan
    // layer gives the grid and its objects.
    static std::shared_ptr<ZLVARFloorScannerController>
    make(const std::shared_ptr<ZLVARSceneView>& sceneView,
         std::shared_ptr<ZLVARPathConfiguration> configuration);
    ~ZLVARFloorScannerController() override;
    ZLVARFloorScannerController(const ZLVARFloorScannerController&) = delete;
    ZLVARFloorScannerController& operator=(const ZLVARFloorScannerController&) = delete;

    std::shared_ptr<ZLVARFloorScannerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVARFloorScannerDelegate> delegate) { _delegate = std::move(delegate); }
    // The parent of all route content; its height is the floor.
    const std::shared_ptr<ZLVSceneNode>& floorNode() const { return _floorNode; }
    std::shared_ptr<ZLVARSceneView> arSceneView() const { return _arSceneView.lock(); }
    const std::shared_ptr<ZLVLabel>& instructionsLabel() const { return _instructionsLabel; }
    const std::shared_ptr<ZLVImageView>& instructionsImageView() const { return _instructionsImageView; }
    const std::shared_ptr<ZLVButton>& instructionsButton() const { return _instructionsButton; }
    const std::shared_ptr<ZLVARDarkGlobe>& darkGlobe() const { return _darkGlobe; }
    // Planes seen during this scan, by identifier.
    const std::map<std::string, ZLVARPlaneAnchor>& detectedAnchors() const { return _detectedAnchors; }
    // The same identifiers, most recently added or updated last.
    const std::vector<std::string>& detectedIdentifiers() const { return _detectedIdentifiers; }
    // World height of the floor (metres); none before the first estimate of a scan.
    std::optional<float> estimatedFloorY() const { return _estimatedFloorY; }
    // Camera height above the floor (metres).
    float estimatedUserHeight() const { return _estimatedUserHeight; }
    const std::shared_ptr<ZLVRunLoopTimer>& scanningTimer() const { return _scanningTimer; }
    const std::shared_ptr<ZLVARPathConfiguration>& configuration() const { return _configuration; }
    const std::shared_ptr<ZLVARScanningAnimator>& arScanningAnimator() const { return _arScanningAnimator; }
    bool cameraIsFacingDown() const { return _cameraIsFacingDown; }

    ZLVARFloorScannerState state() const { return _state; }
    // A different state runs its transition (see the class comment); the current one does nothing.
    void setState(ZLVARFloorScannerState state);

    // The Start button's action: on to scanning.
    void startTapped();
    // For every camera update of the screen (main thread): the facing-down test while scanning, then the
    // floor node's height from the session's current frame.
    void updateWithCameraTransform(const ZLVARCameraTransform& transform);
    // The floor height this scan gives now (metres), taking a new plane reading that differs from the
    // estimate by more than kFloorEstimateTolerance; none while no plane larger than 1 m^2 was seen.
    std::optional<float> estimateFloor();
    // The height of the most recently added or updated plane larger than kMinimumFloorPlaneArea.
    std::optional<float> floorPlaneHeight() const;

    // The scene view's plane callbacks, from any thread (see the class comment).
    void onRendererAddedNode(ZLVARSceneView& view, const std::shared_ptr<ZLVSceneNode>& node,
                             const ZLVARPlaneAnchor& anchor) override;
    void onRendererUpdatedNode(ZLVARSceneView& view, const std::shared_ptr<ZLVSceneNode>& node,
                               const ZLVARPlaneAnchor& anchor) override;

private:
    ZLVARFloorScannerController(const std::shared_ptr<ZLVARSceneView>& sceneView,
                                std::shared_ptr<ZLVARPathConfiguration> configuration);

    void buildInstructionViews();
    void loadScanAnimation();
    void refreshInstructions();
    void enterScanning();
    void leaveScanning();
    void setUpScanningScene();
    void scanningTick(int64_t startMicroseconds);
    void finishScanning();
    using PlaneStep = void (ZLVARFloorScannerController::*)(const ZLVARPlaneAnchor& anchor);
    // Copies the anchor and runs `step` with it on the main thread, when the scan it came in is still on.
    void takePlaneOnMainThread(const ZLVARPlaneAnchor& anchor, PlaneStep step);
    // Whether a plane callback made during scan `generation` still belongs to the scan in progress.
    bool isCurrentScan(uint64_t generation) const;
    void addDetectedPlane(const ZLVARPlaneAnchor& anchor);
    void updateDetectedPlane(const ZLVARPlaneAnchor& anchor);
    // The camera's position in AR space from the session's current frame; none without one.
    std::optional<ZLVSceneVector3> cameraPosition() const;

    std::weak_ptr<ZLVARFloorScannerDelegate> _delegate;
    const std::shared_ptr<ZLVSceneNode> _floorNode;
    const std::weak_ptr<ZLVARSceneView> _arSceneView;
    const std::shared_ptr<ZLVLabel> _instructionsLabel;
    const std::shared_ptr<ZLVImageView> _instructionsImageView;
    const std::shared_ptr<ZLVButton> _instructionsButton;
    const std::shared_ptr<ZLVARDarkGlobe> _darkGlobe;
    std::map<std::string, ZLVARPlaneAnchor> _detectedAnchors;
    std::vector<std::string> _detectedIdentifiers;
    std::optional<float> _estimatedFloorY;
    float _estimatedUserHeight = kInitialUserHeight;
    std::shared_ptr<ZLVRunLoopTimer> _scanningTimer;
    const std::shared_ptr<ZLVARPathConfiguration> _configuration;
    ZLVARFloorScannerState _state = ZLVARFloorScannerState::off;
    std::shared_ptr<ZLVARScanningAnimator> _arScanningAnimator;
    bool _cameraIsFacingDown = true;
    // Counts the scans begun; read by the plane callbacks on the rendering thread, so that a plane of an
    // earlier scan, delivered late, is not taken into this one (its anchors were removed).
    std::atomic<uint64_t> _scanGeneration{0};
};
