// The tracking-mode button's faces and reports, and the tracking-mode and level-selector handlers of a
// widget made while the library is Off (this program never starts it).
#include "ui/widget/ZLVMapTrackingModeButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MapWidgetTestSupport.h"
#include "api/Zelvor.h"
#include "platform/ui/resources/ZLVImage.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/kit/ZLVToastContainerView.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVLevelSelectorEventsHandler.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

namespace {

using State = ZLVMapTrackingModeButtonState;

// Taps and state changes go into one list, so a test can check their order and also that nothing
// else was reported. A change is written with the states' raw numbers: notAvailable to noTracking
// reads "0->1".
class RecordingButtonListener : public ZLVMapTrackingModeButtonListener {
public:
    void mapTrackingModeButtonDidTap(ZLVMapTrackingModeButton&) override { heard.push_back("tap"); }
    void mapTrackingModeButtonDidChangeFromState(ZLVMapTrackingModeButton&, State from, State to) override {
        heard.push_back(std::to_string(static_cast<int>(from)) + "->" + std::to_string(static_cast<int>(to)));
    }
    std::vector<std::string> heard;
};

// Serves two kinds of test: one makes bare buttons, the others call makeWidget first and work on
// the button and handlers of a whole widget.
class TrackingModeButtonTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        // Must be set before a button is made, since the faces are expected to come from this
        // folder.
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    }
    void TearDown() override {
        // The widget goes before the base class takes down the toolkit it runs on.
        widget.reset();
        // The path is static and outlives the test, so it is cleared here; the next test would
        // otherwise inherit it, including the nonexistent folder one test sets.
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }
    void makeWidget() {
        // The tests expect what a widget does without a running library, so a started one stops
        // the setup here.
        ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
        widget = ZLVMapWidgetViewController::initWithConfiguration(
            ZLVMapWidgetConfiguration::defaultConfiguration());
        window->setRootViewController(widget);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        settle();
    }
    // Goes in through the button's control event instead of calling the handler, so the link from
    // button to handler is tested as well.
    void tap() {
        widget->mapTrackingModeButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
        settle();
    }

    std::shared_ptr<ZLVMapWidgetViewController> widget;
};

// Each state's face, and the text of the toast that a change to it shows.
TEST_F(TrackingModeButtonTest, EachStateShowsItsFaceAndTheSameStateAgainTellsNobody) {
    // The rows follow the raw values 0 to 4. The loop below walks them in this order, which is
    // what makes the expected reports run from "0->1" to "3->4".
    const struct {
        State state;
        const char* image;
        const char* label;
        const char* value;
        const char* toast;
    } faces[] = {
        {State::notAvailable, "map-tracking-mode-no-location", "Map tracking mode is not available",
         "location-unavailable-image", "Not Available"},
        {State::noTracking, "map-tracking-mode-no-tracking", "Map tracking mode is no tracking",
         "no-tracking-image", "Center My Position"},
        {State::locationTracking, "map-tracking-mode-location-tracking",
         "Map tracking mode is location tracking", "location-tracking-image", "Location Tracking"},
        {State::locationTrackingWithRotation, "map-tracking-mode-rotational-tracking",
         "Map tracking mode is location tracking with rotation", "location-tracking-with-rotation-image",
         "Location Tracking With Rotation"},
        {State::pathTracking, "map-tracking-mode-path-tracking", "Map tracking mode is path tracking",
         "path-tracking-image", "Path Tracking"},
    };
    // Starts in the state of the first row, so the first pass of the loop sets the same state
    // again: five rows give only four reports.
    const auto button = std::make_shared<ZLVMapTrackingModeButton>(ZLVRect::zero(), State::notAvailable);
    EXPECT_EQ(button->accessibilityIdentifier(), "map-widget-map-tracking-mode-button");
    const auto listener = std::make_shared<RecordingButtonListener>();
    button->addListener(listener);
    for (const auto& face : faces) {
        button->setCurrentState(face.state);
        settle();
        EXPECT_EQ(button->accessibilityLabel(), face.label);
        EXPECT_EQ(button->accessibilityValue(), face.value);
        EXPECT_EQ(ZLVMapTrackingModeButtonStates::localizedDescription(face.state), face.toast);
        ASSERT_TRUE(button->imageForState(ZLVControl::State::normal));
        // The normal image and the image kept for the state must be the same object, not just look
        // alike.
        EXPECT_EQ(button->imageForState(ZLVControl::State::normal),
                  button->imageForTrackingState(face.state));
        // The state's own asset from the resource bundle (96 x 96 pixels), not the empty stand-in.
        const auto asset = button->imageForTrackingState(face.state);
        EXPECT_EQ(asset->name(), face.image);
        EXPECT_EQ(asset->size(), (ZLVSize{96.0, 96.0}));
    }
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"0->1", "1->2", "2->3", "3->4"}))
        << "notAvailable set again at the start told nobody";
    // Emptied so that the check after the repeated pathTracking sees only what that call reports.
    listener->heard.clear();
    button->setCurrentState(State::pathTracking);
    settle();
    EXPECT_TRUE(listener->heard.empty());

    // A new image for the state on screen shows at once.
    const auto image = std::make_shared<ZLVImage>(ZLVSize{48.0, 48.0}, 1.0, "custom");
    button->setWithImage(image, State::pathTracking);
    EXPECT_EQ(button->imageForState(ZLVControl::State::normal), image);

    button->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    settle();
    // Only the tap is heard, with no state change beside it: the button does not pick the next
    // state itself but leaves that to its listeners.
    EXPECT_EQ(listener->heard, std::vector<std::string>{"tap"});

    // 4 is the highest valid raw value; 5 gives no state instead of a wrong one.
    EXPECT_EQ(ZLVMapTrackingModeButtonStates::fromRawValue(4), State::pathTracking);
    EXPECT_EQ(ZLVMapTrackingModeButtonStates::fromRawValue(5), std::nullopt);
    EXPECT_EQ(ZLVMapTrackingModeButtonStates::localizedDescription(State::noTracking), "Center My Position");

    // Without the assets each face is an empty image, never a missing one.
    ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/no-such-bundle");
    // Made after the path was changed, and asked for all five states, so the images of states that
    // are not on screen are covered too.
    const auto bare = std::make_shared<ZLVMapTrackingModeButton>(ZLVRect::zero(), State::noTracking);
    for (const auto& face : faces) {
        ASSERT_TRUE(bare->imageForTrackingState(face.state));
        EXPECT_EQ(bare->imageForTrackingState(face.state)->name(), "");
    }
}

// Without a location a tap shows the location problem popup and changes nothing; with one, taps cycle
// through the available modes, and a mode outside them gives the first.
TEST_F(TrackingModeButtonTest, TapsShowThePopupWithoutLocationAndCycleTheModesWithIt) {
    makeWidget();
    const auto tracking = widget->mapTrackingModeEventsHandler();
    ASSERT_TRUE(tracking && widget->mapTrackingModeButton());
    // The widget already has a popup of its own, so the tap is judged by the count growing by one
    // and by the last message.
    const size_t before = map_widget_test::popupMessagesOver(*widget).size(); // the offline popup
    tap();
    const auto messages = map_widget_test::popupMessagesOver(*widget);
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), ZLVPredefinedPopup::locationProblemPopup()->message.value_or(""));
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::noTracking);

    // Finding the location switches tracking on by itself, with no tap. The two taps that follow
    // go to rotation and back to plain tracking, so these two modes form the cycle.
    tracking->handleUserLocationDetected();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);
    tap();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTrackingWithRotation);
    tap();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);

    // Starting path finding selects path tracking at once. It is the last mode in the cycle, so
    // the next tap returns to the first.
    tracking->handlePathFindingStarted();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::pathTracking);
    tap();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking) << "path tracking wraps round";
    // The current mode, locationTracking, is not in the new list. The tap therefore has no
    // position to step on from and takes the first entry, here the only one.
    tracking->setAvailableTrackingModes({ZLVMapTrackingMode::locationTrackingWithRotation});
    tap();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTrackingWithRotation);

    // The mode change step: the button follows the mode; no toast over a map that is not rendered.
    tracking->handleMapTrackingModeChange(widget->mapTrackingMode());
    EXPECT_EQ(widget->mapTrackingModeButton()->currentState(), State::locationTrackingWithRotation);
    EXPECT_FALSE(widget->componentContainerView()->toastContainerView()->lastShown());

    // The order matters for the last check: with the location already lost, stopping path finding
    // has no location modes to go back to, and the list ends up empty.
    tracking->handleUserLocationLost();
    tracking->handlePathFindingStopped();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::noTracking);
    EXPECT_TRUE(tracking->availableTrackingModes().empty()) << "stopped without a location";
}

// The level selector's handler: a level picked by the user ends location tracking and moves the map.
TEST_F(TrackingModeButtonTest, APickedLevelEndsTrackingAndReachesTheHandlerThroughTheSelector) {
    makeWidget();
    const auto selector = widget->levelSelectorViewController();
    ASSERT_TRUE(selector && widget->levelSelectorEventsHandler());
    // Tracking has to be on first, otherwise noTracking after the pick would prove nothing.
    widget->mapTrackingModeEventsHandler()->handleUserLocationDetected();
    ASSERT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);
    // Sent through the selector's own listener list, so it also shows that the widget registered
    // its handler there. The pick carries a null level, so only the effect on tracking is checked.
    selector->listenerManager()->notifyListeners([&selector](ZLVLevelSelectorEventsListener& listener) {
        listener.levelSelectorDidSelect(*selector, nullptr);
    });
    settle();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::noTracking);

    // A replaced handler leaves the selector.
    widget->mapTrackingModeEventsHandler()->handleUserLocationDetected();
    // Setting null must also take the old handler off the selector's listeners, not just drop the
    // widget's reference to it.
    widget->setLevelSelectorEventsHandler(nullptr);
    settle();
    selector->listenerManager()->notifyListeners([&selector](ZLVLevelSelectorEventsListener& listener) {
        listener.levelSelectorDidSelect(*selector, nullptr);
    });
    settle();
    // The same notification ended tracking above. That the mode now stays shows that the old
    // handler no longer hears the selector.
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);
}

} // namespace
