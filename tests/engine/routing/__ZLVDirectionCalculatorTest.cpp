/*
 * Builds short routes by hand and checks the instructions a direction calculator derives from
 * them: turns at corners, a correction for the user's heading at the start, portal rides and the
 * closing destination. The helpers below supply route nodes and a calculator over two buildings,
 * so a test mostly lists coordinates and compares the result. Angles are in radians,
 * counterclockwise from east, and a positive turn is to the left. Walking is timed at 60 m/min, so
 * a duration in seconds equals the distance in metres until a portal adds its own travel time. The
 * texts come from a language selection shared by the whole process, which the tests that read or
 * change it must restore.
 */
#include "engine/routing/__ZLVDirectionCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "InternalGraphFixtures.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/poi/__ZLVLocalization.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;
using Calculator = __ZLVDirectionCalculator;
using Nodes = std::vector<__ZLVInternalPathNode>;

constexpr double kPi = std::numbers::pi;
constexpr int32_t kOtherBuilding = 12;

// The language selection is process-wide: every test leaves English selected.
struct DirectionsInEnglishAfterwards {
    // Restoring in a destructor also covers a failed ASSERT, which returns from the test body
    // early and would skip a reset written as its last statement.
    ~DirectionsInEnglishAfterwards() { __ZLVLocalization::setLanguage(""); }
};

// Site kSite with buildings kBuilding (levels 1 "F1" and 2 "F2"; no level 0) and kOtherBuilding, both
// titled "Building" by the fake.
std::shared_ptr<FakeSiteBuildingManager> directionsSiteBuildings() {
    auto manager = std::make_shared<FakeSiteBuildingManager>();
    const auto site = manager->addSite(kSite, {kBuilding, kOtherBuilding});
    // The levels go to the first building listed for the site, so kBuilding has to stay first in
    // the list above. kOtherBuilding gets no levels, which does not matter to the portal cases
    // because a change of building is announced by the building's title.
    const auto building = site->getBuildings().front();
    building->addLevel(std::make_shared<__ZLVLevel>(1, "F1", "First floor", building, ""));
    building->addLevel(std::make_shared<__ZLVLevel>(2, "F2", "Second floor", building, ""));
    return manager;
}

// Both buildings of the fake site have an entry. Building 13 of the portal cases has neither an
// entry here nor a title in the fake.
Calculator::Configurations directionsConfigurations() {
    return {{kBuilding, std::make_shared<__ZLVConfiguration>(false)},
            {kOtherBuilding, std::make_shared<__ZLVConfiguration>(false)}};
}

// Each call builds its own configurations and buildings, so tests share no state through the
// calculator.
Calculator directionsCalculator() {
    return Calculator(directionsConfigurations(), directionsSiteBuildings());
}

// The default level 0 is one that kBuilding does not have. That is harmless for corners, but a
// portal message leading there has to fall back to the level's number.
__ZLVInternalPathNode at(double x, double y, int32_t level = 0, int32_t building = kBuilding) {
    return __ZLVInternalPathNode(__ZLVInternalPosition(x, y, level, kSite, building));
}

// The two ends of one ride are given the same group number, and travelTime is in seconds. It is
// not part of the walk to the portal: it shows up in the duration of the instruction after the
// ride.
__ZLVInternalPathNode portalAt(double x, double y, int32_t level, const std::string& type, uint64_t group,
                               int32_t building = kBuilding, double travelTime = 30) {
    return __ZLVInternalPathNode(__ZLVInternalPosition(x, y, level, kSite, building), type, id(group),
                                 travelTime);
}

// Walks 10 m east and then 10 m at the given angle, so the middle node is the only place where a
// turn can arise. A turn splits the route into two instructions of 10 m, otherwise one destination
// covers all 20 m.
TEST(DirectionCalculatorTest, CornersByAngleAndMode) {
    const Calculator calculator = directionsCalculator();
    const double degree = kPi / 180;
    struct Case {
        const char* name;
        double turnDegrees; // left positive, after 10 m east
        __ZLVPathfindingMode mode;
        int32_t type;
        const char* message;
    };
    // The same angle can give different results by mode: 45 degrees exceeds the ordinary 40 degree
    // limit and is a full turn, but lies between the accessible limits of 30 and 50 and is a
    // slight one.
    const Case cases[] = {
        {"90 degrees left", 90, __ZLVPathfindingMode::All, Calculator::kTurnLeft, "Turn Left"},
        {"90 degrees right", -90, __ZLVPathfindingMode::All, Calculator::kTurnRight, "Turn Right"},
        {"45 degrees left, above the 40 degree turn", 45, __ZLVPathfindingMode::All, Calculator::kTurnLeft,
         "Turn Left"},
        {"30 degrees: slight turns are off", 30, __ZLVPathfindingMode::All, Calculator::kNoDirection, ""},
        {"35 degrees left, accessible slight turn above 30", 35, __ZLVPathfindingMode::Accessible,
         Calculator::kTurnSlightlyLeft, "Turn Slightly Left"},
        {"35 degrees right, accessible", -35, __ZLVPathfindingMode::Accessible,
         Calculator::kTurnSlightlyRight, "Turn Slightly Right"},
        {"45 degrees left, accessible turn angle 50", 45, __ZLVPathfindingMode::Accessible,
         Calculator::kTurnSlightlyLeft, "Turn Slightly Left"},
        {"comfortable mode uses the ordinary thresholds", 30, __ZLVPathfindingMode::Comfortable,
         Calculator::kNoDirection, ""},
        {"straight on", 0, __ZLVPathfindingMode::All, Calculator::kNoDirection, ""},
    };
    for (const Case& c : cases) {
        const double angle = c.turnDegrees * degree;
        // Cosine and sine keep the second leg 10 m long whatever the angle; 90 degrees left ends
        // at (10, 10), 90 degrees right at (10, -10).
        const Nodes nodes{at(0, 0), at(10, 0), at(10 + 10 * std::cos(angle), 10 * std::sin(angle))};
        const auto directions = calculator.calculateDirections(nodes, c.mode, ZLV::kUnsetReal);
        // In this table kNoDirection means that the corner yields no entry at all; it is not a
        // type looked for in the result.
        if (c.type == Calculator::kNoDirection) {
            ASSERT_EQ(directions.size(), 1u) << c.name;
            EXPECT_EQ(directions[0].getType(), Calculator::kDestination) << c.name;
            EXPECT_DOUBLE_EQ(directions[0].getDistance(), 20)
                << c.name << ": the corner's distance is carried";
            EXPECT_DOUBLE_EQ(directions[0].getDuration(), 20) << c.name << ": 60 m/min";
            continue;
        }
        // The size must be asserted before the second entry is read, since indexing past the end
        // of a vector is undefined.
        ASSERT_EQ(directions.size(), 2u) << c.name;
        EXPECT_EQ(directions[0].getType(), c.type) << c.name;
        EXPECT_EQ(directions[0].getMessage(), c.message) << c.name;
        // The orientation keeps its sign, about 1.57 for a left and -1.57 for a right corner. The
        // tolerance absorbs the rounding of the sine and cosine in the end point.
        EXPECT_NEAR(directions[0].getOrientation(), angle, 1e-12) << c.name;
        // An instruction's distance is the walk leading up to it, not the one following it: the
        // first leg belongs to the turn and the second to the destination.
        EXPECT_DOUBLE_EQ(directions[0].getDistance(), 10) << c.name;
        EXPECT_EQ(directions[1].getType(), Calculator::kDestination) << c.name;
        EXPECT_EQ(directions[1].getMessage(), "Destination") << c.name;
        EXPECT_EQ(directions[1].getMessageType(), Calculator::kMessageDestination) << c.name;
        EXPECT_DOUBLE_EQ(directions[1].getDistance(), 10) << c.name;
    }
}

// For the left corner at (10, 0) the legs point west and north, so the inside of the bend is
// north-west. One metre the opposite way is (0.707, -0.707), which puts the marker at about
// (10.707, -0.707).
TEST(DirectionCalculatorTest, TheCornerMarkerLiesOneMetreOutwardsOnTheBisector) {
    const Calculator calculator = directionsCalculator();
    const double half = std::sqrt(0.5);
    struct Case {
        const char* name;
        Nodes nodes;
        double x, y; // expected marker
    };
    // The uneven case has legs of 4 m and 30 m. Adding them without first scaling both to the same
    // length would pull the marker's direction towards the longer leg.
    const Case cases[] = {
        {"left corner: outwards is south-east", {at(0, 0), at(10, 0), at(10, 10)}, 10 + half, -half},
        {"right corner: outwards is north-east", {at(0, 0), at(10, 0), at(10, -10)}, 10 + half, half},
        {"uneven legs: still on the bisector", {at(0, 0), at(4, 0), at(4, 30)}, 4 + half, -half},
    };
    for (const Case& c : cases) {
        const auto directions =
            calculator.calculateDirections(c.nodes, __ZLVPathfindingMode::All, ZLV::kUnsetReal);
        ASSERT_EQ(directions.size(), 2u) << c.name;
        EXPECT_NEAR(directions[0].getPosition().getX(), c.x, 1e-12) << c.name;
        EXPECT_NEAR(directions[0].getPosition().getY(), c.y, 1e-12) << c.name;
        // Only x and y move; the marker keeps the corner's level and building.
        EXPECT_EQ(directions[0].getPosition().getLevelIndex(), 0) << c.name;
        EXPECT_EQ(directions[0].getPosition().getBuildingId(), kBuilding) << c.name;
    }
    // In line: the marker stays on the corner node.
    EXPECT_EQ(calculator.calculateOffsetPosition(at(0, 0), at(3, 0), at(10, 0)), at(3, 0).getPosition());
}

// The last argument is the direction the user faces, with kUnsetReal for none. Here the first
// segment runs east, at angle 0, so the turn needed at the start is minus the heading.
TEST(DirectionCalculatorTest, TheHeadingAtTheStart) {
    const Calculator calculator = directionsCalculator();
    const Nodes corner{at(0, 0), at(10, 0), at(10, 10)};
    // Facing 150 degrees away from the first segment: turn back first, then the corner measured from the
    // route, not from the heading.
    const auto back = calculator.calculateDirections(corner, __ZLVPathfindingMode::All, 150 * kPi / 180);
    // 150 degrees is beyond the 140 degree limit for turning back, which adds one entry in front
    // of the corner and the destination.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].getType(), Calculator::kTurnBack);
    EXPECT_EQ(back[0].getMessage(), "Turn Back");
    EXPECT_EQ(back[0].getPosition(), corner[0].getPosition());
    // The user has not walked yet, so the initial instruction covers no distance and sits on the
    // first node.
    EXPECT_DOUBLE_EQ(back[0].getDistance(), 0);
    EXPECT_EQ(back[1].getType(), Calculator::kTurnLeft);
    // Measured from the heading this corner would come out at 90 - 150 = -60 degrees, a right turn
    // instead of the left one the route makes.
    EXPECT_NEAR(back[1].getOrientation(), kPi / 2, 1e-12);

    // Facing 90 degrees off: an initial turn.
    const auto initial = calculator.calculateDirections(corner, __ZLVPathfindingMode::All, kPi / 2);
    ASSERT_EQ(initial.size(), 3u);
    // Facing north with the route going east needs -90 degrees: more than the 40 of a turn, less
    // than the 140 of a turn back.
    EXPECT_EQ(initial[0].getType(), Calculator::kTurnRight);

    // Facing nearly along the route: no initial instruction, and a corner within the anticipation
    // distance (8 m) is measured from the heading.
    const Nodes near{at(0, 0), at(5, 0), at(5, 10)};
    // 0.5 rad is about 28.6 degrees, below the turn limit, so nothing is said at the start. The
    // remaining 90 - 28.6 = 61.4 degrees at the corner 5 m ahead still make a left turn.
    const auto measured = calculator.calculateDirections(near, __ZLVPathfindingMode::All, 0.5);
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0].getType(), Calculator::kTurnLeft);
    EXPECT_NEAR(measured[0].getOrientation(), kPi / 2 - 0.5, 1e-12);

    // A two-node route: only the destination, after the initial instruction when the heading calls for
    // one.
    const Nodes two{at(0, 0), at(3, 4)};
    const auto straight = calculator.calculateDirections(two, __ZLVPathfindingMode::All, ZLV::kUnsetReal);
    ASSERT_EQ(straight.size(), 1u);
    EXPECT_DOUBLE_EQ(straight[0].getDistance(), 5);
    // The segment to (3, 4) runs at about 53 degrees and the heading is -90, a difference of about
    // 143 degrees, so an initial instruction precedes the destination.
    EXPECT_EQ(calculator.calculateDirections(two, __ZLVPathfindingMode::All, -kPi / 2).size(), 2u);
    // One node has no segment to follow, so even the destination is left out.
    EXPECT_TRUE(calculator.calculateDirections({at(0, 0)}, __ZLVPathfindingMode::All, 0).empty());
}

// A route joined to the graph where it already stands repeats a place: the user on an edge or at a node,
// the destination at a node. Such a segment has no length and no direction; its angle is whatever the sign
// of a rounded zero makes it. The route west 5 m, then north 10 m, walked facing west, has the same
// instructions with any such repeat as without: a right turn 5 m ahead, then the destination 10 m on.
TEST(DirectionCalculatorTest, ARepeatedPlaceAddsNoInstruction) {
    const Calculator calculator = directionsCalculator();
    struct Case {
        const char* name;
        Nodes nodes;
    };
    // The offsets of 1e-15 give the tiny segments a definite but meaningless direction: north or
    // south at the start, and back east at the corner although the walk goes west. If such a
    // segment counted, false turns would appear.
    const Case cases[] = {
        {"no repeat", {at(5, 0), at(0, 0), at(0, 10)}},
        {"the start on the graph", {at(5, 0), at(5, 0), at(0, 0), at(0, 10)}},
        {"the start a rounding north", {at(5, 0), at(5, 1e-15), at(0, 0), at(0, 10)}},
        {"the start a rounding south", {at(5, 0), at(5, -1e-15), at(0, 0), at(0, 10)}},
        {"the corner twice", {at(5, 0), at(0, 0), at(1e-15, 0), at(0, 10)}},
        {"the destination at a node", {at(5, 0), at(0, 0), at(0, 10), at(-1e-15, 10)}},
    };
    for (const Case& c : cases) {
        // With a heading, the repeat at the start could also spoil the initial instruction;
        // without one, only the corners are at stake. Facing west matches the first real segment,
        // so both runs expect the same list.
        for (const double heading : {kPi, ZLV::kUnsetReal}) {
            const auto directions =
                calculator.calculateDirections(c.nodes, __ZLVPathfindingMode::All, heading);
            // A wrong count is recorded and the loop goes on, so that one failing repeat does not
            // hide the results of the others.
            EXPECT_EQ(directions.size(), 2u) << c.name << " " << heading;
            if (directions.size() != 2) {
                continue;
            }
            EXPECT_EQ(directions[0].getType(), Calculator::kTurnRight) << c.name << " " << heading;
            // The walk goes from west, at pi, to north, at pi / 2, which makes -pi / 2, a right
            // turn.
            EXPECT_NEAR(directions[0].getOrientation(), -kPi / 2, 1e-9) << c.name << " " << heading;
            EXPECT_NEAR(directions[0].getDistance(), 5.0, 1e-9) << c.name << " " << heading;
            EXPECT_EQ(directions[1].getType(), Calculator::kDestination) << c.name << " " << heading;
            EXPECT_NEAR(directions[1].getDistance(), 10.0, 1e-9) << c.name << " " << heading;
            // The destination keeps the position of the very last node, also where that node
            // repeats the one before it a rounding away.
            EXPECT_EQ(directions[1].getPosition(), c.nodes.back().getPosition()) << c.name << " " << heading;
        }
    }
    // A lift's two ends stand one above the other: a ride is no repeat.
    const Nodes ride{at(5, 0, 1), portalAt(0, 0, 1, "lift-node", 7), portalAt(0, 0, 2, "lift-node", 7),
                     at(0, 10, 2)};
    // Both lift nodes are at (0, 0) but on levels 1 and 2, so comparing x and y alone would drop
    // the ride. Walking off north after arriving from the east adds no turn either.
    const auto riding = calculator.calculateDirections(ride, __ZLVPathfindingMode::All, ZLV::kUnsetReal);
    ASSERT_EQ(riding.size(), 2u);
    EXPECT_EQ(riding[0].getType(), Calculator::kPortalUp);
}

TEST(DirectionCalculatorTest, PortalInstructions) {
    DirectionsInEnglishAfterwards english;
    const Calculator calculator = directionsCalculator();
    struct Case {
        const char* name;
        __ZLVInternalPathNode entry, exit;
        int32_t type;
        int32_t messageType;
        const char* message;
        const char* warning; // expected warning, or empty
    };
    // A change of building decides first: a lift to building 12 is a portal to a building even
    // though its level stays 1. Otherwise the level difference chooses up, down or through. A
    // title that cannot be found is replaced by a number, as in "Level 0" or "Building13", and a
    // warning is logged.
    const Case cases[] = {
        {"down from 2 to 1", portalAt(5, 0, 2, "lift-node", 40), portalAt(5, 0, 1, "lift-node", 40),
         Calculator::kPortalDown, 9, "Take Elevator down to F1", ""},
        {"down from 2 to an unknown level 0", portalAt(5, 0, 2, "lift-node", 40),
         portalAt(5, 0, 0, "lift-node", 40), Calculator::kPortalDown, 9, "Take Elevator down to Level 0",
         "Cannot resolve next level title, will use level index instead"},
        {"up from 1 to 2", portalAt(5, 0, 1, "rotational-stairs-node", 41),
         portalAt(5, 0, 2, "rotational-stairs-node", 41), Calculator::kPortalUp, 10, "Take Stairs up to F2",
         ""},
        {"through on the same level", portalAt(5, 0, 1, "security-control-node", 42),
         portalAt(6, 0, 1, "security-control-node", 42), Calculator::kGoThroughPortal, 8,
         "Go through Security Control", ""},
        {"an inter-building portal", portalAt(5, 0, 1, "inter-building-portal", 43),
         portalAt(6, 0, 1, "inter-building-portal", 43, kOtherBuilding), Calculator::kPortalToBuilding, 12,
         "Go to Building", ""},
        {"a bridge is a portal between buildings as well", portalAt(5, 0, 1, "bridge-node", 44),
         portalAt(6, 0, 1, "bridge-node", 44, kOtherBuilding), Calculator::kPortalToBuilding, 12,
         "Go to Building", ""},
        {"a lift into another building", portalAt(5, 0, 1, "lift-node", 45),
         portalAt(6, 0, 1, "lift-node", 45, kOtherBuilding), Calculator::kPortalToBuilding, 11,
         "Take Elevator to Building", ""},
        {"an unknown building", portalAt(5, 0, 1, "train-node", 46), portalAt(6, 0, 1, "train-node", 46, 13),
         Calculator::kPortalToBuilding, 12, "Go to Building13",
         "Cannot resolve next building title, will use bid instead"},
    };
    for (const Case& c : cases) {
        // The capture is created anew for each case, so a warning logged by an earlier case cannot
        // satisfy a later one.
        LogCapture log;
        // The approach starts on the portal's own level, 5 m before it, so the expected distance
        // and duration are those of the walk alone and leave out the portal's 30 s.
        const __ZLVInternalPathNode before = at(0, 0, c.entry.getPosition().getLevelIndex());
        const auto direction = calculator.calculateDirectionForPortals(before, c.entry, c.exit);
        EXPECT_EQ(direction.getType(), c.type) << c.name;
        EXPECT_EQ(direction.getMessageType(), c.messageType) << c.name;
        EXPECT_EQ(direction.getMessage(), c.message) << c.name;
        EXPECT_EQ(direction.getNodeType(), c.entry.getTypeCode()) << c.name;
        EXPECT_EQ(direction.getPosition(), c.entry.getPosition()) << c.name;
        EXPECT_DOUBLE_EQ(direction.getOrientation(), 0) << c.name;
        EXPECT_DOUBLE_EQ(direction.getDistance(), 5) << c.name;
        EXPECT_DOUBLE_EQ(direction.getDuration(), 5) << c.name;
        // An empty entry in the table checks nothing about the log.
        if (*c.warning != '\0') {
            EXPECT_TRUE(log.contains(c.warning)) << c.name;
        }
    }
}

TEST(DirectionCalculatorTest, SpanishTextsAfterSetLanguage) {
    DirectionsInEnglishAfterwards english;
    const Calculator calculator = directionsCalculator();
    // The language changes after the calculator was built, so the expectations below hold only if
    // texts are looked up when directions are calculated, not stored at construction.
    __ZLVLocalization::setLanguage("es");
    EXPECT_EQ(Calculator::getLocalizedMessage(Calculator::kMessageTurnLeft), "Gire a la izquierda");
    const auto corner = calculator.calculateDirections({at(0, 0), at(10, 0), at(10, 10)},
                                                       __ZLVPathfindingMode::All, ZLV::kUnsetReal);
    ASSERT_EQ(corner.size(), 2u);
    EXPECT_EQ(corner[0].getMessage(), "Gire a la izquierda");
    EXPECT_EQ(corner[1].getMessage(), "Destino");
    // The template and the portal's display name are translated, the level title is filled in after.
    EXPECT_EQ(calculator
                  .calculateDirectionForPortals(at(0, 0, 2), portalAt(5, 0, 2, "lift-node", 40),
                                                portalAt(5, 0, 1, "lift-node", 40))
                  .getMessage(),
              "Bajar Ascensor a F1");
    // The inter-building decision does not read the translation.
    EXPECT_EQ(
        calculator
            .calculateDirectionForPortals(at(0, 0, 1), portalAt(5, 0, 1, "inter-building-portal", 43),
                                          portalAt(6, 0, 1, "inter-building-portal", 43, kOtherBuilding))
            .getMessage(),
        "Vaya a Building");
    // A number without a message gives an empty text.
    EXPECT_EQ(Calculator::getLocalizedMessage(20), "");
}

TEST(DirectionCalculatorTest, AClosePortalIsAnnouncedFirst) {
    const Calculator calculator = directionsCalculator();
    // Two turns, then a lift from level 1 to 2 at `lead` metres from the start, then 7 m on level 2.
    const auto route = [](double lead) {
        // The start moves west as lead grows while the rest stays put. For 4 it is (0, 0) and the
        // walk is 2 + 1 + 1 m; for 6 it is (-2, 0) and the walk is 4 + 1 + 1 m.
        return Nodes{at(-(lead - 4), 0, 1),
                     at(2, 0, 1),
                     at(2, 1, 1),
                     portalAt(3, 1, 1, "lift-node", 50),
                     portalAt(3, 1, 2, "lift-node", 50),
                     at(10, 1, 2)};
    };
    const auto close = calculator.calculateDirections(route(4), __ZLVPathfindingMode::All, ZLV::kUnsetReal);
    // The lift is exactly at the ordinary 4 m limit, which still counts as close. Both turns
    // before it are dropped and their metres go to the lift's instruction.
    ASSERT_EQ(close.size(), 2u);
    EXPECT_EQ(close[0].getType(), Calculator::kPortalUp);
    EXPECT_DOUBLE_EQ(close[0].getDistance(), 4);
    EXPECT_DOUBLE_EQ(close[0].getDuration(), 4);
    EXPECT_EQ(close[1].getType(), Calculator::kDestination);
    EXPECT_DOUBLE_EQ(close[1].getDistance(), 7);
    EXPECT_DOUBLE_EQ(close[1].getDuration(), 30 + 7) << "the lift's 30 s, then the walk";

    const auto far = calculator.calculateDirections(route(6), __ZLVPathfindingMode::All, ZLV::kUnsetReal);
    // At 6 m the turns are kept. The right turn is listed too, although the lift is only 2 m
    // beyond the first corner: here closeness is judged from the start of the route.
    ASSERT_EQ(far.size(), 4u);
    EXPECT_EQ(far[0].getType(), Calculator::kTurnLeft);
    EXPECT_DOUBLE_EQ(far[0].getDistance(), 4);
    EXPECT_EQ(far[1].getType(), Calculator::kTurnRight);
    EXPECT_EQ(far[2].getType(), Calculator::kPortalUp);
    EXPECT_DOUBLE_EQ(far[2].getDistance(), 1);
    EXPECT_EQ(far[3].getType(), Calculator::kDestination);

    // The sums over the instructions are the route's length and travel time.
    const Nodes nodes = route(6);
    // Nothing may be lost or counted twice when instructions are merged or split. Here 4 + 1 + 1 +
    // 7 gives 13 m, and the 30 s ride makes it 43 s.
    double distance = 0;
    double duration = 0;
    for (const auto& direction : far) {
        distance += direction.getDistance();
        duration += direction.getDuration();
    }
    EXPECT_DOUBLE_EQ(distance, __ZLVPathfinderHelper::getPathLength(nodes));
    EXPECT_DOUBLE_EQ(duration, __ZLVPathfinderHelper::getPathTravelTime(nodes, directionsConfigurations()));
}

// Pins the limits that the expected values of the other tests rest on, such as the 8 m within
// which a corner is measured from the heading. A changed limit therefore shows here first.
TEST(DirectionCalculatorTest, ThresholdsByMode) {
    const Calculator calculator = directionsCalculator();
    const double degree = kPi / 180;
    const auto ordinary = calculator.getDirectionAngles(kBuilding, __ZLVPathfindingMode::All);
    EXPECT_FALSE(ordinary.isSlightTurnEnabled);
    EXPECT_DOUBLE_EQ(ordinary.turnAngle, 40 * degree);
    EXPECT_DOUBLE_EQ(ordinary.turnBackAngle, 140 * degree);
    EXPECT_DOUBLE_EQ(ordinary.turnAnticipationDistance, 8);
    EXPECT_DOUBLE_EQ(ordinary.turnDistance, 4);
    // Accessible mode reports bends from 30 degrees on, but calls them full turns only above 50.
    const auto accessible = calculator.getDirectionAngles(kBuilding, __ZLVPathfindingMode::Accessible);
    EXPECT_TRUE(accessible.isSlightTurnEnabled);
    EXPECT_DOUBLE_EQ(accessible.slightTurnAngle, 30 * degree);
    EXPECT_DOUBLE_EQ(accessible.turnAngle, 50 * degree);
    EXPECT_DOUBLE_EQ(accessible.turnAnticipationDistance, 10);
    EXPECT_DOUBLE_EQ(accessible.turnDistance, 3);
}

} // namespace
