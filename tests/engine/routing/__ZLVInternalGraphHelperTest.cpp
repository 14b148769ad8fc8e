// Conversions at the borders of routing: the content's graph into the internal graph, search results
// into path nodes, internal paths into public paths.
#include "engine/routing/__ZLVInternalGraphHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "InternalGraphFixtures.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVInternalSiteGraph.h"
#include "engine/routing/__ZLVPath.h"
#include "support/LogCapture.h"

namespace {

// Origin of the metric plane: a place with these coordinates converts to (0,0), which is where
// node 1 of the fixture is expected.
const __ZLVGeoPoint kGraphReference(46.05, 14.5);
constexpr int32_t kGraphSite = 12;
// Has to agree with the building named in the fixture file, since the lookups by level and by
// portal use it as their key.
constexpr int32_t kGraphBuilding = 3;

// Fixture node identifiers: a...01 to a...06; a...ff is named as a neighbour but never defined.
__ZLVUuid fixtureNode(int number) {
    // The number is written as two hexadecimal digits, so 0xff ends in ff and 0x70 in 70. The text
    // is 36 characters plus the terminator and fits the buffer; a number above 255 would add
    // digits and no longer give a well-formed identifier.
    char text[40];
    std::snprintf(text, sizeof text, "a0000000-0000-4000-8000-0000000000%02x", number);
    return __ZLVUuid(std::string(text));
}
const __ZLVUuid kLiftGroup("b0000000-0000-4000-8000-000000000001");
const __ZLVUuid kBridgeGroup("b0000000-0000-4000-8000-000000000002");

// The fixture's features read with the graph nodes' own GeoJSON reading.
std::shared_ptr<__ZLVSiteGraph> fixtureSiteGraph() {
    std::ifstream file(std::string(ZELVOR_FIXTURES_DIR) + "/content/graphs.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const JsonDocument document(text);
    // A fatal assertion cannot be used in a function that returns a value, so a failed parse is
    // recorded and the walk below still runs.
    EXPECT_TRUE(document.ok());
    auto graph = std::make_shared<__ZLVSiteGraph>(kGraphSite);
    // Members of an object and elements of an array are both linked lists followed through next,
    // so the same kind of loop serves for the root and for the feature array inside it.
    for (const JsonEntry* member = document.root().toNode(); member; member = member->next) {
        // The conversion to std::string makes this compare characters; two plain character
        // pointers would be compared by address.
        if (std::string(member->key) != "features") {
            continue;
        }
        for (const JsonEntry* feature = member->value.toNode(); feature; feature = feature->next) {
            graph->addNode(std::make_shared<__ZLVGraphNode>(feature->value));
        }
    }
    return graph;
}

// Lowers the logger's minimum level for the lifetime of the object, so that the verbose line about
// a dropped link reaches the capture. The level belongs to the logger as a whole, so without the
// destructor it would carry over into later tests.
struct GraphVerboseLogging {
    GraphVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    // Goes back to the default level and not to the one found at construction, so an object nested
    // inside another would end the verbose logging of both.
    ~GraphVerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

TEST(InternalGraphHelperTest, FixtureGraphConvertsWithIndexesAndCleanLinks) {
    const std::shared_ptr<__ZLVSiteGraph> siteGraph = fixtureSiteGraph();
    ASSERT_EQ(siteGraph->getNodes().size(), 6u);

    GraphVerboseLogging verbose;
    // Both the verbose level and the capture must be in place before the conversion, which logs
    // while it drops and corrects links.
    LogCapture log;
    const std::shared_ptr<__ZLVInternalSiteGraph> graph =
        __ZLVInternalGraphHelper::toInternalSiteGraph(siteGraph, kGraphReference);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->getSiteId(), kGraphSite);
    EXPECT_EQ(graph->getNodes().size(), 6u);

    // The dangling link is dropped with exactly one verbose line.
    EXPECT_EQ(
        log.count("Neighbor with id a0000000-0000-4000-8000-0000000000ff does not exist in graph, removing"),
        1u);
    // A zero speed would make the step free (or infinite): it walks at 1.0, with a warning.
    EXPECT_EQ(log.count("has speed 0.000000, using 1.0"), 1u);

    const auto first = graph->getNode(fixtureNode(1));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isPortal());
    EXPECT_EQ(first->getPathfindingClass(), __ZLVPathfindingClass::Regular);
    // Links are keyed by the target's identifier, so the repeated link to node 2 counts once, and
    // nodes 2 and 3 make up the two.
    EXPECT_EQ(first->neighbors().size(), 2u);
    ASSERT_TRUE(first->hasNeighbor(fixtureNode(2)));
    EXPECT_EQ(first->getNeighbor(fixtureNode(2)).getSpeed(), 1.2); // the first of the duplicates wins
    EXPECT_EQ(first->getNeighbor(fixtureNode(3)).getSpeed(), 1.0);
    EXPECT_FALSE(first->hasNeighbor(fixtureNode(0xff)));
    // Node 1 lies on the reference point, so both offsets are zero up to rounding.
    EXPECT_NEAR(first->getPosition().getX(), 0.0, 1e-9);
    EXPECT_NEAR(first->getPosition().getY(), 0.0, 1e-9);
    EXPECT_EQ(first->getPosition().getLevelIndex(), 0);
    EXPECT_EQ(first->getPosition().getBuildingId(), kGraphBuilding);
    // 0.0001 degrees of longitude at 46.05 degrees north are about 7.7 metres.
    EXPECT_NEAR(graph->getNode(fixtureNode(2))->getPosition().getX(), 7.72, 0.1);

    // The lift: an ordinary neighbour wins over the portal neighbour of the same node.
    const auto lowerLift = std::dynamic_pointer_cast<__ZLVInternalPortalNode>(graph->getNode(fixtureNode(3)));
    // The cast gives null for a missing node and for one that is not a portal, so this one check
    // covers both.
    ASSERT_TRUE(lowerLift);
    EXPECT_EQ(lowerLift->getType(), "lift-node");
    EXPECT_EQ(lowerLift->getPortalGroupId(), kLiftGroup);
    EXPECT_EQ(lowerLift->getTravelTime(), 20.0);
    EXPECT_TRUE(lowerLift->isAccessible());
    EXPECT_TRUE(lowerLift->isComfortable());
    EXPECT_FALSE(lowerLift->isInterBuildingPortal());
    // The speed tells which of the two entries was kept: 0.8 comes from the ordinary neighbour,
    // while a link made from a portal neighbour alone has 1.0, as the opposite direction shows
    // below.
    EXPECT_EQ(lowerLift->getNeighbor(fixtureNode(4)).getSpeed(), 0.8);
    const auto upperLift = graph->getNode(fixtureNode(4));
    ASSERT_TRUE(upperLift->hasNeighbor(fixtureNode(3)));
    EXPECT_EQ(upperLift->getNeighbor(fixtureNode(3)).getSpeed(), 1.0); // portal neighbour alone

    // Three nodes here and three on level 1 add up to the six of the graph, so no node is missing
    // from the level index.
    EXPECT_EQ(graph->getNodesForLevel(kGraphBuilding, 0).size(), 3u);
    EXPECT_EQ(graph->getNodesForLevel(kGraphBuilding, 1).size(), 3u);
    const auto portals = graph->getPortalNodesForBuilding(kGraphBuilding);
    EXPECT_EQ(portals.size(), 3u);
    EXPECT_TRUE(portals.count(fixtureNode(3)) && portals.count(fixtureNode(4)) &&
                portals.count(fixtureNode(6)));
    // The bridge, node 6, is in this index and also among the three portals above: being listed
    // between buildings does not take a portal out of the general index.
    const auto interBuilding = graph->getInterBuildingPortalNodesForBuilding(kGraphBuilding);
    // Fatal on purpose, because the lines after it dereference begin(), which an empty map does
    // not allow.
    ASSERT_EQ(interBuilding.size(), 1u);
    EXPECT_EQ(interBuilding.begin()->first, fixtureNode(6));
    EXPECT_EQ(interBuilding.begin()->second->getPortalGroupId(), kBridgeGroup);
    EXPECT_EQ(interBuilding.begin()->second->getType(), "bridge-node");

    // Every remaining link leads to a node of the graph.
    for (const auto& [nodeId, node] : graph->nodes()) {
        // A link stores just the identifier of its target, so nothing but this lookup shows
        // whether the target exists.
        for (const auto& [target, linkToTarget] : node->neighbors()) {
            EXPECT_TRUE(graph->getNode(target)) << nodeId.toString() << " -> " << target.toString();
        }
    }

    // A deep copy that gains a node leaves the original as it was.
    const InternalGraphFixtures::Shape before = InternalGraphFixtures::shape(*graph);
    __ZLVInternalSiteGraph copy(*graph);
    auto extra = std::make_shared<__ZLVInternalGraphNode>(
        fixtureNode(0x70), __ZLVInternalPosition(1, 1, 0, kGraphSite, kGraphBuilding),
        __ZLVInternalGraphNode::NeighborMap(), __ZLVPathfindingClass::Regular);
    // A link runs one way. This one leads from the new node to node 1, and the way back is added
    // separately, on the copy's own node 1.
    extra->addNeighbor(__ZLVInternalGraphNeighbor(fixtureNode(1)));
    ASSERT_TRUE(copy.addNode(extra));
    copy.getNode(fixtureNode(1))->addNeighbor(__ZLVInternalGraphNeighbor(fixtureNode(0x70)));
    EXPECT_EQ(copy.getNodes().size(), 7u);
    EXPECT_EQ(graph->getNodes().size(), 6u);
    // The node count would stay at 6 even if the copy shared its node objects with the source
    // graph. Only this check, and the comparison of shapes, would show that node 1 had been
    // changed through the copy.
    EXPECT_FALSE(graph->getNode(fixtureNode(1))->hasNeighbor(fixtureNode(0x70)));
    EXPECT_EQ(InternalGraphFixtures::shape(*graph), before);
}

TEST(InternalGraphHelperTest, EmptyAndUnplacedGraphs) {
    // A missing graph gives a null result, in contrast to a graph without usable nodes, which
    // gives an empty one.
    EXPECT_FALSE(__ZLVInternalGraphHelper::toInternalSiteGraph(nullptr, kGraphReference));

    // Nodes without coordinates are left out, one warning each; the graph exists but is empty.
    auto siteGraph = std::make_shared<__ZLVSiteGraph>(kGraphSite);
    // A default-constructed node carries no coordinates, which is the case wanted here.
    siteGraph->addNode(std::make_shared<__ZLVGraphNode>());
    LogCapture log;
    const auto graph = __ZLVInternalGraphHelper::toInternalSiteGraph(siteGraph, kGraphReference);
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->getNodes().empty());
    EXPECT_EQ(log.count("Graph node does not have valid geo-coordinates, won't convert"), 1u);
}

TEST(InternalGraphHelperTest, SearchResultBecomesPathNodes) {
    using namespace InternalGraphFixtures;
    const auto before = node(1, 0, 0);
    // After the position come the type, the number of the portal group and the travel time; the
    // checks below expect group id(9) and 25.0 back.
    const auto lift = portal(2, 10, 0, 0, "lift-node", 9, 25.0);
    const auto after = node(3, 10, 0, 1);
    const std::vector<__ZLVInternalPathNode> internal =
        __ZLVInternalGraphHelper::toInternalPathNodes({before, lift, after});
    ASSERT_EQ(internal.size(), 3u);
    EXPECT_EQ(internal[0].getTypeCode(), "");
    EXPECT_FALSE(internal[0].isPortal());
    EXPECT_EQ(internal[1].getTypeCode(), "lift-node");
    EXPECT_EQ(internal[1].getPortalGroupId(), id(9));
    EXPECT_EQ(internal[1].getTravelTime(), 25.0);
    // This node has the x and y of the lift and differs in level, so the comparison has to take
    // the level into account to mean anything.
    EXPECT_TRUE(internal[2].getPosition() == after->getPosition());

    const std::vector<__ZLVPathNode> nodes = __ZLVInternalGraphHelper::toPathNodes(internal, kGraphReference);
    ASSERT_EQ(nodes.size(), 3u);
    // In the public form an ordinary node gets the code "graph-node", while a portal keeps its own
    // type.
    const char* expectedTypes[] = {"graph-node", "lift-node", "graph-node"};
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].getTypeCode(), expectedTypes[i]) << i;
        EXPECT_EQ(nodes[i].isPortal(), i == 1) << i;
        // Travel time belongs to the portal; the nodes before and after it must report zero and
        // not inherit its 25 seconds.
        EXPECT_EQ(nodes[i].getTravelTime(), i == 1 ? 25.0 : 0.0) << i;
    }
    EXPECT_NEAR(nodes[1].getLocation().getLat(), 46.05, 1e-9);
    // The lift is 10 m east of the reference. At this latitude a degree of longitude is about
    // 77236 m, so the offset is about 0.000129 degrees; the tolerance of 2e-6 degrees allows
    // roughly 15 cm.
    EXPECT_NEAR(nodes[1].getLocation().getLon(), 14.5 + 10.0 / 77236, 2e-6);
    EXPECT_EQ(nodes[2].getLocation().getLevelIndex(), 1);
    EXPECT_EQ(nodes[2].getLocation().getBuildingId(), kBuilding);
}

TEST(InternalGraphHelperTest, InternalPathBecomesPublicPath) {
    // The null path is decisive: the result is null, and the other null arguments do not matter.
    EXPECT_FALSE(__ZLVInternalGraphHelper::toPath(nullptr, nullptr, nullptr, kGraphReference, nullptr));

    using namespace InternalGraphFixtures;
    const __ZLVInternalPosition start(0, 0, 0, kSite, kBuilding);
    const __ZLVInternalPosition liftPlace(10, 0, 0, kSite, kBuilding);
    const __ZLVInternalPosition end(10, 5, 1, kSite, kBuilding);
    const std::vector<__ZLVInternalPathNode> route = {
        __ZLVInternalPathNode(start), __ZLVInternalPathNode(liftPlace, "lift-node", id(9), 25.0),
        __ZLVInternalPathNode(end)};
    auto internal = std::make_shared<__ZLVInternalPath>();
    internal->setNodes(route);
    internal->setMetroNodes(route);
    // Shorter than the other two lists, so the count of 2 checked below shows that this list was
    // carried over and not one of the full routes.
    internal->setDirectionalNodes({route.front(), route.back()});
    // The values after the position are type, node type, message, message type, orientation,
    // distance and duration, in the order in which the checks below read them back.
    internal->setDirections({
        __ZLVInternalPathDirection(start, 1, "", "Turn Left", 3, std::numbers::pi / 2, 10, 8),
        __ZLVInternalPathDirection(liftPlace, 8, "lift-node", "Take Elevator", 10, ZLV::kUnsetReal, 0, 25),
        __ZLVInternalPathDirection(end, 2, "", "Arrive", 4, -std::numbers::pi / 4, 5, 4),
    });
    // The totals agree with the directions above: distances 10 + 0 + 5 make 15, and durations 8 +
    // 25 + 4 make the 37 set as travel time.
    internal->setWalkingDistance(15);
    internal->setTravelTime(37);
    internal->setLastUpdateTime(__ZLVTime::TimePoint(std::chrono::microseconds(1000)));
    // Differs from the other update time, so exchanging the two in the conversion would be
    // noticed.
    internal->setLastDirectionsUpdateTime(__ZLVTime::TimePoint(std::chrono::microseconds(2000)));

    auto source = std::make_shared<__ZLVLocation>(46.05, 14.5);
    auto destination = std::make_shared<__ZLVLocation>(46.0501, 14.5001);
    const std::shared_ptr<__ZLVPath> path =
        __ZLVInternalGraphHelper::toPath(internal, source, destination, kGraphReference, nullptr);
    ASSERT_TRUE(path);
    // A comparison of pointers: the public path keeps hold of the internal path it was made from,
    // and the two locations below are likewise passed through as the same objects.
    EXPECT_EQ(path->getInternalPath(), internal);
    EXPECT_EQ(path->getSource(), source);
    EXPECT_EQ(path->getDestination(), destination);
    ASSERT_EQ(path->getNodes().size(), 3u);
    EXPECT_EQ(path->getNodes()[0].getTypeCode(), "graph-node");
    EXPECT_EQ(path->getNodes()[1].getTypeCode(), "lift-node");
    EXPECT_EQ(path->getNodes()[2].getTypeCode(), "graph-node");
    EXPECT_EQ(path->getMetroNodes().size(), 3u);
    EXPECT_EQ(path->getDirectionalNodes().size(), 2u);

    const std::vector<__ZLVPathDirection> directions = path->getDirections();
    ASSERT_EQ(directions.size(), 3u);
    // The sign of the orientation turns around on the way out: pi/2 becomes -pi/2 here, and -pi/4
    // becomes pi/4 for the last direction.
    EXPECT_NEAR(directions[0].getOrientation(), -std::numbers::pi / 2, 1e-12);
    // The unset value must pass through unchanged. Negating it like a real angle would give a
    // number that no longer compares equal to the marker.
    EXPECT_EQ(directions[1].getOrientation(), ZLV::kUnsetReal);
    EXPECT_NEAR(directions[2].getOrientation(), std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(directions[1].getNodeType(), "lift-node");
    EXPECT_EQ(directions[1].getType(), 8);
    EXPECT_EQ(directions[1].getMessage(), "Take Elevator");
    EXPECT_EQ(directions[1].getMessageType(), 10);
    EXPECT_EQ(directions[1].getDuration(), 25);
    EXPECT_EQ(directions[0].getDistance(), 10);
    // The last direction stands at the end position on level 1, so the level has to survive the
    // conversion to a public location.
    EXPECT_EQ(directions[2].getLocation().getLevelIndex(), 1);

    EXPECT_EQ(path->getWalkingDistance(), 15);
    EXPECT_EQ(path->getTravelTime(), 37);
    EXPECT_EQ(path->getLastUpdateTime(), internal->getLastUpdateTime());
    EXPECT_EQ(path->getLastDirectionsUpdateTime(), internal->getLastDirectionsUpdateTime());

    // Without a site-building manager the cached objects stay empty.
    for (const __ZLVPathNode& node : path->getNodes()) {
        EXPECT_FALSE(node.getLocation().getSite());
        EXPECT_FALSE(node.getLocation().getBuilding());
        EXPECT_FALSE(node.getLocation().getLevel());
    }
    // Directions carry locations of their own, apart from those of the path nodes, so they are
    // checked as well.
    EXPECT_FALSE(directions[0].getLocation().getSite());
}

} // namespace
