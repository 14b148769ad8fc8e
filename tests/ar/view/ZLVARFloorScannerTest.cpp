// The AR floor scan over the replayed world-tracking session and the stand-in scene view, on the main
// loop's virtual clock: Start and the state transitions, when the scan ends and which plane gives the
// floor, the eye height kept for the floor node, the camera's facing-down test, the floor grid, the
// dots a growing plane adds, plane callbacks from a rendering thread, and a top-down picture of the scan.
#include "ar/view/ZLVARFloorScannerController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ARViewPathFixtures.h"
#include "ar/api/ZLVARCameraTransform.h"
#include "ar/view/ZLVARDarkGlobe.h"
#include "ar/view/ZLVARObject.h"
#include "ar/view/ZLVARPathController.h"
#include "ar/view/ZLVARScanningAnimator.h"
#include "platform/ar/ZLVReplayARSession.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneCylinder.h"
#include "platform/ui/scene/ZLVSceneTopDownLayout.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

using namespace arfixtures;
using State = ZLVARFloorScannerState;

constexpr const char* kPointDown = "Point down your camera to the floor to scan";

// A horizontal plane at height `y` (metres), `width` by `length` around (x, z).
ZLVARPlaneAnchor plane(const std::string& identifier, double y, double width, double length, double x = 0.0,
                       double z = 0.0) {
    // The transform is written row by row, so x, y and z are the last entries of the first three
    // rows. The plane's own centre is left as it is by default; a test that moves it sets it
    // afterwards.
    ZLVARPlaneAnchor anchor;
    anchor.identifier = identifier;
    anchor.transform = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
    anchor.extent = {width, 0.0, length};
    return anchor;
}

// A camera at `height` metres, upright: its viewing axis (minus z) level, so m12 is 0.
ZLVARSessionFrame cameraAt(double height, std::vector<ZLVARPlaneAnchor> planes = {}, double x = 0.0,
                           double z = 0.0) {
    // The same row order as for the planes: the camera's height is the eighth entry. The planes
    // belong to this frame and reach the scanner when the frame is delivered and rendered.
    ZLVARSessionFrame frame;
    frame.matrix = {1, 0, 0, x, 0, 1, 0, height, 0, 0, 1, z, 0, 0, 0, 1};
    frame.planes = std::move(planes);
    return frame;
}

// The camera turned to look straight down (a quarter turn about x): m12 is 1.
ZLVARCameraTransform lookingDown() {
    return ZLVARCameraTransform(1, 0, 0, 0, 0, 0, 1, 1.5, 0, -1, 0, 0, 0, 0, 0, 1);
}
// Only m12 varies and the other entries stay those of an upright camera, so this is no true
// rotation unless m12 is 0. That is enough for the facing-down test, and it allows values right at
// its limit.
ZLVARCameraTransform tiltedBy(double m12) {
    return ZLVARCameraTransform(1, 0, 0, 0, 0, 1, m12, 1.5, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Spacings of 30 give the cells of 0.3 m by 0.3 m on which the positions and dot counts in the
// grid tests below are worked out.
const LayerSpec kScanLayer{.type = "scan", .xSpacing = 30, .zSpacing = 30, .node = "path-scan-dot"};

// The screen: when the scan ends it shows the path, which sets the scanner to off.
class Screen : public ZLVARFloorScannerDelegate {
public:
    // The time is noted first, then the scanner is switched off from inside its own callback, so
    // the scanner must bear a change of state while it is still reporting the end. The path starts
    // only after that, when the scan's nodes are gone.
    void floorScannerDidFinishScanning(ZLVARFloorScannerController& scanner) override {
        finishedAt.push_back(clock());
        scanner.setState(State::off);
        if (pathController) {
            pathController->startUpdating();
        }
    }
    // Set by the fixture before any scan can end; calling an empty function here would throw.
    std::function<double()> clock;
    std::vector<double> finishedAt;
    // Left null by the tests that show no route; the end of the scan is then only recorded.
    std::shared_ptr<ZLVARPathController> pathController;
};

class ARFloorScannerTest : public ARPathSceneTest {
protected:
    void SetUp() override {
        ARPathSceneTest::SetUp();
        sceneView = std::make_shared<ZLVARSceneView>(ZLVRect{0, 0, 390, 844});
        screen->clock = [this] { return elapsed(); };
    }
    // The scanner goes before the scene view it works on, and both go before the base fixture is
    // torn down.
    void TearDown() override {
        scanner.reset();
        sceneView.reset();
        ARPathSceneTest::TearDown();
    }
    // A session that has run with world tracking (as the AR controller starts it), over `frames`.
    void
    makeScanner(std::vector<ZLVARSessionFrame> frames, std::vector<LayerSpec> layers = {kScanLayer, kArrows},
                ZLVARConfiguration::PlaneDetection detection = ZLVARConfiguration::PlaneDetection::none) {
        // The order matters: the session already runs and belongs to the scene view when the
        // scanner is made, so the scanner finds a running session from its first state on. A test
        // passes horizontal detection to have anchors in the session from before the scan.
        session = std::make_shared<ZLVReplayARSession>(std::move(frames));
        ZLVARConfiguration configuration;
        configuration.setPlaneDetection(detection);
        session->run(configuration);
        sceneView->setSession(session);
        configurationOfPath = makeConfiguration(layers);
        scanner = ZLVARFloorScannerController::make(sceneView, configurationOfPath);
        scanner->setDelegate(screen);
    }
    // The next frame, then its planes through the view's rendering, as a display frame does.
    void deliver() {
        // A failed assertion here leaves only this helper, not the test that called it. The call
        // gives false for a paused session, for example.
        ASSERT_TRUE(session->deliverNextFrame());
        sceneView->renderFrame();
    }
    // Moves the clock in display-frame steps until the scan ends or `limit` seconds have passed.
    void advanceUntilFinished(double limit) {
        // Counting from the ends already recorded lets one test wait for a second scan. The step
        // of 0.25 s does not blur the measured time, because the screen notes the clock inside the
        // callback, at the tick itself.
        const size_t before = screen->finishedAt.size();
        for (double waited = 0.0; waited < limit && screen->finishedAt.size() == before; waited += 0.25) {
            loop->advance(0.25);
        }
    }
    // The first frame while off, then Start, then the second frame and its planes while scanning, which
    // give a floor estimate.
    void scanWithTheSecondFramesPlanes() {
        deliver();
        scanner->setState(State::waitingForStart);
        scanner->startTapped();
        deliver();
        ASSERT_TRUE(scanner->estimateFloor());
    }
    ZLVARConfiguration::PlaneDetection planeDetection() const {
        return session->getConfiguration()->getPlaneDetection();
    }

    std::shared_ptr<ZLVARSceneView> sceneView;
    std::shared_ptr<ZLVReplayARSession> session;
    std::shared_ptr<ZLVARPathConfiguration> configurationOfPath;
    std::shared_ptr<ZLVARFloorScannerController> scanner;
    // Made with the fixture object, so it is there when SetUp gives it its clock and when
    // makeScanner hands it over as the delegate.
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

TEST_F(ARFloorScannerTest, TheInstructionsAreLaidOutOverTheSceneViewAndHiddenAtFirst) {
    makeScanner({cameraAt(1.5)});
    EXPECT_EQ(scanner->state(), State::off);
    EXPECT_EQ(scanner->floorNode()->getParent(), sceneView->getScene()->getRootNode());
    EXPECT_EQ(scanner->instructionsImageView()->superview(), sceneView.get());
    // The three views have different types, so they are cast to their common base to go through
    // one loop.
    for (const auto& view : {std::static_pointer_cast<ZLVView>(scanner->instructionsImageView()),
                             std::static_pointer_cast<ZLVView>(scanner->instructionsLabel()),
                             std::static_pointer_cast<ZLVView>(scanner->instructionsButton())}) {
        EXPECT_TRUE(view->isHidden());
    }
    // Centred, its centre 160 points above the view's (844 / 2 - 160 = 262), 320 by 210.
    EXPECT_EQ(scanner->instructionsImageView()->frame(), (ZLVRect{35, 157, 320, 210}));
    // The image ends at 157 + 210 = 367, and the label starts 10 below that. Its width is the
    // view's 390 less 20 on each side.
    const auto label = scanner->instructionsLabel()->frame();
    EXPECT_EQ(label.origin.x, 20.0);
    EXPECT_EQ(label.size.width, 350.0);
    EXPECT_EQ(label.origin.y, 377.0) << "10 below the image";
    const auto button = scanner->instructionsButton()->frame();
    // The button is centred: (390 - 124) / 2 = 133. Its top is tested against the label's bottom,
    // since the label's height is not fixed here.
    EXPECT_EQ(button.origin.x, 133.0);
    EXPECT_EQ(button.size.width, 124.0);
    EXPECT_EQ(button.size.height, 48.0);
    EXPECT_EQ(button.origin.y, label.origin.y + label.size.height + 50.0);
    EXPECT_EQ(scanner->instructionsButton()->titleForState(ZLVControl::State::normal), "Start");
    EXPECT_EQ(scanner->instructionsButton()->backgroundColor(), (ZLVColor{0.2, 0.43, 0.95, 1.0}));
    EXPECT_EQ(scanner->instructionsLabel()->text(), std::nullopt);
}

TEST_F(ARFloorScannerTest, StartSwitchesToHorizontalPlanesWithAnchorsRemovedAndTwiceChangesNothing) {
    // Detection is already horizontal before the scan, so the first frame leaves an anchor behind.
    // Going to waiting must remove that anchor and switch detection off; otherwise an old plane
    // could pass for the floor of the new scan.
    makeScanner({cameraAt(1.5, {plane("earlier", 0.0, 2.0, 2.0)}),
                 cameraAt(1.5, {plane("floor", 0.0, 2.0, 2.0)}), cameraAt(1.5)},
                {kScanLayer}, ZLVARConfiguration::PlaneDetection::horizontal);
    deliver();
    ASSERT_EQ(session->getAnchors().size(), 1u) << "an anchor from before the scan";

    scanner->setState(State::waitingForStart);
    EXPECT_TRUE(session->getAnchors().empty());
    EXPECT_EQ(planeDetection(), ZLVARConfiguration::PlaneDetection::none);
    EXPECT_EQ(scanner->instructionsLabel()->text(), kPointDown);
    EXPECT_FALSE(scanner->instructionsImageView()->isHidden());
    EXPECT_FALSE(scanner->instructionsButton()->isHidden());
    EXPECT_FALSE(scanner->instructionsLabel()->isHidden());
    EXPECT_EQ(scanner->scanningTimer(), nullptr);

    // Sent through the button rather than by calling startTapped, so the button's link to the
    // scanner is tested as well.
    scanner->instructionsButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    EXPECT_EQ(scanner->state(), State::scanning);
    EXPECT_EQ(planeDetection(), ZLVARConfiguration::PlaneDetection::horizontal);
    EXPECT_EQ(sceneView->getDelegate(), scanner);
    EXPECT_EQ(scanner->instructionsLabel()->text(), "Scanning...");
    EXPECT_TRUE(scanner->instructionsImageView()->isHidden());
    EXPECT_TRUE(scanner->instructionsButton()->isHidden());
    EXPECT_FALSE(scanner->instructionsLabel()->isHidden());
    const auto timer = scanner->scanningTimer();
    ASSERT_TRUE(timer);
    // The timer's first run comes with the start and not after the first 2 s, so ticks fall at 0,
    // 2, 4 seconds and so on after Start. The expected end times in the tests below rest on this.
    EXPECT_EQ(timer->runs(), 1u) << "fired at once";
    EXPECT_EQ(timer->intervalSeconds(), 2.0);
    deliver();
    ASSERT_EQ(session->getAnchors().size(), 1u);
    ASSERT_EQ(scanner->detectedIdentifiers(), (std::vector<std::string>{"floor"}));
    // These copies of the timer and the animator keep both alive, so a replacement could not turn
    // up at the same address and pass the comparisons after the second Start.
    const auto animator = scanner->arScanningAnimator();

    scanner->startTapped();
    EXPECT_EQ(scanner->scanningTimer(), timer) << "the second Start finds the state unchanged";
    EXPECT_EQ(scanner->arScanningAnimator(), animator);
    EXPECT_EQ(session->getAnchors().size(), 1u) << "no second run that removes the anchors";
    EXPECT_EQ(scanner->detectedIdentifiers().size(), 1u);
}

TEST_F(ARFloorScannerTest, AFloorPlaneFoundAfterThreeSecondsEndsTheScanAtTheFirstTickFromFiveSecondsOn) {
    // The floor plane covers 1.2 m by 1.0 m, which is 1.2 square metres and so just over the limit
    // of one. The frames after it carry no planes.
    std::vector<ZLVARSessionFrame> frames{cameraAt(1.5), cameraAt(1.5, {plane("floor", 0.1, 1.2, 1.0)})};
    for (int i = 0; i < 4; ++i) {
        frames.push_back(cameraAt(1.5));
    }
    makeScanner(frames, {kScanLayer, kArrows});
    screen->pathController =
        std::make_shared<ZLVARPathController>(scanner->floorNode(), configurationOfPath, 3);
    // A straight route from the origin towards minus z. It is set before the scan, so what keeps
    // the floor node empty until the end is only that updating has not begun.
    screen->pathController->setPath(std::make_shared<PlainPath>(
        ZLVARViewPath::NodeList{walkway(0.0F, 0.0F), walkway(0.0F, -6.0F), walkway(0.0F, -12.0F)}));
    deliver();
    scanner->setState(State::waitingForStart);
    scanner->startTapped();
    // The ticks at 0 and 2 s pass without any plane. The plane comes at 3 s, the tick at 4 s is
    // still short of five seconds, and so the one at 6 s ends the scan.
    loop->advance(3.0);
    deliver();
    ASSERT_EQ(scanner->detectedAnchors().count("floor"), 1u);
    EXPECT_TRUE(scanner->floorNode()->getChildNodes().empty()) << "no route before the scan ends";

    advanceUntilFinished(20.0);
    ASSERT_EQ(screen->finishedAt.size(), 1u);
    EXPECT_NEAR(screen->finishedAt.front(), 6.0, 1e-6) << "ticks at 0, 2, 4, 6 s";
    EXPECT_EQ(scanner->state(), State::off);
    // The camera at 1.5 less the plane at 0.1. The eye height outlives the scan, while the floor
    // estimate itself is cleared below.
    EXPECT_FLOAT_EQ(scanner->estimatedUserHeight(), 1.4F);
    EXPECT_EQ(scanner->scanningTimer(), nullptr);
    EXPECT_EQ(scanner->estimatedFloorY(), std::nullopt) << "cleared when the scanner went off";
    EXPECT_EQ(scanner->arScanningAnimator(), nullptr);
    EXPECT_EQ(scanner->darkGlobe()->getParent(), nullptr);

    // With the scanner off the floor node still follows the camera: the frame's 1.5 less the eye
    // height of 1.4 puts it at 0.1, the height of the plane that was found.
    scanner->updateWithCameraTransform(lookingDown());
    EXPECT_NEAR(scanner->floorNode()->getPosition().y, 0.1F, 1e-6F);
    EXPECT_FALSE(scanner->floorNode()->getChildNodes().empty()) << "the path shows under the floor node";
    // Long enough for many more ticks, had the timer been left running; the end must be reported
    // once only.
    loop->advance(20.0);
    EXPECT_EQ(screen->finishedAt.size(), 1u);
}

TEST_F(ARFloorScannerTest, WithoutAPlaneOverOneSquareMetreTheScanEndsAfterFifteenSecondsOnTheLastEyeHeight) {
    // The first scan sees a plane of 4 square metres and keeps the eye height 1.5 - 0.1 = 1.4. The
    // second scan's planes measure exactly 1.0 and 0.95 square metres, and neither is over the
    // limit, so nothing replaces that height.
    std::vector<ZLVARSessionFrame> frames{cameraAt(1.5, {plane("floor", 0.1, 2.0, 2.0)}), cameraAt(1.5)};
    frames.push_back(cameraAt(1.7, {plane("square", -0.5, 1.0, 1.0), plane("narrow", -0.4, 0.5, 1.9)}));
    frames.push_back(cameraAt(1.7));
    makeScanner(frames);
    // Going from off straight to scanning is allowed; waiting for Start may be left out.
    scanner->setState(State::scanning);
    deliver();
    advanceUntilFinished(20.0);
    ASSERT_EQ(screen->finishedAt.size(), 1u);
    EXPECT_FLOAT_EQ(scanner->estimatedUserHeight(), 1.4F);
    deliver();

    // A second scan, the camera now 1.7 m up, sees only planes of exactly 1 m^2 and less.
    const double start = elapsed();
    scanner->setState(State::waitingForStart);
    scanner->startTapped();
    deliver();
    ASSERT_EQ(scanner->detectedIdentifiers().size(), 2u);
    EXPECT_EQ(scanner->floorPlaneHeight(), std::nullopt) << "exactly 1 m^2 does not count";
    // The ticks up to 14 s have passed and found no floor. The next one falls at 16 s, the first
    // beyond the limit of 15, so the scan does not end at 15 s sharp.
    loop->advance(14.9);
    EXPECT_EQ(screen->finishedAt.size(), 1u);
    advanceUntilFinished(5.0);
    ASSERT_EQ(screen->finishedAt.size(), 2u);
    EXPECT_NEAR(screen->finishedAt.back() - start, 16.0, 1e-6) << "the first tick after 15 s";
    EXPECT_FLOAT_EQ(scanner->estimatedUserHeight(), 1.4F) << "the eye height of the last estimate";
    // The matrix passed in has a height of 1.5, yet the node is placed from the session's current
    // frame at 1.7. The argument serves the facing-down test, not the height.
    scanner->updateWithCameraTransform(tiltedBy(0.0));
    EXPECT_NEAR(scanner->floorNode()->getPosition().y, 1.7F - 1.4F, 1e-6F);
}

TEST_F(ARFloorScannerTest, TheFloorIsTheLatestLargePlaneAndMovesOnlyBeyondTheTolerance) {
    makeScanner({cameraAt(1.5)});
    deliver();
    scanner->setState(State::scanning);
    auto& view = *sceneView;
    // The callbacks are called directly with one plain node, so each step gives exactly one
    // reading and no frame has to be rendered.
    const auto node = std::make_shared<ZLVSceneNode>();
    const auto add = [&](const ZLVARPlaneAnchor& anchor) {
        scanner->onRendererAddedNode(view, node, anchor);
    };
    const auto update = [&](const ZLVARPlaneAnchor& anchor) {
        scanner->onRendererUpdatedNode(view, node, anchor);
    };
    // Each row has the raw height of the chosen plane, the estimate that follows it, and the eye
    // height, which is the camera's 1.5 less the estimate. A reading is compared with the standing
    // estimate and not with the reading before: 0.35 is only 0.07 above 0.28, but 0.25 above the
    // estimate 0.10, so the estimate moves and the eye height becomes 1.15. The later 0.40 is only
    // 0.05 away and moves nothing.
    const struct {
        const char* name;
        std::function<void()> step;
        std::optional<float> planeHeight;
        float estimate;
        float userHeight;
    } steps[] = {
        {"a plane of 1.2 m^2", [&] { add(plane("a", 0.10, 1.2, 1.0)); }, 0.10F, 0.10F, 1.40F},
        {"read again 0.18 m higher", [&] { update(plane("a", 0.28, 1.2, 1.0)); }, 0.28F, 0.10F, 1.40F},
        {"read again 0.25 m higher", [&] { update(plane("a", 0.35, 1.2, 1.0)); }, 0.35F, 0.35F, 1.15F},
        {"a later small plane is passed over", [&] { add(plane("b", 1.0, 0.9, 1.0)); }, 0.35F, 0.35F, 1.15F},
        {"a later large plane gives the height", [&] { add(plane("c", 0.40, 2.0, 1.0)); }, 0.40F, 0.35F,
         1.15F},
        {"the first one updated is the latest", [&] { update(plane("a", 0.95, 1.2, 1.0)); }, 0.95F, 0.95F,
         0.55F},
        {"an unknown plane's update is stored, not listed", [&] { update(plane("d", -1.0, 3.0, 3.0)); },
         0.95F, 0.95F, 0.55F},
    };
    // The steps build on each other, so their order is part of the test: the estimate left by one
    // row is what the next reading is measured against.
    for (const auto& each : steps) {
        SCOPED_TRACE(each.name);
        each.step();
        const auto height = scanner->floorPlaneHeight();
        ASSERT_EQ(height.has_value(), each.planeHeight.has_value());
        EXPECT_NEAR(*height, *each.planeHeight, 1e-6F);
        // The virtual clock stands still here, so no tick estimates in between. This call is what
        // moves the estimate and the eye height after each step.
        const auto estimate = scanner->estimateFloor();
        ASSERT_TRUE(estimate);
        EXPECT_NEAR(*estimate, each.estimate, 1e-6F);
        EXPECT_NEAR(scanner->estimatedUserHeight(), each.userHeight, 1e-6F);
    }
    // Planes a, b and c were added in that order, and the update of a moved it to the end. Plane d
    // was only ever updated, so it is among the four stored anchors but not in the list, and
    // despite its 9 square metres it never gives the floor.
    EXPECT_EQ(scanner->detectedIdentifiers(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(scanner->detectedAnchors().size(), 4u);
}

TEST_F(ARFloorScannerTest, TheCameraHeldUprightAsksToPointItDown) {
    makeScanner({cameraAt(1.5)});
    scanner->setState(State::waitingForStart);
    scanner->updateWithCameraTransform(tiltedBy(0.0));
    // Upright as the camera is, the answer stays true until scanning starts, so the waiting screen
    // does not react to the tilt.
    EXPECT_TRUE(scanner->cameraIsFacingDown()) << "tested only while scanning";
    scanner->setState(State::scanning);
    // The size of m12 counts and not its sign, and it must be above 0.6: 0.6 itself is not enough,
    // while -0.61 is. The rows alternate between the two texts, so a label that failed to change
    // would show up at once.
    const struct {
        double m12;
        const char* text;
    } cases[] = {{0.0, kPointDown},
                 {1.0, "Scanning..."},
                 {0.6, kPointDown},
                 {-0.61, "Scanning..."},
                 {0.59, kPointDown}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.m12);
        scanner->updateWithCameraTransform(tiltedBy(each.m12));
        EXPECT_EQ(scanner->instructionsLabel()->text(), each.text);
    }
    // Without a frame the floor node stays where it is.
    EXPECT_EQ(scanner->floorNode()->getPosition(), (ZLVSceneVector3{}));
    // The first frame gives the camera's height, and only then can the floor node be placed: 1.5 -
    // 1.2 = 0.3.
    deliver();
    scanner->updateWithCameraTransform(lookingDown());
    EXPECT_NEAR(scanner->floorNode()->getPosition().y, 1.5F - 1.2F, 1e-6F) << "1.2 m until a first estimate";
}

TEST_F(ARFloorScannerTest, BackToWaitingRemovesEveryAnchorAndTheEstimateAndShowsStartAgain) {
    makeScanner(
        {cameraAt(1.5), cameraAt(1.5, {plane("floor", 0.0, 2.0, 2.0), plane("table", 0.8, 0.5, 0.5)})});
    scanWithTheSecondFramesPlanes();
    ASSERT_EQ(session->getAnchors().size(), 2u);
    // Held by its own pointer, so it can still be asked for its parent after the scanner has let
    // go of the animator.
    const auto baseNode = scanner->arScanningAnimator()->baseNode();
    ASSERT_TRUE(baseNode->getParent());
    ASSERT_TRUE(scanner->darkGlobe()->getParent());

    scanner->setState(State::waitingForStart);
    EXPECT_TRUE(session->getAnchors().empty());
    EXPECT_TRUE(scanner->detectedAnchors().empty());
    EXPECT_TRUE(scanner->detectedIdentifiers().empty());
    EXPECT_EQ(scanner->estimatedFloorY(), std::nullopt);
    // Taken from the floor plane at 0.0, so 1.5 - 0.0. The table covers only 0.25 square metres
    // and has no say. A next scan that finds no floor falls back on this height.
    EXPECT_FLOAT_EQ(scanner->estimatedUserHeight(), 1.5F) << "the eye height is kept";
    EXPECT_EQ(planeDetection(), ZLVARConfiguration::PlaneDetection::none);
    EXPECT_EQ(sceneView->getDelegate(), nullptr);
    EXPECT_EQ(scanner->scanningTimer(), nullptr);
    EXPECT_EQ(baseNode->getParent(), nullptr);
    EXPECT_EQ(scanner->arScanningAnimator(), nullptr);
    EXPECT_EQ(scanner->darkGlobe()->getParent(), nullptr);
    EXPECT_EQ(scanner->instructionsLabel()->text(), kPointDown);
    EXPECT_FALSE(scanner->instructionsImageView()->isHidden());
    EXPECT_FALSE(scanner->instructionsButton()->isHidden());

    // Off differs from waiting in that nothing is shown, and the text is cleared as well as
    // hidden, so an old instruction cannot reappear with the label.
    scanner->setState(State::off);
    EXPECT_TRUE(scanner->instructionsLabel()->isHidden());
    EXPECT_EQ(scanner->instructionsLabel()->text(), std::nullopt);
}

// The screen pauses the session when it goes, or never runs it without the camera permission: no state
// of the scanner runs it again, and leaving the scan still forgets its planes.
TEST_F(ARFloorScannerTest, APausedSessionStaysPausedInEveryStateAndLeavingStillForgetsThePlanes) {
    makeScanner({cameraAt(1.5), cameraAt(1.5, {plane("floor", 0.0, 2.0, 2.0)}), cameraAt(1.5)});
    scanWithTheSecondFramesPlanes();
    ASSERT_EQ(session->getAnchors().size(), 1u);

    // Paused before the scanner leaves the scan, as when the screen goes away. The planes must be
    // forgotten without running the session again, which would turn the camera back on.
    session->pause();
    scanner->setState(State::off);
    EXPECT_FALSE(session->isRunning());
    EXPECT_TRUE(session->getAnchors().empty());
    EXPECT_TRUE(scanner->detectedAnchors().empty());
    EXPECT_TRUE(scanner->detectedIdentifiers().empty());
    EXPECT_EQ(scanner->estimatedFloorY(), std::nullopt);
    EXPECT_EQ(sceneView->getDelegate(), nullptr);
    EXPECT_EQ(scanner->scanningTimer(), nullptr);

    // Scanning is entered twice, from waiting and straight from off, since either way could start
    // the session. A frame that cannot be delivered confirms that it is still paused.
    for (const State state : {State::waitingForStart, State::scanning, State::off, State::scanning}) {
        scanner->setState(state);
        EXPECT_FALSE(session->isRunning()) << static_cast<int>(state);
        EXPECT_FALSE(session->deliverNextFrame());
    }
    EXPECT_EQ(sceneView->getDelegate(), nullptr) << "no planes come from a paused session";
    // Without planes the timer is the only way out of this state, so it has to run even when the
    // session does not.
    EXPECT_NE(scanner->scanningTimer(), nullptr) << "the scan still ends at its time limit";
}

TEST_F(ARFloorScannerTest, ScanningLaysAFaintFloorGridAroundTheCameraAndDarkensTheView) {
    makeScanner({cameraAt(1.5, {}, 0.4, -0.7)});
    deliver();
    scanner->setState(State::scanning);
    const auto& animator = scanner->arScanningAnimator();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->baseNode()->getParent(), sceneView->getScene()->getRootNode());
    // Before any plane is known the grid is laid 1.5 m below the camera, here at 1.5 - 1.5 = 0.
    // This is a distance of its own, not the 1.2 m with which the floor node starts.
    EXPECT_FLOAT_EQ(animator->floorY(), 0.0F) << "1.5 m below the camera";
    const auto& tiles = animator->baseNode()->getChildNodes();
    // The camera's own column with 30 on each side, and as many rows.
    ASSERT_EQ(tiles.size(), 61u * 61u);
    // The camera at x 0.4, z -0.7 stands in column 1 (odd, shifted back 0.15 m): z + 0.15 = -0.55, row -2.
    size_t atCameraCell = 0;
    for (const auto& tile : tiles) {
        const auto object = std::dynamic_pointer_cast<ZLVARObject>(tile);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->getOpacity(), 0.2F);
        EXPECT_EQ(object->getPosition().y, 0.0F);
        const auto at = object->getPosition();
        // The tile's centre in column 1 is 0.3 * 1.5 = 0.45. Row -2 begins at -0.6, half a cell
        // further is -0.45, and the shift of odd columns brings it back to -0.6. Comparing within
        // a tolerance allows for float rounding, and counting the matches also catches a tile laid
        // twice.
        if (std::fabs(at.x - 0.45F) < 1e-5F && std::fabs(at.z - (-0.6F + 0.15F - 0.15F)) < 1e-5F) {
            ++atCameraCell;
        }
    }
    EXPECT_EQ(atCameraCell, 1u);
    // The tiles are laid column by column from the lowest: column -29 has its centre at -8.55 and
    // column 31 at 9.45. The grid is thus centred on the camera's column, not on the origin.
    EXPECT_NEAR(tiles.front()->getPosition().x, 0.3F * (1 - 30 + 0.5F), 1e-5F);
    EXPECT_NEAR(tiles.back()->getPosition().x, 0.3F * (1 + 30 + 0.5F), 1e-5F);
    // The globe hangs on the camera's node, so it moves with the view, whereas the grid hangs on
    // the root node and stays on the floor.
    EXPECT_EQ(scanner->darkGlobe()->getParent(), sceneView->getPointOfView());
    ASSERT_EQ(scanner->darkGlobe()->getChildNodes().size(), 1u);
    EXPECT_EQ(scanner->darkGlobe()->getChildNodes().front()->getName(), ZLVARDarkGlobe::kTintNodeName);
}

TEST_F(ARFloorScannerTest, WithoutCameraOrScanLayerThereIsNoFloorGrid) {
    makeScanner({cameraAt(1.5)});
    // Without a frame the camera's place is unknown, so there is nothing to lay the tiles around.
    scanner->setState(State::scanning);
    ASSERT_TRUE(scanner->arScanningAnimator()) << "no frame yet: the animator, out of the scene";
    EXPECT_EQ(scanner->arScanningAnimator()->baseNode()->getParent(), nullptr);
    EXPECT_TRUE(scanner->arScanningAnimator()->baseNode()->getChildNodes().empty());

    // The first scanner is released before a new session is put into the same scene view, so the
    // two never work on the view together.
    scanner.reset();
    makeScanner({cameraAt(1.5)}, {kArrows});
    deliver();
    scanner->setState(State::scanning);
    EXPECT_EQ(scanner->arScanningAnimator(), nullptr);
    EXPECT_EQ(scanner->darkGlobe()->getParent(), sceneView->getPointOfView()) << "the globe still shows";
}

// The grid points of 30 cm cells strictly inside a box, worked out by hand: points sit at a sixth and
// five sixths of a column (x = 0.3 i + 0.05 and 0.3 i + 0.25) on the row borders (z = 0.3 j, less 0.15
// in odd columns).
TEST_F(ARFloorScannerTest, AGrowingPlaneAddsDotsOnlyOnTheGridPointsItNewlyCovers) {
    makeScanner({cameraAt(1.5)});
    // An animator of its own, with the fixture's scanner left off, so the dots counted come only
    // from the addPlane calls below.
    ZLVARScanningAnimator animator(sceneView, makeLayer(kScanLayer));
    // Different from the plane's height of 0.0 on purpose: the dots must lie at the animator's
    // floor height, whatever height the plane reports.
    animator.setFloorY(0.02F);
    // x in (-0.4, 0.4): -0.35 | -0.25, -0.05 | 0.05, 0.25 | 0.35 in columns -2 | -1 | 0 | 1; z in
    // (-0.4, 0.4): -0.3, 0, 0.3 in even columns, -0.15, 0.15 in odd ones. 1 * 3 + 2 * 2 + 2 * 3 + 1 * 2.
    animator.addPlane(plane("floor", 0.0, 0.8, 0.8));
    ASSERT_EQ(animator.keyPoints().size(), 15u);
    ASSERT_EQ(animator.keyNodes().size(), 15u);
    EXPECT_NEAR(animator.keyPoints().front().x, -0.35F, 1e-6F);
    EXPECT_EQ(animator.keyPoints().front().y, 0.02F);
    EXPECT_NEAR(animator.keyPoints().front().z, -0.3F, 1e-6F);
    const auto& dot = animator.keyNodes().front();
    EXPECT_EQ(dot->getParent(), animator.baseNode());
    const auto cylinder = std::dynamic_pointer_cast<ZLVSceneCylinder>(dot->getGeometry());
    ASSERT_TRUE(cylinder);
    EXPECT_FLOAT_EQ(static_cast<float>(cylinder->radius), 0.04F);
    EXPECT_FLOAT_EQ(static_cast<float>(cylinder->height), 0.01F);
    EXPECT_EQ(cylinder->firstMaterial().diffuse, (ZLVColor{1.0 / 255, 208.0 / 255, 208.0 / 255, 1.0}));
    // A copy of the pointers, since the animator's own list grows with the next plane.
    const std::vector<std::shared_ptr<ZLVSceneNode>> firstDots = animator.keyNodes();

    // Grown to x in (-0.4, 1.0): 0.55 in column 1 (2 rows), 0.65, 0.85 in column 2 (3 rows each), 0.95 in
    // column 3 (2 rows): 10 more.
    auto grown = plane("floor", 0.0, 1.4, 0.8);
    // The centre moves by 0.3 while the width grows by 0.6, so the left edge stays at -0.4 and
    // only the right one moves, from 0.4 to 1.0. No dot already made falls outside.
    grown.center = {0.3, 0.0, 0.0};
    animator.addPlane(grown);
    ASSERT_EQ(animator.keyPoints().size(), 25u);
    // Pointers are compared, so the first 15 must be the very same nodes in the same order, with
    // the new dots appended behind them.
    EXPECT_TRUE(std::equal(firstDots.begin(), firstDots.end(), animator.keyNodes().begin()))
        << "the dots made before stay";
    animator.addPlane(grown);
    EXPECT_EQ(animator.keyPoints().size(), 25u) << "the same reading again adds nothing";
    EXPECT_EQ(animator.baseNode()->getChildNodes().size(), 25u);
}

TEST_F(ARFloorScannerTest, PlaneCallbacksFromARenderingThreadAreTakenOnTheMainThread) {
    makeScanner({cameraAt(1.5)});
    scanner->setDelegate({}); // the scan keeps going past its end: the dots are counted at the end
    deliver();
    scanner->setState(State::scanning);
    // Atomic, because the rendering thread sets it while the main thread reads it in the loop
    // below.
    std::atomic<bool> done{false};
    constexpr int kReadings = 400;
    std::thread renderer([&] {
        auto& view = *sceneView;
        const auto node = std::make_shared<ZLVSceneNode>();
        scanner->onRendererAddedNode(view, node, plane("floor", 0.1, 0.3, 0.3));
        for (int i = 1; i <= kReadings; ++i) {
            // Growing 1 cm a reading, up to 4.3 m by 4.3 m.
            const double side = 0.3 + 0.01 * i;
            scanner->onRendererUpdatedNode(view, node, plane("floor", 0.1, side, side));
        }
        done = true;
    });
    // Meanwhile the main thread runs the scanning timer's ticks and reads the tables.
    while (!done) {
        // The clock moves without pause while readings come in, so ticks and table reads fall
        // between them at points that differ from run to run. The checks therefore look only at
        // the final state.
        loop->advance(0.5);
        (void)scanner->floorPlaneHeight();
    }
    // Joined first, so that no further reading can arrive, and then the loop takes what is still
    // queued for the main thread. Checking before that could miss the last readings.
    renderer.join();
    loop->runUntilIdle();
    ASSERT_EQ(scanner->detectedIdentifiers(), (std::vector<std::string>{"floor"}));
    EXPECT_FLOAT_EQ(static_cast<float>(scanner->detectedAnchors().at("floor").extent[0]), 4.3F);
    // The last reading covers (-2.15, 2.15) both ways: every dot inside it, each once.
    ZLVARScanningAnimator fresh(sceneView, makeLayer(kScanLayer));
    fresh.setFloorY(scanner->arScanningAnimator()->floorY());
    fresh.addPlane(plane("floor", 0.1, 4.3, 4.3));
    EXPECT_EQ(scanner->arScanningAnimator()->keyPoints().size(), fresh.keyPoints().size());
}

TEST_F(ARFloorScannerTest, PictureOfTheScanGridWithItsDotsFromAbove) {
    TempFolder scratch;
    // The floor plane first measures 2.4 m by 1.6 m. The last frame brings it back larger and
    // moved, together with a new small plane, so the picture holds dots both from adding and from
    // growing.
    makeScanner(
        {cameraAt(1.5), cameraAt(1.5, {plane("floor", 0.0, 2.4, 1.6, 0.6, -1.0)}),
         cameraAt(1.5, {plane("floor", 0.0, 3.2, 2.2, 0.9, -1.2), plane("mat", 0.0, 0.9, 0.9, -1.5, 0.8)})});
    deliver();
    scanner->setState(State::scanning);
    // One delivery for each of the two frames with planes; the frame without any was taken before
    // the scan, to give the grid its camera.
    deliver();
    deliver();
    const auto& animator = scanner->arScanningAnimator();
    ASSERT_TRUE(animator);
    EXPECT_GT(animator->keyNodes().size(), 50u);
    // Only the grid around the planes, so the dots stay visible at a readable scale.
    const auto picture = std::make_shared<ZLVSceneNode>();
    for (const auto& child : animator->baseNode()->getChildNodes()) {
        const auto at = child->getPosition();
        // Keeps x between -3.5 and 3.5 and z between -3.5 and 2.5, which holds both planes. The
        // whole grid reaches about 9 m to each side.
        if (std::fabs(at.x) < 3.5F && std::fabs(at.z + 0.5F) < 3.0F) {
            // A floor tile as a small grey square, a dot as itself; no names, so nothing is labelled.
            auto mark = std::make_shared<ZLVSceneNode>();
            if (std::dynamic_pointer_cast<ZLVARObject>(child)) {
                auto box = std::make_shared<ZLVSceneBox>(0.06, 0.01, 0.06);
                box->firstMaterial().diffuse = ZLVColor::colorWithWhite(0.75, 1.0);
                mark->setGeometry(box);
            } else {
                // The dot's geometry is shared and not copied, so its size and colour in the
                // picture are those of the scan.
                mark->setGeometry(child->getGeometry());
            }
            // World positions are used because the new parent stands at the origin and does not
            // carry over any placement of the animator's base node.
            mark->setPosition(child->getWorldPosition());
            picture->addChildNode(mark);
        }
    }
    const auto file = testPicturePath("ar-floor-scan", scratch);
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshotSceneFromAbove(ZLVSceneTopDownLayout::make(*picture, 80.0), file));
    // The file is read back, so the test also fails when a picture was reported as written but has
    // no width.
    EXPECT_GT(SnapshotPicture::read(file).width, 0);
}

} // namespace
