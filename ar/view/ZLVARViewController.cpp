/*
 * Runs the AR route screen as a state machine over a set of components that it builds in its
 * constructor and links to itself once its view loads. Each appearance registers the screen with
 * the AR controller and starts it if the camera is allowed; from then on routes and camera
 * positions arrive as callbacks, hop to the main queue and are handed on to the components.
 * setState decides which components run, with the stop helpers shared between the states. The
 * controller remembered at appearance links the showing to its tear-down, which has to use that
 * same object.
 */
#include "ar/view/ZLVARViewController.h"

#include <utility>

#include "api/ZLVMainQueueDispatch.h"
#include "api/Zelvor.h"
#include "ar/api/ZLVARCameraTransform.h"
#include "ar/api/ZLVARController.h"
#include "ar/api/ZLVARControllerInterface.h"
#include "ar/api/ZLVARPath.h"
#include "ar/view/ZLVARCameraDirectionController.h"
#include "ar/view/ZLVARDebugController.h"
#include "ar/view/ZLVARDestinationMarkerController.h"
#include "ar/view/ZLVARFloorScannerController.h"
#include "ar/view/ZLVARObjectCollectorController.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARPathController.h"
#include "ar/view/ZLVARPathViewPath.h"
#include "ar/view/ZLVARPortalChangeController.h"
#include "ar/view/ZLVARPortalMarkerController.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "platform/ui/scene/ZLVScene.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

namespace {

constexpr double kDestinationCardWidth = 280.0;       // points
constexpr double kDestinationCardHeight = 150.0;      // points
constexpr double kDestinationCardCornerRadius = 40.0; // points
constexpr double kDestinationCardInset = 20.0;        // points from the card's leading and trailing edges
// Measured from the top of the 150-point card, whose centre is at 75: the label's centre lies at
// 75 - 25 = 50 and the button's at 75 + 45 = 120. With its height of 44 the button covers 98 to
// 142, just under the separator at 95 to 97. A change to one of these numbers has to keep the
// others in step.
constexpr double kLabelCentreAbove = 25.0;            // points above the card's centre
constexpr double kButtonCentreBelow = 45.0;           // points below the card's centre
constexpr double kDestinationCardFontSize = 20.0;     // points
constexpr double kDismissButtonHeight = 44.0;         // points: a touch target, under the separator
constexpr ZLVRect kSeparatorFrame{0, 95, 280, 2};     // points, in the card

// Whether the user lets the camera run now.
bool cameraIsAuthorized() {
    // Only reads the permission and does not ask for it; a status other than authorized, including
    // one not decided yet, counts as no.
    return ZLVCaptureDevice::authorizationStatusForMediaType(ZLVCaptureDevice::kMediaTypeVideo) ==
           ZLVCaptureDevice::authorized;
}

} // namespace

ZLVARViewController::ZLVARViewController(std::shared_ptr<ZLVARControllerInterface> arController)
    : _givenARController(std::move(arController)), _arSceneView(std::make_shared<ZLVARSceneView>(ZLVRect{})),
      _dismissButton(std::make_shared<ZLVButton>(ZLVButton::ButtonType::custom)),
      _destinationView(std::make_shared<ZLVView>(ZLVRect{})),
      _destinationLabel(std::make_shared<ZLVLabel>(ZLVRect{})),
      _destinationDismissButton(std::make_shared<ZLVButton>(ZLVRect{})),
      _pathConfigurationManager(std::make_shared<ZLVARPathConfigurationManager>()) {
    ZLVFontRegistration::registerScreenFonts();
    // One configuration is read here and shared by the scanner, the path and the destination sign,
    // so all three work from the same settings.
    const auto configuration = _pathConfigurationManager->currentConfiguration();
    // Has to be made before the path controller and the debug controller, which both take its
    // floor node.
    _floorScannerController = ZLVARFloorScannerController::make(_arSceneView, configuration);
    _pathController =
        std::make_shared<ZLVARPathController>(_floorScannerController->floorNode(), configuration);
    // Passes on the controller given to the constructor, which may be null, and not the result of
    // arController().
    _portalChangeController = std::make_shared<ZLVARPortalChangeController>(_arSceneView, _givenARController);
    _destinationMarkerController =
        std::make_shared<ZLVARDestinationMarkerController>(configuration, _givenARController);
    _portalMarkerController = std::make_shared<ZLVARPortalMarkerController>();
    _objectCollectorController = ZLVARObjectCollectorController::make(_arSceneView);
    _cameraDirectionController = std::make_shared<ZLVARCameraDirectionController>(_arSceneView);
    _debugController =
        std::make_shared<ZLVARDebugController>(_arSceneView, _floorScannerController->floorNode());
    setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
}

// In a destructor the virtual call resolves to this class's own tearDown. Nothing on that route
// may use self(), because shared_from_this throws once the last owner has gone.
ZLVARViewController::~ZLVARViewController() {
    // The end of the screen is a departure too: nothing of it may keep the session or a timer going.
    tearDown();
}

std::shared_ptr<ZLVARViewController> ZLVARViewController::self() {
    // Needs a shared pointer that already owns the screen, so it cannot be used in the
    // constructor; this is why the button actions and delegates are set up in viewDidLoad.
    return std::static_pointer_cast<ZLVARViewController>(shared_from_this());
}

std::shared_ptr<ZLVARControllerInterface> ZLVARViewController::arController() const {
    if (_givenARController) {
        return _givenARController;
    }
    // Asked anew at each call, so two calls may give different objects. viewDidAppear therefore
    // keeps the one it used for the later tear-down.
    return Zelvor::shared()->arController();
}

void ZLVARViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::black());
    // The camera view is added first, so the close button and the destination card, added after
    // it, lie on top of it.
    setUpSceneView();
    setUpDismissButton();
    setUpDestinationView();
    wireDelegates();
}

void ZLVARViewController::setUpSceneView() {
    const auto controller = arController();
    // Without a controller there is no session to show: the scene view stays out of the view tree
    // and the black background remains.
    if (!controller) {
        return;
    }
    _arSceneView->setSession(controller->arSession());
    view()->addSubview(_arSceneView);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*_arSceneView, {}, false);
    _arSceneView->setAutoenablesDefaultLighting(true);
}

void ZLVARViewController::setUpDismissButton() {
    view()->addSubview(_dismissButton);
    _dismissButton->setAccessibilityIdentifier(kDismissButtonIdentifier);
    _dismissButton->setImage(ZLVImageZelvor::zlv_imageNamed("ar-close-button"), ZLVControl::State::normal);
    // The action holds the screen weakly because the screen owns the button: a strong pointer
    // would close a cycle, and the destructor with its tear-down would never run.
    _dismissButton->addTarget(
        this,
        [weakSelf = std::weak_ptr(self())](ZLVControl&) {
            if (const auto screen = weakSelf.lock()) {
                screen->dismissButtonTapped();
            }
        },
        ZLVControl::Events::touchUpInside);
    ZLVViewZelvor::zlv_addBottomConstraintToSuperviewWithConstant(*_dismissButton, kDismissButtonInset,
                                                                  false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*_dismissButton, kDismissButtonInset,
                                                                    false);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*_dismissButton, kDismissButtonSize);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*_dismissButton, kDismissButtonSize);
}

void ZLVARViewController::setUpDestinationView() {
    _destinationView->setBackgroundColor(ZLVColor{0.0, 0.0, 0.0, 0.4});
    _destinationView->layer()->setCornerRadius(kDestinationCardCornerRadius);
    // Built once and kept hidden; entering destinationReached reveals it.
    _destinationView->setHidden(true);
    view()->addSubview(_destinationView);
    ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*_destinationView, kDestinationCardWidth);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*_destinationView, kDestinationCardHeight);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*_destinationView, 0.0);
    ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*_destinationView, 0.0);

    _destinationLabel->setText(ZLVStrings::stringForKey("You have reached your destination"));
    _destinationLabel->setTextColor(ZLVColor::white());
    _destinationLabel->setFont(ZLVFont::boldSystemFontOfSize(kDestinationCardFontSize));
    _destinationLabel->setTextAlignment(ZLVTextAlignment::center);
    // Zero lifts the limit on lines, so a long translation can wrap within the 240 points left
    // between the insets (280 - 2 * 20).
    _destinationLabel->setNumberOfLines(0);
    _destinationView->addSubview(_destinationLabel);
    ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(*_destinationLabel, kDestinationCardInset,
                                                                   false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*_destinationLabel, kDestinationCardInset,
                                                                    false);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*_destinationLabel, 0.0);
    // The constant counts downwards from the centre, so an offset above it has to be negative.
    ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*_destinationLabel, -kLabelCentreAbove);

    _destinationDismissButton->setTitle(ZLVStrings::stringForKey("OK"), ZLVControl::State::normal);
    _destinationDismissButton->setTitleColor(ZLVColor::white(), ZLVControl::State::normal);
    _destinationDismissButton->titleLabel().setFont(ZLVFont::boldSystemFontOfSize(kDestinationCardFontSize));
    _destinationDismissButton->addTarget(
        this,
        [weakSelf = std::weak_ptr(self())](ZLVControl&) {
            if (const auto screen = weakSelf.lock()) {
                screen->dismissDestinationButton();
            }
        },
        ZLVControl::Events::touchUpInside);
    _destinationView->addSubview(_destinationDismissButton);
    ZLVViewZelvor::zlv_addLeadingConstraintToSuperviewWithConstant(*_destinationDismissButton,
                                                                   kDestinationCardInset, false);
    ZLVViewZelvor::zlv_addTrailingConstraintToSuperviewWithConstant(*_destinationDismissButton,
                                                                    kDestinationCardInset, false);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*_destinationDismissButton, 0.0);
    ZLVViewZelvor::zlv_addCenterVerticalConstraintWithConstant(*_destinationDismissButton,
                                                               kButtonCentreBelow);
    // The toolkit's button has no height of its own: without one, "OK" would stand 0 high.
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*_destinationDismissButton, kDismissButtonHeight);

    // A fixed frame is enough here, without constraints, because the card's own size is fixed and
    // the separator spans its whole width of 280.
    auto separator = std::make_shared<ZLVView>(kSeparatorFrame);
    separator->setBackgroundColor(ZLVColor{0.0, 0.0, 0.0, 0.2});
    _destinationView->addSubview(separator);
}

void ZLVARViewController::wireDelegates() {
    const auto screen = self();
    _floorScannerController->setDelegate(screen);
    _portalChangeController->setDelegate(screen);
    _portalMarkerController->setDelegate(screen);
    _destinationMarkerController->setDelegate(screen);
    _debugController->setDelegate(screen);
}

void ZLVARViewController::viewDidAppear(bool animated) {
    ZLVViewController::viewDidAppear(animated);
    if (const auto controller = arController()) {
        // Registered before the start, so that updates sent from the first moment on reach the
        // screen.
        controller->addListener(self());
        // Remembered even when the camera stays off, since the listener has been added in either
        // case and tearDown must remove it.
        _runningARController = controller;
        // The presenters ask for the camera, but the user may have withdrawn it since.
        if (cameraIsAuthorized()) {
            controller->start();
        } else {
            ZLV_LOG_WARNING("%s", "AR screen shown without camera authorisation; the camera stays off");
        }
    }
    // A screen that was only covered comes back in the state it had, for example displayingPath,
    // and does not scan the floor again.
    if (_state == ZLVARViewControllerState::off) {
        setState(ZLVARViewControllerState::scanning);
    }
}

void ZLVARViewController::viewDidDisappear(bool animated) {
    ZLVViewController::viewDidDisappear(animated);
    // Covered by a controller it presents, the screen comes back; without a presenter it has gone.
    if (presentingViewController() == nullptr) {
        tearDown();
    }
}

void ZLVARViewController::setState(ZLVARViewControllerState state) {
    if (state == _state) {
        return;
    }
    // Stored before the components are touched, so a component that asks for the same state during
    // the transition hits the early return above and does not start the transition again.
    _state = state;
    switch (state) {
    case ZLVARViewControllerState::scanning:
        // Whatever belongs to the route display stops before the scanner is set waiting, so the
        // two never run side by side.
        stopPathController();
        _portalChangeController->stop();
        stopMarkers(true);
        stopCoinGame();
        _cameraDirectionController->setIsRunning(false);
        _floorScannerController->setState(ZLVARFloorScannerState::waitingForStart);
        return;
    case ZLVARViewControllerState::displayingPath:
        // The scanner goes off before the route components start. They need no route handed over
        // here, as useDebugPath has already given them the latest one.
        _floorScannerController->setState(ZLVARFloorScannerState::off);
        _pathController->startUpdating();
        _portalChangeController->start();
        _destinationMarkerController->startMonitoring();
        _portalMarkerController->startMonitoring();
        _objectCollectorController->startCollecting();
        if (!_cameraDirectionController->isRunning()) {
            _cameraDirectionController->setIsRunning(true);
        }
        return;
    case ZLVARViewControllerState::changingPortal:
        // Unlike the other states that leave the route display, this one does not stop the portal
        // change controller, because that controller also decides when the screen leaves this
        // state.
        stopPathController();
        stopMarkers(true);
        _floorScannerController->setState(ZLVARFloorScannerState::off);
        stopCoinGame();
        _cameraDirectionController->setIsRunning(false);
        return;
    case ZLVARViewControllerState::destinationReached:
        _portalChangeController->stop();
        stopPathController();
        _floorScannerController->setState(ZLVARFloorScannerState::off);
        stopCoinGame();
        // False leaves the destination sign standing behind the card, while the portal signs are
        // still removed.
        stopMarkers(false);
        _cameraDirectionController->setIsRunning(false);
        // Only dismissDestinationButton hides the card again; the other transitions do not touch
        // it.
        _destinationView->setHidden(false);
        return;
    case ZLVARViewControllerState::off:
    case ZLVARViewControllerState::error:
        // Both states stop the same things but differ afterwards: viewDidAppear begins a new scan
        // from off, not from error.
        tearDown();
        return;
    }
}

void ZLVARViewController::stopPathController() {
    if (const auto& timer = _pathController->pathUpdateTimer()) {
        // Invalidated while the path controller still gives access to it; once the pointer is
        // cleared below, the timer could no longer be reached from here.
        timer->invalidate();
    }
    _pathController->setPathUpdateTimer(nullptr);
    _pathController->clear();
}

void ZLVARViewController::stopMarkers(bool removeDestinationMarker) {
    // The destination sign listens to the controller the screen follows while the path shows.
    if (_runningARController) {
        // Works only while _runningARController is set, so tearDown must call this method before
        // it resets that pointer.
        _runningARController->removeListener(_destinationMarkerController);
    }
    _destinationMarkerController->stopMonitoring(removeDestinationMarker);
    _portalMarkerController->stopMonitoring(true);
}

void ZLVARViewController::stopCoinGame() {
    _objectCollectorController->contactNode()->removeFromParentNode();
    // The scene view may have no scene yet, and then there is no physics world to detach from.
    // With the empty delegate, contacts are no longer reported to the coin game.
    if (const auto& scene = _arSceneView->getScene()) {
        scene->getPhysicsWorld().setContactDelegate({});
    }
}

void ZLVARViewController::tearDown() {
    if (_runningARController) {
        // None while the screen ends: the AR controller drops a listener that has gone by itself.
        if (const auto screen = std::static_pointer_cast<ZLVARViewController>(weak_from_this().lock())) {
            _runningARController->removeListener(screen);
        }
        // The source of the updates is stopped before the components that use them. It is the
        // remembered controller, not arController(), which might by now return another object or
        // none. The component stops below run even if the screen never appeared.
        _runningARController->stop();
    }
    _portalChangeController->stop();
    stopPathController();
    _floorScannerController->setState(ZLVARFloorScannerState::off);
    stopMarkers(true);
    stopCoinGame();
    // Comes last because stopMarkers still needs the controller to remove the destination sign's
    // listener.
    _runningARController.reset();
}

bool ZLVARViewController::respondsTo(Operation operation) const {
    // A further callback overridden in this class has to be named here too, or the screen reports
    // that it does not handle it.
    return operation == Operation::ARControllerUpdatedPath ||
           operation == Operation::ARControllerUpdatedCameraTransform;
}

void ZLVARViewController::onARControllerUpdatedPath(const std::shared_ptr<ZLVARPath>& path) {
    // The block owns a reference to the path, which keeps it alive until the main queue gets to
    // it. The screen is held weakly, so a waiting block does not prolong its life; the lock inside
    // then keeps it alive until the block ends.
    ZLVDispatchAsyncOnMainQueue([weakSelf = std::weak_ptr(self()), path] {
        const auto screen = weakSelf.lock();
        if (!screen) {
            return;
        }
        // A null path is passed on as null to the components and the map, so the end of a route
        // reaches them like a new one.
        const std::shared_ptr<const ZLVARViewPath> viewPath = path ? ZLVARPathViewPath::make(path) : nullptr;
        screen->useDebugPath(viewPath);
        // A map widget the debug tools hold mirrors the route.
        if (const auto& widget = screen->_debugController->mapWidgetViewController()) {
            const auto& map = widget->mapViewController();
            map->setCurrentPath(path ? path->originalPath() : nullptr);
            // Reads the path back from the map, so it has to follow setCurrentPath; before it, the
            // previous route would be drawn.
            map->updatePathOnMap(map->currentPath());
        }
    });
}

void ZLVARViewController::onARControllerUpdatedCameraTransform(const ZLVARCameraTransform& transform,
                                                               double timestamp, int32_t state,
                                                               int32_t stateReason) {
    (void)timestamp;
    (void)state;
    (void)stateReason;
    // The transform is captured by value, because the reference is only good during the callback
    // and the block runs later. The timestamp and both state values are ignored, so transforms are
    // passed on whatever these say.
    ZLVDispatchAsyncOnMainQueue([weakSelf = std::weak_ptr(self()), transform] {
        const auto screen = weakSelf.lock();
        if (!screen) {
            return;
        }
        screen->_floorScannerController->updateWithCameraTransform(transform);
        screen->_objectCollectorController->setCameraTransform(transform);
        // Keeps the contact sphere at the camera, so walking moves it through the scene. This goes
        // on in every screen state, even while stopCoinGame has the sphere out of the scene.
        screen->_objectCollectorController->contactNode()->setPosition(
            {static_cast<float>(transform.getXPosition()), static_cast<float>(transform.getYPosition()),
             static_cast<float>(transform.getZPosition())});
    });
}

void ZLVARViewController::floorScannerDidFinishScanning(ZLVARFloorScannerController& scanner) {
    (void)scanner;
    setState(ZLVARViewControllerState::displayingPath);
}

void ZLVARViewController::placeNodeOnFloor(const std::shared_ptr<ZLVSceneNode>& node) {
    const auto& floor = _floorScannerController->floorNode();
    // A node that already lies on the floor is left alone, so repeated calls do not add it again.
    if (node->getParent() != floor) {
        floor->addChildNode(node);
    }
}

void ZLVARViewController::markerControllerReachedDestination(ZLVARMarkerController& controller) {
    (void)controller;
    // The transition runs inside the marker controller's own call: stopMonitoring is called on
    // both marker controllers before this returns, so the caller must expect to be stopped by
    // then.
    setState(ZLVARViewControllerState::destinationReached);
}

void ZLVARViewController::useDebugPath(const std::shared_ptr<const ZLVARViewPath>& path) {
    // Real routes come through here as well as debug ones. The five components share one const
    // object, so none can change the route for the others, and the screen's state stays as it is.
    _pathController->setPath(path);
    _portalChangeController->setPath(path);
    _cameraDirectionController->setPath(path);
    _destinationMarkerController->setPath(path);
    _portalMarkerController->setPath(path);
}

void ZLVARViewController::runAppearanceSteps() {
    // Repeats the registration and the camera start too. A new scan begins only from off, and
    // tearDown alone does not change the state, so a caller that wants a rescan has to set off
    // first.
    viewDidAppear(false);
}

void ZLVARViewController::dismissButtonTapped() {
    ZLVViewController* presenter = presentingViewController();
    // A screen that nobody presents cannot be dismissed, so the tap does nothing.
    if (presenter == nullptr) {
        return;
    }
    // Tear-down waits for the completion, so the session is not stopped by the tap itself while
    // the animation runs. If the dismissal has already released the screen, the lock fails and the
    // destructor has done the work.
    presenter->dismissViewControllerAnimated(true, [weakSelf = std::weak_ptr(self())] {
        if (const auto screen = weakSelf.lock()) {
            screen->tearDown();
        }
    });
}

void ZLVARViewController::dismissDestinationButton() {
    // The state remains destinationReached, and setState ignores a state it already has, so a
    // second arrival report does not bring the card back.
    _destinationView->setHidden(true);
}
