// The AR debug overlay's controller: the grid decision against the shared debug mode, the grid's lines,
// the path summary of the path log, the panel's debug button, the auto-path switch driving a
// recording screen, the logs' routing by reporter, the restart on a configuration change and the
// editor's presentation.
#include "ar/view/ZLVARDebugController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ARDebugToolsFixtures.h"
#include "ar/view/ZLVARAutoPathController.h"
#include "ar/view/ZLVARDebugGrid.h"
#include "ar/view/ZLVARDebugLogCollectionViewCell.h"
#include "ar/view/ZLVARDebugLogView.h"
#include "ar/view/ZLVARDebugNode.h"
#include "ar/view/ZLVARDebugPath.h"
#include "ar/view/ZLVARDestinationMarkerController.h"
#include "ar/view/ZLVARPathConfigViewController.h"
#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARPathGridConfiguration.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "ar/view/ZLVARPortalMarkerController.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVCollectionView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVSwitch.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVView.h"
#include "platform/ui/views/ZLVWindow.h"

namespace {

using namespace arfixtures;
using Mode = ZLVARViewDebugPathMode;

// The controller is not built in SetUp, because its constructor reads the shared debug mode and a
// test may need to set that mode or the current configuration first.
class ARDebugControllerTest : public ARPathSceneTest {
protected:
    // The base set-up runs first, then the scope around the shared configuration, so both are in
    // place before a test builds a controller.
    void SetUp() override {
        ARPathSceneTest::SetUp();
        shared = std::make_unique<SharedPathConfigurationScope>();
        floor = std::make_shared<ZLVSceneNode>();
        screen = std::make_shared<RecordingDebugScreen>();
    }
    // Undoes SetUp in reverse: the controller goes while the shared configuration scope still
    // stands, and the base is torn down last.
    void TearDown() override {
        debug.reset();
        shared.reset();
        ARPathSceneTest::TearDown();
    }
    // The floor node and the screen are owned by the fixture as well, so tests can look at them
    // after the controller has changed them or has been replaced.
    void makeDebugController() {
        debug = std::make_shared<ZLVARDebugController>(nullptr, floor);
        debug->setDelegate(screen);
    }
    // The grids under the floor node.
    size_t gridsOnTheFloor() const {
        // Counts by type, so other children of the floor would not show up here; a test that wants
        // the floor to hold nothing else checks the child count as well.
        return static_cast<size_t>(std::count_if(
            floor->getChildNodes().begin(), floor->getChildNodes().end(),
            [](const auto& child) { return std::dynamic_pointer_cast<ZLVARDebugGrid>(child) != nullptr; }));
    }

    std::unique_ptr<SharedPathConfigurationScope> shared;
    std::shared_ptr<ZLVSceneNode> floor;
    std::shared_ptr<RecordingDebugScreen> screen;
    std::shared_ptr<ZLVARDebugController> debug;
};

// Nodes differ in z alone, so the distance between two of them is the difference of their z
// values: nodeAt(3, 0) to nodeAt(7.5, 0) is 4.5 m.
std::shared_ptr<ZLVARDebugNode> nodeAt(float z, int32_t level) {
    return std::make_shared<ZLVARDebugNode>(0.0F, 0.0F, z, level, level == 0 ? "Ground Floor" : "First Floor",
                                            1, "A");
}

TEST_F(ARDebugControllerTest, OnlyTheAllModeAddsAGridAtConstruction) {
    const struct {
        Mode mode;
        size_t grids;
    } cases[] = {{Mode::none, 0}, {Mode::path, 0}, {Mode::all, 1}};
    for (const auto& each : cases) {
        SCOPED_TRACE(rawValueOf(each.mode));
        // A new floor per case, so a grid added for one mode cannot be counted for the next.
        floor = std::make_shared<ZLVSceneNode>();
        // Must come before makeDebugController(), since the decision is taken at construction; a
        // later change of mode needs debugModeChanged() to take effect.
        ZLVARPathConfigurationManager::shared().setDebugPathMode(each.mode);
        makeDebugController();
        EXPECT_EQ(gridsOnTheFloor(), each.grids);
        EXPECT_EQ(floor->getChildNodes().size(), each.grids) << "nothing else on the floor";
        EXPECT_EQ(debug->gridNode() != nullptr, each.grids == 1);
        if (each.grids == 1) {
            // 201 positions in each of two directions make 2 * 201 = 402 lines.
            EXPECT_EQ(debug->gridNode()->getChildNodes().size(), 402u);
        }
        EXPECT_FALSE(debug->isAutoPathOn());
        EXPECT_FALSE(debug->isDebugModeOn());
        EXPECT_TRUE(debug->shouldDisplayScanning());
        EXPECT_EQ(debug->autoPathController(), nullptr) << "no walk at construction";
        EXPECT_TRUE(screen->calls.empty());
    }
}

TEST_F(ARDebugControllerTest, WithoutADirectionalLayerTheGridLinesAreHalfAMetreApartFromMinusFiftyToFifty) {
    auto& manager = ZLVARPathConfigurationManager::shared();
    // An empty dictionary gives a configuration without layers, so the grid has no directional
    // layer to take its spacing from and uses its default.
    manager.setCurrentConfiguration(ZLVARPathConfiguration::fromDictionary({}));
    ASSERT_TRUE(manager.currentConfiguration()->layers().empty());
    manager.setDebugPathMode(Mode::all);
    makeDebugController();
    ASSERT_NE(debug->gridNode(), nullptr);
    EXPECT_EQ(debug->gridNode()->config(), manager.currentConfiguration());

    std::vector<float> acrossZ; // lines along x, placed along z
    std::vector<float> acrossX; // lines along z, placed along x
    for (const auto& line : debug->gridNode()->getChildNodes()) {
        const auto box = std::dynamic_pointer_cast<ZLVSceneBox>(line->getGeometry());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->height, 0.001);
        EXPECT_EQ(box->chamferRadius, 0.0);
        EXPECT_EQ(box->firstMaterial().diffuse, ZLVColor::systemBlue());
        EXPECT_EQ(line->getPosition().y, 0.0F);
        // The thin side tells the direction: a box 0.01 long and 5000 wide runs along x and is
        // placed by its z; the other kind is the reverse. The exact comparison works because the
        // same literal is expected to be stored unchanged.
        if (box->length == 0.01) {
            EXPECT_EQ(box->width, 5000.0);
            EXPECT_EQ(line->getPosition().x, 0.0F);
            acrossZ.push_back(line->getPosition().z);
        } else {
            EXPECT_EQ(box->width, 0.01);
            EXPECT_EQ(box->length, 5000.0);
            EXPECT_EQ(line->getPosition().z, 0.0F);
            acrossX.push_back(line->getPosition().x);
        }
    }
    std::vector<float> expected;
    for (int step = 0; step <= 200; ++step) {
        // Multiples of 0.5 in this range are exact in a float, so the vectors can be compared with
        // ==. Step 0 gives -50, step 100 gives 0 and step 200 gives 50. The comparison also fixes
        // the order in which the lines are added, from low to high.
        expected.push_back(-50.0F + 0.5F * static_cast<float>(step));
    }
    EXPECT_EQ(acrossZ, expected);
    EXPECT_EQ(acrossX, expected);
}

TEST_F(ARDebugControllerTest, TheGridFollowsTheFirstDirectionalLayersCells) {
    auto& manager = ZLVARPathConfigurationManager::shared();
    std::shared_ptr<ZLVARPathLayerConfiguration> directional;
    for (const auto& configuration : manager.configurations()) {
        for (const auto& layer : configuration->layers()) {
            // The !directional test keeps the first match: later layers and configurations are
            // skipped, and the configuration made current is the one that owns the layer whose
            // spacing is checked below.
            if (!directional && layer->type() == ZLVARPathType::directional && layer->grid()) {
                directional = layer;
                manager.setCurrentConfiguration(configuration);
            }
        }
    }
    ASSERT_NE(directional, nullptr) << "the shipped file has a directional layer";
    manager.setDebugPathMode(Mode::all);
    makeDebugController();
    const auto& lines = debug->gridNode()->getChildNodes();
    // Guards the fixed indices below. Lines are added in pairs, the one placed along z before the
    // one placed along x, for d from -100 to 100, so a pair starts at index 2 * (d + 100): d = -99
    // is at 2 and d = 100 at 400.
    ASSERT_EQ(lines.size(), 402u);
    // The last pair stands at d = 100: one spacing (centimetres) in metres times 100 / 100.
    EXPECT_FLOAT_EQ(lines[400]->getPosition().z, static_cast<float>(directional->grid()->zSpacing()));
    EXPECT_FLOAT_EQ(lines[401]->getPosition().x, static_cast<float>(directional->grid()->xSpacing()));
    EXPECT_FLOAT_EQ(lines[2]->getPosition().z,
                    static_cast<float>(directional->grid()->zSpacing() * -99) / 100.0F);
}

// debugModeChanged() looks at the mode together with whether a grid exists. Under all, a missing
// grid is added and an existing one removed, so calling it twice for one change undoes the first
// call. Under path, an existing grid is removed.
TEST_F(ARDebugControllerTest, AModeChangeAddsOrRemovesTheGridAndASecondCallUnderAllRemovesIt) {
    makeDebugController();
    auto& manager = ZLVARPathConfigurationManager::shared();
    manager.setDebugPathMode(Mode::all);
    debug->debugModeChanged();
    EXPECT_EQ(gridsOnTheFloor(), 1u);
    debug->debugModeChanged();
    EXPECT_EQ(gridsOnTheFloor(), 0u) << "the decision toggles while the mode stays all";
    EXPECT_EQ(debug->gridNode(), nullptr);
    debug->debugModeChanged();
    EXPECT_EQ(gridsOnTheFloor(), 1u);
    manager.setDebugPathMode(Mode::path);
    debug->debugModeChanged();
    EXPECT_EQ(gridsOnTheFloor(), 0u);
}

TEST_F(ARDebugControllerTest, ThePathSummaryCountsWholeMetresPerLevel) {
    // Distances add up as fractions and are cut to whole metres when written, so 7.5 gives 7 and
    // 12.75 gives 12. A line stands for one run of nodes on a level rather than the level's total:
    // in the last case level 2 is left and entered again, and gets two entries, 12 m and 1 m.
    const struct {
        std::vector<std::pair<float, int32_t>> nodes; // (z ahead, level)
        std::string summary;
    } cases[] = {
        // The step onto level 1 (0.5 m) counts toward level 1: 0.5 + 2 = 2.5.
        {{{0.0F, 0}, {3.0F, 0}, {7.5F, 0}, {8.0F, 1}, {10.0F, 1}}, "L:0 (7m)\nL:1 (2m)"},
        {{}, "L:0 (0m)"},
        {{{4.0F, 0}}, "L:0 (0m)"},
        // A level still at 0 m when the level changes gets no distance and no line feed.
        {{{0.0F, 0}, {1.0F, 1}, {3.0F, 1}}, "L:0 L:1 (3m)"},
        // Under a metre is still a distance: it is written, as 0 m.
        {{{0.0F, 1}, {0.9F, 1}, {5.0F, 0}}, "L:1 (0m)\nL:0 (4m)"},
        {{{0.0F, 2}, {12.75F, 2}, {13.0F, 3}, {14.0F, 2}}, "L:2 (12m)\nL:3 (0m)\nL:2 (1m)"},
    };
    for (const auto& each : cases) {
        std::vector<std::shared_ptr<ZLVARDebugNode>> nodes;
        for (const auto& [z, level] : each.nodes) {
            nodes.push_back(nodeAt(z, level));
        }
        EXPECT_EQ(ZLVARDebugController::pathSummary(ZLVARDebugPath(nodes)), each.summary);
    }
}

TEST_F(ARDebugControllerTest, TheDebugButtonOpensAClosedPanelAndClosesAnOpenOne) {
    makeDebugController();
    // Tapped before the views are handed over: with no constraint to move, the button must do
    // nothing and must not reach the screen.
    debug->debugButtonTapped();
    EXPECT_TRUE(screen->calls.empty()) << "nothing without the constraint";

    const auto container = std::make_shared<ZLVView>(ZLVRect{});
    const auto superview = std::make_shared<ZLVView>(ZLVRect{0, 0, 390, 844});
    superview->addSubview(container);
    // The container's top hangs from the superview's bottom, so a more negative constant moves the
    // panel up. -40 is the closed position and -340 the open one, 300 points higher.
    const auto top =
        ZLVLayoutConstraint::constraintWithItem(*container, ZLVLayoutAttribute::top, ZLVLayoutRelation::equal,
                                                superview.get(), ZLVLayoutAttribute::bottom, 1.0, -40.0);
    const auto label = std::make_shared<ZLVLabel>(ZLVRect{});
    const auto control = std::make_shared<ZLVSwitch>();
    const auto button = std::make_shared<ZLVButton>(ZLVRect{});
    // The controls start hidden to match the closed panel; otherwise the checks after opening
    // would pass without the controller having shown anything.
    for (const auto& view : std::vector<std::shared_ptr<ZLVView>>{label, control, button}) {
        view->setHidden(true);
    }
    debug->setDebugContainerView(container);
    debug->setDebugViewTopConstraint(top);
    debug->setAutoPathLabel(label);
    debug->setAutoPathSwitch(control);
    debug->setConfigButton(button);

    debug->debugButtonTapped();
    // The constant changes at once, while the controls follow when the animation ends, which is
    // why the loop is advanced before they are checked.
    EXPECT_EQ(top->constant(), -340.0);
    EXPECT_TRUE(control->isHidden()) << "the controls appear once the panel has opened";
    loop->advance(0.2);
    EXPECT_FALSE(label->isHidden());
    EXPECT_FALSE(control->isHidden());
    EXPECT_FALSE(button->isHidden());

    debug->debugButtonTapped();
    EXPECT_EQ(top->constant(), -40.0);
    // Closing has the opposite effect on the controls: they stay visible while the panel moves and
    // are hidden once it has closed.
    EXPECT_FALSE(control->isHidden());
    loop->advance(0.2);
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(control->isHidden());
    EXPECT_TRUE(button->isHidden());

    // 12 is neither the open nor the closed value. The button opens from exactly -40 and otherwise
    // goes back to -40, so a panel left in an odd position returns to a known one.
    top->setConstant(12.0);
    debug->debugButtonTapped();
    EXPECT_EQ(top->constant(), -40.0) << "any other constant closes";
}

TEST_F(ARDebugControllerTest, TheSwitchRunsTheLevelChangeWalkAndOffHandsAnAbsentPath) {
    makeDebugController();
    ZLVSwitch control;
    control.setOn(false);
    debug->autoPathSwitchChangedWithSender(control);
    // Switching off reports an absent path without checking for a generator, so the screen drops
    // whatever path it held.
    EXPECT_EQ(screen->calls, std::vector<std::string>{"no path"}) << "even with no generator running";
    EXPECT_FALSE(debug->isAutoPathOn());

    // Cleared so that the counts below start with the walk itself and leave out the absent path
    // just recorded.
    screen->calls.clear();
    screen->paths.clear();
    control.setOn(true);
    debug->autoPathSwitchChangedWithSender(control);
    EXPECT_TRUE(debug->isAutoPathOn());
    const auto generator = debug->autoPathController();
    ASSERT_NE(generator, nullptr);
    // The generator reports to the debug controller, which passes the paths on to the screen; the
    // two are not linked directly.
    EXPECT_EQ(generator->delegate(), debug);
    // The first path arrives within the switch call, before the loop has moved. Advancing 3
    // seconds brings the second.
    ASSERT_EQ(screen->paths.size(), 1u);
    EXPECT_EQ(screen->paths[0].nodes.size(), 16u) << "the level-change walk";
    loop->advance(3.0);
    EXPECT_EQ(screen->paths.size(), 2u);

    // Kept before switching off, because the controller drops its generator then and the timer
    // could no longer be reached through it.
    const auto timer = generator->autoPathTimer();
    control.setOn(false);
    debug->autoPathSwitchChangedWithSender(control);
    EXPECT_EQ(debug->autoPathController(), nullptr);
    EXPECT_FALSE(timer->isValid());
    // Two walked paths plus the absent one that switching off hands over make 3. The count must
    // still be 3 after 30 more seconds, which would have brought further paths had the timer gone
    // on.
    ASSERT_EQ(screen->paths.size(), 3u);
    EXPECT_EQ(screen->paths.back().path, nullptr);
    loop->advance(30.0);
    EXPECT_EQ(screen->paths.size(), 3u);
}

TEST_F(ARDebugControllerTest, ReportsGoToTheLogOfTheirReporterAndOthersAreDropped) {
    makeDebugController();
    ZLVARPortalMarkerController portalMarker;
    ZLVARDestinationMarkerController destinationMarker(
        ZLVARPathConfigurationManager::shared().currentConfiguration());
    // A marker controller of the base class, neither portal nor destination, so its report has no
    // log to go to.
    ZLVARMarkerController otherMarker;
    const auto path = std::make_shared<ZLVARDebugPath>(
        std::vector<std::shared_ptr<ZLVARDebugNode>>{nodeAt(0.0F, 0), nodeAt(12.0F, 0)});

    // Without log views every report is dropped.
    debug->pathControllerDidDrawPath(path);
    debug->portalChangeControllerDidReport("No PC");
    debug->markerControllerDidReport(portalMarker, "Add");

    const auto pathLog = ZLVARDebugLogView::make(ZLVARDebugLogViewType::path);
    const auto portalChangeLog = ZLVARDebugLogView::make(ZLVARDebugLogViewType::portalChange);
    const auto portalMarkerLog = ZLVARDebugLogView::make(ZLVARDebugLogViewType::portalMarker);
    const auto destinationLog = ZLVARDebugLogView::make(ZLVARDebugLogViewType::destinationMarker);
    debug->setPathDebugView(pathLog);
    debug->setPortalChangeDebugView(portalChangeLog);
    debug->setPortalMarkerDebugView(portalMarkerLog);
    debug->setDestinationMarkerDebugView(destinationLog);

    debug->pathControllerDidDrawPath(path);
    debug->portalChangeControllerDidReport("No PC");
    debug->portalChangeControllerDidReport("PC D:15 BD:8");
    // Both markers report through the same callback, so the reporter passed in decides the log;
    // the text plays no part in it.
    debug->markerControllerDidReport(portalMarker, "Add");
    debug->markerControllerDidReport(destinationMarker, "YES(9m)");
    debug->markerControllerDidReport(otherMarker, "ignored");

    // The path log receives the summary rather than the path: two nodes on level 0, 12 m apart,
    // give "L:0 (12m)".
    EXPECT_EQ(pathLog->logs(), std::vector<std::string>{"L:0 (12m)"});
    EXPECT_EQ(portalChangeLog->logs(), (std::vector<std::string>{"PC D:15 BD:8", "No PC"})) << "newest first";
    EXPECT_EQ(portalMarkerLog->logs(), std::vector<std::string>{"Add"});
    EXPECT_EQ(destinationLog->logs(), std::vector<std::string>{"YES(9m)"});

    // The log's items show its lines in order.
    auto& items = *portalChangeLog->collectionView();
    // The collection view needs a size and a layout pass before it has cells to return; 300 by 200
    // leaves room for the first item.
    items.setFrame({0, 0, 300, 200});
    items.layoutIfNeeded();
    ASSERT_EQ(items.numberOfItemsInSection(0), 2u);
    // Item 0 is the newest line, since the items follow the order of logs().
    const auto cell = std::dynamic_pointer_cast<ZLVARDebugLogCollectionViewCell>(
        items.cellForItemAtIndexPath(ZLVIndexPath::forItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->label()->text(), "PC D:15 BD:8");
    EXPECT_EQ(cell->label()->numberOfLines(), 3u);
}

TEST_F(ARDebugControllerTest, AConfigurationChangeTearsTheScreenDownAndShowsItAgain) {
    makeDebugController();
    debug->configurationChanged();
    // The order matters: the screen is torn down before it appears again, so it starts afresh
    // under the changed configuration.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"tearDown", "appear"}));
    // With an empty delegate the change must pass quietly; the recorder stays at the two calls
    // made before.
    debug->setDelegate(std::weak_ptr<ZLVARDebugControllerDelegate>());
    debug->configurationChanged();
    EXPECT_EQ(screen->calls.size(), 2u);
}

TEST_F(ARDebugControllerTest, TheConfigurationButtonPresentsTheEditorOverTheVisibleController) {
    makeDebugController();
    // The editor is presented over the key window's visible controller, so without such a window
    // the tap has nothing to present on and must simply return.
    debug->configButtonTapped(); // no key window: nothing
    const auto window = std::make_shared<ZLVWindow>(ZLVRect{0, 0, 390, 844});
    const auto host = std::make_shared<ZLVViewController>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    debug->configButtonTapped();
    // Lets the presentation finish before the presented controller is read.
    loop->runUntilIdle();
    const auto navigation =
        std::dynamic_pointer_cast<ZLVNavigationController>(host->presentedViewController());
    ASSERT_NE(navigation, nullptr);
    // The editor is the navigation controller's root and sole entry, and the check also guards the
    // index on the next line.
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<ZLVARPathConfigViewController>(navigation->viewControllers()[0]),
              nullptr);
    // Takes the editor down and runs what the dismissal queued while the window and host still
    // exist; both are locals that go at the end of the test.
    host->dismissViewControllerAnimated(false);
    loop->runUntilIdle();
}

} // namespace
