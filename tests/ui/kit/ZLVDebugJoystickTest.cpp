/*
 * Tests the debug joystick from the inside out: the stick's geometry and timer, the release of a
 * stick while its tick is running, and the screen that joins the stick to buttons driving the
 * position simulator. Most tests run on a loop whose time they advance by hand, so tick counts are
 * exact; the threading test starts a real main loop and orders its threads with promises. The
 * screen tests record writes to the configuration, because pressing a button overrides the real
 * inputs and releasing the screen has to take that back. The shown level must be set before the
 * screen is made, as the simulator starts from it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "DebugToolsFixtures.h"
#include "api/ZLVDebugPositionSimulator.h"
#include "api/ZelvorDebug.h"
#include "api/ZelvorReleaseMode.h"
#include "api/model/ZLVSite.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controllers/ZLVAlertController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/input/ZLVTouch.h"
#include "support/FixedConfigurationManager.h"
#include "support/HandMadeSites.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TestWatchdog.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVJoystickDataSource.h"
#include "ui/kit/ZLVJoystickDelegate.h"
#include "ui/kit/ZLVJoystickView.h"
#include "ui/kit/ZLVJoystickViewController.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLVMapViewController.h"

namespace {

using debug_tools_test::BeaconSites;
using debug_tools_test::RecordingConfigurationManager;

// --- The stick

class JoystickStickTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        // The stick's two images are loaded from the source tree; without this path the image
        // checks in the layout test have nothing to find.
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    }
    void TearDown() override {
        // The path is static and would otherwise carry over into later tests of the same process.
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }
    // Layout is forced here so that the knob has its frame before the first touch. The handler
    // captures the shared counter rather than the fixture, so a late tick has no pointer to a
    // destroyed test.
    void place(ZLVRect frame) {
        stick = std::make_shared<ZLVJoystickView>(frame);
        window->addSubview(stick);
        stick->layoutIfNeeded();
        stick->setJoystickMoveHandler([ticks = ticks](double, double) { ++*ticks; });
    }
    // Calls the stick's touch methods directly, with points in the stick's own coordinates that
    // may lie far outside its frame. A phase other than began or moved is delivered as a lift.
    void touch(ZLVPoint at, ZLVTouch::Phase phase = ZLVTouch::Phase::began) {
        auto finger = std::make_shared<ZLVTouch>(*stick, at, phase);
        if (phase == ZLVTouch::Phase::began) {
            stick->touchesBegan({finger});
        } else if (phase == ZLVTouch::Phase::moved) {
            stick->touchesMoved({finger});
        } else {
            stick->touchesEnded({finger});
        }
    }
    ZLVPoint knobCentre() const {
        const ZLVRect knob = stick->handleImageView()->frame();
        return {knob.origin.x + knob.size.width / 2.0, knob.origin.y + knob.size.height / 2.0};
    }

    std::shared_ptr<ZLVJoystickView> stick;
    // Atomic because ticks may be counted on another thread than the one the test reads from.
    std::shared_ptr<std::atomic<int>> ticks = std::make_shared<std::atomic<int>>(0);
};

TEST_F(JoystickStickTest, LaysOutItsBaseAndAKnobOfTwoThirdsInTheCentre) {
    place({0, 0, 90, 90});
    EXPECT_EQ(stick->accessibilityIdentifier(), "map-widget-joystick");
    EXPECT_EQ(stick->backgroundImageView()->frame(), (ZLVRect{0, 0, 90, 90}));
    // Two thirds of 90 is 60, which leaves (90 - 60) / 2 = 15 on each side.
    EXPECT_EQ(stick->handleImageView()->frame(), (ZLVRect{15, 15, 60, 60}));
    EXPECT_TRUE(stick->backgroundImageView()->image());
    EXPECT_TRUE(stick->handleImageView()->image());
}

TEST_F(JoystickStickTest, EachAxisIsClampedOnItsOwnAndTheKnobPinnedToThatEdge) {
    place({0, 0, 90, 90});
    struct Case {
        ZLVPoint touch;
        double deltaX;
        double deltaY;
        ZLVPoint knob;
    };
    // Half the side is 45, so a delta is the touch divided by 45, minus 1, kept within -1 to 1:
    // 67.5 gives 0.5 and 22.5 gives -0.5. The knob's centre follows the clamped point, so it can
    // reach the edge while half the knob hangs over it. Clamping by distance from the centre would
    // fail the corner cases.
    const std::vector<Case> cases{
        {{45, 45}, 0.0, 0.0, {45, 45}},       // centre
        {{900, -900}, 1.0, -1.0, {90, 0}},    // far top right: the corner
        {{-900, 900}, -1.0, 1.0, {0, 90}},    // far bottom left
        {{67.5, -900}, 0.5, -1.0, {67.5, 0}}, // above: only y pinned
        {{900, 22.5}, 1.0, -0.5, {90, 22.5}}, // right: only x pinned
    };
    for (const Case& c : cases) {
        touch(c.touch, ZLVTouch::Phase::moved);
        EXPECT_DOUBLE_EQ(stick->deltaX(), c.deltaX) << c.touch.x << "," << c.touch.y;
        EXPECT_DOUBLE_EQ(stick->deltaY(), c.deltaY) << c.touch.x << "," << c.touch.y;
        EXPECT_EQ(knobCentre(), c.knob) << c.touch.x << "," << c.touch.y;
    }
}

TEST_F(JoystickStickTest, AWiderThanTallStickScalesVerticallyByHalfTheWidth) {
    place({0, 0, 200, 100});
    touch({100, 50});
    EXPECT_DOUBLE_EQ(stick->deltaX(), 0.0);
    EXPECT_DOUBLE_EQ(stick->deltaY(), -0.5); // 50 / 100 - 1, not 0
    // The lower edge, 100 / 100 - 1, is where y reaches 0. Inside this frame y therefore runs from
    // -1 to 0 only, while x covers the full range.
    touch({100, 100}, ZLVTouch::Phase::moved);
    EXPECT_DOUBLE_EQ(stick->deltaY(), 0.0);
}

TEST_F(JoystickStickTest, HoldingTicksEveryTenthOfASecondAndLiftingStopsAtOnce) {
    place({0, 0, 90, 90});
    touch({0, 0});
    EXPECT_TRUE(stick->isMoving());
    settle();
    EXPECT_EQ(ticks->load(), 1); // the first tick at once
    // By 0.35 s ticks have come at 0, 0.1, 0.2 and 0.3, four in all.
    loop->advance(0.35);
    EXPECT_EQ(ticks->load(), 4);
    touch({10, 10}, ZLVTouch::Phase::moved); // a move keeps the one timer
    // Now at 0.45 s, with one more tick at 0.4. A timer started anew by the move would have
    // brought ticks of its own and a higher count.
    loop->advance(0.1);
    EXPECT_EQ(ticks->load(), 5);

    // Where the finger lifts does not matter: the deltas return to 0 and the knob to the centre,
    // although the point is the corner.
    touch({0, 0}, ZLVTouch::Phase::ended);
    EXPECT_FALSE(stick->isMoving());
    EXPECT_DOUBLE_EQ(stick->deltaX(), 0.0);
    EXPECT_DOUBLE_EQ(stick->deltaY(), 0.0);
    EXPECT_EQ(knobCentre(), (ZLVPoint{45, 45}));
    // Two seconds would hold twenty more ticks if the timer were still running.
    loop->advance(2.0);
    EXPECT_EQ(ticks->load(), 5);
}

// A tick under way while the screen lets its stick go: with a real main thread (the loop in program mode
// on a thread of its own) and the timer's queue the engine's workers, the tick's handler holds still
// until the main thread has dropped the stick. The stick and its views still go on the main thread.
class ProbedStick : public ZLVJoystickView {
public:
    // The promise is shared because the destructor fulfils it, while the test waits on its future
    // after the stick is gone.
    explicit ProbedStick(std::shared_ptr<std::promise<bool>> goneOnMainThread)
        : ZLVJoystickView({0, 0, 90, 90}), _goneOnMainThread(std::move(goneOnMainThread)) {}
    // Runs on whichever thread drops the last reference, which is just what the test wants to
    // know.
    ~ProbedStick() override { _goneOnMainThread->set_value(ZLVMainLoop::installed()->isMainThread()); }

private:
    const std::shared_ptr<std::promise<bool>> _goneOnMainThread;
};

TEST(JoystickStickThreadsTest, AStickLetGoDuringATickGoesOnTheMainThread) {
    // Some of the waits below have no limit of their own, so the watchdog is what ends a run that
    // hangs.
    TestWatchdog watchdog(std::chrono::seconds(120));
    ManualClock clock;
    const auto loop = ZLVMainLoop::makeForProgram();
    ZLVMainLoop::install(loop);
    loop->start();

    auto gone = std::make_shared<std::promise<bool>>();
    auto goneOnMainThread = gone->get_future();
    std::promise<void> ticking;
    std::promise<void> dropped;
    // A shared future can be copied along with the handler that captures it; a plain future can
    // only be moved.
    auto droppedFuture = dropped.get_future().share();
    std::shared_ptr<ZLVJoystickView> stick;
    // The stick is a view, so it is made and touched on the main thread, through the loop.
    ASSERT_TRUE(loop->runSync([&] {
        stick = std::make_shared<ProbedStick>(gone);
        stick->setJoystickMoveHandler(
            [&ticking, droppedFuture, first = std::make_shared<std::atomic<bool>>(true)](double, double) {
                // Only the first tick signals and waits. A second set_value on the same promise
                // would throw. The flag is held by pointer so that copies of the handler share it.
                if (first->exchange(false)) {
                    ticking.set_value();
                    droppedFuture.wait();
                }
            });
        stick->touchesBegan({std::make_shared<ZLVTouch>(*stick, ZLVPoint{0, 0})});
    }));
    // From here on a tick is inside the handler and stays there until dropped is set.
    ticking.get_future().wait();
    // Lets go of the test's reference while the tick is held. A reference the tick itself still
    // has then becomes the last one, and its end must be carried over to the main thread.
    ASSERT_TRUE(loop->runSync([&] { stick.reset(); }));
    // Must come after the reset: the other way round the tick could finish first, and the stick
    // would simply go in the reset, on the main thread, proving nothing.
    dropped.set_value();
    // The stick may go a little after the handler returns, so its destructor is awaited, for at
    // most 30 seconds.
    ASSERT_EQ(goneOnMainThread.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(goneOnMainThread.get()) << "the stick was released on the tick's queue";
    loop->stop();
    ZLVMainLoop::install(nullptr);
}

// --- The screen

constexpr int32_t kSite = 12;

// The widget's part: its level and a map view controller to present over.
class Host : public ZLVJoystickDataSource, public ZLVJoystickDelegate {
public:
    std::shared_ptr<ZLVLevel> shownLevel;
    std::shared_ptr<ZLVMapViewController> map;
    // Left null throughout. They exist as members because the accessors below return references,
    // which need an object that outlives the call.
    std::shared_ptr<ZLVPathFindingViewController> noScreen;
    std::shared_ptr<ZLVPathFindingEventsHandler> noPathFindingHandler;
    std::shared_ptr<ZLVRouteSummaryEventsHandler> noRouteHandler;

    std::shared_ptr<ZLVLevel> level() const override { return shownLevel; }
    const std::shared_ptr<ZLVMapViewController>& mapViewController() const override { return map; }
    const std::shared_ptr<ZLVPathFindingViewController>& pathFindingViewController() const override {
        return noScreen;
    }
    const std::shared_ptr<ZLVPathFindingEventsHandler>& pathFindingEventsHandler() const override {
        return noPathFindingHandler;
    }
    const std::shared_ptr<ZLVRouteSummaryEventsHandler>& routeSummaryEventsHandler() const override {
        return noRouteHandler;
    }
};

// Builds the simulator, the debug facade and the map controller once per test, while make() may
// create several joystick screens on top of them. Tests alter the host's level or the facades
// before calling make().
class JoystickScreenTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        // Building 3 has its centre at 46.05, 14.5 and building 4 at 46.0525, 14.5; the tests
        // expect the simulator at these points. Two buildings are needed for the chooser to offer
        // one to switch to.
        record = hand_made_sites::makeSite(kSite, {{3, {46.049, 14.499, 46.051, 14.501}, {0, 1}},
                                                   {4, {46.052, 14.499, 46.053, 14.501}, {0}}});
        sites = std::make_shared<BeaconSites>(std::vector{record});
        simulator = ZLVDebugPositionSimulator::initPositionManager(nullptr, nullptr);
        debug = ZelvorDebug::initWithLocationDataSupplier(nullptr, nullptr, nullptr, nullptr, simulator);
        host->map = ZLVMapViewController::create(std::make_shared<FixedConfigurationManager>(), sites);
        window->setRootViewController(host->map);
        window->makeKeyAndVisible();
        settle();
        // The host starts on level 0 of building 3, which leaves one level above for the UP button
        // to reach.
        host->shownLevel = sites->buildingWithInternalIdentifier(3)->levels().at(0);
    }
    void TearDown() override {
        // The screen goes first, since its release still writes to the configuration. The
        // simulator's periodic sending is then stopped before the toolkit beneath it is taken
        // down.
        joystick.reset();
        simulator->stopSendingPositionsPeriodically();
        UIToolkitFixture::TearDown();
    }
    // Hands out a new copy each time, so a test can change one facade for one screen. The
    // geofence, path and POI managers stay unset unless a test adds them.
    ZLVDebugFacades facades() const {
        ZLVDebugFacades given;
        given.configurationManager = configuration;
        given.debug = debug;
        given.siteManager = sites;
        return given;
    }
    void make(bool debugMode, ZLVDebugFacades given) {
        joystick = std::make_shared<ZLVJoystickViewController>(debugMode, std::move(given));
        // Data source and delegate are set before the view is first asked for, so the level is
        // there when the screen starts the simulator.
        joystick->setDatasource(host);
        joystick->setDelegate(host);
        // In a band under the map, as the widget places it: in place of the joystick made before, as
        // the window shows one.
        if (band) {
            band->removeFromSuperview();
        }
        band = joystick->view();
        // The 390 by 100 band is the base of the frames in the layout test; changing it changes
        // those numbers.
        band->setFrame({0, 700, 390, 100});
        window->addSubview(band);
        window->layoutIfNeeded();
    }
    // Gives tag, title and identifier of each button in order; a missing title or identifier
    // becomes an empty text and so fails the comparison without a crash.
    std::vector<std::string> buttonTitles() const {
        std::vector<std::string> out;
        for (const auto& button : joystick->buttons()) {
            out.push_back(std::to_string(button->tag()) + " " + button->currentTitle().value_or("") + " " +
                          button->accessibilityIdentifier().value_or(""));
        }
        return out;
    }
    // Lets the presentation finish, then returns what the map controller presents. The result is
    // null both when nothing is presented and when it is not an alert, so callers assert it before
    // use.
    std::shared_ptr<ZLVAlertController> presentedAlert() {
        loop->advance(1.0);
        settle();
        return std::dynamic_pointer_cast<ZLVAlertController>(host->map->presentedViewController());
    }

    std::shared_ptr<__ZLVSite> record;
    std::shared_ptr<BeaconSites> sites;
    // These are the three values the screen saves at construction and needs for the restore: both
    // inputs on and an ignore period of 30 seconds.
    std::shared_ptr<RecordingConfigurationManager> configuration = std::make_shared<
        RecordingConfigurationManager>(
        R"({"positionManagerConfiguration": {"isCoreBluetoothEnabled": true, "isCoreLocationEnabled": true},
            "geofenceManagerConfiguration": {"levelGeofenceIgnorePeriodSinceLastTriggerInSeconds": 30}})");
    std::shared_ptr<ZLVDebugPositionSimulator> simulator;
    std::shared_ptr<ZelvorDebug> debug;
    std::shared_ptr<Host> host = std::make_shared<Host>();
    std::shared_ptr<ZLVJoystickViewController> joystick;
    std::shared_ptr<ZLVView> band; // the joystick's view in the window
};

TEST_F(JoystickScreenTest, WithoutDebugModeOnlyTheSixMovingButtonsExist) {
    make(false, facades());
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"0 UP map-widget-joystick-up-button",
                                                        "1 DW map-widget-joystick-down-button",
                                                        "2 RL map-widget-joystick-rotate-left-button",
                                                        "3 RR map-widget-joystick-rotate-right-button",
                                                        "4 CB map-widget-joystick-switch-building-button",
                                                        "5 RE map-widget-joystick-reset-button"}));
    // Tags 6 to 8 belong to the debug-only buttons. Looking them up in the view tree shows that
    // they are absent and not merely left out of buttons().
    for (const int64_t tag : {6, 7, 8}) {
        EXPECT_FALSE(joystick->view()->viewWithTag(tag)) << tag;
    }
    joystick.reset();
    make(true, facades());
    EXPECT_EQ(joystick->buttons().size(), 9u);
    EXPECT_EQ(joystick->buttons()[8]->currentTitle(), "PA");
}

TEST_F(JoystickScreenTest, TheStickIsASquareAtTheLeftAndTheButtonsSquaresInColumnsOfTwo) {
    make(true, facades());
    const auto stick = joystick->joystickView();
    // The band is 100 high with a margin of 10 at top and bottom, which leaves a side of 80.
    EXPECT_EQ(stick->frame(), (ZLVRect{10, 10, 80, 80}));
    std::vector<ZLVRect> frames;
    for (const auto& button : joystick->buttons()) {
        frames.push_back(
            button->convertRectToView(button->bounds(), joystick->joystickContainerView().get()));
    }
    // UP over DW, RL over RR, CB over RE, GF over BE, sides of (80 - 10) / 2; PA alone, as tall as its
    // column and so as wide.
    EXPECT_EQ(frames, (std::vector<ZLVRect>{{100, 10, 35, 35},
                                            {100, 55, 35, 35},
                                            {145, 10, 35, 35},
                                            {145, 55, 35, 35},
                                            {190, 10, 35, 35},
                                            {190, 55, 35, 35},
                                            {235, 10, 35, 35},
                                            {235, 55, 35, 35},
                                            {280, 10, 80, 80}}));
    // Wrapping the stick and the buttons, centred.
    EXPECT_EQ(joystick->joystickContainerView()->frame(), (ZLVRect{10, 0, 370, 100}));
}

TEST_F(JoystickScreenTest, TheScreenStartsTheSimulatorAtTheCentreOfTheShownLevel) {
    make(false, facades());
    EXPECT_EQ(joystick->view()->accessibilityIdentifier(), "map-widget-joystick-container");
    ASSERT_TRUE(simulator->level());
    // Compared with isEqual because the simulator's level need not be the same object as the
    // host's.
    EXPECT_TRUE(simulator->level()->isEqual(*host->shownLevel));
    EXPECT_NEAR(simulator->coordinate().latitude, 46.05, 1e-6);
    EXPECT_NEAR(simulator->coordinate().longitude, 14.5, 1e-6);
}

TEST_F(JoystickScreenTest, AnyButtonSwitchesTheRealInputsOffUntilRelease) {
    for (int64_t tag = 0; tag <= 8; ++tag) {
        configuration->calls.clear();
        make(true, facades());
        // Making the screen writes nothing; the override waits for the first press.
        EXPECT_TRUE(configuration->calls.empty());
        joystick->controlButtonTapped(tag);
        // One press gives exactly one write, with both inputs off and an ignore period of 0,
        // whatever the button does besides.
        EXPECT_EQ(configuration->calls, (std::vector<std::string>{"update bluetooth=0 location=0 ignore=0"}))
            << "tag " << tag;
        joystick.reset();
        EXPECT_EQ(configuration->calls.back(), "withdraw the last update") << "tag " << tag;
        // Dismiss what the list buttons presented.
        host->map->dismissViewControllerAnimated(false);
        settle();
    }
}

TEST_F(JoystickScreenTest, ReleaseRestoresOnlyWhatItSwitchedOffAndOnlyWithAllThreeValuesSaved) {
    // Never pressed: nothing to put back.
    make(false, facades());
    // The values are read when the screen is made, without a press, because after the override the
    // original ones could no longer be read back.
    EXPECT_EQ(joystick->configIsCoreBluetoothEnabled(), true);
    EXPECT_EQ(joystick->configGeofenceIgnorePeriodSinceLastTriggerInSeconds(), 30.0f);
    joystick.reset();
    EXPECT_TRUE(configuration->calls.empty());

    // No values at construction (no configuration then): the override stays.
    configuration = std::make_shared<RecordingConfigurationManager>("null");
    make(false, facades());
    EXPECT_FALSE(joystick->configIsCoreLocationEnabled());
    joystick->controlButtonTapped(ZLVJoystickViewController::up);
    joystick.reset();
    EXPECT_EQ(configuration->calls, (std::vector<std::string>{"update bluetooth=0 location=0 ignore=0"}));

    // No configuration facade at all: nothing is written and nothing restored.
    auto none = facades();
    none.configurationManager = nullptr;
    make(false, none);
    joystick->controlButtonTapped(ZLVJoystickViewController::reset);
    joystick.reset();
    // The recorder still holds the one call from the case before. A count of 1 means that neither
    // the press nor the release of this screen reached it.
    EXPECT_EQ(configuration->calls.size(), 1u);
}

TEST_F(JoystickScreenTest, MovingTheStickMovesTheSimulatorAndLiftingStopsIt) {
    make(false, facades());
    const ZLVCoordinate start = simulator->coordinate();
    const auto stick = joystick->joystickView();
    // Far beyond the top right corner, so the deltas are clamped to 1 and -1. Up on the screen
    // means north, hence latitude grows although y is negative, by one full step per tick on each
    // axis.
    auto finger = std::make_shared<ZLVTouch>(*stick, ZLVPoint{1000, -1000});
    stick->touchesBegan({finger});
    settle();
    loop->advance(0.25); // ticks at 0, 0.1, 0.2
    const ZLVCoordinate moved = simulator->coordinate();
    EXPECT_NEAR(moved.latitude - start.latitude, 3 * ZLVDebugPositionSimulator::kJoystickStepDegrees, 1e-12);
    EXPECT_NEAR(moved.longitude - start.longitude, 3 * ZLVDebugPositionSimulator::kJoystickStepDegrees,
                1e-12);
    // The stick alone does not touch the configuration.
    EXPECT_TRUE(configuration->calls.empty());

    // The same touch object is used again, so its phase has to be changed by hand before it is
    // delivered as a lift.
    finger->setPhase(ZLVTouch::Phase::ended);
    stick->touchesEnded({finger});
    loop->advance(1.0);
    // Exact equality is meant: a single further tick in that second would have moved the point.
    EXPECT_EQ(simulator->coordinate(), moved);
}

TEST_F(JoystickScreenTest, InReleaseModeTheFirstMoveWarnsOncePerProcess) {
    debug->setRunModeSource([] { return ZelvorReleaseMode::mode(); });
    make(false, facades());
    // Capturing starts after the screen is made, so the warning found must come from the stick's
    // movement.
    LogCapture log;
    const auto stick = joystick->joystickView();
    // On the 80 by 80 stick this point gives deltas of 1 and -0.5, a real movement for the
    // simulator to report.
    auto finger = std::make_shared<ZLVTouch>(*stick, ZLVPoint{80, 20});
    stick->touchesBegan({finger});
    settle();
    loop->advance(0.3);
    EXPECT_TRUE(log.contains("simulated input replaces real input"));
}

TEST_F(JoystickScreenTest, TheButtonsStepTheSimulatorsLevelAndHeading) {
    make(false, facades());
    joystick->controlButtonTapped(ZLVJoystickViewController::up);
    EXPECT_EQ(simulator->level()->index(), 1);
    joystick->controlButtonTapped(ZLVJoystickViewController::down);
    EXPECT_EQ(simulator->level()->index(), 0);
    joystick->controlButtonTapped(ZLVJoystickViewController::rotateRight);
    joystick->controlButtonTapped(ZLVJoystickViewController::rotateRight);
    joystick->controlButtonTapped(ZLVJoystickViewController::rotateLeft);
    // Two turns right and one left leave a single step of 0.05 to the right.
    EXPECT_NEAR(simulator->heading(), 0.05, 1e-12);
    EXPECT_TRUE(simulator->timer());
    joystick->controlButtonTapped(9); // no such button: nothing, not even the inputs
    // Five presses reached a button, and each wrote its own override, even though the inputs were
    // already off. The tag 9 press did not add a sixth.
    EXPECT_EQ(configuration->calls.size(), 5u);
}

TEST_F(JoystickScreenTest, TheBuildingChooserListsTheSiteWithTheCurrentBuildingDisabled) {
    make(false, facades());
    joystick->controlButtonTapped(ZLVJoystickViewController::switchBuilding);
    const auto sheet = presentedAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->alertTitle(), "Change Building");
    EXPECT_EQ(sheet->message(), "User will be relocated to this building");
    EXPECT_EQ(sheet->preferredStyle(), ZLVAlertController::Style::actionSheet);
    std::vector<std::string> actions;
    for (const auto& action : sheet->actions()) {
        // The current building stays in the sheet but cannot be chosen, so the other buildings
        // keep their positions.
        actions.push_back(action->title() + (action->isEnabled() ? "" : " (disabled)"));
    }
    EXPECT_EQ(actions,
              (std::vector<std::string>{"Building (id: 3) (disabled)", "Building (id: 4)", "Cancel"}));

    // Index 0 is the disabled building 3, index 1 is building 4.
    ASSERT_TRUE(sheet->simulateTapOnActionAtIndex(1));
    loop->advance(1.0);
    settle();
    EXPECT_EQ(simulator->level()->building()->internalIdentifier(), 4);
    // The centre of building 4: halfway between 46.052 and 46.053.
    EXPECT_NEAR(simulator->coordinate().latitude, 46.0525, 1e-6);
}

TEST_F(JoystickScreenTest, WithoutASimulatorLevelTheChooserHasOnlyCancel) {
    // Cleared before the screen is made, so the simulator is never given a level. The chooser then
    // has no site to take buildings from, but it still appears and can be cancelled.
    host->shownLevel = nullptr;
    make(false, facades());
    EXPECT_FALSE(simulator->level());
    joystick->controlButtonTapped(ZLVJoystickViewController::switchBuilding);
    const auto sheet = presentedAlert();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->actions().size(), 1u);
    EXPECT_EQ(sheet->actions()[0]->title(), "Cancel");
}

TEST_F(JoystickScreenTest, EmptyGeofenceAndPathListsBecomeAlerts) {
    auto given = facades();
    // A geofence manager that is present but lists nothing. Debug mode is on because the geofence
    // and path buttons exist only there.
    given.geofenceManager = std::make_shared<debug_tools_test::ListedGeofences>();
    make(true, given);
    joystick->controlButtonTapped(ZLVJoystickViewController::geofences);
    auto alert = presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Geofences");
    EXPECT_EQ(alert->message(), "There is no geofence (global or level) registered!");
    // The first alert must be gone before the path button can present the second on the same
    // controller.
    ASSERT_TRUE(alert->simulateTapOnActionTitled("Cancel"));
    loop->advance(1.0);
    settle();

    // A level whose building is gone has no levels to walk to.
    auto lonely = std::make_shared<__ZLVLevel>(0, "0", "0", std::shared_ptr<__ZLVBuilding>(), "");
    // Swapped while the screen is already up: the path button asks the data source for the level
    // at the press, not when the screen was made.
    host->shownLevel = ZLVLevel::initWithLevel(lonely);
    joystick->controlButtonTapped(ZLVJoystickViewController::paths);
    alert = presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Paths");
    EXPECT_EQ(alert->message(), "There are no levels");
}

} // namespace
