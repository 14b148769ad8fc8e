#pragma once

#include <cstdint>
#include <memory>

#include "ar/api/ZLVARControllerDelegate.h"
#include "ar/view/ZLVARDebugControllerDelegate.h"
#include "ar/view/ZLVARFloorScannerDelegate.h"
#include "ar/view/ZLVARMarkerControllerDelegate.h"
#include "ar/view/ZLVARPortalChangeDelegate.h"
#include "ar/view/ZLVARViewControllerState.h"
#include "platform/ui/controllers/ZLVViewController.h"

class ZLVARCameraDirectionController;
class ZLVARControllerInterface;
class ZLVARDebugController;
class ZLVARDestinationMarkerController;
class ZLVARFloorScannerController;
class ZLVARObjectCollectorController;
class ZLVARPathConfigurationManager;
class ZLVARPathController;
class ZLVARPortalChangeController;
class ZLVARPortalMarkerController;
class ZLVARSceneView;
class ZLVARViewPath;
class ZLVButton;
class ZLVLabel;
class ZLVView;

// The full-screen augmented-reality route screen: the AR session's camera view with the route on the
// floor. It owns one of each AR view component and moves them together through its state:
//
//   off -> scanning            each time the view appears while off
//   scanning -> displayingPath the floor scanner finishes
//   displayingPath <-> changingPortal, changingPortal -> scanning   the portal change controller
//   displayingPath -> destinationReached                            the destination sign's arrival
//
// Setting the state it has does nothing; entering off or error tears the screen down. Routes are stored
// in the components in every state, so path display begins with the latest route at once.
//
// Tear-down (listener removed, AR controller stopped, every component's timer invalidated, signs and
// contact sphere out of the scene) runs whenever the screen leaves for good: its close button, a
// dismissal by anyone else, entering off or error, and its end. It runs once per showing; the screen is
// meant to be presented once (the presenters make a new one each time).
//
// The camera starts only when the camera is authorised, checked at each appearance: the presenters ask
// first, but the user may withdraw the permission meanwhile.
//
// The AR controller's callbacks come on any thread and move to the main queue holding the screen
// weakly; everything else runs on the main thread and its loop's timers. Made with make_shared (the
// components hold the screen weakly as their delegate).
class ZLVARViewController : public ZLVViewController,
                            public ZLVARControllerDelegate,
                            public ZLVARFloorScannerDelegate,
                            public ZLVARPortalChangeDelegate,
                            public ZLVARMarkerControllerDelegate,
                            public ZLVARDebugControllerDelegate {
public:
    static constexpr const char* kDismissButtonIdentifier = "map-widget-path-finding-ar-cancel-button";
    static constexpr double kDismissButtonSize = 60.0;  // points
    static constexpr double kDismissButtonInset = 16.0; // points from the bottom and trailing edges

    // `arController`: the public AR controller to follow; none takes the entry object's when needed.
    explicit ZLVARViewController(std::shared_ptr<ZLVARControllerInterface> arController = nullptr);
    ~ZLVARViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    ZLVARViewControllerState state() const { return _state; }
    // A different state runs its transition (see the class comment).
    void setState(ZLVARViewControllerState state) override;

    // The public AR controller in use; none when the entry object has none (library off).
    std::shared_ptr<ZLVARControllerInterface> arController() const;

    // The listener operations the screen implements; from any thread.
    bool respondsTo(Operation operation) const override;
    void onARControllerUpdatedPath(const std::shared_ptr<ZLVARPath>& path) override;
    void onARControllerUpdatedCameraTransform(const ZLVARCameraTransform& transform, double timestamp,
                                              int32_t state, int32_t stateReason) override;

    void floorScannerDidFinishScanning(ZLVARFloorScannerController& scanner) override;
    void placeNodeOnFloor(const std::shared_ptr<ZLVSceneNode>& node) override;
    void markerControllerReachedDestination(ZLVARMarkerController& controller) override;

    // The given route in every component at once, on the calling (main) thread.
    void useDebugPath(const std::shared_ptr<const ZLVARViewPath>& path) override;
    // The close button's action: the presenter dismisses the screen (animated), which tears it down.
    void dismissButtonTapped();
    // The destination card's OK: hides the card; the state stays.
    void dismissDestinationButton();
    // Stops the session and every component (see the class comment); a second call does nothing until
    // the screen is shown again.
    void tearDown() override;
    // The appearance steps again (the debug tools' restart after a change of configuration).
    void runAppearanceSteps() override;

    const std::shared_ptr<ZLVARSceneView>& arSceneView() const { return _arSceneView; }
    const std::shared_ptr<ZLVButton>& dismissButton() const { return _dismissButton; }
    const std::shared_ptr<ZLVView>& destinationView() const { return _destinationView; }
    const std::shared_ptr<ZLVLabel>& destinationLabel() const { return _destinationLabel; }
    const std::shared_ptr<ZLVButton>& destinationDismissButton() const { return _destinationDismissButton; }
    const std::shared_ptr<ZLVARPathConfigurationManager>& pathConfigurationManager() const {
        return _pathConfigurationManager;
    }
    const std::shared_ptr<ZLVARPathController>& pathController() const { return _pathController; }
    const std::shared_ptr<ZLVARFloorScannerController>& floorScannerController() const {
        return _floorScannerController;
    }
    const std::shared_ptr<ZLVARPortalChangeController>& portalChangeController() const {
        return _portalChangeController;
    }
    const std::shared_ptr<ZLVARDestinationMarkerController>& destinationMarkerController() const {
        return _destinationMarkerController;
    }
    const std::shared_ptr<ZLVARPortalMarkerController>& portalMarkerController() const {
        return _portalMarkerController;
    }
    const std::shared_ptr<ZLVARObjectCollectorController>& objectCollectorController() const {
        return _objectCollectorController;
    }
    const std::shared_ptr<ZLVARCameraDirectionController>& cameraDirectionController() const {
        return _cameraDirectionController;
    }
    const std::shared_ptr<ZLVARDebugController>& debugController() const { return _debugController; }

private:
    void setUpSceneView();
    void setUpDismissButton();
    void setUpDestinationView();
    void wireDelegates();
    std::shared_ptr<ZLVARViewController> self();
    // The component steps the states share.
    void stopPathController();
    void stopMarkers(bool removeDestinationMarker);
    void stopCoinGame();

    ZLVARViewControllerState _state = ZLVARViewControllerState::off;
    const std::shared_ptr<ZLVARControllerInterface> _givenARController;
    const std::shared_ptr<ZLVARSceneView> _arSceneView;
    const std::shared_ptr<ZLVButton> _dismissButton;
    const std::shared_ptr<ZLVView> _destinationView;
    const std::shared_ptr<ZLVLabel> _destinationLabel;
    const std::shared_ptr<ZLVButton> _destinationDismissButton;
    const std::shared_ptr<ZLVARPathConfigurationManager> _pathConfigurationManager;
    std::shared_ptr<ZLVARFloorScannerController> _floorScannerController;
    std::shared_ptr<ZLVARPathController> _pathController;
    std::shared_ptr<ZLVARPortalChangeController> _portalChangeController;
    std::shared_ptr<ZLVARDestinationMarkerController> _destinationMarkerController;
    std::shared_ptr<ZLVARPortalMarkerController> _portalMarkerController;
    std::shared_ptr<ZLVARObjectCollectorController> _objectCollectorController;
    std::shared_ptr<ZLVARCameraDirectionController> _cameraDirectionController;
    std::shared_ptr<ZLVARDebugController> _debugController;
    // The AR controller the screen registered with and started at its last showing; none once torn down.
    std::shared_ptr<ZLVARControllerInterface> _runningARController;
};
