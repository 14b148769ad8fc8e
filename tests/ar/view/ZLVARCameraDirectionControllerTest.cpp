// The camera direction bars: where they sit on the AR view, which one shows for the path's direction
// (strictly beyond plus or minus pi/3), that an update of the class already shown changes nothing, and
// what an empty path, an unknown direction, stopping and starting twice do.
#include "ar/view/ZLVARCameraDirectionController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ARViewPathFixtures.h"
#include "platform/ui/scene/ZLVARSceneView.h"

namespace {

using Direction = ZLVARCameraToPathDirection;

// A path of two nodes whose direction from the user is given.
class DirectedPath : public ZLVARViewPath {
public:
    // The direction is handed back unchanged, so a test can feed NaN, an infinity or a value next
    // to a limit. The two fixed nodes keep the path from being empty whatever the direction is.
    explicit DirectedPath(double direction) : _direction(direction) {}
    NodeList nodes() const override { return {walkway(0, 0), walkway(0, -5)}; }
    double userToPathDirection() const override { return _direction; }

private:
    double _direction;
};

// The controller starts stopped, so a test that expects a bar must call setIsRunning(true); while
// stopped, follow() stores the path and leaves the bars as they are.
class ARCameraDirectionControllerTest : public ARPathSceneTest {
protected:
    // Which bars show, as "L", "R", "LR" or "".
    std::string shown() const {
        // Left is tested before right, so two visible bars read "LR". The string depends on the
        // hidden flags alone, not on the class the controller holds.
        std::string text;
        if (!controller->cameraDirectionIndicatorViewLeft()->isHidden()) {
            text += "L";
        }
        if (!controller->cameraDirectionIndicatorViewRight()->isHidden()) {
            text += "R";
        }
        return text;
    }
    // Builds a new path object per call, so when an update changes nothing the cause is the equal
    // class, not the same pointer being set again.
    void follow(double direction) { controller->setPath(std::make_shared<DirectedPath>(direction)); }

    // Must stay declared above the controller: members are initialised in declaration order, and
    // the controller's initialiser takes this view.
    std::shared_ptr<ZLVARSceneView> sceneView = std::make_shared<ZLVARSceneView>(ZLVRect{0, 0, 390, 844});
    std::unique_ptr<ZLVARCameraDirectionController> controller =
        std::make_unique<ZLVARCameraDirectionController>(sceneView);
};

TEST_F(ARCameraDirectionControllerTest, TheBarsHangHiddenAtTheViewsEdgesTenPointsWide) {
    // An ASSERT, because the next two lines index into the list. The right bar is expected first,
    // so the order in which the bars are added matters here.
    ASSERT_EQ(sceneView->subviews().size(), 2u);
    EXPECT_EQ(sceneView->subviews()[0], controller->cameraDirectionIndicatorViewRight());
    EXPECT_EQ(sceneView->subviews()[1], controller->cameraDirectionIndicatorViewLeft());
    // The frames are read after a layout pass. In a view 390 wide, a right bar of width 10 starts
    // at 390 - 10 = 380.
    sceneView->layoutIfNeeded();
    const ZLVRect right = controller->cameraDirectionIndicatorViewRight()->frame();
    const ZLVRect left = controller->cameraDirectionIndicatorViewLeft()->frame();
    EXPECT_EQ(right, (ZLVRect{380, 0, 10, 844}));
    EXPECT_EQ(left, (ZLVRect{0, 0, 10, 844}));
    for (const auto& bar : sceneView->subviews()) {
        EXPECT_TRUE(bar->isHidden());
        ASSERT_TRUE(bar->backgroundColor().has_value());
        EXPECT_NEAR(bar->backgroundColor()->red, 0x0E / 255.0, 1e-12);
        EXPECT_NEAR(bar->backgroundColor()->green, 0xD8 / 255.0, 1e-12);
        EXPECT_NEAR(bar->backgroundColor()->blue, 0xD8 / 255.0, 1e-12);
        EXPECT_EQ(bar->backgroundColor()->alpha, 0.5);
    }
    EXPECT_EQ(controller->currentHorizontalDirection(), Direction::unknown);
    EXPECT_FALSE(controller->isRunning());
    EXPECT_EQ(controller->angleDelta(), 60.0);
}

TEST_F(ARCameraDirectionControllerTest, WithoutASceneViewThereIsNothingToHangTheBarsOn) {
    // The view dies at the end of the inner block, so lock() gives a null pointer, as for a
    // controller whose view is already gone.
    std::weak_ptr<ZLVARSceneView> gone;
    {
        auto view = std::make_shared<ZLVARSceneView>();
        gone = view;
    }
    ZLVARCameraDirectionController orphan(gone.lock());
    EXPECT_EQ(orphan.cameraDirectionIndicatorViewRight()->superview(), nullptr);
    // The path is set while stopped and classified when running is switched on: 1.2 is beyond pi/3
    // (about 1.047), which gives left even though the bars have no superview.
    orphan.setPath(std::make_shared<DirectedPath>(1.2));
    orphan.setIsRunning(true);
    EXPECT_EQ(orphan.currentHorizontalDirection(), Direction::left) << "the class is still followed";
}

TEST_F(ARCameraDirectionControllerTest, TheDirectionPicksTheBarStrictlyBeyondAThirdOfPi) {
    const double third = std::numbers::pi / 3;
    // Neighbouring cases differ in class, so each follow() in the loop is a real change and must
    // update the bars. Two equal classes in a row would leave the second case testing nothing new.
    // The nextafter values are the closest doubles beyond each limit, which pins the comparison as
    // strict on both sides.
    const struct {
        double direction;
        Direction direction_class;
        const char* bars;
    } cases[] = {
        {1.2, Direction::left, "L"},
        {third, Direction::aligned, ""},
        {std::nextafter(third, 2.0), Direction::left, "L"},
        {-1.2, Direction::right, "R"},
        {-third, Direction::aligned, ""},
        {std::nextafter(-third, -2.0), Direction::right, "R"},
        {0.0, Direction::aligned, ""},
        {3.1, Direction::left, "L"},
    };
    controller->setIsRunning(true);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.direction);
        follow(each.direction);
        EXPECT_EQ(controller->currentHorizontalDirection(), each.direction_class);
        EXPECT_EQ(shown(), each.bars);
    }
}

TEST_F(ARCameraDirectionControllerTest, AnUpdateOfTheClassAlreadyShownChangesNothing) {
    controller->setIsRunning(true);
    follow(1.2);
    ASSERT_EQ(shown(), "L");
    // Hidden by hand: an update that ran would show it again.
    controller->cameraDirectionIndicatorViewLeft()->setHidden(true);
    // 1.1 is another angle but still above 1.047, so the class stays left and the bar hidden by
    // hand stays hidden.
    follow(1.1);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(controller->currentHorizontalDirection(), Direction::left);

    follow(-1.2);
    ASSERT_EQ(shown(), "R");
    follow(-std::numbers::pi / 3);
    EXPECT_EQ(controller->currentHorizontalDirection(), Direction::aligned);
    EXPECT_EQ(shown(), "") << "coming from the right, exactly -pi/3 hides both";
}

TEST_F(ARCameraDirectionControllerTest, AnEmptyPathWhileRunningHidesBothAndKeepsTheClass) {
    controller->setIsRunning(true);
    follow(-1.2);
    ASSERT_EQ(shown(), "R");
    // A null path hides the bars without resetting the class, so hidden bars do not imply aligned
    // or unknown.
    controller->setPath(nullptr);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(controller->currentHorizontalDirection(), Direction::right);
}

TEST_F(ARCameraDirectionControllerTest, AnUnknownDirectionShowsNeitherBarAndTheNextKnownOneShowsAgain) {
    // -999999.0 is finite and far below -pi/3, so it would count as right if it were not singled
    // out before the comparison with the limits.
    const double unknown[] = {-999999.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    controller->setIsRunning(true);
    for (const double direction : unknown) {
        SCOPED_TRACE(direction);
        // Starts each round from a visible right bar. From the second round on, it also shows that
        // the unknown class left by the round before does not block a known one.
        follow(-1.2);
        ASSERT_EQ(shown(), "R");
        follow(direction);
        EXPECT_EQ(shown(), "");
        EXPECT_EQ(controller->currentHorizontalDirection(), Direction::unknown);
    }
    follow(-1.2);
    EXPECT_EQ(shown(), "R") << "the same class as before the unknown direction shows its bar again";
}

TEST_F(ARCameraDirectionControllerTest, RunningUpdatesOnceWhenSwitchedOnAndStoppingHidesAndKeepsTheClass) {
    follow(1.2);
    EXPECT_EQ(shown(), "") << "stopped: a path is only stored";
    EXPECT_EQ(controller->currentHorizontalDirection(), Direction::unknown);
    controller->setIsRunning(true);
    EXPECT_EQ(shown(), "L");
    controller->cameraDirectionIndicatorViewLeft()->setHidden(true);
    controller->setIsRunning(true);
    EXPECT_EQ(shown(), "") << "writing true again runs no update";

    // Shown again by hand so that stopping has a visible bar to hide.
    controller->cameraDirectionIndicatorViewLeft()->setHidden(false);
    controller->setIsRunning(false);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(controller->currentHorizontalDirection(), Direction::left);
    // The stored direction is still 1.2 and the class held is still left, so the restart finds no
    // change and the bar stays hidden.
    controller->setIsRunning(true);
    EXPECT_EQ(shown(), "") << "after a restart the class held before changes nothing";
    // Passing through aligned changes the class, so the following 1.2 counts as a change again and
    // shows the left bar.
    follow(0.0);
    follow(1.2);
    EXPECT_EQ(shown(), "L");
}

} // namespace
