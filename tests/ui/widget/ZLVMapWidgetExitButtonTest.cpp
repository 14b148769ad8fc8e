// The exit button: its configuration values, its listeners (changed on the main queue), and taps that
// still reach them while the map loads.
#include "ui/widget/ZLVMapWidgetExitButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/UIToolkitFixture.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapwidgetExitButtonConfiguration.h"

namespace {

// Keeps the address of the button for each tap, so a test can check both how often the listener
// was called and by which button.
class TapCount : public ZLVExitButtonEventsListener {
public:
    void exitButtonDidTap(ZLVMapWidgetExitButton& button) override { taps.push_back(&button); }
    // Non-owning pointers, used for comparison; the tests keep the buttons alive themselves.
    std::vector<const ZLVMapWidgetExitButton*> taps;
};

using ExitButtonTest = UIToolkitFixture;

// Checks the two presets and the range of raw values each enumeration accepts. The conversions
// return an empty optional for a value out of range and do not fall back to a default.
TEST(ExitButtonConfigurationTest, PresetsAndRawValues) {
    const auto standard = ZLVMapwidgetExitButtonConfiguration::defaultConfiguration();
    EXPECT_EQ(standard->preferredPosition(), ZLVMapwidgetExitButtonPosition::trailing);
    EXPECT_EQ(standard->visibility(), ZLVMapwidgetExitButtonVisibility::automatic);
    const auto hidden = ZLVMapwidgetExitButtonConfiguration::notVisibleConfiguration();
    EXPECT_EQ(hidden->preferredPosition(), ZLVMapwidgetExitButtonPosition::trailing);
    EXPECT_EQ(hidden->visibility(), ZLVMapwidgetExitButtonVisibility::notVisible);
    // Compares the shared pointers, not the contents: each of the two calls made a separate
    // object, so changing one preset would not alter the other.
    EXPECT_NE(standard, ZLVMapwidgetExitButtonConfiguration::defaultConfiguration());
    static_assert(!std::is_default_constructible_v<ZLVMapwidgetExitButtonConfiguration>);

    // The values around both ends of each range: position accepts 0 and 1, visibility 0 to 2. Raw
    // value 2 is the one that tells them apart.
    const struct {
        int64_t raw;
        bool isPosition;
        bool isVisibility;
    } cases[] = {{-1, false, false}, {0, true, true}, {1, true, true}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZLVMapwidgetExitButtonPositionFromRawValue(c.raw).has_value(), c.isPosition) << c.raw;
        EXPECT_EQ(ZLVMapwidgetExitButtonVisibilityFromRawValue(c.raw).has_value(), c.isVisibility) << c.raw;
    }
    EXPECT_EQ(ZLVMapwidgetExitButtonVisibilityFromRawValue(2),
              ZLVMapwidgetExitButtonVisibility::alwaysVisible);
}

// Fixes the values that are visible on screen, together with the identifier by which the button
// can be found.
TEST_F(ExitButtonTest, LooksAsTheScreensDo) {
    const auto button = std::make_shared<ZLVMapWidgetExitButton>();
    EXPECT_EQ(button->type(), ZLVMapWidgetComponentType::exitButton);
    EXPECT_EQ(button->accessibilityIdentifier(), "map-widget-exit-maps-button");
    EXPECT_EQ(button->titleForState(ZLVControl::State::normal), "Exit");
    EXPECT_EQ(button->titleColorForState(ZLVControl::State::highlighted), (ZLVColor{1.0, 1.0, 1.0, 0.8}));
    EXPECT_EQ(button->layer()->cornerRadius(), 8.0);
    EXPECT_EQ(button->layer()->shadowRadius(), 16.0);
    EXPECT_DOUBLE_EQ(button->layer()->shadowOpacity(), 0.24);
    // The shadow is drawn outside the button's bounds, so clipping to them would cut it off.
    EXPECT_FALSE(button->clipsToBounds());
}

// A listener added off the main thread is queued to the main queue, while one added on the main
// thread is in place at once. The first tap therefore reaches one of them and the second reaches
// both.
TEST_F(ExitButtonTest, ListenerAddedFromAWorkerIsInPlaceOnceTheMainQueueRuns) {
    const auto button = std::make_shared<ZLVMapWidgetExitButton>();
    const auto worker = std::make_shared<TapCount>();
    const auto onMain = std::make_shared<TapCount>();
    // The join proves that addListener has returned, not that the listener is registered: the test
    // itself occupies the main thread, so the queued change cannot run before settle().
    std::thread([&] { button->addListener(worker); }).join();
    button->addListener(onMain);
    button->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    EXPECT_EQ(onMain->taps.size(), 1u);
    EXPECT_TRUE(worker->taps.empty());

    // Runs the main queue and with it the queued registration.
    settle();
    button->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    EXPECT_EQ(onMain->taps.size(), 2u);
    ASSERT_EQ(worker->taps.size(), 1u);
    EXPECT_EQ(worker->taps[0], button.get());

    // Removal on the main thread takes effect without another settle(): the third tap leaves this
    // listener at 2 and brings the worker's from 1 to 2.
    button->removeListener(onMain);
    button->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
    EXPECT_EQ(onMain->taps.size(), 2u);
    EXPECT_EQ(worker->taps.size(), 2u);
}

// Goes the whole way of a touch: the container leaves the button visible during loading, the
// window's hit test finds it, and the tap reaches the listener.
TEST_F(ExitButtonTest, VisibleAndTappableWhileTheMapLoads) {
    const auto root = std::make_shared<ZLVViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    const auto container = std::make_shared<ZLVMapWidgetComponentContainerView>();
    container->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->view()->addSubview(container);
    container->dockVertically(
        {ZLVMapWidgetComponentVerticalPlacement::top, ZLVMapWidgetComponentVerticalPlacement::bottom});
    container->dockHorizontally({ZLVMapWidgetComponentHorizontalPlacement::leading,
                                 ZLVMapWidgetComponentHorizontalPlacement::trailing});
    // Set before the button is added, so this covers the path where the container decides on
    // visibility at the moment of adding.
    container->setIsLoadingViewPresent(true);
    const auto button = std::make_shared<ZLVMapWidgetExitButton>();
    const auto listener = std::make_shared<TapCount>();
    button->addListener(listener);
    container->addComponent(button, ZLVMapWidgetComponentPlacement::topTrailing());
    // Sized at the widget's minimum (the toolkit's stacks size a member by its constant constraints).
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    ZLVLayoutConstraint::activateConstraints(
        {button->widthAnchor().constraintEqualToConstant(ZLVMapWidgetExitButton::kMinimumWidth),
         button->heightAnchor().constraintEqualToConstant(ZLVMapWidgetExitButton::kHeight)});
    settle();
    EXPECT_FALSE(button->isHidden());
    const ZLVRect frame = button->convertRectToView(button->bounds(), window.get());
    // With an empty frame the point used for the hit test below would lie outside the button and
    // say nothing about the container.
    ASSERT_GT(frame.size.width, 0.0);
    // Two points inside the corner are enough to land on the button; the touch has to pass through
    // the container and its stack to get there.
    EXPECT_EQ(window->hitTest({frame.origin.x + 2.0, frame.origin.y + 2.0}), button.get());
    EXPECT_TRUE(button->simulateTap());
    // Lets anything the tap put on the main queue run before the calls are counted.
    settle();
    EXPECT_EQ(listener->taps.size(), 1u);
}

} // namespace
