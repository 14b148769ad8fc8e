// The debug tools in the AR screen on the stand-ins, on the main loop's virtual clock: the screen's
// debug controller, its place in the screen, and the level-change walk of the auto-path switch driving
// the screen from scanning through the ramp's card to the destination card.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ARDebugToolsFixtures.h"
#include "ar/view/ZLVARAutoPathController.h"
#include "ar/view/ZLVARDebugController.h"
#include "ar/view/ZLVARFloorScannerController.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARPathController.h"
#include "ar/view/ZLVARPortalChangeController.h"
#include "ar/view/ZLVARViewController.h"
#include "ar/view/ZLVARViewPortalChange.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVSwitch.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/views/ZLVView.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/LaidOutWell.h"

namespace {

using namespace arfixtures;
using State = ZLVARViewControllerState;

// The screen, with every move of its state recorded (several may come in one instant).
class StateRecordingScreen : public ZLVARViewController {
public:
    // Only a real change of state is recorded, so setting the current state again adds nothing.
    // When the base call below moves on by itself, the nested call comes back through this
    // override and is listed after the move that caused it.
    void setState(ZLVARViewControllerState state) override {
        // Recorded before the move: entering one state may move the screen on at once.
        if (state != this->state()) {
            states.push_back(state);
        }
        ZLVARViewController::setState(state);
    }

    // The moves in the order they were asked for, from the construction of the screen on.
    std::vector<ZLVARViewControllerState> states;
};

// The screen without a public AR controller (the library is not started): no session, so the floor
// scan ends by its time limit.
class ARDebugToolsScreenTest : public ARPathSceneTest {
protected:
    // The shared configuration scope is made before the screen and outlives it in TearDown. The
    // screen is only constructed here: its view is not loaded until a test loads or presents it.
    void SetUp() override {
        ARPathSceneTest::SetUp();
        shared = std::make_unique<SharedPathConfigurationScope>();
        window = std::make_shared<ZLVWindow>(ZLVRect{0.0, 0.0, 390.0, 844.0});
        host = std::make_shared<ZLVViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        screen = std::make_shared<StateRecordingScreen>();
    }
    // The layout is checked first, while the window still shows what the test left there. A screen
    // still presented is then dismissed without animation and the loop run until idle, so that no
    // queued work remains when the screen, the host, the window and the shared scope are released
    // in turn.
    void TearDown() override {
        expectLaidOutWell(*window, "as the test ends");
        if (host->presentedViewController()) {
            host->dismissViewControllerAnimated(false);
            loop->runUntilIdle();
        }
        screen.reset();
        host.reset();
        window.reset();
        shared.reset();
        ARPathSceneTest::TearDown();
    }

    std::unique_ptr<SharedPathConfigurationScope> shared;
    std::shared_ptr<ZLVWindow> window;
    std::shared_ptr<ZLVViewController> host;
    std::shared_ptr<StateRecordingScreen> screen;
};

TEST_F(ARDebugToolsScreenTest, TheScreenMakesOneDebugControllerOnItsFloorNodeAndIsItsDelegateOnceLoaded) {
    const auto& debug = screen->debugController();
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(debug->baseNode(), screen->floorScannerController()->floorNode());
    EXPECT_EQ(debug->arSceneView(), screen->arSceneView());
    EXPECT_EQ(debug->gridNode(), nullptr) << "the shared debug mode is none";
    EXPECT_EQ(debug->delegate(), nullptr);
    EXPECT_EQ(debug->debugViewTopConstraint(), nullptr) << "nothing builds the panel";
    EXPECT_EQ(debug->pathDebugView(), nullptr);
    EXPECT_EQ(debug->mapWidgetViewController(), nullptr);
    screen->loadViewIfNeeded();
    // The delegate is a base of the screen, and the address of a base may differ from that of the
    // whole object, so the cast is made before the addresses are compared.
    EXPECT_EQ(debug->delegate().get(), static_cast<ZLVARDebugControllerDelegate*>(screen.get()));
}

TEST_F(ARDebugToolsScreenTest, TheLevelChangeWalkDrivesScanningThePortalCardAndTheDestinationCard) {
    // Presenting without animation and running the loop until idle is enough to bring the screen
    // to scanning. The scan itself begins only with the tap on Start below.
    host->presentViewController(screen, false);
    loop->runUntilIdle();
    ASSERT_EQ(screen->state(), State::scanning);
    screen->floorScannerController()->startTapped();

    // A loose switch stands in as the sender, because no panel is built in this screen. Its on
    // state is set first, since the handler is called by hand right after it.
    ZLVSwitch control;
    control.setOn(true);
    screen->debugController()->autoPathSwitchChangedWithSender(control);
    ASSERT_NE(screen->debugController()->autoPathController(), nullptr);
    EXPECT_NE(screen->pathController()->path(), nullptr) << "the walk's path, stored while scanning";
    EXPECT_EQ(screen->pathController()->path()->nodes().size(), 16u);

    bool cardShown = false;
    bool rampCard = false;
    // The limit of 60 virtual seconds keeps a walk that never arrives from looping for ever. The
    // card is looked at only once a second, so both flags keep a true value once they have it,
    // while the recorded states miss no move between two looks.
    for (int second = 0; second < 60 && screen->state() != State::destinationReached; ++second) {
        loop->advance(1.0);
        if (screen->state() == State::changingPortal) {
            const auto& card = screen->portalChangeController()->portalChangeCardView();
            cardShown = cardShown || (card && card->superview() != nullptr && !card->isHidden());
            const auto& change = screen->portalChangeController()->currentPortalChange();
            rampCard = rampCard || (change && change->startPortal()->portalName() == "Ramp" &&
                                    change->type() == ZLVARViewPortalType::ramp);
        }
    }
    // The first scanning comes from the presentation above. The path is displayed twice, before
    // and after the ramp, so the portal card must give way to the path again before the
    // destination is reached.
    EXPECT_EQ(screen->states,
              (std::vector<State>{State::scanning, State::displayingPath, State::changingPortal,
                                  State::displayingPath, State::destinationReached}));
    EXPECT_TRUE(cardShown) << "the portal card over the camera view";
    EXPECT_TRUE(rampCard);
    EXPECT_FALSE(screen->destinationView()->isHidden()) << "the destination card";
    EXPECT_EQ(screen->destinationLabel()->text(), "You have reached your destination");
    const auto& generator = screen->debugController()->autoPathController();
    ASSERT_NE(generator, nullptr);
    EXPECT_FALSE(generator->autoPathTimer()->isValid()) << "the walk ended";

    control.setOn(false);
    screen->debugController()->autoPathSwitchChangedWithSender(control);
    // Switching off after the walk has already ended must still clear the path, in the path
    // controller and in the portal controller alike.
    EXPECT_EQ(screen->pathController()->path(), nullptr) << "the absent path reaches the screen";
    EXPECT_EQ(screen->portalChangeController()->path(), nullptr);
}

} // namespace
