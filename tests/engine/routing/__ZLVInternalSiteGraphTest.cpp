#include "engine/routing/__ZLVInternalSiteGraph.h"

#include <gtest/gtest.h>

#include "InternalGraphFixtures.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;

TEST(InternalPositionTest, StoresUnsetValuesAndPrintsTheRecordText) {
    const __ZLVInternalPosition unset(1.5, -2, -999999, -999999, -999999);
    EXPECT_EQ(unset.getLevelIndex(), -999999);
    EXPECT_EQ(unset.getSiteId(), -999999);
    EXPECT_EQ(unset.getBuildingId(), -999999);
    EXPECT_EQ(
        unset.toString(),
        "{__ZLVInternalPosition: point=(1.5,-2), levelIndex=-999999, siteId=-999999, buildingId=-999999}");
    EXPECT_EQ(__ZLVInternalPosition(__ZLVPoint(3, 4), 2, 7, 10).toString(),
              "{__ZLVInternalPosition: point=(3,4), levelIndex=2, siteId=7, buildingId=10}");
}

TEST(InternalPositionTest, DistanceIgnoresTheLevel) {
    const __ZLVInternalPosition a(3, 4, 0, 1, 1);
    const __ZLVInternalPosition b(3, 4, 5, 1, 1);
    EXPECT_EQ(a.distanceTo(b.getPoint()), 0);
    EXPECT_DOUBLE_EQ(a.distanceTo(__ZLVPoint(0, 0)), 5);
}

TEST(InternalPositionTest, LocationRoundTripKeepsLevelSiteAndBuilding) {
    const __ZLVGeoPoint reference(46.05, 14.5);
    const __ZLVLocation location(__ZLVGeoPoint(46.0501, 14.5002), 3, 7, 11);
    const __ZLVInternalPosition position = __ZLVInternalPosition::fromLocation(location, reference);
    EXPECT_GT(position.getX(), 10);
    EXPECT_GT(position.getY(), 10);
    const __ZLVLocation back = position.toLocation(reference);
    EXPECT_EQ(back.getLevelIndex(), 3);
    EXPECT_EQ(back.getSiteId(), 7);
    EXPECT_EQ(back.getBuildingId(), 11);
    EXPECT_NEAR(back.getLat(), 46.0501, 1e-9);
    EXPECT_NEAR(back.getLon(), 14.5002, 1e-9);
}

TEST(InternalGraphTest, PathfindingClassNames) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Regular"},         {1, "Source"}, {2, "Destination"}, {3, "ConnectionNode"},
        {4, "VirtualGridNode"}, {5, "N/A"},    {7, "N/A"},         {-1, "N/A"}};
    for (const auto& [value, name] : cases) {
        EXPECT_EQ(ZLV::toString(static_cast<__ZLVPathfindingClass>(value)), name) << value;
    }
}

TEST(InternalGraphTest, LinksAreKeptOncePerTarget) {
    const auto a = node(1, 0, 0);
    EXPECT_TRUE(a->addNeighbor(__ZLVInternalGraphNeighbor(id(2), 2.5)));
    EXPECT_FALSE(a->addNeighbor(__ZLVInternalGraphNeighbor(id(2), 9.0)));
    EXPECT_EQ(a->getNeighbor(id(2)).getSpeed(), 2.5);
    EXPECT_EQ(__ZLVInternalGraphNeighbor(id(3)).getSpeed(), 1.0);
    EXPECT_FALSE(a->removeNeighbor(id(3)));
    EXPECT_TRUE(a->removeNeighbor(id(2)));
    EXPECT_FALSE(a->hasNeighbor(id(2)));
}

TEST(InternalGraphTest, RecordTexts) {
    const auto a = node(1, 1, 2, 3);
    a->addNeighbor(__ZLVInternalGraphNeighbor(id(2), 1.5));
    const std::string position =
        "{__ZLVInternalPosition: point=(1,2), levelIndex=3, siteId=7, buildingId=10}";
    const std::string nodeText =
        "{__ZLVInternalGraphNode: id=00000000-0000-0000-0000-000000000001, position=" + position +
        ", neighbors={00000000-0000-0000-0000-000000000002: "
        "{__ZLVInternalGraphNeighbor: id=00000000-0000-0000-0000-000000000002, "
        "speed=1.5}}, pathfindingClass=Regular}";
    EXPECT_EQ(a->toString(), nodeText);

    const __ZLVInternalPortalNode lift(*a, "lift-node", true, false, true, 30, id(9));
    EXPECT_EQ(lift.toString(),
              "{__ZLVInternalPortalNode: portalGroupId=00000000-0000-0000-0000-000000000009, "
              "type=lift-node, travelTime=30, isAccessible=1, isComfortable=0, "
              "isInterBuildingPortal=1,  / " +
                  nodeText + "}");
}

TEST(InternalGraphTest, CloneKeepsTheDynamicTypeAndCopiesTheLinks) {
    const auto lift = portal(1, 0, 0, 0, "lift-node", 9, 30);
    lift->addNeighbor(__ZLVInternalGraphNeighbor(id(2)));
    const auto copy = lift->clone();
    ASSERT_TRUE(copy->isPortal());
    EXPECT_EQ(std::static_pointer_cast<__ZLVInternalPortalNode>(copy)->getType(), "lift-node");
    copy->addNeighbor(__ZLVInternalGraphNeighbor(id(3)));
    EXPECT_FALSE(lift->hasNeighbor(id(3)));
    EXPECT_TRUE(copy->hasNeighbor(id(2)));
}

TEST(InternalGraphTest, IndexesByBuildingLevelGroupAndInterBuilding) {
    const auto walk = node(1, 0, 0, 1);
    const auto lift = portal(2, 1, 0, 1, "lift-node", 50);
    const auto bridge = portal(3, 2, 0, 1, "bridge-node", 60, 0, true);
    const auto otherBridge = portal(4, 50, 0, 2, "bridge-node", 60, 0, true, 11);
    const auto g = graph({walk, lift, bridge, otherBridge});

    EXPECT_EQ(g->getNodes().size(), 4u);
    EXPECT_EQ(g->getNodesForLevel(kBuilding, 1).size(), 3u);
    EXPECT_EQ(g->getNodesForLevel(11, 2).size(), 1u);
    EXPECT_TRUE(g->getNodesForLevel(kBuilding, 2).empty());
    EXPECT_EQ(g->getNode(id(99)), nullptr);
    EXPECT_EQ(g->getNode(id(2)), lift);

    EXPECT_EQ(g->getPortalNodes().size(), 3u);
    EXPECT_EQ(g->getPortalNodesForBuilding(kBuilding).size(), 2u);
    EXPECT_TRUE(g->getPortalNodesForBuilding(12).empty());
    const auto inter = g->getInterBuildingPortalNodesForBuilding(kBuilding);
    ASSERT_EQ(inter.size(), 1u);
    EXPECT_EQ(inter.begin()->second, bridge);
    EXPECT_EQ(g->getInterBuildingPortalNodesForBuilding(11).size(), 1u);
    // The lift is a portal but not an inter-building one.
    EXPECT_EQ(g->getPortalNodes().count(id(2)), 1u);
    EXPECT_EQ(inter.count(id(2)), 0u);
}

TEST(InternalGraphTest, AddingAPresentIdentifierIsRefusedOnce) {
    const auto g = graph({node(1, 0, 0), portal(2, 1, 0, 0, "lift-node", 50)});
    LogCapture log;
    const auto impostor = portal(1, 5, 5, 3, "bridge-node", 60, 0, true);
    EXPECT_FALSE(g->addNode(impostor));
    EXPECT_EQ(log.count("Node cannot be added, a node with the same id already exists"), 1u);
    EXPECT_EQ(g->getNodes().size(), 2u);
    EXPECT_TRUE(g->getNodesForLevel(kBuilding, 3).empty());
    EXPECT_EQ(g->getPortalNodes().size(), 1u);
    EXPECT_TRUE(g->getInterBuildingPortalNodesForBuilding(kBuilding).empty());

    EXPECT_TRUE(g->addNode(node(3, 2, 0, 3)));
    EXPECT_EQ(g->getNodesForLevel(kBuilding, 3).size(), 1u);
}

TEST(InternalGraphTest, DeepCopyThatGrowsLeavesTheOriginalUnchanged) {
    const auto a = node(1, 0, 0);
    const auto b = node(2, 10, 0);
    const auto lift = portal(3, 10, 0, 0, "lift-node", 50);
    link(a, b);
    link(b, lift);
    const auto original = graph({a, b, lift});
    const Shape before = shape(*original);

    __ZLVInternalSiteGraph copy(*original);
    EXPECT_EQ(shape(copy), before);
    EXPECT_TRUE(copy == *original);
    EXPECT_NE(copy.getNode(id(1)), a);
    EXPECT_NE(copy.getPortalNodes().at(id(3)), lift);
    EXPECT_EQ(copy.getPortalNodes().at(id(3)), copy.getNode(id(3)));

    const auto c = node(4, 5, 5);
    ASSERT_TRUE(copy.addNode(c));
    link(copy.getNode(id(1)), c);
    copy.getNode(id(2))->removeNeighbor(id(1));
    EXPECT_FALSE(copy == *original);
    EXPECT_EQ(shape(*original), before);
    EXPECT_EQ(original->getNodesForLevel(kBuilding, 0).size(), 3u);

    // And the other way round.
    original->getNode(id(3))->addNeighbor(__ZLVInternalGraphNeighbor(id(1)));
    EXPECT_FALSE(copy.getNode(id(3))->hasNeighbor(id(1)));
}

TEST(InternalGraphTest, EqualityComparesIdentifiersPositionsLinksAndClassesOnly) {
    const auto base = [] {
        const auto n = node(1, 1, 2, 3);
        n->addNeighbor(__ZLVInternalGraphNeighbor(id(2), 1.5));
        return n;
    };
    EXPECT_TRUE(*base() == *base());
    const auto portalCopy = portal(1, 1, 2, 3, "lift-node", 9, 30);
    portalCopy->addNeighbor(__ZLVInternalGraphNeighbor(id(2), 1.5));
    EXPECT_TRUE(*portalCopy == *base()); // portal attributes are not compared

    const auto faster = base();
    faster->removeNeighbor(id(2));
    faster->addNeighbor(__ZLVInternalGraphNeighbor(id(2), 1.5000001));
    EXPECT_FALSE(*faster == *base());
    const auto moved = node(1, 1, 2.000001, 3);
    moved->addNeighbor(__ZLVInternalGraphNeighbor(id(2), 1.5));
    EXPECT_FALSE(*moved == *base());
    const auto other = std::make_shared<__ZLVInternalGraphNode>(
        id(1), base()->getPosition(), base()->getNeighbors(), __ZLVPathfindingClass::Source);
    EXPECT_FALSE(*other == *base());
    EXPECT_FALSE(__ZLVInternalSiteGraph(1, {}) == __ZLVInternalSiteGraph(2, {}));
    EXPECT_TRUE(*graph({base()}) == *graph({base()}));
    EXPECT_FALSE(*graph({base()}) == *graph({base(), node(5, 0, 0)}));
}

TEST(InternalPathTest, PathNodesArePortalsByTheirGroupOnly) {
    const __ZLVInternalPosition at(0, 0, 0, kSite, kBuilding);
    EXPECT_FALSE(__ZLVInternalPathNode(at, "lift-node", __ZLVUuid(), 30).isPortal());
    EXPECT_TRUE(__ZLVInternalPathNode(at, "lift-node", id(5), 30).isPortal());
    const __ZLVInternalPathNode plain(at);
    EXPECT_FALSE(plain.isPortal());
    EXPECT_EQ(plain.getTypeCode(), "");
    EXPECT_EQ(plain.getTravelTime(), 0);
}

TEST(InternalPathTest, StartsEmptyAndSettersCopy) {
    __ZLVInternalPath path;
    EXPECT_TRUE(path.getNodes().empty());
    EXPECT_EQ(path.getTravelTime(), 0);
    EXPECT_EQ(path.getLastUpdateTime(), __ZLVTime::TimePoint());
    const __ZLVInternalPosition at(1, 2, 0, kSite, kBuilding);
    std::vector<__ZLVInternalPathNode> nodes{__ZLVInternalPathNode(at), __ZLVInternalPathNode(at)};
    path.setNodes(nodes);
    nodes.pop_back();
    EXPECT_EQ(path.getNodes().size(), 2u);
    path.setDirections({__ZLVInternalPathDirection(at, 3, "", "Turn Left", 2, 0.5, 10, 8)});
    EXPECT_EQ(path.getDirections().front().getMessage(), "Turn Left");
    path.setWalkingDistance(12.5);
    path.setTravelTime(30);
    EXPECT_EQ(path.getWalkingDistance(), 12.5);
    EXPECT_EQ(path.getTravelTime(), 30);
}

} // namespace
