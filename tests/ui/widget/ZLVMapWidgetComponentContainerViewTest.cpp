// The corner stacks of the widget's floating controls, laid out by the toolkit's layout model in a
// phone-sized window: where components go, which are hidden, touches through the empty parts, docking.
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVToastContainerView.h"

namespace {

using Placement = ZLVMapWidgetComponentPlacement;
using Type = ZLVMapWidgetComponentType;

// A view component of a given kind and size.
class SquareComponent : public ZLVView, public ZLVMapWidgetComponent {
public:
    // The two constant constraints alone decide the size, so the autoresizing mask must not be
    // turned into constraints as well: those would fix the frame a second time and could clash
    // with them.
    SquareComponent(Type type, double side) : _type(type) {
        setTranslatesAutoresizingMaskIntoConstraints(false);
        ZLVLayoutConstraint::activateConstraints(
            {widthAnchor().constraintEqualToConstant(side), heightAnchor().constraintEqualToConstant(side)});
    }
    Type type() const override { return _type; }

private:
    const Type _type;
};

// A view-controller component.
class ControllerComponent : public ZLVViewController, public ZLVMapWidgetComponent {
public:
    // Reports a type other than the exit button, so the loading test can expect this component's
    // view to be hidden.
    Type type() const override { return Type::levelSelector; }
};

// Places the container over a map view that fills the same root view. The map is added first and
// the container second, so the container lies in front and is asked first in hit testing.
class ComponentContainerTest : public UIToolkitFixture {
protected:
    // The order matters: both views join the root view before they are constrained or docked,
    // because a constraint between two views needs a common ancestor and docking reads the
    // container's superview.
    void SetUp() override {
        UIToolkitFixture::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        map->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->view()->addSubview(map);
        ZLVViewZelvorPin(map);
        container->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->view()->addSubview(container);
        // Docking on all four edges makes the container as large as the root view, so its
        // coordinates equal the window's in these tests.
        container->dockVertically(
            {ZLVMapWidgetComponentVerticalPlacement::top, ZLVMapWidgetComponentVerticalPlacement::bottom});
        container->dockHorizontally({ZLVMapWidgetComponentHorizontalPlacement::leading,
                                     ZLVMapWidgetComponentHorizontalPlacement::trailing});
        settle();
    }
    // Expects the view to be a subview of the root view already. It pins to the outer edges and
    // not to the safe area.
    void ZLVViewZelvorPin(const std::shared_ptr<ZLVView>& view) {
        ZLVLayoutConstraint::activateConstraints({
            view->topAnchor().constraintEqualToAnchor(root->view()->topAnchor()),
            view->bottomAnchor().constraintEqualToAnchor(root->view()->bottomAnchor()),
            view->leadingAnchor().constraintEqualToAnchor(root->view()->leadingAnchor()),
            view->trailingAnchor().constraintEqualToAnchor(root->view()->trailingAnchor()),
        });
    }
    // Does not lay anything out: a test that reads frames or hit-tests afterwards has to call
    // settle() first. Hidden flags can be read at once.
    std::shared_ptr<SquareComponent> add(Type type, const Placement& placement, double side = 44.0) {
        auto component = std::make_shared<SquareComponent>(type, side);
        container->addComponent(component, placement);
        return component;
    }
    // Converts from the component's own bounds, so the result does not depend on how deeply the
    // stacks nest it.
    ZLVRect inWindow(const ZLVView& view) const {
        return view.convertRectToView(view.bounds(), window.get());
    }

    std::shared_ptr<ZLVViewController> root = std::make_shared<ZLVViewController>();
    std::shared_ptr<ZLVView> map = std::make_shared<ZLVView>();
    std::shared_ptr<ZLVMapWidgetComponentContainerView> container =
        std::make_shared<ZLVMapWidgetComponentContainerView>();
};

// The top stacks are made on demand: adding the exit button creates the top trailing one and
// leaves the top leading one absent.
TEST_F(ComponentContainerTest, NewContainerHasTheBottomStacksAndTheToastHostButNoTopStack) {
    EXPECT_EQ(container->accessibilityIdentifier(), "map-widget-component-container-view");
    EXPECT_TRUE(container->existingStack(Placement::bottomLeading()));
    EXPECT_TRUE(container->existingStack(Placement::bottomTrailing()));
    EXPECT_FALSE(container->existingStack(Placement::topLeading()));
    EXPECT_FALSE(container->existingStack(Placement::topTrailing()));
    ASSERT_EQ(container->toastContainerView()->superview(), container.get());
    EXPECT_EQ(container->toastContainerView()->accessibilityIdentifier(), "toast-view-container");
    // The container covers the whole window, including the areas outside the safe area; the insets
    // are applied further in, by the stacks.
    EXPECT_EQ(inWindow(*container), (ZLVRect{0.0, 0.0, 390.0, 844.0}));

    add(Type::exitButton, Placement::topTrailing());
    EXPECT_TRUE(container->existingStack(Placement::topTrailing()));
    EXPECT_FALSE(container->existingStack(Placement::topLeading()));
}

// In both directions the component added first sits nearest the screen edge, and the later one
// moves towards the middle.
TEST_F(ComponentContainerTest, BottomStacksGrowUpwardAndTopStacksDownward) {
    const auto firstLow = add(Type::mapTrackingModeButton, Placement::bottomTrailing());
    const auto secondLow = add(Type::arButton, Placement::bottomTrailing());
    const auto firstHigh = add(Type::exitButton, Placement::topLeading());
    const auto secondHigh = add(Type::levelSelector, Placement::topLeading());
    settle();
    // The safe area is 47 points at the top and 34 at the bottom; the stacks keep 16 inside it and 8
    // between their members.
    EXPECT_EQ(inWindow(*firstLow), (ZLVRect{390.0 - 16.0 - 44.0, 844.0 - 34.0 - 16.0 - 44.0, 44.0, 44.0}));
    // The first component's top is 844 - 34 - 16 - 44 = 750, so the second one starts at 750 - 8 -
    // 44 = 698, above it. Both share x = 390 - 16 - 44 = 330.
    EXPECT_EQ(inWindow(*secondLow), (ZLVRect{330.0, 750.0 - 8.0 - 44.0, 44.0, 44.0}));
    EXPECT_EQ(inWindow(*firstHigh), (ZLVRect{16.0, 47.0 + 16.0, 44.0, 44.0}));
    // The first one spans 63 to 107; 8 points of spacing put the second at 115.
    EXPECT_EQ(inWindow(*secondHigh), (ZLVRect{16.0, 63.0 + 44.0 + 8.0, 44.0, 44.0}));
}

// Covers both ways a component becomes hidden: one already in a stack when loading starts, and
// those added while it lasts. The exit button is exempt.
TEST_F(ComponentContainerTest, WhileLoadingOnlyTheExitButtonShows) {
    const auto before = add(Type::levelSelector, Placement::topLeading());
    container->setIsLoadingViewPresent(true);
    EXPECT_TRUE(before->isHidden());
    const auto exit = add(Type::exitButton, Placement::topTrailing());
    const auto ar = add(Type::arButton, Placement::bottomTrailing());
    const auto controller = std::make_shared<ControllerComponent>();
    container->addComponent(controller, Placement::bottomLeading());
    EXPECT_FALSE(exit->isHidden());
    EXPECT_TRUE(ar->isHidden());
    // A controller has no hidden flag of its own here, so the container must hide its view, which
    // is also what it puts into the stack.
    EXPECT_TRUE(controller->view()->isHidden());
    EXPECT_EQ(controller->view()->superview(), container->existingStack(Placement::bottomLeading()).get());

    container->setIsLoadingViewPresent(false);
    EXPECT_FALSE(ar->isHidden() || before->isHidden() || controller->view()->isHidden());
    // Setting the same value again changes no view.
    ar->setHidden(true);
    // Hiding the view by hand first makes a repeated pass over the components visible: had the
    // setter applied the value again, the view would be shown.
    container->setIsLoadingViewPresent(false);
    EXPECT_TRUE(ar->isHidden());
}

// The set holds raw type values. The hidden set is its complement within 0 to 4, so {2} leaves {0,
// 1, 3, 4}; the exit button stays visible because its raw value is 2.
TEST_F(ComponentContainerTest, VisibleTypesHideTheOthersOnlyWhenTheSetChanges) {
    const auto ar = add(Type::arButton, Placement::bottomTrailing());
    const auto exit = add(Type::exitButton, Placement::topTrailing());
    container->setVisibleComponentTypes({2});
    EXPECT_EQ(container->hiddenComponentTypes(), (std::set<int64_t>{0, 1, 3, 4}));
    EXPECT_TRUE(ar->isHidden());
    EXPECT_FALSE(exit->isHidden());

    // With all five values visible the complement is empty, and the view hidden by the previous
    // set comes back.
    container->setVisibleComponentTypes({0, 1, 2, 3, 4});
    EXPECT_TRUE(container->hiddenComponentTypes().empty());
    EXPECT_FALSE(ar->isHidden());
    // The same set again applies nothing: a view hidden by someone else stays hidden.
    ar->setHidden(true);
    container->setVisibleComponentTypes({0, 1, 2, 3, 4});
    EXPECT_TRUE(ar->isHidden());
}

// The container covers the map completely, so it has to decline touches that hit no component, or
// the map could not be panned beneath it.
TEST_F(ComponentContainerTest, TouchesOnEmptyPartsReachTheMapAndOnComponentsTheComponent) {
    const auto button = add(Type::arButton, Placement::bottomTrailing());
    settle();
    const ZLVRect frame = inWindow(*button);
    // The point is in the middle of the window, far from the button, whose frame starts at (330,
    // 750).
    EXPECT_EQ(window->hitTest({195.0, 400.0}), map.get());
    EXPECT_EQ(window->hitTest({frame.origin.x + 10.0, frame.origin.y + 10.0}), button.get());
    // A stack's own empty area is not the container's: it answers the stack, as the platform does.
    EXPECT_EQ(container->hitTest({195.0, 400.0}), nullptr);
}

// Checks that docking reuses its constraint on the same superview, and what is left of the docking
// state once there is no superview to take an anchor from.
TEST_F(ComponentContainerTest, DockingWithoutASuperviewClearsTheAnchorAndKeepsTheConstraint) {
    const auto earlier = container->topDockConstraint();
    ASSERT_TRUE(earlier);
    EXPECT_TRUE(earlier->isActive());
    // Just below the required 1000 of the bottom one: when both edges cannot be met, the top gives
    // way and the layout breaks no required constraint.
    EXPECT_EQ(earlier->priority(), 999.0f);
    EXPECT_EQ(container->bottomDockConstraint()->priority(), 1000.0f);
    // Docking again on the same superview makes no new constraint.
    container->dockVertically({ZLVMapWidgetComponentVerticalPlacement::top});
    // Compares pointers, so an equal but newly made constraint would fail here.
    EXPECT_EQ(container->topDockConstraint(), earlier);

    container->removeFromSuperview();
    container->dockVertically({ZLVMapWidgetComponentVerticalPlacement::top});
    // The call names just the top edge, so the top anchor is cleared while the bottom anchor from
    // SetUp remains. The old top constraint object is still held.
    EXPECT_FALSE(container->topDockAnchor());
    EXPECT_TRUE(container->bottomDockAnchor());
    EXPECT_EQ(container->topDockConstraint(), earlier);
}

} // namespace
