// The debug auto-path generator on the main loop's virtual clock, reaching a recording screen through
// the real debug controller: each walk's course tick by tick (node counts, distances, portals), its end,
// the still walks until stop, and the y value that the screen never sees.
#include "ar/view/ZLVARAutoPathController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ARDebugToolsFixtures.h"
#include "ar/view/ZLVARDebugController.h"
#include "ar/view/ZLVARDebugNode.h"
#include "ar/view/ZLVARDebugPath.h"
#include "ar/view/ZLVARDebugPortalNode.h"
#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARPathController.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/scene/ZLVSceneGeometry.h"
#include "platform/ui/scene/ZLVSceneNode.h"

namespace {

using namespace arfixtures;
using Mode = ZLVARAutoPathMode;
using State = ZLVARViewControllerState;

// Each value is worked out from its index, not added to the one before, so no rounding builds up
// and the tests can compare whole lists with ==. For example, evenlySpaced(3, 0, 4) gives 0, 4, 8.
std::vector<float> evenlySpaced(int count, float first, float step) {
    std::vector<float> values;
    for (int index = 0; index < count; ++index) {
        values.push_back(first + step * static_cast<float>(index));
    }
    return values;
}

// count, count - 1, ..., last.
std::vector<size_t> countingDown(size_t count, size_t last) {
    std::vector<size_t> values;
    // Both ends are included: countingDown(7, 3) gives 7, 6, 5, 4, 3. `last` must be at least 1,
    // because an unsigned counter is always >= 0 and the loop would not end.
    for (size_t each = count; each >= last; --each) {
        values.push_back(each);
    }
    return values;
}

// The second argument is the last value, not a number of values: countingUp(9, 16) gives the eight
// values from 9 to 16. If it is below `first`, the result is empty.
std::vector<size_t> countingUp(size_t first, size_t count) {
    std::vector<size_t> values;
    for (size_t each = first; each <= count; ++each) {
        values.push_back(each);
    }
    return values;
}

// Equal neighbours are kept, since each entry stands for one tick: countingDown(16, 8) followed by
// {8, 8} holds the 8 three times.
std::vector<size_t> joined(std::initializer_list<std::vector<size_t>> parts) {
    std::vector<size_t> values;
    for (const auto& part : parts) {
        values.insert(values.end(), part.begin(), part.end());
    }
    return values;
}

// Ticks travel from the generator through the real debug controller to the recording screen, and
// the tests read only what arrives there. The fixture holds an owning pointer to all three, so a
// test can drop one of them and watch the others.
class ARAutoPathControllerTest : public ARPathSceneTest {
protected:
    void SetUp() override {
        // The base class goes first: it puts the main loop on its manual clock, and the walks'
        // timers have to run on that clock.
        ARPathSceneTest::SetUp();
        screen = std::make_shared<RecordingDebugScreen>();
        debugController = std::make_shared<ZLVARDebugController>(nullptr, std::make_shared<ZLVSceneNode>());
        debugController->setDelegate(screen);
        generator = std::make_shared<ZLVARAutoPathController>();
        generator->setDelegate(debugController);
    }
    void TearDown() override {
        // Destroying the generator invalidates its timer, so this comes before the base class
        // takes the loop down.
        generator.reset();
        debugController.reset();
        ARPathSceneTest::TearDown();
    }

    // There is no default branch, so a compiler that checks switches over enums can point out a
    // mode added later. The first tick runs inside the call, so the screen already has a path when
    // this returns.
    void start(Mode mode) {
        switch (mode) {
        case Mode::standard:
            return generator->startStandard();
        case Mode::levelChange:
            return generator->startLevelChange();
        case Mode::levelChangeCancel:
            return generator->startLevelChangeCancel();
        case Mode::buildingChange:
            return generator->startBuildingChange();
        case Mode::pathCorrections:
            return generator->startPathCorrections();
        case Mode::staticPath:
            return generator->startStaticPath();
        }
    }
    // Ticks until the walk ends (or `limit` seconds); the node count of every tick.
    std::vector<size_t> runToTheEnd(double limit = 200.0) {
        // The walk's end is recognised by the first state the screen records, so `states` must be
        // empty on entry or nothing runs. The longest course here has 35 ticks, 3 s apart, and
        // ends after 34 * 3 = 102 s, well within the limit.
        for (elapsed = 0.0; elapsed < limit && screen->states.empty(); elapsed += 1.0) {
            loop->advance(1.0);
        }
        std::vector<size_t> counts;
        // Covers each path the screen holds, including the one recorded during the start, so a
        // test that runs several walks has to clear the list between them.
        for (const auto& shown : screen->paths) {
            counts.push_back(shown.nodes.size());
        }
        return counts;
    }
    // The size is tested first because the last paths of a walk are short. A node without a portal
    // name holds an empty optional, which equals no string.
    static bool headIsPortalPair(const RecordingDebugScreen::Shown& shown, const std::string& name) {
        return shown.nodes.size() >= 2 && shown.nodes[0].node->isPortal() &&
               shown.nodes[1].node->isPortal() && shown.nodes[0].node->portalName() == name &&
               shown.nodes[1].node->portalName() == name;
    }

    std::shared_ptr<RecordingDebugScreen> screen;
    std::shared_ptr<ZLVARDebugController> debugController;
    std::shared_ptr<ZLVARAutoPathController> generator;
    double elapsed = 0.0; // seconds run by runToTheEnd
};

// Every node under `node` with its shape and position, depth first.
std::string describeScene(const ZLVSceneNode& node) {
    // The node passed in is not described itself, only what hangs below it. The y coordinate is
    // part of the text, which is what lets the last test notice a height that reached the scene.
    // `std::to_string` prints six decimals, so smaller differences do not show.
    std::string text;
    for (const auto& child : node.getChildNodes()) {
        const auto position = child->getPosition();
        text += child->getName() + " " + (child->getGeometry() ? child->getGeometry()->kindName() : "-") +
                " " + std::to_string(position.x) + "," + std::to_string(position.y) + "," +
                std::to_string(position.z) + " {" + describeScene(*child) + "}\n";
    }
    return text;
}

TEST_F(ARAutoPathControllerTest, ANewGeneratorRunsNothingAndStopBeforeAnyStartReportsNothing) {
    // The mode has a value before any start, so it does not tell whether a walk is running; the
    // null timer does.
    EXPECT_EQ(generator->mode(), Mode::levelChange);
    EXPECT_EQ(generator->autoPathTimer(), nullptr);
    EXPECT_EQ(generator->path(), nullptr);
    generator->stop();
    loop->advance(10.0);
    EXPECT_EQ(generator->autoPathTimer(), nullptr);
    EXPECT_EQ(generator->path(), nullptr);
    EXPECT_TRUE(screen->calls.empty());
}

TEST_F(ARAutoPathControllerTest, TheStandardWalkShowsEightNodesThenSevenAndEndsAfterItsSixthTick) {
    generator->startStandard();
    ASSERT_EQ(screen->paths.size(), 1u) << "the first tick runs during the start";
    EXPECT_EQ(screen->paths[0].ahead(), evenlySpaced(8, 0.0F, 4.0F)) << "z 0 to 28";
    // Kept by the test so that its validity can still be checked after the walk has ended.
    const auto timer = generator->autoPathTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->repeats());
    EXPECT_DOUBLE_EQ(timer->intervalSeconds(), 3.0);

    // Just short of the interval nothing may happen; the remaining 0.1 s completes the 3 s and
    // brings the second tick.
    loop->advance(2.9);
    EXPECT_EQ(screen->paths.size(), 1u);
    loop->advance(0.1);
    ASSERT_EQ(screen->paths.size(), 2u);
    EXPECT_EQ(screen->paths[1].ahead(), evenlySpaced(7, 0.0F, 4.0F)) << "z 0 to 24, the first node dropped";
    // The pointers are compared, so the nodes must be the same objects and not equal copies. That
    // is also why the screen stores each position when the path arrives: the node itself moves on
    // afterwards.
    EXPECT_EQ(screen->paths[1].nodes[0].node, screen->paths[0].nodes[1].node) << "the same nodes, moved";

    // Nine seconds bring the ticks at 6, 9 and 12 s, which makes five paths with the two before.
    // The sixth tick comes at 15 s and shows 8 - 5 = 3 nodes.
    loop->advance(9.0);
    EXPECT_EQ(screen->paths.size(), 5u);
    EXPECT_TRUE(screen->states.empty()) << "not before the sixth tick";
    loop->advance(3.0);
    ASSERT_EQ(screen->paths.size(), 6u);
    EXPECT_EQ(screen->paths[5].ahead(), evenlySpaced(3, 0.0F, 4.0F));
    EXPECT_EQ(screen->states, std::vector<State>{State::destinationReached});
    // The last recorded call must be the state, so the screen has received the final path before
    // it learns that the destination is reached.
    EXPECT_EQ(screen->calls.back(), "state") << "the path shown first, then the end";
    EXPECT_FALSE(timer->isValid());

    loop->advance(30.0);
    EXPECT_EQ(screen->paths.size(), 6u) << "no tick after the end";
    EXPECT_EQ(screen->states.size(), 1u);
}

// The courses of the walking modes: nodes shown on each tick, to the end.
TEST_F(ARAutoPathControllerTest, EachWalkingModeFollowsItsCourseToTheDestination) {
    // Nine ticks from 16 down to 8, two more that stay at 8, then five from 7 down to 3: 16 ticks
    // in all, the last one 45 s after the start.
    const std::vector<size_t> levelChange = joined({countingDown(16, 8), {8, 8}, countingDown(7, 3)});
    const struct {
        Mode mode;
        std::vector<size_t> counts;
    } cases[] = {
        {Mode::standard, countingDown(8, 3)},
        {Mode::levelChange, levelChange},
        {Mode::buildingChange, levelChange},
        {Mode::levelChangeCancel,
         joined({countingDown(17, 8), countingUp(9, 16), countingDown(17, 8), {8, 8}, countingDown(7, 3)})},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.mode));
        // Both lists have to be emptied: leftover paths would be counted again, and a leftover
        // state would stop `runToTheEnd` at once.
        screen->paths.clear();
        screen->states.clear();
        // Replacing the generator destroys the one before, so each mode starts without anything
        // carried over.
        generator = std::make_shared<ZLVARAutoPathController>();
        generator->setDelegate(debugController);
        start(each.mode);
        EXPECT_EQ(runToTheEnd(), each.counts);
        EXPECT_EQ(screen->states, std::vector<State>{State::destinationReached});
        // The first tick falls at 0 s, so n ticks span n - 1 intervals: the standard walk's six
        // ticks end at 15 s. The one-second steps add up exactly in a double, and they land on
        // each multiple of 3.
        EXPECT_DOUBLE_EQ(elapsed, 3.0 * static_cast<double>(each.counts.size() - 1))
            << "the end on the last tick";
        loop->advance(10.0);
        EXPECT_EQ(screen->paths.size(), each.counts.size());
    }
}

TEST_F(ARAutoPathControllerTest, TheRampPairHeadsTheLevelChangeForThreeTicksBeforeTheFirstIsDropped) {
    generator->startLevelChange();
    const auto first = screen->paths[0]; // a copy: the list grows
    ASSERT_EQ(first.nodes.size(), 16u);
    EXPECT_EQ(first.ahead(),
              (std::vector<float>{0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60}));
    // Nodes 8 and 9 are the two ends of the ramp, 4 m apart, with the level changing from 0 to 1
    // between them.
    const auto& ramp = *first.nodes[8].node;
    EXPECT_TRUE(ramp.isPortal());
    EXPECT_EQ(ramp.portalType(), ZLVARViewPortalType::ramp);
    EXPECT_EQ(ramp.level(), 0);
    EXPECT_EQ(first.nodes[9].node->level(), 1);
    EXPECT_EQ(first.nodes[9].node->levelName(), "First Floor");
    EXPECT_EQ(first.nodes[0].node->levelName(), "Ground Floor");
    EXPECT_EQ(first.nodes[0].node->buildingName(), "A");
    EXPECT_FALSE(first.nodes[0].node->isPortal());
    EXPECT_EQ(first.nodes[0].node->portalName(), std::nullopt);
    EXPECT_EQ(first.nodes[0].node->portalType(), ZLVARViewPortalType::unknown);
    ASSERT_NE(first.path->nextPortalChange(), nullptr);
    EXPECT_EQ(first.path->nextPortalChange()->startPortal(), first.nodes[8].node);

    runToTheEnd();
    std::vector<size_t> headed;
    for (size_t tick = 0; tick < screen->paths.size(); ++tick) {
        if (headIsPortalPair(screen->paths[tick], "Ramp")) {
            // The index is turned into a tick number counted from 1. One node is dropped per tick
            // from 16, so the ramp's first node leads at tick 9 with 8 nodes left; ticks 10 and 11
            // hold there, and tick 12 shows 7.
            headed.push_back(tick + 1);
        }
    }
    EXPECT_EQ(headed, (std::vector<size_t>{9, 10, 11}));
    EXPECT_EQ(screen->paths[11].nodes[0].node, first.nodes[9].node) << "then the first Ramp is dropped";
    EXPECT_EQ(screen->states, std::vector<State>{State::destinationReached});
}

TEST_F(ARAutoPathControllerTest, TheBuildingChangeCrossesFromBuildingAToBuildingB) {
    generator->startBuildingChange();
    // A reference is enough here because the clock does not move again in this test, so the
    // screen's list cannot grow and relocate its elements.
    const auto& nodes = screen->paths[0].nodes;
    ASSERT_EQ(nodes.size(), 16u);
    EXPECT_EQ(nodes[8].node->portalType(), ZLVARViewPortalType::interBuilding);
    EXPECT_EQ(nodes[9].node->portalType(), ZLVARViewPortalType::interBuilding);
    EXPECT_EQ(nodes[8].node->buildingName(), "Building A");
    EXPECT_EQ(nodes[8].node->buildingIdentifier(), 1);
    EXPECT_EQ(nodes[9].node->buildingName(), "Building B");
    EXPECT_EQ(nodes[9].node->buildingIdentifier(), 2);
    // The last node shows that the nodes after the crossing belong to the new building too, not
    // just the portal itself.
    EXPECT_EQ(nodes[15].node->buildingName(), "Building B");
}

TEST_F(ARAutoPathControllerTest, TheCancelledChangeGrowsBackToItsFirstPathThenHoldsTwiceAndGoesUp) {
    generator->startLevelChangeCancel();
    runToTheEnd();
    // This has to be fatal: the checks below index up to tick 31 and would read past the end of a
    // shorter list.
    ASSERT_EQ(screen->paths.size(), 35u);
    const auto first = screen->paths[0]; // a copy: the list grows
    ASSERT_EQ(first.nodes.size(), 17u);
    EXPECT_EQ(first.nodes[9].node->portalName(), "Stairs");
    EXPECT_EQ(first.nodes[9].node->portalType(), ZLVARViewPortalType::stairs);
    EXPECT_EQ(first.ahead(),
              (std::vector<float>{0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64}));

    // Tick 10 reaches the stairs, then one node comes back per tick.
    EXPECT_TRUE(headIsPortalPair(screen->paths[9], "Stairs"));
    EXPECT_EQ(screen->paths[10].nodes.size(), 9u);
    const auto& again = screen->paths[18];
    ASSERT_EQ(again.nodes.size(), 17u) << "tick 19";
    for (size_t index = 0; index < 17; ++index) {
        // The nodes that come back are the very objects dropped before, in their old order, not
        // new ones at the same places.
        EXPECT_EQ(again.nodes[index].node, first.nodes[index].node) << index;
    }
    EXPECT_EQ(again.ahead(), first.ahead()) << "the initial z values";

    // The second approach: at the stairs on ticks 28 to 30, then up the stairs.
    for (const size_t tick : {28u, 29u, 30u}) {
        EXPECT_TRUE(headIsPortalPair(screen->paths[tick - 1], "Stairs")) << tick;
    }
    // Dropping the lower stairs node leaves the upper one in front, so the head of the path is on
    // level 1 from here on.
    EXPECT_EQ(screen->paths[30].nodes[0].node->level(), 1) << "tick 31";
    EXPECT_EQ(screen->states, std::vector<State>{State::destinationReached});
}

TEST_F(ARAutoPathControllerTest, TheStillWalksShowOnePathUntilStop) {
    for (const Mode mode : {Mode::pathCorrections, Mode::staticPath}) {
        SCOPED_TRACE(static_cast<int>(mode));
        screen->paths.clear();
        // The same generator is started again for the second mode, so this also shows that a
        // stopped generator can be reused.
        start(mode);
        loop->advance(300.0);
        // 300 s hold 100 intervals of 3 s, and the tick during the start makes 101.
        ASSERT_EQ(screen->paths.size(), 101u) << "every 3 s for 300 s, and at the start";
        for (const auto& shown : screen->paths) {
            EXPECT_EQ(shown.path, screen->paths[0].path) << "the same path object";
            EXPECT_EQ(shown.ahead(), screen->paths[0].ahead()) << "nothing moves";
        }
        EXPECT_TRUE(screen->states.empty()) << "no end of their own";
        // Taken before the stop, because `stop` clears the generator's own pointer and the timer
        // could not be checked through it any more.
        const auto timer = generator->autoPathTimer();
        generator->stop();
        EXPECT_EQ(generator->autoPathTimer(), nullptr);
        EXPECT_FALSE(timer->isValid());
        loop->advance(30.0);
        EXPECT_EQ(screen->paths.size(), 101u);
    }
}

TEST_F(ARAutoPathControllerTest, ThePathCorrectionsWalkGoesOutToTheRightAndBackInBuildingB) {
    generator->startPathCorrections();
    const auto& nodes = screen->paths[0].nodes;
    // Each pair is x and the distance ahead in metres; the distance is negated for the comparison
    // because scene z falls going forward. The first eight nodes gain 0.4 m in both, up to 2.8;
    // the other seven lose 0.4 m in x while going 1 m further, ending at (0, 9.8).
    const std::vector<std::pair<float, float>> expected = {
        {0.0F, 0.0F}, {0.4F, 0.4F}, {0.8F, 0.8F}, {1.2F, 1.2F}, {1.6F, 1.6F},
        {2.0F, 2.0F}, {2.4F, 2.4F}, {2.8F, 2.8F}, {2.4F, 3.8F}, {2.0F, 4.8F},
        {1.6F, 5.8F}, {1.2F, 6.8F}, {0.8F, 7.8F}, {0.4F, 8.8F}, {0.0F, 9.8F}};
    ASSERT_EQ(nodes.size(), expected.size());
    for (size_t index = 0; index < nodes.size(); ++index) {
        // Steps of 0.4 have no exact binary form, so the comparison allows a few units in the last
        // place.
        EXPECT_FLOAT_EQ(nodes[index].position.x, expected[index].first) << index;
        EXPECT_FLOAT_EQ(nodes[index].position.z, -expected[index].second) << index;
        EXPECT_EQ(nodes[index].node->buildingName(), "Building B");
        EXPECT_EQ(nodes[index].node->buildingIdentifier(), 2);
        EXPECT_EQ(nodes[index].node->level(), 0);
    }
    // The zig-zag does not show in the direction: the path reports 0 although its first leg leads
    // off to the right.
    EXPECT_EQ(screen->paths[0].path->userToPathDirection(), 0.0);
}

TEST_F(ARAutoPathControllerTest, AStartStopsTheWalkBeforeItAndAGoneGeneratorTicksNoMore) {
    generator->startStaticPath();
    const auto firstTimer = generator->autoPathTimer();
    generator->startStandard();
    EXPECT_FALSE(firstTimer->isValid()) << "one walk at a time";
    // One path from each start, since the first tick of both runs at once.
    EXPECT_EQ(screen->paths.size(), 2u);
    loop->advance(3.0);
    // Had the static walk kept ticking, these 3 s would have brought two paths instead of one.
    EXPECT_EQ(screen->paths.size(), 3u);
    EXPECT_EQ(screen->paths[2].nodes.size(), 7u) << "only the standard walk ticks";

    // Holding the timer here does not keep the walk going: once the generator is gone, the timer
    // must be invalid, not merely without an owner.
    const auto timer = generator->autoPathTimer();
    generator.reset();
    loop->advance(30.0);
    EXPECT_EQ(screen->paths.size(), 3u);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(ARAutoPathControllerTest, WithoutAScreenTheWalkStillRunsAndReportsNothing) {
    // The generator still reports to the debug controller; only the last link to the screen is
    // cut.
    debugController->setDelegate(std::weak_ptr<ZLVARDebugControllerDelegate>());
    generator->startStandard();
    loop->advance(30.0);
    EXPECT_TRUE(screen->calls.empty());
    // After a walk has run out, the generator keeps its expired timer, so it can be asked here;
    // after `stop` the pointer is null. The sixth tick came at 15 s, well inside the 30 s.
    EXPECT_FALSE(generator->autoPathTimer()->isValid()) << "the walk ended on its sixth tick all the same";
}

// The y value is carried and never drawn: the path controller draws the same scene for a path whose
// nodes differ only in y.
TEST_F(ARAutoPathControllerTest, ANodesYChangesNothingOnScreen) {
    // Builds new nodes on each call, so no drawing run sees nodes that an earlier one has used.
    // Nothing but y depends on the argument.
    const auto pathWithHeight = [](float y) {
        std::vector<std::shared_ptr<ZLVARDebugNode>> nodes;
        for (int index = 0; index < 8; ++index) {
            nodes.push_back(std::make_shared<ZLVARDebugNode>(0.0F, y, 2.0F * static_cast<float>(index), 0,
                                                             "Ground Floor", 1, "A"));
        }
        return std::make_shared<ZLVARDebugPath>(nodes);
    };
    const auto configuration = ZLVARPathConfigurationManager::shared().currentConfiguration();
    std::vector<std::string> drawn;
    for (const float y : {0.0F, 5.0F, -3.0F}) {
        const auto path = pathWithHeight(y);
        // The debug node keeps the height it was given, while the position that the drawing code
        // reads has y 0. Without the first check, a height lost on construction would pass
        // unnoticed.
        EXPECT_FLOAT_EQ(path->debugNodes()[3]->y(), y);
        EXPECT_EQ(path->nodes()[3]->position().y, 0.0F);
        const auto floor = std::make_shared<ZLVSceneNode>();
        // The floor and the controller are new each time, but the configuration and the last
        // argument stay the same, so y is the only input that differs between the three drawings.
        const auto controller = std::make_shared<ZLVARPathController>(floor, configuration, 7u);
        controller->setPath(path);
        controller->startUpdating();
        loop->advance(5.0);
        drawn.push_back(describeScene(*floor));
        // Ends this controller's updates before the next round, so that advancing the clock again
        // drives only the new controller.
        controller->pathUpdateTimer()->invalidate();
    }
    // Three empty descriptions would also be equal, so something must have been drawn for the
    // comparison to mean anything.
    ASSERT_FALSE(drawn[0].empty());
    EXPECT_EQ(drawn[1], drawn[0]);
    EXPECT_EQ(drawn[2], drawn[0]);
    // The debug text must not give the height away either: the summaries for y 5 and y 0 are the
    // same.
    EXPECT_EQ(ZLVARDebugController::pathSummary(*pathWithHeight(5.0F)),
              ZLVARDebugController::pathSummary(*pathWithHeight(0.0F)));
}

} // namespace
