// The AR screen on the stand-ins, presented in a window on the main loop's virtual clock, following a
// recording AR controller whose session replays a walk of the sample mall from TOMMY HILFIGER on level 1
// to kangpule on level 3 through the lift: the state machine from scanning to the path, the lift's card
// and the destination card; showing again after a controller presented over it; the close button's
// reach; the tear-down on every departure. Then the welcome popup's buttons and its camera check.
#include "ar/view/ZLVARViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ARSampleMallFixtures.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVAppStateManagerInterface.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "ar/api/ZLVARCameraTransform.h"
#include "ar/api/ZLVARControllerInterface.h"
#include "ar/api/ZLVARUserInterfaceConfiguration.h"
#include "ar/view/ZLVARCameraDirectionController.h"
#include "ar/view/ZLVARDestinationMarkerController.h"
#include "ar/view/ZLVARFloorScannerController.h"
#include "ar/view/ZLVARMarker.h"
#include "ar/view/ZLVARObjectCollectorController.h"
#include "ar/view/ZLVARPathController.h"
#include "ar/view/ZLVARPortalChangeController.h"
#include "ar/view/ZLVARPortalMarkerController.h"
#include "ar/view/ZLVARViewPathLayer.h"
#include "ar/view/ZLVARWelcomeViewController.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "platform/application/ZLVApplicationNotifications.h"
#include "platform/ar/ZLVARConfiguration.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/notifications/ZLVNotificationCenter.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/scene/ZLVSceneTopDownLayout.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/LaidOutWell.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/kit/ZLVPredefinedPopup.h"

namespace {

using namespace arfixtures;
using State = ZLVARViewControllerState;

constexpr double kStart = 1'700'000'000.0; // seconds since 1970
constexpr double kRate = 10.0;             // frames a second

// The public AR controller as the screen sees it: listeners held weakly, start running the session with
// tracking reset as the real one does, stop pausing it; every call counted, and every frame of the
// session, whose delegate it is as the real one is. Its card icons are the test's to set (none at first).
class RecordingARController : public ZLVARControllerInterface, public ZLVARSessionDelegate {
public:
    explicit RecordingARController(std::shared_ptr<ZLVReplayARSession> session)
        : _session(std::move(session)) {}

    void addListener(const std::shared_ptr<ZLVARControllerDelegate>& listener) override {
        ++adds;
        if (!isListening(listener.get())) {
            _listeners.push_back(listener);
        }
    }
    void removeListener(const std::shared_ptr<ZLVARControllerDelegate>& listener) override {
        std::erase_if(_listeners, [&](const auto& held) { return held.lock() == listener; });
    }
    void start() override {
        ++starts;
        _session->run(ZLVARConfiguration{}, ZLVReplayARSession::kRunOptionResetTracking);
    }
    void stop() override {
        ++stops;
        _session->pause();
    }
    bool isARReady() const override { return true; }
    bool isARSupported() const override { return true; }
    std::shared_ptr<ZLVReplayARSession> arSession() const override { return _session; }
    void setArSession(std::shared_ptr<ZLVReplayARSession> session) override { _session = std::move(session); }
    std::shared_ptr<ZLVARUserInterfaceConfiguration> userInterfaceConfiguration() const override {
        return _icons;
    }
    void setUserInterfaceConfiguration(std::shared_ptr<ZLVARUserInterfaceConfiguration> icons) override {
        _icons = std::move(icons);
    }
    void onARSessionFrame(const ZLVARSessionFrame&) override { ++frames; }

    bool isListening(const ZLVARControllerDelegate* listener) const {
        return std::any_of(_listeners.begin(), _listeners.end(),
                           [&](const auto& held) { return held.lock().get() == listener; });
    }
    // The path session's state to every listener that takes it, as the engine's queue does.
    void announcePathSessionState(ZLVPathSessionState state) {
        for (const auto& held : std::vector(_listeners)) {
            if (const auto listener = held.lock();
                listener && listener->respondsTo(
                                ZLVARControllerDelegate::Operation::ARControllerUpdatedPathSessionState)) {
                listener->onARControllerUpdatedPathSessionState(state);
            }
        }
    }

    int adds = 0;
    int starts = 0;
    int stops = 0;
    int frames = 0;

private:
    std::shared_ptr<ZLVReplayARSession> _session;
    std::shared_ptr<ZLVARUserInterfaceConfiguration> _icons;
    std::vector<std::weak_ptr<ZLVARControllerDelegate>> _listeners;
};

ZLVARCameraTransform transformOf(const ZLVARSessionFrame& frame) {
    const auto& m = frame.matrix;
    return ZLVARCameraTransform(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                                m[12], m[13], m[14], m[15]);
}

// For people: the camera view's stand-in picture of the screen and the scene under the floor node seen
// from above, at one of its states.
void writeStatePictures(ZLVARViewController& screen, const std::string& name, const TempFolder& scratch) {
    screen.view()->layoutIfNeeded();
    const std::string view = testPicturePath("ar-screen-" + name, scratch);
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*screen.view(), view));
    EXPECT_GT(SnapshotPicture::read(view).width, 0);
    const auto& floor = *screen.floorScannerController()->floorNode();
    if (!floor.getChildNodes().empty()) {
        EXPECT_TRUE(ZLVSnapshotCanvas::snapshotSceneFromAbove(
            ZLVSceneTopDownLayout::make(floor, 30.0),
            testPicturePath("ar-screen-" + name + "-above", scratch)));
    }
}

// A floor plane 3 m by 3 m at the tracking origin's height.
ZLVARPlaneAnchor floorPlane() {
    ZLVARPlaneAnchor anchor;
    anchor.identifier = "floor";
    anchor.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    anchor.extent = {3.0, 0.0, 3.0};
    return anchor;
}

bool timerRuns(const std::shared_ptr<ZLVRunLoopTimer>& timer) {
    return timer && timer->isValid();
}

class ARViewControllerTest : public ARPathSceneTest {
protected:
    // The entry object reads the camera's status once, when made: made here, before any test sets it
    // (and before a test's loop is installed).
    static void SetUpTestSuite() {
        ZLVCaptureDevice::resetSystem();
        Zelvor::shared();
    }
    void SetUp() override {
        ARPathSceneTest::SetUp();
        ZLVCaptureDevice::resetSystem();
        ZLVCaptureDevice::setAuthorizationStatus(ZLVCaptureDevice::kMediaTypeVideo,
                                                 ZLVCaptureDevice::authorized);
        window = std::make_shared<ZLVWindow>(ZLVRect{0.0, 0.0, 390.0, 844.0});
        host = std::make_shared<ZLVViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        expectLaidOutWell(*window, "as the test ends");
        screen.reset();
        host.reset();
        window.reset();
        ZLVCaptureDevice::resetSystem();
        ARPathSceneTest::TearDown();
    }

    // The walk through the lift, its frames with a floor plane in the second, and the screen presented
    // over it (not yet shown).
    void makeWalk() {
        const auto walk = sampleMallRoutes().walk(4, "TOMMY HILFIGER", "kangpule");
        ASSERT_TRUE(walk.found) << walk.reason;
        route = std::make_unique<MallRoute>(*walk.route);
        auto frames = ZLVReplayARSession::generateWalk(route->waypoints(), walk_simulator::kWalkingSpeed,
                                                       kRate, kStart);
        ASSERT_GT(frames.size(), 2u);
        frames[1].planes.push_back(floorPlane());
        session = std::make_shared<ZLVReplayARSession>(std::move(frames));
        controller = std::make_shared<RecordingARController>(session);
        session->setDelegate(controller);
        screen = std::make_shared<ZLVARViewController>(controller);
    }
    void present() {
        host->presentViewController(screen, false);
        loop->runUntilIdle();
        expectLaidOutWell(*window, "as the screen shows");
    }
    double walked() const {
        const auto& frame = session->getCurrentFrame();
        return frame ? walk_simulator::kWalkingSpeed * (frame->timestamp - kStart) : 0.0;
    }
    // One frame to the screen, as the AR controller hands it on, with its planes through the view.
    bool deliverFrame() {
        if (!session->deliverNextFrame()) {
            return false;
        }
        screen->arSceneView()->renderFrame();
        screen->onARControllerUpdatedCameraTransform(transformOf(*session->getCurrentFrame()), 0.0, 2, 0);
        return true;
    }
    // A second of the walk: its frames, the route from the last of them, then the second on the clock.
    bool walkOneSecond() {
        for (int frame = 0; frame < static_cast<int>(kRate); ++frame) {
            if (!deliverFrame()) {
                return false;
            }
        }
        const auto path = route->arPathAhead(walked());
        if (!path) {
            return false;
        }
        screen->onARControllerUpdatedPath(path);
        loop->advance(1.0);
        return true;
    }
    // Start, then the floor plane, then the scan's end.
    void scanTheFloor() {
        screen->floorScannerController()->startTapped();
        ASSERT_TRUE(deliverFrame());
        ASSERT_TRUE(deliverFrame());
        for (int second = 0; second < 10 && screen->state() == State::scanning; ++second) {
            loop->advance(1.0);
        }
        ASSERT_EQ(screen->state(), State::displayingPath);
    }
    // On from the path's start until the lift's card shows.
    void walkToThePortalCard() {
        scanTheFloor();
        while (screen->state() != State::changingPortal) {
            ASSERT_TRUE(walkOneSecond()) << "the walk ended before the lift";
        }
    }
    // Route objects under the floor node: anything there but the two signs.
    bool routeDrawn() const {
        const auto& destination = screen->destinationMarkerController()->marker();
        const auto& portal = screen->portalMarkerController()->marker();
        const auto& children = screen->floorScannerController()->floorNode()->getChildNodes();
        return std::any_of(children.begin(), children.end(), [&](const auto& child) {
            return child != std::static_pointer_cast<ZLVSceneNode>(destination) &&
                   child != std::static_pointer_cast<ZLVSceneNode>(portal);
        });
    }
    // The path controller holds no route and no layer holds a drawing (objects fading out may still be
    // in the scene for the length of their fade).
    bool routeCleared() const {
        const auto& layers = screen->pathController()->pathLayers();
        return screen->pathController()->path() == nullptr &&
               std::all_of(layers.begin(), layers.end(), [](const auto& layer) {
                   return layer->currentGrid() == nullptr && layer->currentLine() == nullptr;
               });
    }
    // Nothing of the screen runs on the loop: every component's timer is gone or invalid.
    void expectNoTimer() const {
        EXPECT_FALSE(timerRuns(screen->pathController()->pathUpdateTimer()));
        EXPECT_FALSE(timerRuns(screen->portalChangeController()->portalChangeDetectionTimer()));
        EXPECT_FALSE(timerRuns(screen->destinationMarkerController()->monitoringTimer()));
        EXPECT_FALSE(timerRuns(screen->portalMarkerController()->monitoringTimer()));
        EXPECT_FALSE(timerRuns(screen->floorScannerController()->scanningTimer()));
    }
    void expectTornDown() const {
        EXPECT_FALSE(controller->isListening(screen.get()));
        EXPECT_FALSE(controller->isListening(screen->destinationMarkerController().get()));
        EXPECT_EQ(controller->stops, 1);
        EXPECT_FALSE(session->isRunning()) << "tracking paused";
        expectNoTimer();
        EXPECT_EQ(screen->objectCollectorController()->contactNode()->getParent(), nullptr);
    }

    std::shared_ptr<ZLVWindow> window;
    std::shared_ptr<ZLVViewController> host;
    std::unique_ptr<MallRoute> route;
    std::shared_ptr<ZLVReplayARSession> session;
    std::shared_ptr<RecordingARController> controller;
    std::shared_ptr<ZLVARViewController> screen;
};

TEST_F(ARViewControllerTest, AWalkThroughTheLiftScansThenShowsThePathTheLiftCardAndTheDestinationCard) {
    makeWalk();
    EXPECT_EQ(screen->state(), State::off);
    present();

    // Shown: registered, the controller started with tracking reset, scanning with its instructions.
    EXPECT_TRUE(controller->isListening(screen.get()));
    EXPECT_EQ(controller->starts, 1);
    EXPECT_TRUE(session->isRunning());
    EXPECT_EQ(session->getCurrentFrame(), std::nullopt) << "tracking reset";
    EXPECT_EQ(screen->state(), State::scanning);
    const auto& scanner = *screen->floorScannerController();
    EXPECT_EQ(scanner.state(), ZLVARFloorScannerState::waitingForStart);
    EXPECT_FALSE(scanner.instructionsLabel()->isHidden());
    EXPECT_EQ(scanner.instructionsLabel()->text(), "Point down your camera to the floor to scan");
    EXPECT_FALSE(scanner.instructionsButton()->isHidden());
    EXPECT_FALSE(scanner.instructionsImageView()->isHidden()) << "the scanning animation";
    TempFolder scratch;
    writeStatePictures(*screen, "scanning", scratch);

    // A route while scanning is stored, not drawn.
    screen->onARControllerUpdatedPath(route->arPathAhead(0.0));
    loop->runUntilIdle();
    ASSERT_NE(screen->pathController()->path(), nullptr);
    EXPECT_NE(screen->portalChangeController()->path(), nullptr);
    EXPECT_FALSE(routeDrawn());

    // Start, then the floor: the stored route is drawn at once under the floor node.
    scanTheFloor();
    EXPECT_TRUE(routeDrawn());
    EXPECT_TRUE(timerRuns(screen->pathController()->pathUpdateTimer()));
    EXPECT_TRUE(screen->cameraDirectionController()->isRunning());
    EXPECT_NE(screen->objectCollectorController()->contactNode()->getParent(), nullptr);
    writeStatePictures(*screen, "path", scratch);

    // On through the lift.
    std::vector<State> states{screen->state()};
    bool clearedAtTheCard = false;
    bool closeReachableOverCard = false;
    while (walkOneSecond()) {
        if (screen->state() == states.back()) {
            continue;
        }
        states.push_back(screen->state());
        if (screen->state() == State::changingPortal) {
            clearedAtTheCard = routeCleared() && screen->destinationMarkerController()->path() == nullptr &&
                               screen->portalMarkerController()->path() == nullptr;
            EXPECT_NE(screen->portalChangeController()->path(), nullptr) << "kept for the change";
            EXPECT_NE(screen->cameraDirectionController()->path(), nullptr) << "kept for the change";
            screen->view()->layoutIfNeeded();
            const auto frame = screen->dismissButton()->frame();
            writeStatePictures(*screen, "portal-card", scratch);
            closeReachableOverCard = screen->view()->hitTest({frame.origin.x + frame.size.width / 2,
                                                              frame.origin.y + frame.size.height / 2}) ==
                                     screen->dismissButton().get();
        }
        if (screen->state() == State::displayingPath && states.size() > 2) {
            // Resumed with the latest route reported since the card.
            EXPECT_EQ(screen->pathController()->path(), screen->portalChangeController()->path());
            EXPECT_NE(screen->pathController()->path(), nullptr);
            EXPECT_TRUE(routeDrawn());
        }
    }
    EXPECT_EQ(states,
              (std::vector<State>{State::displayingPath, State::changingPortal, State::displayingPath}));
    EXPECT_TRUE(clearedAtTheCard) << "the card clears the route of the path controller and the markers";
    EXPECT_TRUE(closeReachableOverCard);

    // Arrival at kangpule.
    screen->onARControllerUpdatedPath(route->arPathAhead(route->length() - 1.0));
    loop->advance(1.0);
    controller->announcePathSessionState(ZLVPathSessionStateArrived);
    loop->runUntilIdle();
    ASSERT_EQ(screen->state(), State::destinationReached);
    EXPECT_FALSE(screen->destinationView()->isHidden());
    EXPECT_EQ(screen->destinationLabel()->text(), "You have reached your destination");
    writeStatePictures(*screen, "destination-card", scratch);
    EXPECT_EQ(screen->destinationDismissButton()->titleForState(ZLVControl::State::normal), "OK");
    screen->destinationDismissButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    EXPECT_TRUE(screen->destinationView()->isHidden());
    EXPECT_EQ(screen->state(), State::destinationReached);
    const auto& sign = screen->destinationMarkerController()->marker();
    ASSERT_NE(sign, nullptr) << "the destination sign was placed near the end";
    EXPECT_EQ(sign->getParent(), screen->floorScannerController()->floorNode());
    EXPECT_EQ(screen->objectCollectorController()->contactNode()->getParent(), nullptr) << "no coins";
    EXPECT_FALSE(screen->cameraDirectionController()->isRunning());
    EXPECT_TRUE(screen->cameraDirectionController()->cameraDirectionIndicatorViewLeft()->isHidden());
    EXPECT_TRUE(screen->cameraDirectionController()->cameraDirectionIndicatorViewRight()->isHidden());
    EXPECT_TRUE(routeCleared()) << "the route is gone";
    loop->advance(5.0);
    EXPECT_EQ(screen->state(), State::destinationReached);
}

TEST_F(ARViewControllerTest, ShownAgainAfterAControllerOverItRegistersAndStartsAgainWithoutScanningAgain) {
    makeWalk();
    present();
    scanTheFloor();
    const auto over = std::make_shared<ZLVViewController>();
    over->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    screen->presentViewController(over, false);
    loop->runUntilIdle();
    EXPECT_EQ(controller->stops, 0) << "covered is not gone";
    EXPECT_TRUE(controller->isListening(screen.get()));

    over->dismissViewControllerAnimated(false);
    loop->runUntilIdle();
    EXPECT_EQ(controller->adds, 2 + 1) << "the screen twice, the destination sign once";
    EXPECT_EQ(controller->starts, 2);
    EXPECT_EQ(screen->state(), State::displayingPath);
    EXPECT_EQ(screen->floorScannerController()->state(), ZLVARFloorScannerState::off);
}

TEST_F(ARViewControllerTest, TheCloseButtonStaysOnTopOfTheScanningInstructions) {
    makeWalk();
    present();
    screen->view()->layoutIfNeeded();
    const auto frame = screen->dismissButton()->frame();
    EXPECT_EQ(screen->dismissButton()->accessibilityIdentifier(), "map-widget-path-finding-ar-cancel-button");
    EXPECT_EQ(frame.size.width, 60.0);
    EXPECT_EQ(frame.origin.x + frame.size.width, 390.0 - 16.0);
    EXPECT_FALSE(screen->floorScannerController()->instructionsButton()->isHidden());
    EXPECT_EQ(screen->view()->hitTest({frame.origin.x + 30.0, frame.origin.y + 30.0}),
              screen->dismissButton().get());
}

TEST_F(ARViewControllerTest, ACameraUpdateWithoutAFrameMovesTheCoinSphereButNotTheFloor) {
    makeWalk();
    present();
    const auto before = screen->floorScannerController()->floorNode()->getPosition();
    screen->onARControllerUpdatedCameraTransform(
        ZLVARCameraTransform(1, 0, 0, 3, 0, 1, 0, 1.5, 0, 0, 1, -2, 0, 0, 0, 1), 0.0, 2, 0);
    loop->runUntilIdle();
    const auto after = screen->floorScannerController()->floorNode()->getPosition();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    const auto sphere = screen->objectCollectorController()->contactNode()->getPosition();
    EXPECT_FLOAT_EQ(sphere.x, 3.0F);
    EXPECT_FLOAT_EQ(sphere.y, 1.5F);
    EXPECT_FLOAT_EQ(sphere.z, -2.0F);
    ASSERT_TRUE(screen->objectCollectorController()->cameraTransform().has_value());
}

// Every way the screen leaves for good stops tracking, drops its listeners and leaves no timer.
TEST_F(ARViewControllerTest, EveryDepartureTearsDown) {
    const std::vector<std::pair<std::string, std::function<void()>>> departures{
        {"close button",
         [this] {
             screen->dismissButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
             loop->advance(1.0);
         }},
        {"dismissal by the presenter",
         [this] {
             host->dismissViewControllerAnimated(false);
             loop->runUntilIdle();
         }},
        {"error", [this] { screen->setState(State::error); }},
        {"off", [this] { screen->setState(State::off); }},
    };
    for (const auto& [name, depart] : departures) {
        SCOPED_TRACE(name);
        makeWalk();
        present();
        scanTheFloor();
        ASSERT_TRUE(walkOneSecond());
        ASSERT_TRUE(timerRuns(screen->portalMarkerController()->monitoringTimer()));
        depart();
        expectTornDown();
        if (name == "close button" || name == "dismissal by the presenter") {
            EXPECT_EQ(host->presentedViewController(), nullptr);
        }
        host->dismissViewControllerAnimated(false);
        loop->runUntilIdle();
        EXPECT_EQ(controller->stops, 1) << "torn down once";
        screen.reset();
    }
}

TEST_F(ARViewControllerTest, WithoutCameraAuthorisationTheScreenDoesNotStartTheCamera) {
    ZLVCaptureDevice::setAuthorizationStatus(ZLVCaptureDevice::kMediaTypeVideo, ZLVCaptureDevice::denied);
    makeWalk();
    present();
    EXPECT_EQ(controller->starts, 0);
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(screen->state(), State::scanning);
}

// Once the screen has gone, or shows without the camera permission, nothing of it may run the session:
// it stays paused through the next ten seconds of the walk on the loop, and no frame reaches the AR
// controller.
TEST_F(ARViewControllerTest, NoStepOfTheScreenRunsTheCameraItStoppedOrMayNotUse) {
    const auto close = [this] {
        screen->dismissButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
        loop->advance(1.0);
        ASSERT_EQ(host->presentedViewController(), nullptr);
    };
    const auto startScanning = [this] {
        screen->floorScannerController()->startTapped();
        ASSERT_EQ(screen->floorScannerController()->state(), ZLVARFloorScannerState::scanning);
        ASSERT_TRUE(deliverFrame());
    };
    const std::vector<std::pair<std::string, std::function<void()>>> cases{
        {"closed while waiting for Start",
         [&] {
             present();
             ASSERT_EQ(screen->floorScannerController()->state(), ZLVARFloorScannerState::waitingForStart);
             close();
         }},
        {"closed while scanning",
         [&] {
             present();
             startScanning();
             close();
         }},
        {"closed while the path shows",
         [&] {
             present();
             scanTheFloor();
             ASSERT_TRUE(walkOneSecond());
             close();
         }},
        {"closed at the lift's card",
         [&] {
             present();
             walkToThePortalCard();
             close();
         }},
        {"dismissed by the presenter while scanning",
         [&] {
             present();
             startScanning();
             host->dismissViewControllerAnimated(false);
             loop->runUntilIdle();
         }},
        {"off while scanning",
         [&] {
             present();
             startScanning();
             screen->setState(State::off);
         }},
        {"error while scanning",
         [&] {
             present();
             startScanning();
             screen->setState(State::error);
         }},
        {"shown without the camera after a run, then scanning",
         [&] {
             present();
             startScanning();
             close();
             ZLVCaptureDevice::setAuthorizationStatus(ZLVCaptureDevice::kMediaTypeVideo,
                                                      ZLVCaptureDevice::denied);
             screen = std::make_shared<ZLVARViewController>(controller);
             present();
             ASSERT_EQ(screen->state(), State::scanning);
             EXPECT_FALSE(session->isRunning()) << "waiting for Start";
             screen->floorScannerController()->startTapped();
             ASSERT_EQ(screen->floorScannerController()->state(), ZLVARFloorScannerState::scanning);
         }},
    };
    for (const auto& [name, stopHere] : cases) {
        SCOPED_TRACE(name);
        ZLVCaptureDevice::setAuthorizationStatus(ZLVCaptureDevice::kMediaTypeVideo,
                                                 ZLVCaptureDevice::authorized);
        makeWalk();
        stopHere();
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_FALSE(session->isRunning());
        ASSERT_GE(session->getFrameCount() - session->getPosition(), static_cast<size_t>(10 * kRate))
            << "ten seconds of the walk are left to play";
        const int frames = controller->frames;
        const size_t position = session->getPosition();
        session->deliverOnMainLoop(loop);
        std::optional<int> runningAfter; // seconds
        for (int second = 1; second <= 10 && !runningAfter; ++second) {
            loop->advance(1.0);
            if (session->isRunning()) {
                runningAfter = second;
            }
        }
        EXPECT_EQ(runningAfter, std::nullopt) << "the session ran again after that many seconds";
        EXPECT_EQ(controller->frames, frames) << "no frame reached the AR controller";
        EXPECT_EQ(session->getPosition(), position);
        session->deliverOnMainLoop(nullptr);
        host->dismissViewControllerAnimated(false);
        loop->runUntilIdle();
        screen.reset();
    }
}

// The lift's card takes its icon from the configuration of the AR controller the screen follows.
TEST_F(ARViewControllerTest, TheLiftCardShowsTheIconsOfTheScreensOwnController) {
    const auto ownLiftIcon = ZLVARUserInterfaceConfiguration::make();
    ownLiftIcon->setPortalChangeLiftIcon(
        ZLVImageReference::named(ZLVARUserInterfaceConfiguration::kStairsIconName));
    const std::vector<
        std::tuple<std::string, std::shared_ptr<ZLVARUserInterfaceConfiguration>, std::optional<std::string>>>
        cases{
            {"a lift icon of its own", ownLiftIcon, ZLVARUserInterfaceConfiguration::kStairsIconName},
            {"no icons", ZLVARUserInterfaceConfiguration::make(), std::nullopt},
        };
    for (const auto& [name, icons, shown] : cases) {
        SCOPED_TRACE(name);
        makeWalk();
        controller->setUserInterfaceConfiguration(icons);
        present();
        walkToThePortalCard();
        if (HasFatalFailure()) {
            return;
        }
        const auto& cards = *screen->portalChangeController();
        ASSERT_NE(cards.portalChangeLabel(), nullptr);
        const auto& iconView = cards.portalChangeIconImageView();
        if (shown) {
            ASSERT_NE(iconView, nullptr);
            ASSERT_NE(iconView->image(), nullptr);
            EXPECT_EQ(iconView->image()->name(), *shown);
        } else {
            EXPECT_EQ(iconView, nullptr);
        }
        host->dismissViewControllerAnimated(false);
        loop->runUntilIdle();
        screen.reset();
    }
}

// The welcome popup over a screen of the application.
class ARWelcomeViewControllerTest : public ARViewControllerTest {
protected:
    void presentPopup() {
        popup = std::make_shared<ZLVARWelcomeViewController>();
        EXPECT_EQ(popup->modalPresentationStyle(), ZLVModalPresentationStyle::overCurrentContext);
        host->presentViewController(popup, false);
        loop->runUntilIdle();
    }
    std::shared_ptr<ZLVARViewController> arScreen() const {
        return std::dynamic_pointer_cast<ZLVARViewController>(host->presentedViewController());
    }
    // The messages of the popups shown in the window.
    std::vector<std::string> popupMessages() const {
        std::vector<std::string> messages;
        std::function<void(const ZLVView&)> visit = [&](const ZLVView& view) {
            if (const auto* shown = dynamic_cast<const ZLVPopupView*>(&view)) {
                messages.push_back(shown->configuration() ? shown->configuration()->message.value_or("")
                                                          : "");
            }
            for (const auto& child : view.subviews()) {
                visit(*child);
            }
        };
        visit(*window);
        return messages;
    }

    // The camera never asked for, as when the entry object first read it: the system reset, and the
    // permission manager reading the status anew, as it does when the application comes back to the
    // foreground. The engine's app-state queue tells it on the engine's global queue, and it stores the
    // status on the main thread: each is waited for in turn.
    void cameraNotYetAsked() {
        ZLVCaptureDevice::resetSystem();
        ZLVNotificationCenter::defaultCenter().post(ZLVApplicationNotifications::kDidEnterBackground);
        ZLVNotificationCenter::defaultCenter().post(ZLVApplicationNotifications::kWillEnterForeground);
        const auto permissions = Zelvor::shared()->permissionManager();
        permissions->appStateManager()->getApplicationState();
        ASSERT_TRUE(__ZLVGlobalDispatchQueue::instance().dispatchSync([] {}));
        loop->runUntilIdle();
        ASSERT_EQ(permissions->cameraAuthorizationStatus(), ZLVCaptureDevice::notDetermined);
    }

    std::shared_ptr<ZLVARWelcomeViewController> popup;
};

TEST_F(ARWelcomeViewControllerTest, ActivateClosesThePopupAsksForTheCameraThenPresentsTheARScreen) {
    cameraNotYetAsked();
    ZLVCaptureDevice::setRequestAnswer(true);
    presentPopup();
    popup->activate();
    loop->runUntilIdle();
    // The system answers on a queue of its own, which may already have run: only while it has not can
    // the test see the moment between the popup's going and the answer.
    if (ZLVCaptureDevice::systemCalls().completionsRun == 0) {
        EXPECT_EQ(host->presentedViewController(), nullptr)
            << "the popup has gone, no screen before the answer";
    }
    EXPECT_EQ(ZLVCaptureDevice::systemCalls().requests, 1u);
    ZLVCaptureDevice::drainCompletions();
    loop->runUntilIdle();
    loop->advance(1.0);
    const auto screen = arScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->modalPresentationStyle(), ZLVModalPresentationStyle::fullScreen);
    EXPECT_EQ(screen->appearance(), ZLVViewController::Appearance::appeared);
    host->dismissViewControllerAnimated(false);
    loop->runUntilIdle();
}

TEST_F(ARWelcomeViewControllerTest, CameraRefusedShowsTheNoCameraPopupAndNoARScreen) {
    // The user refuses when asked; the permission manager reads the status again when a request ends.
    ZLVCaptureDevice::resetSystem();
    ZLVCaptureDevice::setRequestAnswer(false);
    Zelvor::shared()->permissionManager()->requestCameraAuthorizationPermission();
    ZLVCaptureDevice::drainCompletions();
    loop->runUntilIdle();
    ASSERT_EQ(Zelvor::shared()->permissionManager()->cameraAuthorizationStatus(), ZLVCaptureDevice::denied);
    const size_t asked = ZLVCaptureDevice::systemCalls().requests;
    presentPopup();
    popup->activate();
    loop->runUntilIdle();
    loop->advance(1.0);
    EXPECT_EQ(arScreen(), nullptr);
    EXPECT_EQ(ZLVCaptureDevice::systemCalls().requests, asked) << "not asked again";
    EXPECT_EQ(
        popupMessages(),
        std::vector{ZLVPredefinedPopup(ZLVPredefinedPopup::arNoCameraPermission).message().value_or("")});
}

TEST_F(ARWelcomeViewControllerTest, RefusedAtThePromptOpensNoARScreenAndNoCamera) {
    cameraNotYetAsked();
    ZLVCaptureDevice::setRequestAnswer(false);
    presentPopup();
    popup->activate();
    loop->runUntilIdle();
    ZLVCaptureDevice::drainCompletions();
    loop->runUntilIdle();
    loop->advance(1.0);
    EXPECT_EQ(ZLVCaptureDevice::systemCalls().promptsShown, 1u);
    EXPECT_EQ(Zelvor::shared()->permissionManager()->cameraAuthorizationStatus(), ZLVCaptureDevice::denied);
    EXPECT_EQ(host->presentedViewController(), nullptr) << "the popup has gone, and no AR screen came";
    EXPECT_TRUE(popupMessages().empty()) << "the settings are offered at the next try, not at the answer";
}

TEST_F(ARWelcomeViewControllerTest, TheCloseMarkClosesThePopup) {
    presentPopup();
    popup->view()->layoutIfNeeded();
    const auto& button = *popup->closeButton();
    EXPECT_EQ(button.accessibilityLabel(), "ar-welcome-popup-close-button");
    // The mark's centre: 16 inside the card's top and trailing edges, 16 by 16.
    const auto card = button.superview()->frame();
    const ZLVPoint mark{card.origin.x + card.size.width - 24.0, card.origin.y + 24.0};
    EXPECT_EQ(popup->view()->hitTest(mark), &button);
    popup->closeButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    loop->runUntilIdle();
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(arScreen(), nullptr);
}

TEST_F(ARWelcomeViewControllerTest, BothButtonsDoNothingWhenThePopupWasNotPresented) {
    popup = std::make_shared<ZLVARWelcomeViewController>();
    host->view()->addSubview(popup->view());
    popup->activate();
    popup->cancel();
    loop->runUntilIdle();
    loop->advance(1.0);
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(popup->view()->superview(), host->view().get());
    EXPECT_EQ(ZLVCaptureDevice::systemCalls().requests, 0u);
}

} // namespace
