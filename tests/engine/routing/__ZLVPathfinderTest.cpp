/*
 * Checks route search, travel modes, readiness, cheap route updates and the directions built from
 * a route, on three kinds of ground: a small hand-made two-level graph, a generated sample mall
 * and random three-level lattices. The helpers build the graph, obstacles, configurations and
 * level titles that go into a Pathfinder; the tests then search and read back metro nodes,
 * directions and totals. Times are passed in as arguments, so no test waits for a clock. The
 * update tests change one pathfinder or one path step by step, so the order of their steps
 * matters. The lattice test compares route costs with Boost's Dijkstra as an independent answer.
 */
#include "engine/routing/__ZLVPathfinder.h"

#include "tools/walk-simulator/SampleMall.h"

#include <gtest/gtest.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "InternalGraphFixtures.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/routing/__ZLVInternalGraphHelper.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;
using Pathfinder = __ZLVPathfinder;
using Nodes = std::vector<__ZLVInternalPathNode>;

// A group number ties the ends of one portal together across levels. portalIndex searches a route
// by group, so the stairs and the lift need different numbers.
constexpr uint64_t kStairsGroup = 100;
constexpr uint64_t kLiftGroup = 101;

// The argument is an offset in seconds from one fixed base. A test can therefore compare a stored
// time exactly by making the same call again, as with pathfinderTime(0.5) after an update at 0.5.
__ZLVTime::TimePoint pathfinderTime(double seconds) {
    return __ZLVTime::TimePoint(__ZLVTime::toDuration(1.8e9 + seconds));
}

// The one accessible flag fills two constructor arguments. That is why the mode test can expect
// the same lift route for both Accessible and Comfortable.
std::shared_ptr<__ZLVInternalPortalNode> pathfinderPortal(uint64_t number, double x, double y, int32_t level,
                                                          const std::string& type, uint64_t group,
                                                          double travelTime, bool accessible) {
    return std::make_shared<__ZLVInternalPortalNode>(*node(number, x, y, level), type, accessible, accessible,
                                                     false, travelTime, id(group));
}

// Two levels of building kBuilding. Level 0: a corridor (0,0)-(10,0)-(20,0) with stairs at (0,5) and a
// lift at (20,5); level 1: the same stairs and lift joined to a corridor (0,10)-(10,10)-(20,10). The
// stairs (45 s) are near the west end and not accessible; the lift (30 s) is at the east end and
// accessible.
std::shared_ptr<__ZLVInternalSiteGraph> twoLevelGraph(bool withLift = true) {
    const auto n1 = node(1, 0, 0);
    const auto n2 = node(2, 10, 0);
    const auto n3 = node(3, 20, 0);
    const auto n5 = node(5, 0, 10, 1);
    const auto n6 = node(6, 10, 10, 1);
    const auto n7 = node(7, 20, 10, 1);
    const auto s0 = pathfinderPortal(10, 0, 5, 0, "rotational-stairs-node", kStairsGroup, 45, false);
    const auto s1 = pathfinderPortal(11, 0, 5, 1, "rotational-stairs-node", kStairsGroup, 45, false);
    const auto l0 = pathfinderPortal(20, 20, 5, 0, "lift-node", kLiftGroup, 30, true);
    const auto l1 = pathfinderPortal(21, 20, 5, 1, "lift-node", kLiftGroup, 30, true);
    link(n1, n2);
    link(n2, n3);
    link(n5, n6);
    link(n6, n7);
    link(s0, n1);
    link(s1, n5);
    link(l0, n3);
    link(l1, n7);
    // These two links are the only ones that join the levels, so a route from level 0 to level 1
    // has to use the stairs or the lift.
    link(s0, s1);
    link(l0, l1);
    // The lift is dropped only by leaving l0 and l1 out of the node list, after n3 and n7 have
    // already been linked to them. Code that walks this graph must cope with a neighbour that is
    // not a node of it.
    if (!withLift) {
        return graph({n1, n2, n3, n5, n6, n7, s0, s1});
    }
    return graph({n1, n2, n3, n5, n6, n7, s0, s1, l0, l1});
}

// A wall away from the corridors on both levels, so that every level has a tree.
Pathfinder::ObstaclePolygons twoLevelObstacles() {
    // The box spans 40 to 50 on both axes, while the corridors stay within x 0 to 20 and y 0 to
    // 10, so it blocks no walk. It is there because applyMinorPathUpdateIfPossible refuses a level
    // that has no tree, and the cheap update test needs it to succeed.
    __ZLVMultiPolygon wall{boxPolygon({"wall", 40, 40, 50, 50})};
    return {{kBuilding, {{0, {{"wall", wall}}}, {1, {{"wall", wall}}}}}};
}

// The map is keyed by building and must not be empty: without any configuration the pathfinder
// reports that it is not ready.
Pathfinder::Configurations pathfinderConfigurations() {
    return {{kBuilding, std::make_shared<__ZLVConfiguration>(false)}};
}

// The level titles reach the user's directions: the "F1" given here is the one expected in "Take
// Stairs up to F1". Changing a title here breaks those message checks.
std::shared_ptr<FakeSiteBuildingManager> pathfinderSiteBuildings() {
    auto manager = std::make_shared<FakeSiteBuildingManager>();
    const auto building = manager->addSite(kSite, {kBuilding})->getBuildings().front();
    building->addLevel(std::make_shared<__ZLVLevel>(0, "G", "Ground floor", building, ""));
    building->addLevel(std::make_shared<__ZLVLevel>(1, "F1", "First floor", building, ""));
    return manager;
}

Pathfinder twoLevelPathfinder(__ZLVPathfindingMode mode = __ZLVPathfindingMode::All) {
    return Pathfinder(twoLevelGraph(), twoLevelObstacles(), pathfinderConfigurations(), mode,
                      pathfinderSiteBuildings());
}

// Both ends lie near x = 0, so the stairs win although they are slower than the lift. At 1 m/s the
// stairs route costs about 14 m of walking plus 45 s, some 59 s; the lift route costs about 50 m
// plus 30 s, some 80 s. Moving either point far to the east could turn the choice round and break
// the tests that expect stairs.
const __ZLVInternalPosition kTwoLevelSource(1, -1, 0, kSite, kBuilding);
const __ZLVInternalPosition kTwoLevelDestination(1, 11, 1, kSite, kBuilding);

// The index of the first metro node of the portal group; -1 when the route does not use it.
int portalIndex(const Nodes& nodes, uint64_t group) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Both ends of a portal carry the same group, so the first match in route order is the end
        // where the walker enters. The tests read the exit from the node after it.
        if (nodes[i].getPortalGroupId() == id(group)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<std::string> messagesOf(const __ZLVInternalPath& path) {
    std::vector<std::string> messages;
    for (const auto& direction : path.getDirections()) {
        messages.push_back(direction.getMessage());
    }
    return messages;
}

// Ties the totals stored on the path to its list of directions, so a recomputation that refreshes
// one but not the other fails here. The tolerance leaves room for rounding only.
void expectMeasuresAreSumsOverTheDirections(const __ZLVInternalPath& path) {
    double distance = 0;
    double duration = 0;
    for (const auto& direction : path.getDirections()) {
        distance += direction.getDistance();
        duration += direction.getDuration();
    }
    EXPECT_NEAR(path.getWalkingDistance(), distance, 1e-9);
    EXPECT_NEAR(path.getTravelTime(), duration, 1e-9);
}

TEST(PathfinderTest, ALevelChangeGoesThroughTheEntryPortalAndItsExit) {
    Pathfinder pathfinder = twoLevelPathfinder();
    ASSERT_TRUE(pathfinder.isReady(true));
    const auto path =
        pathfinder.findPath(kTwoLevelSource, kTwoLevelDestination, ZLV::kUnsetReal, pathfinderTime(0));
    ASSERT_TRUE(path);
    const Nodes metro = path->getMetroNodes();
    const int stairs = portalIndex(metro, kStairsGroup);
    ASSERT_GE(stairs, 0) << "the nearer stairs are used in the ordinary mode";
    // The checks below index stairs + 1 and expect at least one node after the exit. The cast is
    // sound because the assertion before it has ruled out -1.
    ASSERT_LT(static_cast<size_t>(stairs) + 2, metro.size());
    EXPECT_EQ(metro[stairs].getPosition(), __ZLVInternalPosition(0, 5, 0, kSite, kBuilding))
        << "entry portal";
    EXPECT_EQ(metro[stairs + 1].getPosition(), __ZLVInternalPosition(0, 5, 1, kSite, kBuilding))
        << "exit portal";
    EXPECT_EQ(metro[stairs + 1].getPortalGroupId(), id(kStairsGroup));
    EXPECT_EQ(metro[stairs + 1].getTravelTime(), 45);
    // Once off the stairs, the route must stay on level 1 and touch no further portal, so neither
    // a return to level 0 nor a detour through the lift would pass.
    for (size_t i = stairs + 2; i < metro.size(); ++i) {
        EXPECT_FALSE(metro[i].isPortal()) << i;
        EXPECT_EQ(metro[i].getPosition().getLevelIndex(), 1) << i;
    }
    // The route starts and ends at the exact positions asked for, not at the nearest graph nodes:
    // (1,-1) and (1,11) are not nodes of twoLevelGraph.
    EXPECT_EQ(metro.front().getPosition(), kTwoLevelSource);
    EXPECT_EQ(metro.back().getPosition(), kTwoLevelDestination);
    EXPECT_EQ(portalIndex(metro, kLiftGroup), -1);

    const auto messages = messagesOf(*path);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Take Stairs up to F1"), messages.end());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Destination");
    expectMeasuresAreSumsOverTheDirections(*path);
    EXPECT_EQ(path->getLastUpdateTime(), pathfinderTime(0));
    EXPECT_EQ(path->getLastDirectionsUpdateTime(), pathfinderTime(0));
    // Walking at 1 m/s plus the stairs' own 45 s.
    EXPECT_NEAR(path->getTravelTime(), 45 + path->getWalkingDistance(), 1e-9);
}

TEST(PathfinderTest, ModesAvoidPortalsWithoutTheirFlag) {
    for (const auto mode : {__ZLVPathfindingMode::Accessible, __ZLVPathfindingMode::Comfortable}) {
        Pathfinder pathfinder = twoLevelPathfinder();
        // The pathfinder was built in the ordinary mode, so this also shows that a later mode
        // change takes effect on the next search without handing in the graph again.
        pathfinder.setPathfindingMode(mode);
        EXPECT_EQ(pathfinder.getPathfindingMode(), mode);
        const auto path =
            pathfinder.findPath(kTwoLevelSource, kTwoLevelDestination, ZLV::kUnsetReal, pathfinderTime(0));
        ASSERT_TRUE(path) << static_cast<int>(mode);
        const Nodes metro = path->getMetroNodes();
        EXPECT_EQ(portalIndex(metro, kStairsGroup), -1) << static_cast<int>(mode);
        const int lift = portalIndex(metro, kLiftGroup);
        // Stops the test before metro[lift + 1] is read; with -1 the index below would not be
        // valid.
        ASSERT_GE(lift, 0) << static_cast<int>(mode);
        EXPECT_EQ(metro[lift].getPosition().getLevelIndex(), 0);
        EXPECT_EQ(metro[lift + 1].getPosition().getLevelIndex(), 1);
        const auto messages = messagesOf(*path);
        EXPECT_NE(std::find(messages.begin(), messages.end(), "Take Elevator up to F1"), messages.end());
        EXPECT_EQ(messages.back(), "Destination");
        expectMeasuresAreSumsOverTheDirections(*path);
    }
    // Without the lift, accessible mode has no way up; the ordinary mode takes the stairs.
    Pathfinder stairsOnly(twoLevelGraph(false), twoLevelObstacles(), pathfinderConfigurations(),
                          __ZLVPathfindingMode::Accessible, pathfinderSiteBuildings());
    // The same object first refuses and then, after nothing but a mode change, finds a route. The
    // refusal thus comes from the mode and not from a graph that is broken without its lift.
    EXPECT_FALSE(
        stairsOnly.findPath(kTwoLevelSource, kTwoLevelDestination, ZLV::kUnsetReal, pathfinderTime(0)));
    stairsOnly.setPathfindingMode(__ZLVPathfindingMode::All);
    EXPECT_TRUE(
        stairsOnly.findPath(kTwoLevelSource, kTwoLevelDestination, ZLV::kUnsetReal, pathfinderTime(0)));
}

TEST(PathfinderTest, ReadinessAndItsWarnings) {
    struct Case {
        const char* name;
        std::shared_ptr<__ZLVInternalSiteGraph> graph;
        Pathfinder::ObstaclePolygons obstacles;
        Pathfinder::Configurations configurations;
        const char* warning; // empty: a route is found
    };
    const Case cases[] = {
        {"no configuration",
         twoLevelGraph(),
         twoLevelObstacles(),
         {},
         "Configurations are not set, pathfinding won't work"},
        {"no graph", nullptr, twoLevelObstacles(), pathfinderConfigurations(),
         "Pathfinding graph does not exist, pathfinding won't work"},
        {"a graph without nodes", graph({}), twoLevelObstacles(), pathfinderConfigurations(),
         "Pathfinding graph does not exist, pathfinding won't work"},
        // A site without obstacles is open space, not a refusal.
        {"no obstacles at all", twoLevelGraph(), {}, pathfinderConfigurations(), ""},
    };
    for (const Case& c : cases) {
        // A capture per case, created before the pathfinder, keeps one case's messages from
        // satisfying the next and also covers whatever is logged during construction.
        LogCapture log;
        Pathfinder pathfinder(c.graph, c.obstacles, c.configurations, __ZLVPathfindingMode::All,
                              pathfinderSiteBuildings());
        // Readiness has to be queried before the search. At this point the capture must still lack
        // the warning; after a refused findPath the same capture must hold it, which shows that
        // the search itself reports why it cannot run.
        EXPECT_EQ(pathfinder.isReady(false), *c.warning == '\0') << c.name;
        EXPECT_FALSE(log.contains("pathfinding won't work")) << c.name << ": no warning unless asked";
        const auto path =
            pathfinder.findPath(kTwoLevelSource, kTwoLevelDestination, ZLV::kUnsetReal, pathfinderTime(0));
        if (*c.warning == '\0') {
            ASSERT_TRUE(path) << c.name;
            EXPECT_FALSE(log.contains("Obstacles do not exist")) << c.name;
            EXPECT_GE(portalIndex(path->getMetroNodes(), kStairsGroup), 0) << c.name;
        } else {
            EXPECT_FALSE(path) << c.name;
            EXPECT_TRUE(log.contains(c.warning)) << c.name;
        }
    }

    // A destination on a level without any node cannot be joined: the search finds nothing.
    LogCapture log;
    Pathfinder pathfinder = twoLevelPathfinder();
    EXPECT_FALSE(pathfinder.findPath(kTwoLevelSource, __ZLVInternalPosition(1, 11, 5, kSite, kBuilding),
                                     ZLV::kUnsetReal, pathfinderTime(0)));
    // The pathfinder is ready here, so this failure has its own message, different from the
    // readiness warnings in the table above.
    EXPECT_TRUE(log.contains("Could not find path between two valid nodes"));
    // The processor's graph was restored: the next search works as before.
    EXPECT_TRUE(
        pathfinder.findPath(kTwoLevelSource, kTwoLevelDestination, ZLV::kUnsetReal, pathfinderTime(0)));
}

TEST(PathfinderTest, UpdatesKeepOrRebuild) {
    // Starts with the graph missing and the other inputs in place, so that each step below changes
    // one input and the readiness or a search shows its effect.
    Pathfinder pathfinder(nullptr, twoLevelObstacles(), pathfinderConfigurations(), __ZLVPathfindingMode::All,
                          pathfinderSiteBuildings());
    EXPECT_FALSE(pathfinder.isReady(false));
    pathfinder.updateGraph(twoLevelGraph());
    ASSERT_TRUE(pathfinder.isReady(false));
    EXPECT_TRUE(
        pathfinder.findPath(kTwoLevelSource, kTwoLevelDestination, ZLV::kUnsetReal, pathfinderTime(0)));
    // An empty configuration map is ignored; an empty graph is taken and makes the pathfinder not ready.
    pathfinder.updateConfigurations({});
    // Had the empty map replaced the configurations, this would be false, as in the "no
    // configuration" case of the readiness test.
    EXPECT_TRUE(pathfinder.isReady(false));
    pathfinder.updateGraph(graph({}));
    EXPECT_FALSE(pathfinder.isReady(false));
    pathfinder.updateGraph(twoLevelGraph());
    // Unlike an empty graph, an empty obstacle map must not stop the search. A route is still
    // expected afterwards.
    pathfinder.updateObstacles({});
    EXPECT_TRUE(
        pathfinder.findPath(kTwoLevelSource, kTwoLevelDestination, ZLV::kUnsetReal, pathfinderTime(0)));
}

// Metro nodes (0,0) -> (10,0) -> (10,10) -> (20,10) on level 0, 30 m; a wall block x 6..8, y 4..20.
std::shared_ptr<__ZLVInternalPath> reattachmentPath(const Nodes& metro) {
    // Only the metro nodes are set, with no directions or totals, because the re-attachment table
    // compares nothing else.
    auto path = std::make_shared<__ZLVInternalPath>();
    path->setMetroNodes(metro);
    return path;
}

// The three segments run east, north and east, 10 m each. The corners make a projection onto one
// segment easy to tell from a projection onto another.
Nodes reattachmentMetro() {
    return {__ZLVInternalPathNode(__ZLVInternalPosition(0, 0, 0, kSite, kBuilding)),
            __ZLVInternalPathNode(__ZLVInternalPosition(10, 0, 0, kSite, kBuilding)),
            __ZLVInternalPathNode(__ZLVInternalPosition(10, 10, 0, kSite, kBuilding)),
            __ZLVInternalPathNode(__ZLVInternalPosition(20, 10, 0, kSite, kBuilding))};
}

std::vector<__ZLVInternalPosition> positionsOf(const Nodes& nodes) {
    std::vector<__ZLVInternalPosition> positions;
    for (const auto& n : nodes) {
        positions.push_back(n.getPosition());
    }
    return positions;
}

TEST(PathfinderTest, ReattachmentTable) {
    const Pathfinder::ObstaclePolygons block{
        {kBuilding, {{0, {{"wall", {boxPolygon({"wall", 6, 4, 8, 20})}}}}}}};
    // The graph only makes the pathfinder complete; the routes in the table are built by hand, and
    // their node (10,10) on level 0 is not in it. What counts here is the block, through the tree
    // made from it.
    Pathfinder pathfinder(twoLevelGraph(), block, pathfinderConfigurations(), __ZLVPathfindingMode::All,
                          pathfinderSiteBuildings());
    const auto p = [](double x, double y, int32_t level = 0, int32_t building = kBuilding) {
        return __ZLVInternalPosition(x, y, level, kSite, building);
    };
    const Nodes metro = reattachmentMetro();
    // With two nodes there is no later segment to project onto, so the source replaces the first
    // node directly. From (2,0) the rest is 8 m against 10 m before, which gives true. From (-2,0)
    // it is 12 m, which gives false, yet the node has already been replaced. A caller must not
    // read false as "path unchanged".
    const Nodes two{metro[0], metro[1]};
    struct Case {
        const char* name;
        Nodes metro;
        __ZLVInternalPosition source;
        bool result;
        std::vector<__ZLVInternalPosition> after; // metro positions afterwards
    };
    // In the four-node cases the source is projected onto the second and later segments. From
    // (9,5) the foot is (10,5), and the new route is 1 + 5 + 10 = 16 m against 30 m. From (2,1)
    // the first segment is only 1 m away, but the foot taken is (10,1), giving 8 + 9 + 10 = 27 m.
    // From (5,6) the lines to (10,6) and (10,10) both cross the wall at x 6 to 8. From (20,60) the
    // way to (20,10) alone is 50 m, so the route is refused.
    const Case cases[] = {
        {"within 0.1 m of the first node: nothing to do", metro, p(0.05, 0), true, positionsOf(metro)},
        {"another level", metro, p(3, 1, 1), false, positionsOf(metro)},
        {"another building", metro, p(3, 1, 0, 11), false, positionsOf(metro)},
        {"onto the nearest later segment", metro, p(9, 5), true, {p(9, 5), p(10, 5), p(10, 10), p(20, 10)}},
        {"the first segment is never considered",
         metro,
         p(2, 1),
         true,
         {p(2, 1), p(10, 1), p(10, 10), p(20, 10)}},
        {"every projection behind the wall", metro, p(5, 6), false, positionsOf(metro)},
        {"a longer route is refused", metro, p(20, 60), false, positionsOf(metro)},
        {"two nodes: shorter", two, p(2, 0), true, {p(2, 0), p(10, 0)}},
        {"two nodes: longer, rewritten all the same", two, p(-2, 0), false, {p(-2, 0), p(10, 0)}},
        {"one node", {metro[0]}, p(2, 0), false, {p(0, 0)}},
        {"no metro nodes", {}, p(2, 0), false, {}},
    };
    for (const Case& c : cases) {
        // A new path for each case, since the call rewrites the metro nodes in place and several
        // cases start from the same ones.
        const auto path = reattachmentPath(c.metro);
        EXPECT_EQ(pathfinder.applyMinorPathUpdateIfPossible(c.source, path), c.result) << c.name;
        EXPECT_EQ(positionsOf(path->getMetroNodes()), c.after) << c.name;
    }
    // A null path is answered with false, so a caller may ask before it has any route.
    EXPECT_FALSE(pathfinder.applyMinorPathUpdateIfPossible(p(1, 1), nullptr));

    // A level without tree: no re-attachment, with a warning.
    LogCapture log;
    Pathfinder open(twoLevelGraph(), {}, pathfinderConfigurations(), __ZLVPathfindingMode::All, nullptr);
    // The source (9,5) is accepted in the table above, so here the missing tree is what refuses
    // it. Open space is enough for findPath but not for re-attachment.
    EXPECT_FALSE(open.applyMinorPathUpdateIfPossible(p(9, 5), reattachmentPath(metro)));
    EXPECT_TRUE(log.contains("Failed to get BSP tree for building 10, level 0"));
}

TEST(PathfinderTest, CheapUpdatesRecomputeDirectionsOncePerInterval) {
    Pathfinder pathfinder = twoLevelPathfinder();
    auto path =
        pathfinder.findPath(kTwoLevelSource, kTwoLevelDestination, ZLV::kUnsetReal, pathfinderTime(0));
    ASSERT_TRUE(path);
    // These are copies taken before the first update. updatePath changes the path object in place,
    // so values read later would have nothing to be compared with.
    const auto directions = messagesOf(*path);
    const double distance = path->getWalkingDistance();
    const Nodes directional = path->getDirectionalNodes();

    // Half a second later (interval 1 s): the nodes follow the user, the directions stay.
    const __ZLVInternalPosition moved(0.5, 1, 0, kSite, kBuilding);
    ASSERT_TRUE(pathfinder.updatePath(moved, path, pathfinderTime(0.5), ZLV::kUnsetReal));
    // Both node lists must start at the new position, not just the metro nodes that were
    // re-attached.
    EXPECT_EQ(path->getMetroNodes().front().getPosition(), moved);
    EXPECT_EQ(path->getNodes().front().getPosition(), moved);
    EXPECT_EQ(path->getLastUpdateTime(), pathfinderTime(0.5));
    EXPECT_EQ(path->getLastDirectionsUpdateTime(), pathfinderTime(0));
    EXPECT_EQ(positionsOf(path->getDirectionalNodes()), positionsOf(directional));
    EXPECT_EQ(messagesOf(*path), directions);
    // Compared exactly, without a tolerance, because the value must be left alone here and not
    // computed again.
    EXPECT_EQ(path->getWalkingDistance(), distance);

    // Two seconds after the directions: everything is recomputed from the new start.
    ASSERT_TRUE(pathfinder.updatePath(moved, path, pathfinderTime(2), ZLV::kUnsetReal));
    EXPECT_EQ(path->getLastDirectionsUpdateTime(), pathfinderTime(2));
    EXPECT_EQ(path->getDirectionalNodes().front().getPosition(), moved);
    // The new start (0.5,1) lies closer to the stairs at (0,5) than the old one at (1,-1), so the
    // recomputed walk has to be shorter.
    EXPECT_LT(path->getWalkingDistance(), distance);
    expectMeasuresAreSumsOverTheDirections(*path);

    // On another level the route cannot be kept.
    EXPECT_FALSE(pathfinder.updatePath(__ZLVInternalPosition(0.5, 1, 1, kSite, kBuilding), path,
                                       pathfinderTime(3), ZLV::kUnsetReal));
    // The refused update leaves the time at 2 and does not record 3, so the time keeps telling
    // when the route was last brought up to date.
    EXPECT_EQ(path->getLastUpdateTime(), pathfinderTime(2));
}

// The generated sample mall: its site, graph, obstacles and shops, in the site's local metres.
struct SampleMall {
    std::shared_ptr<__ZLVSite> site;
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
    Pathfinder::ObstaclePolygons obstacles;
    std::map<std::string, __ZLVInternalPosition> shops; // by name
};

SampleMall loadSampleMall() {
    SampleMall mall;
    const sample_mall::Routing routing = sample_mall::routing();
    mall.site = routing.site;
    mall.graph = routing.graph;
    mall.obstacles = routing.obstacles;
    for (const __ZLVPoi& poi : routing.pois) {
        // Shop locations are converted around the routing's centre so that they share the local
        // metres of the graph and obstacles. emplace keeps the first entry when a title occurs
        // twice, so a name in the test table then means the first such shop.
        mall.shops.emplace(poi.getTitle(false),
                           __ZLVInternalPosition::fromLocation(poi.getLocation(), routing.centre));
    }
    return mall;
}

TEST(PathfinderTest, BetweenTwoShopsOfTheSampleMall) {
    const SampleMall mall = loadSampleMall();
    Pathfinder::Configurations configurations{{10, std::make_shared<__ZLVConfiguration>(false)}};
    Pathfinder pathfinder(mall.graph, mall.obstacles, configurations, __ZLVPathfindingMode::All,
                          std::make_shared<sample_mall::Buildings>(mall.site));
    // These trees are built apart from the pathfinder, from the same obstacles, so the wall check
    // below does not rely on the pathfinder's own state.
    const auto trees = __ZLVPathfinderHelper::createObstacleTrees(mall.obstacles);
    struct Case {
        const char* from;
        const char* to;
        bool portalOnTheWay; // a lift or stairs lies near the straight line between the two
    };
    const Case cases[] = {
        {"MISSSIXTY", "ejams", true},           // F1 -> F2, 118 m apart
        {"bairuiji", "HOPE SHOW", true},        // F1 -> F2
        {"bonaguojiyingcheng", "yageer", true}, // F3 -> F2
        {"leileimeiyan", "les enphants", true}, // F2 -> F3
        {"TOMMY HILFIGER", "wbwq", true},       // F1 -> F2
        // The two wings of F1 to F3 are joined only by lifts and stairs: a long way round.
        {"UNIQLO", "mothercare", false},
        {"qianqi", "POLO SPORT", false}, // B1 -> F3
    };
    for (const Case& c : cases) {
        // A name missing from the generated mall fails here with its text; at() below would throw
        // instead.
        ASSERT_EQ(mall.shops.count(c.from), 1u) << c.from;
        ASSERT_EQ(mall.shops.count(c.to), 1u) << c.to;
        const __ZLVInternalPosition from = mall.shops.at(c.from);
        const __ZLVInternalPosition to = mall.shops.at(c.to);
        // The table is meant to test level changes only, so a pair that lands on one level is an
        // error in the data.
        ASSERT_NE(from.getLevelIndex(), to.getLevelIndex());
        const auto path = pathfinder.findPath(from, to, ZLV::kUnsetReal, pathfinderTime(0));
        ASSERT_TRUE(path) << c.from << " -> " << c.to;
        const Nodes nodes = path->getNodes();
        EXPECT_EQ(nodes.front().getPosition(), from);
        EXPECT_EQ(nodes.back().getPosition(), to);
        for (size_t i = 1; i < nodes.size(); ++i) {
            const auto& a = nodes[i - 1].getPosition();
            const auto& b = nodes[i].getPosition();
            // A step between levels is a ride through a portal and not a straight walk, so there
            // is no single level whose walls it could cross.
            if (a.getLevelIndex() != b.getLevelIndex()) {
                continue;
            }
            const auto tree = __ZLVPathfinderHelper::getObstacleTree(a, trees);
            ASSERT_TRUE(tree);
            EXPECT_FALSE(tree->crossesObstacle(__ZLVLine(a.getPoint(), b.getPoint())))
                << c.from << " -> " << c.to << ": segment " << i << " " << a.toString() << " "
                << b.toString();
        }
        // Within 1.5 times the straight line plus the level change, counted as 5 m per level.
        const double straight = from.distanceTo(to.getPoint());
        // The straight line is measured in the plane and the levels are added separately. For the
        // first pair, 118 m apart and one level up, the limit is 1.5 × 118 + 5 = 182 m.
        const double levels = std::abs(from.getLevelIndex() - to.getLevelIndex());
        // The limit is applied to the distance told by the directions and to the length of the
        // node list, so neither can drift from the route unnoticed. The pairs across the two wings
        // are exempt because their detour is real.
        if (c.portalOnTheWay) {
            EXPECT_LE(path->getWalkingDistance(), 1.5 * straight + 5.0 * levels) << c.from << " -> " << c.to;
            EXPECT_LE(__ZLVPathfinderHelper::getPathLength(nodes), 1.5 * straight + 5.0 * levels)
                << c.from << " -> " << c.to;
        }
        // The lower bound holds for the exempt pairs too, and catches a route that lost one of its
        // stretches.
        EXPECT_GE(path->getWalkingDistance(), straight - 1e-9) << c.from << " -> " << c.to;
        const auto messages = messagesOf(*path);
        EXPECT_EQ(messages.back(), "Destination");
        expectMeasuresAreSumsOverTheDirections(*path);
    }
}

// Three levels of a 7 x 7 corridor lattice 6 m apart (nodes moved up to 0.6 m off it), with lifts quicker
// and slower than the configured level transition (each group its own time) and escalators whose two ends
// lie 9 m apart. Every portal is joined to one corridor node only, so that the cheapest walk through the
// graph obeys the portal rules by itself.
std::shared_ptr<__ZLVInternalSiteGraph> quickPortalGraph(std::mt19937& random) {
    // The generator comes in by reference and moves on with each draw, so successive rounds get
    // different lattices from a single seed. Adding or removing a draw anywhere changes all the
    // graphs and positions that follow.
    constexpr int kSide = 7;
    constexpr double kSpacing = 6;
    std::uniform_real_distribution<double> jitter(-0.6, 0.6);
    std::uniform_real_distribution<double> liftTime(2, 90);
    std::uniform_real_distribution<double> escalatorTime(3, 25);
    std::vector<std::shared_ptr<__ZLVInternalGraphNode>> all;
    std::vector<std::vector<std::shared_ptr<__ZLVInternalGraphNode>>> levels(3);
    // One counter numbers corridor nodes and portals alike, so numbers stay unique over the
    // levels: 3 × 49 corridor nodes take 1 to 147, nine lift nodes 148 to 156 and four escalator
    // nodes 157 to 160. The group numbers from 500 and from 600 lie clear of them.
    uint64_t next = 1;
    for (int l = 0; l < 3; ++l) {
        auto& cells = levels[static_cast<size_t>(l)];
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                cells.push_back(
                    node(next++, c * kSpacing + jitter(random), r * kSpacing + jitter(random), l));
                if (c > 0) {
                    // The node just added is last, so size() - 2 is its neighbour in the same row.
                    // The first column has none.
                    link(cells.back(), cells[cells.size() - 2]);
                }
                if (r > 0) {
                    // Steps back one whole row. For the first node of the second row size() is 8,
                    // and 8 - 1 - 7 = 0 is the node beneath it.
                    link(cells.back(), cells[cells.size() - 1 - kSide]);
                }
            }
        }
        all.insert(all.end(), cells.begin(), cells.end());
    }
    // The remainder turns any random number into one of the 49 cells. Since the levels are filled
    // in the same order, one index means the same lattice place on all three.
    const auto cell = [&](int l, size_t index) {
        return levels[static_cast<size_t>(l)][index % (kSide * kSide)];
    };
    for (uint64_t group = 0; group < 3; ++group) {
        // Drawn once per group, outside the level loop, so that the lift stands at the same
        // lattice place on each level and has one travel time.
        const size_t at = random();
        const double seconds = liftTime(random);
        std::shared_ptr<__ZLVInternalPortalNode> below;
        for (int l = 0; l < 3; ++l) {
            // The reference outlives the temporary pointer returned by cell(), because levels
            // still owns the node.
            const auto& p = cell(l, at)->getPosition();
            const auto lift = portal(next++, p.getX(), p.getY(), l, "lift-node", 500 + group, seconds);
            link(lift, cell(l, at));
            if (below) {
                // A lift node is linked only to the one directly below it, so a ride from level 0
                // to level 2 is two steps through level 1. On level 0 there is nothing below yet.
                link(lift, below);
            }
            below = lift;
            all.push_back(lift);
        }
    }
    for (uint64_t group = 0; group < 2; ++group) {
        // Bottom on level `group`, top on the level above, 9 m further east on the lattice's middle row.
        const size_t bottom = static_cast<size_t>(3 * kSide) + random() % 4;
        const double seconds = escalatorTime(random);
        const auto& from = cell(static_cast<int>(group), bottom)->getPosition();
        const auto& to = cell(static_cast<int>(group) + 1, bottom + 1)->getPosition();
        const auto lower = portal(next++, from.getX(), from.getY(), static_cast<int>(group), "escalator-node",
                                  600 + group, seconds);
        const auto upper = portal(next++, to.getX() + 3, to.getY(), static_cast<int>(group) + 1,
                                  "escalator-node", 600 + group, seconds);
        link(lower, cell(static_cast<int>(group), bottom));
        link(upper, cell(static_cast<int>(group) + 1, bottom + 1));
        link(lower, upper);
        all.push_back(lower);
        all.push_back(upper);
    }
    return graph(all);
}

// The route found costs what the cheapest walk through the joined graph costs (Boost's Dijkstra over the
// same steps), also where a lift or an escalator is quicker than the configured level transition: the
// estimate must never count a level change dearer than the quickest one the graph has.
TEST(PathfinderTest, RoutesCostTheCheapestWalkWithQuickLiftsAndEscalators) {
    using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                             boost::property<boost::edge_weight_t, double>>;
    // The pathfinder, the oracle's processor and both cost functions share these configurations;
    // with different ones the two costs would not be comparable.
    const Pathfinder::Configurations configurations = pathfinderConfigurations();
    LogCapture log; // open space and no building titles: a warning for every stretch and level change
    std::mt19937 random(6502);
    // Covers the whole lattice: seven nodes 6 m apart span 6 × 6 = 36 m. The points rarely hit a
    // node, so joining the ends to the graph is tested as well.
    std::uniform_real_distribution<double> coordinate(0, 36);
    int compared = 0;
    for (int round = 0; round < 4; ++round) {
        const auto g = quickPortalGraph(random);
        Pathfinder pathfinder(g, {}, configurations, __ZLVPathfindingMode::All, nullptr);
        // The oracle's own processor joins the same ends the same way.
        __ZLVGraphProcessor processor(g, {}, configurations);
        for (int pair = 0; pair < 12; ++pair) {
            const __ZLVInternalPosition from(coordinate(random), coordinate(random),
                                             static_cast<int32_t>(random() % 3), kSite, kBuilding);
            const __ZLVInternalPosition to(coordinate(random), coordinate(random),
                                           static_cast<int32_t>(random() % 3), kSite, kBuilding);
            double expected = 0;
            {
                // The ends belong to the processor's graph only while joined lives, so everything
                // that reads them stays inside this block. The pathfinder joins the same two
                // positions by itself afterwards.
                const __ZLVGraphProcessor::ScopedSourceDestination joined(processor, from, to);
                const auto processed = processor.getProcessedGraph();
                // Boost numbers its vertices from 0 without gaps, so ids are mapped to positions
                // in nodes. The numbering must be finished before edges are added, since an edge
                // may lead to a node visited later.
                std::map<__ZLVUuid, size_t> index;
                std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
                for (const auto& [nodeId, n] : processed->nodes()) {
                    index[nodeId] = nodes.size();
                    nodes.push_back(n);
                }
                BoostGraph oracle(nodes.size());
                for (const auto& n : nodes) {
                    for (const auto& [target, neighbor] : n->neighbors()) {
                        // A neighbour that is not in the graph must be skipped: index[target]
                        // would otherwise create an entry with the value 0 and add a false edge to
                        // the first vertex.
                        if (const auto t = processed->getNode(target)) {
                            boost::add_edge(index[n->getId()], index[target],
                                            __ZLVPathfinderHelper::getTravelCost(*n, *t, configurations),
                                            oracle);
                        }
                    }
                }
                std::vector<double> distances(nodes.size());
                // Dijkstra needs weights that are not negative, which travel costs in seconds
                // satisfy. With integer vertices a plain pointer into distances can serve as the
                // distance map.
                boost::dijkstra_shortest_paths(oracle, index.at(joined.getPair().source->getId()),
                                               boost::distance_map(distances.data()));
                expected = distances[index.at(joined.getPair().destination->getId())];
            }
            // Boost leaves the largest double at vertices it cannot reach. This makes sure there
            // is a real cost to compare before the pathfinder is blamed.
            ASSERT_LT(expected, std::numeric_limits<double>::max()) << "round " << round << " pair " << pair;
            const auto path = pathfinder.findPath(from, to, ZLV::kUnsetReal, pathfinderTime(0));
            ASSERT_TRUE(path) << "round " << round << " pair " << pair;
            const Nodes metro = path->getMetroNodes();
            // The oracle adds up getTravelCost over graph nodes, while the found route is priced
            // again with getTravelTime over its metro nodes. The comparison therefore fails both
            // for a route that is not the cheapest and for cost functions that disagree.
            double cost = 0;
            for (size_t i = 1; i < metro.size(); ++i) {
                cost += __ZLVPathfinderHelper::getTravelTime(metro[i - 1], metro[i], configurations);
            }
            // Two routes of equal cost are both right, so costs are compared and not nodes. The
            // tolerance absorbs rounding from the different sums.
            EXPECT_NEAR(cost, expected, 1e-6) << "round " << round << " pair " << pair;
            ++compared;
        }
    }
    // Four rounds of twelve pairs, each counted only after its costs were compared, so a loop that
    // skips pairs cannot pass quietly.
    EXPECT_EQ(compared, 48);
}

} // namespace
