// The AR view's path model: where the first portal change of a path lies (table of paths of plain
// nodes that keep the default same-location rule), and how the public AR path records answer as view
// nodes and paths (levels, buildings, portal names and types, positions, same location).
#include "ar/view/ZLVARViewPath.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ARViewPathFixtures.h"
#include "ar/api/ZLVARPath.h"
#include "ar/engine/__ZLVARCameraTransform.h"
#include "ar/engine/__ZLVARLocation.h"
#include "ar/engine/__ZLVARPath.h"
#include "ar/engine/__ZLVARPathNode.h"
#include "ar/view/ZLVARPathNodeViewNode.h"
#include "ar/view/ZLVARPathViewPath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathNode.h"

namespace {

// nextPortalChange looks at the first portal of the path only. It gives a change when the very
// next node is a portal too, and null otherwise, even if a proper pair of portals comes later.
TEST(ARViewPathTest, TheNextPortalChangeIsTheFirstPortalWhenAPortalFollowsIt) {
    using Direction = ZLVARViewPortalChangeLevelDirection;
    struct Expected {
        // The length walked along the nodes from the first one to the start portal; the stretch
        // from the start portal to the end portal is not counted.
        float distance;
        // The straight line from the first node to the start portal, so it is at most the walked
        // distance.
        float birdsEyeDistance;
        ZLVARViewPortalType type;
        Direction direction;
        size_t start; // index of the start portal; the end portal follows it
    };
    struct Case {
        const char* name;
        ZLVARViewPath::NodeList nodes;
        // Empty when the path must give no change at all, which the loop checks as a null pointer.
        std::optional<Expected> expected;
    };
    // In the escalator row the route goes (0, 0), (3, 0), (3, -4): walked 3 + 4 = 7, straight
    // sqrt(9 + 16) = 5, with north as the negative second coordinate. In the row between buildings
    // the distance is 6, up to the start portal, and not 8. Both its portals are on level 1, so
    // the direction is unknown.
    const Case cases[] = {
        {"no nodes", {}, std::nullopt},
        {"no portals", {walkway(0, 0), walkway(5, 0)}, std::nullopt},
        {"the first portal is the last node", {walkway(0, 0), walkway(2, 0), portal(2, 3, 1)}, std::nullopt},
        {"a portal followed by a walkway, a pair later",
         {walkway(0, 0), portal(1, 0, 0), walkway(2, 0), portal(3, 0, 0), portal(3, 0, 1)},
         std::nullopt},
        {"two leading portals, level 2 to 0",
         {portal(4, 4, 2, ZLVARViewPortalType::lift), portal(4, 4, 0, ZLVARViewPortalType::lift),
          walkway(9, 9)},
         Expected{0, 0, ZLVARViewPortalType::lift, Direction::down, 0}},
        {"3 m east then 4 m north, level 0 to 2",
         {walkway(0, 0), walkway(3, 0), portal(3, -4, 0, ZLVARViewPortalType::escalator),
          portal(3, -4, 2, ZLVARViewPortalType::escalator)},
         Expected{7, 5, ZLVARViewPortalType::escalator, Direction::up, 2}},
        {"between buildings on level 1",
         {walkway(0, 0), portal(0, 6, 1, ZLVARViewPortalType::other), portal(0, 8, 1)},
         Expected{6, 6, ZLVARViewPortalType::other, Direction::unknown, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlainPath path(c.nodes);
        const auto change = path.nextPortalChange();
        // Rows without a change end here, because the checks below read c.expected.
        if (!c.expected) {
            EXPECT_EQ(change, nullptr);
            continue;
        }
        // A null change would be dereferenced by the next checks, so this stops the whole test,
        // later rows included.
        ASSERT_NE(change, nullptr);
        EXPECT_FLOAT_EQ(change->distance(), c.expected->distance);
        EXPECT_FLOAT_EQ(change->birdsEyeDistance(), c.expected->birdsEyeDistance);
        // The type is the one given to the start portal; the row between buildings names a type
        // for that portal alone.
        EXPECT_EQ(change->type(), c.expected->type);
        EXPECT_EQ(change->levelDirection(), c.expected->direction);
        // The change must hand back the entries the path was given, at the index of the row and
        // the one after it.
        EXPECT_EQ(change->startPortal(), c.nodes[c.expected->start]);
        EXPECT_EQ(change->endPortal(), c.nodes[c.expected->start + 1]);
    }
}

// The default rule takes two nodes as one place when position and level both match. Each check
// below changes one side of that rule or something outside it.
TEST(ARViewPathTest, NodesOfTheDefaultRuleAreTheSameWhenPositionAndLevelAre) {
    const PlainNode here({1, 0, 2}, 3, false, ZLVARViewPortalType::stairs, 10);
    // The portal flag, the portal type and the building (10 against 11) all differ here, and the
    // nodes still count as the same.
    EXPECT_TRUE(here.isSameLocation(PlainNode({1, 0, 2}, 3, true, ZLVARViewPortalType::lift, 11)))
        << "buildings and portal types are not compared";
    // A node without a building also matches one in building 10.
    EXPECT_TRUE(
        here.isSameLocation(PlainNode({1, 0, 2}, 3, false, ZLVARViewPortalType::stairs, std::nullopt)));
    // A difference of 0.001 in one coordinate is enough to tell two nodes apart, so the rule does
    // not round positions to the centimetre.
    EXPECT_FALSE(here.isSameLocation(PlainNode({1, 0, 2.001F}, 3, false)));
    EXPECT_FALSE(here.isSameLocation(PlainNode({1, 0, 2}, 4, false)));
    EXPECT_FALSE(here.coordinate().isValid()) << "no coordinate by default";
}

// Public AR path records over engine nodes: a mall building with a level, and places outside any.
class PublicARPathTest : public ::testing::Test {
protected:
    // Shared by the building record and the checks on the view nodes, so both sides use one
    // number.
    static constexpr int32_t kBuildingId = 10;

    // An AR path node at (x, y) of the AR floor plane; on `level` of the building, or with neither.
    static __ZLVARPathNode arNode(const __ZLVLocation& location, double x, double y,
                                  const std::string& typeCode = "", bool isPortal = false) {
        // Without a type code the short constructor is used and isPortal has no effect. With one,
        // the identifier and the number after it are filled in for portals only, so a node can
        // carry a portal's type code without being a portal.
        const __ZLVPathNode node =
            typeCode.empty() ? __ZLVPathNode(location)
                             : __ZLVPathNode(location, typeCode, isPortal ? __ZLVUuid(1, 2) : __ZLVUuid(),
                                             isPortal ? 12.0 : 0.0);
        return __ZLVARPathNode(node, __ZLVARLocation(x, y, 0));
    }
    // Not static, unlike its neighbours, because it hands out the fixture's own building and
    // level.
    __ZLVLocation inBuilding(double latitude, double longitude) const {
        return __ZLVLocation(__ZLVGeoPoint(latitude, longitude), nullptr, building, level);
    }
    // With neither building nor level, a view node made from this place answers level 0 and no
    // building.
    static __ZLVLocation outside(double latitude, double longitude) {
        return __ZLVLocation(__ZLVGeoPoint(latitude, longitude), nullptr, nullptr, nullptr);
    }
    // Wraps the engine nodes the way the library does for its users: engine path, public path,
    // then view path. The result keeps the order of the input, so the tests can address nodes by
    // index.
    static std::vector<std::shared_ptr<const ZLVARViewNode>> viewNodes(std::vector<__ZLVARPathNode> nodes) {
        const auto path = ZLVARPath::initWithARPath(
            std::make_shared<__ZLVARPath>(std::make_shared<__ZLVPath>(nullptr), std::move(nodes)));
        return ZLVARPathViewPath::make(path)->nodes();
    }

    // Must stay declared before level: members are initialised in declaration order, and the
    // level's initializer reads this pointer.
    std::shared_ptr<__ZLVBuilding> building =
        std::make_shared<__ZLVBuilding>(kBuildingId, "b-10", "Mall", nullptr);
    // The level has a short name and a long one; the view nodes are expected to answer with the
    // long one, \"Second floor\".
    std::shared_ptr<__ZLVLevel> level = std::make_shared<__ZLVLevel>(2, "2F", "Second floor", building, "");
};

// One portal inside the building and one plain node outside show both ends: every answer filled
// in, and the fallback for each record that is absent.
TEST_F(PublicARPathTest, NodesAnswerWithTheirRecordsPlaceLevelAndBuilding) {
    const auto nodes = viewNodes(
        {arNode(inBuilding(46.05, 14.5), 1.5, -2.25, "lift-node", true), arNode(outside(46.06, 14.6), 0, 0)});
    ASSERT_EQ(nodes.size(), 2u);
    const auto& lift = *nodes[0];
    // The floor point (1.5, -2.25) becomes x = 1.5, height 0 and z = -(-2.25) = 2.25.
    EXPECT_EQ(lift.position(), (ZLVSceneVector3{1.5F, 0.0F, 2.25F})) << "floor y is the scene's minus z";
    EXPECT_EQ(lift.level(), 2);
    EXPECT_EQ(lift.levelName(), "Second floor");
    EXPECT_EQ(lift.buildingName(), std::optional<std::string>("Mall"));
    EXPECT_EQ(lift.buildingIdentifier(), std::optional<int32_t>(kBuildingId));
    EXPECT_EQ(lift.coordinate(), (ZLVLocationCoordinate2D{46.05, 14.5}));
    EXPECT_TRUE(lift.isPortal());
    // The records hold no such text; the name is derived from the type code \"lift-node\".
    EXPECT_EQ(lift.portalName(), std::optional<std::string>("Elevator"));
    EXPECT_EQ(lift.portalType(), ZLVARViewPortalType::lift);

    const auto& street = *nodes[1];
    // Level 0 here means that the location has no level record, and the level name is then made
    // from that number.
    EXPECT_EQ(street.level(), 0);
    EXPECT_EQ(street.levelName(), "Level 0");
    EXPECT_EQ(street.buildingName(), std::nullopt);
    EXPECT_EQ(street.buildingIdentifier(), std::nullopt);
    EXPECT_FALSE(street.isPortal());
    EXPECT_EQ(street.portalName(), std::nullopt);
}

// The library places route nodes in the floor plane it reads from the camera's poses; a node placed
// where the camera stands lies on the floor under the camera, wherever the camera is.
TEST_F(PublicARPathTest, ANodeWhereTheCameraStandsLiesUnderTheCamera) {
    // The positions mix signs and never have x equal to z, so a swapped axis or a lost minus sign
    // fails at least one of them.
    const struct { double x, z; } cameras[] = {{1.5, 2.25}, {-7.0, -3.0}, {30.0, -12.5}, {-0.5, 40.0}};
    for (const auto& camera : cameras) {
        // The sixteen numbers read row by row as a pose without rotation, with the translation in
        // the last column: the camera is 1.4 above the floor at (x, z).
        const __ZLVARCameraTransform pose(1, 0, 0, camera.x, 0, 1, 0, 1.4, 0, 0, 1, camera.z, 0, 0, 0, 1);
        // The view node negates floor y, so for a camera at z = 2.25 getFloorY has to give -2.25
        // for the two steps to cancel out.
        const auto nodes = viewNodes({arNode(inBuilding(46.05, 14.5), pose.getFloorX(), pose.getFloorY())});
        ASSERT_EQ(nodes.size(), 1u);
        // The height is 0 and not the camera's 1.4. The listed numbers are exact in float, so the
        // casts lose nothing.
        EXPECT_EQ(nodes[0]->position(),
                  (ZLVSceneVector3{static_cast<float>(camera.x), 0.0F, static_cast<float>(camera.z)}))
            << "camera at " << camera.x << ", " << camera.z;
    }
}

// A portal with a known code gets that code's type and one with any other code gets other. A node
// that is no portal is unknown, whatever its code says.
TEST_F(PublicARPathTest, PortalTypesFollowTheTypeCodeOfPortalsOnly) {
    // Codes are compared with their case, so \"Lift-node\" falls to other while \"lift-node\" is a
    // lift.
    const struct {
        const char* code;
        bool isPortal;
        ZLVARViewPortalType type;
    } cases[] = {
        {"lift-node", true, ZLVARViewPortalType::lift},
        {"service-lift-node", true, ZLVARViewPortalType::lift},
        {"skewed-lift-node", true, ZLVARViewPortalType::lift},
        {"stairs-node", true, ZLVARViewPortalType::stairs},
        {"angular-stairs-node", true, ZLVARViewPortalType::stairs},
        {"rotational-stairs-node", true, ZLVARViewPortalType::stairs},
        {"service-stairs-node", true, ZLVARViewPortalType::stairs},
        {"escalator-node", true, ZLVARViewPortalType::escalator},
        {"ramp-node", true, ZLVARViewPortalType::ramp},
        {"travelator-node", true, ZLVARViewPortalType::other},
        {"steps-node", true, ZLVARViewPortalType::other},
        {"bridge-node", true, ZLVARViewPortalType::other},
        {"Lift-node", true, ZLVARViewPortalType::other},
        {"lift-node", false, ZLVARViewPortalType::unknown},
        {"escalator-node", false, ZLVARViewPortalType::unknown},
    };
    for (const auto& each : cases) {
        // The same code occurs with and without the portal flag, so the trace needs both to name
        // the row.
        SCOPED_TRACE(std::string(each.code) + (each.isPortal ? " portal" : " not a portal"));
        const auto nodes = viewNodes({arNode(inBuilding(46.05, 14.5), 0, 0, each.code, each.isPortal)});
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0]->isPortal(), each.isPortal);
        EXPECT_EQ(nodes[0]->portalType(), each.type);
    }
    // Asked directly, because arNode cannot build a portal without a type code.
    EXPECT_EQ(ZLVARPathNodeViewNode::portalTypeOf(true, ""), ZLVARViewPortalType::unknown) << "no type code";
}

// Public nodes compare coordinate, level and building, where the default rule compares position
// and level.
TEST_F(PublicARPathTest, PublicNodesAreTheSameOnlyInTheSameBuildingOrBothInNone) {
    // Level 2 of no building, at the same coordinate as the building's level 2.
    const auto looseLevel = std::make_shared<__ZLVLevel>(2, "2F", "Second floor", nullptr, "");
    // Has a level but no building, so it differs from inBuilding at the same coordinate in the
    // building alone.
    const __ZLVLocation noBuilding(__ZLVGeoPoint(46.05, 14.5), nullptr, nullptr, looseLevel);
    // Indexes 0 and 1 are in the building, 2 and 3 on the loose level. Index 4 is a millionth of a
    // degree of longitude away from 0, and 5 has no level.
    const auto nodes =
        viewNodes({arNode(inBuilding(46.05, 14.5), 0, 0), arNode(inBuilding(46.05, 14.5), 7, 7),
                   arNode(noBuilding, 0, 0), arNode(noBuilding, 3, 3),
                   arNode(inBuilding(46.05, 14.500001), 0, 0), arNode(outside(46.05, 14.5), 0, 0)});
    ASSERT_EQ(nodes.size(), 6u);
    // Makes sure that the building is what separates nodes 0 and 2; otherwise the check further
    // down could pass because of the level.
    ASSERT_EQ(nodes[2]->level(), nodes[0]->level());
    ASSERT_EQ(nodes[2]->buildingIdentifier(), std::nullopt);
    EXPECT_TRUE(nodes[0]->isSameLocation(*nodes[1])) << "the AR positions are not compared";
    EXPECT_TRUE(nodes[2]->isSameLocation(*nodes[3])) << "both in no building";
    EXPECT_FALSE(nodes[0]->isSameLocation(*nodes[2])) << "in a building and in none";
    // Asked from the other side too, since here the missing building is on the node that is asked.
    EXPECT_FALSE(nodes[2]->isSameLocation(*nodes[0]));
    EXPECT_FALSE(nodes[0]->isSameLocation(*nodes[4])) << "another coordinate";
    // Neither has a building and the coordinates agree, but level 2 stands against the 0 of a
    // location without a level.
    EXPECT_FALSE(nodes[2]->isSameLocation(*nodes[5])) << "another level";
}

TEST_F(PublicARPathTest, APublicPathAnswersWithItsNodesAndItsPortalChange) {
    // The AR positions run (0, 0), (3, 0), (3, 4), which gives 3 + 4 = 7 walked and 5 in a
    // straight line. The last two nodes are the pair of portals that makes the change.
    std::vector<__ZLVARPathNode> route = {arNode(inBuilding(46.05, 14.5), 0, 0),
                                          arNode(inBuilding(46.0501, 14.5), 3, 0),
                                          arNode(inBuilding(46.0502, 14.5), 3, 4, "stairs-node", true),
                                          arNode(inBuilding(46.0502, 14.5), 3, 4, "stairs-node", true)};
    const auto arPath = ZLVARPath::initWithARPath(
        std::make_shared<__ZLVARPath>(std::make_shared<__ZLVPath>(nullptr), std::move(route)));
    const auto path = ZLVARPathViewPath::make(arPath);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->nodes().size(), 4u);
    EXPECT_EQ(path->userToPathDirection(), ZLV::kUnsetReal) << "no heading at the start";
    const auto change = path->nextPortalChange();
    ASSERT_NE(change, nullptr);
    EXPECT_FLOAT_EQ(change->distance(), 7.0F);
    EXPECT_FLOAT_EQ(change->birdsEyeDistance(), 5.0F);
    EXPECT_EQ(change->type(), ZLVARViewPortalType::stairs);

    const auto single = ZLVARPathViewPath::make(ZLVARPath::initWithARPath(std::make_shared<__ZLVARPath>(
        std::make_shared<__ZLVPath>(nullptr), std::vector{arNode(outside(46.0, 14.0), 1, 1)})));
    // The number is spelled out here instead of the constant, so changing the constant's value
    // shows up as a failure.
    EXPECT_EQ(single->userToPathDirection(), -999999.0);
    EXPECT_EQ(single->nextPortalChange(), nullptr);
    // Both factories answer null with null, so a caller can pass on a missing record without a
    // check of its own.
    EXPECT_EQ(ZLVARPathViewPath::make(nullptr), nullptr);
    EXPECT_EQ(ZLVARPathNodeViewNode::make(nullptr), nullptr);
}

} // namespace
