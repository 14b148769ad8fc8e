// The public AR records over the engine's: AR locations compare and hash by their three values, AR path
// nodes are path nodes with a place on the AR floor, AR paths build new nodes on every read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "ar/api/ZLVARCameraTransform.h"
#include "ar/api/ZLVARLocation.h"
#include "ar/api/ZLVARPath.h"
#include "ar/api/ZLVARPathNode.h"
#include "ar/engine/__ZLVARLocation.h"
#include "ar/engine/__ZLVARPath.h"
#include "ar/engine/__ZLVARPathNode.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/routing/__ZLVPath.h"

namespace {

// Coordinate, identifier and the remaining route fields are the same in every node made here. Only
// the AR x and y and the type code vary, so two calls with the same arguments give equal nodes and
// a test can change one thing at a time. The AR z is 0.
__ZLVARPathNode arNode(double x, double y, const char* typeCode = "graph-node") {
    return __ZLVARPathNode(__ZLVPathNode(__ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 1, 1, 10), typeCode,
                                         __ZLVUuid("5a8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4"), 0.0),
                           __ZLVARLocation(x, y, 0.0));
}

// Goes through the public factory, so the tests compare public records and not the engine values
// inside them.
std::shared_ptr<ZLVARLocation> location(double x, double y, double z) {
    return ZLVARLocation::initWithARLocation(std::make_shared<__ZLVARLocation>(x, y, z));
}

// Each factory passes a null engine record on as a null result, so a caller has to check what it
// gets before using it.
TEST(ARRecordsTest, EmptyReferencesGiveNoRecord) {
    EXPECT_EQ(ZLVARLocation::initWithARLocation(nullptr), nullptr);
    EXPECT_EQ(ZLVARPath::initWithARPath(nullptr), nullptr);
    EXPECT_EQ(ZLVARPathNode::initWithARPathNode(nullptr), nullptr);
}

TEST(ARRecordsTest, ARLocationsWithEqualValuesAreEqualWithEqualHashes) {
    const auto first = location(1.5, -2.25, 0.0);
    const auto second = location(1.5, -2.25, 0.0);
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_EQ(first->hash(), second->hash());
    // The std::hash specialisation has to agree with isEqual as well, or equal locations would
    // land in different buckets of an unordered container.
    EXPECT_EQ(std::hash<ZLVARLocation>()(*first), std::hash<ZLVARLocation>()(*second));
    // Zero and minus zero compare equal, so they must hash alike.
    EXPECT_EQ(*location(0.0, 0.0, 0.0), *location(-0.0, 0.0, -0.0));
    // The two zeros differ in their sign bit, so a hash taken over the raw bytes of the doubles
    // would fail here.
    EXPECT_EQ(location(0.0, 0.0, 0.0)->hash(), location(-0.0, 0.0, -0.0)->hash());

    struct Case {
        double x, y, z;
    };
    // The first case differs by 1e-12 in z alone, which shows that the comparison has no
    // tolerance. The other two flip the sign of one coordinate, so a comparison of magnitudes
    // would not pass.
    for (const Case& other : {Case{1.5, -2.25, 1e-12}, Case{1.5, 2.25, 0.0}, Case{-1.5, -2.25, 0.0}}) {
        // The sum only labels the case in a failure message. It is about -0.75, then 3.75, then
        // -3.75, so the three can be told apart.
        SCOPED_TRACE(other.x + other.y + other.z);
        EXPECT_FALSE(first->isEqual(*location(other.x, other.y, other.z)));
    }
    // The text has six decimals, so locations that differ by 1e-12 are unequal and still print the
    // same.
    EXPECT_EQ(first->description(), "ZLVARLocation x<1.500000> y<-2.250000> z<0.000000>");
}

TEST(ARRecordsTest, AnARPathNodeIsAPathNodeWithItsPlaceOnTheARFloor) {
    const auto node =
        ZLVARPathNode::initWithARPathNode(std::make_shared<__ZLVARPathNode>(arNode(1, 2, "lift-node")));
    EXPECT_EQ(node->description(), "ZLVARPathNode x<1.000000> y<2.000000> z<0.000000>");
    EXPECT_EQ(node->typeCode(), "lift-node");
    // Being a portal and the label "Elevator" both come with the type code "lift-node" given
    // above.
    EXPECT_TRUE(node->isPortal());
    EXPECT_EQ(node->userFriendlyPortalString(), "Elevator");
    EXPECT_NEAR(node->location()->coordinate().latitude, 46.05, 1e-12);
    EXPECT_EQ(*node->arLocation(), *location(1, 2, 0));
    // This compares pointers, where the line before compares values. Both results are alive during
    // the comparison, so the second cannot reuse the address of a freed first one.
    EXPECT_NE(node->arLocation(), node->arLocation()) << "a new AR location on every call";

    const auto same =
        ZLVARPathNode::initWithARPathNode(std::make_shared<__ZLVARPathNode>(arNode(1, 2, "lift-node")));
    // The two nodes wrap separate engine objects, so equality has to come from the contents and
    // not from a shared pointer.
    EXPECT_TRUE(node->isEqual(*same));
    EXPECT_EQ(node->hash(), same->hash());
    const auto elsewhere =
        ZLVARPathNode::initWithARPathNode(std::make_shared<__ZLVARPathNode>(arNode(1, 3, "lift-node")));
    EXPECT_FALSE(node->isEqual(*elsewhere)) << "same route node, another AR place";
    // Building a __ZLVPathNode from an AR node copies only the base part and drops the AR
    // location. The plain node therefore has the same route fields, and only the missing AR place
    // can make the two unequal.
    const auto plain =
        ZLVPathNode::initWithPathNode(std::make_shared<__ZLVPathNode>(arNode(1, 2, "lift-node")));
    EXPECT_FALSE(node->isEqual(*plain)) << "a plain path node has no AR place";
}

TEST(ARRecordsTest, AnARPathBuildsNewEqualNodesOnEveryReadAndKeepsItsRoute) {
    // A route without an internal path is enough, because the test only looks at which route
    // object comes back.
    const auto route = std::make_shared<__ZLVPath>(nullptr);
    const auto path = ZLVARPath::initWithARPath(
        std::make_shared<__ZLVARPath>(route, std::vector<__ZLVARPathNode>{arNode(0, 0), arNode(3, 4)}));
    // Both vectors stay in scope, so the nodes of the first read are still alive when their
    // pointers are compared with those of the second.
    const auto first = path->nodes();
    const auto second = path->nodes();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(first[i], second[i]);
        EXPECT_TRUE(first[i]->isEqual(*second[i]));
    }
    EXPECT_EQ(first[1]->arLocation()->x(), 3.0);
    EXPECT_EQ(first[1]->arLocation()->y(), 4.0);
    // The public route wrapper is new on each call, but the engine route inside it is the very
    // object the path was made with.
    EXPECT_EQ(path->originalPath()->cppPath(), route);
    EXPECT_NE(path->originalPath(), path->originalPath());
    // Without a calculated location at its start the direction cannot be computed.
    EXPECT_EQ(path->userToPathDirection(), ZLV::kUnsetReal);

    const auto single = ZLVARPath::initWithARPath(
        std::make_shared<__ZLVARPath>(route, std::vector<__ZLVARPathNode>{arNode(0, 0)}));
    // A path of one node gives no direction either. The plain number is checked here and not the
    // constant, so a change of the value callers receive is noticed.
    EXPECT_EQ(single->userToPathDirection(), -999999.0);
}

TEST(ARRecordsTest, ACameraTransformReadsRowByRowAndDerivesAsTheEngineDoes) {
    // Turned by pi/3 about the vertical, the camera at (1, 1.4, -3).
    const double c = std::cos(std::numbers::pi / 3), s = std::sin(std::numbers::pi / 3);
    // The arguments run row by row, and the last column holds the position: 1, 1.4 and -3 end the
    // first three rows.
    const ZLVARCameraTransform transform(c, 0, s, 1, 0, 1, 0, 1.4, -s, 0, c, -3, 0, 0, 0, 1);
    const __ZLVARCameraTransform engine(c, 0, s, 1, 0, 1, 0, 1.4, -s, 0, c, -3, 0, 0, 0, 1);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Position values sit in the last column and zeros in the last row, so exchanging row
            // and column in the public getter would fail at (0, 3), where 1 is expected and not 0.
            EXPECT_EQ(transform.getElementAtRow(row, column), engine.getElement(row, column));
        }
    }
    EXPECT_EQ(transform.getXPosition(), 1.0);
    EXPECT_EQ(transform.getYPosition(), 1.4);
    EXPECT_EQ(transform.getZPosition(), -3.0);
    // With c = 0.5 and s about 0.866 this is atan2(0.5, -0.866), about 2.618 or 5/6 of pi.
    EXPECT_DOUBLE_EQ(transform.getYaw(), std::atan2(c, -s));
    // Both sides start from the same sixteen values, so these angles are compared exactly, without
    // a tolerance.
    EXPECT_EQ(transform.getPitchCompensatedYaw(), engine.getPitchCompensatedYaw());
    EXPECT_EQ(transform.getPitch(), engine.getPitch());
    EXPECT_EQ(transform.getRoll(), engine.getRoll());
}

} // namespace
