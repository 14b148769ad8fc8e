// The routing models: the enumeration tables (engine value, public value, engine value again), routes,
// their nodes and directions as public objects and back, graph node views of the content's portals, and
// the instruction shown while walking.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/model/ZLVGraphConverter.h"
#include "api/model/ZLVGraphNode.h"
#include "api/model/ZLVInterBuildingPortalNode.h"
#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathDirection.h"
#include "api/model/ZLVPathNode.h"
#include "api/model/ZLVPortalNode.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVLiveDirection.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathDirection.h"
#include "engine/routing/__ZLVPathNode.h"
#include "engine/routing/__ZLVPathSessionState.h"

namespace {

// One portal group id is shared by the path nodes and the portal JSON. A lift node carrying it
// answers true to isPortal; the same node with a default __ZLVUuid compares unequal to it, because
// the portal flag then differs.
const char* kPathModelGroup = "2b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4";

// Latitude comes first here, while the JSON built below follows GeoJSON and puts longitude first,
// as in [14.5, 46.05]. The fixed 1 and 10 are the values that JSON gives as sid and bid, so places
// made here differ in coordinates and level alone.
__ZLVLocation pathModelAt(double latitude, double longitude, int32_t level) {
    return __ZLVLocation(__ZLVGeoPoint(latitude, longitude), level, 1, 10);
}

// A graph node of the content with the given type code and extra properties.
std::shared_ptr<__ZLVGraphNode> pathModelGraphNode(const char* typeCode, const std::string& properties) {
    // The extra properties are spliced in straight after "lvl": 1, so they must be empty or begin
    // with a comma: , "travelTime": 45 makes the text end in "lvl": 1, "travelTime": 45}}. The two
    // braces close the properties and the feature. Nothing is escaped, so a quote in the type code
    // would break the JSON.
    const std::string text =
        std::string(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "9b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": ")") +
        typeCode + R"(", "sid": 1, "bid": 10, "lvl": 1)" + properties + "}}";
    // The document is a local and is gone when the function returns, so the tests count on the
    // node having taken what it needs from root() while being constructed.
    const JsonDocument document(text);
    // The fatal ASSERT macros return without a value and do not compile in a function that returns
    // one, hence EXPECT. A text that fails to parse is printed and the test goes on.
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVGraphNode>(document.root());
}

// A route of three nodes (a lift on the way) and two directions.
std::shared_ptr<__ZLVPath> pathModelRoute() {
    // The path starts from a null source and gets its content from setters alone, the same way the
    // round trip test rebuilds it. Each call makes a new record, so no state passes from test to
    // test.
    auto path = std::make_shared<__ZLVPath>(nullptr);
    const __ZLVPathNode start(pathModelAt(46.0, 14.5, 1));
    const __ZLVPathNode lift(pathModelAt(46.0001, 14.5, 1), "lift-node", __ZLVUuid(kPathModelGroup), 29.5);
    const __ZLVPathNode end(pathModelAt(46.0001, 14.5001, 3));
    path->setNodes({start, lift, end});
    // The metro list leaves the lift out, so it differs from the other two lists and cannot be
    // mistaken for them when the route is compared.
    path->setMetroNodes({start, end});
    path->setDirectionalNodes({start, lift, end});
    // Engine type 8 is read below as PortalUp and 11 as Destination. The second direction has an
    // empty type code, which reads as the default node type and not as none.
    path->setDirections({
        __ZLVPathDirection(pathModelAt(46.0001, 14.5, 1), "lift-node", 8, "Take Elevator up to F3", 10, 0.25,
                           11.1, 9.0),
        __ZLVPathDirection(pathModelAt(46.0001, 14.5001, 3), "", 11, "Destination", 13, 1.5, 7.75, 6.0),
    });
    // 12.345678 has no exact binary form, so the public distance is expected as the literal
    // rounded to float. 44.5 is exact and survives any float width.
    path->setWalkingDistance(12.345678);
    path->setTravelTime(44.5);
    return path;
}

// The way back is a column of its own because the table is not one to one. "angular-stairs-node"
// reads as Stairs, and Stairs gives "stairs-node"; every code that falls to Default comes back as
// "graph-node".
TEST(PathModelTablesTest, NodeTypesReadFromTheirCodesAndBack) {
    struct Row {
        // No code and an empty code are different inputs: std::nullopt gives None and returns as
        // std::nullopt, while "" gives Default and returns as "graph-node".
        std::optional<std::string> code;
        ZLVNodeType type;
        std::optional<std::string> codeBack;
    };
    const Row rows[] = {
        {std::nullopt, ZLVNodeTypeNone, std::nullopt},
        {"lift-node", ZLVNodeTypeLift, "lift-node"},
        {"escalator-node", ZLVNodeTypeEscalator, "escalator-node"},
        {"travelator-node", ZLVNodeTypeTravelator, "travelator-node"},
        {"stairs-node", ZLVNodeTypeStairs, "stairs-node"},
        {"angular-stairs-node", ZLVNodeTypeStairs, "stairs-node"},
        {"rotational-stairs-node", ZLVNodeTypeRotationalStairs, "rotational-stairs-node"},
        {"service-lift-node", ZLVNodeTypeServiceLift, "service-lift-node"},
        {"skewed-lift-node", ZLVNodeTypeSkewedLift, "skewed-lift-node"},
        {"security-control-node", ZLVNodeTypeSecurityControl, "security-control-node"},
        {"border-control-node", ZLVNodeTypeBorderControl, "border-control-node"},
        {"ramp-node", ZLVNodeTypeRamp, "ramp-node"},
        {"steps-node", ZLVNodeTypeSteps, "steps-node"},
        {"service-stairs-node", ZLVNodeTypeServiceStairs, "service-stairs-node"},
        {"train-node", ZLVNodeTypeTrain, "train-node"},
        {"shuttle-node", ZLVNodeTypeShuttle, "shuttle-node"},
        {"metro-node", ZLVNodeTypeMetro, "metro-node"},
        {"bridge-node", ZLVNodeTypeBridge, "bridge-node"},
        // Exact texts only: anything else is an ordinary node.
        {"graph-node", ZLVNodeTypeDefault, "graph-node"},
        {"corridor-node", ZLVNodeTypeDefault, "graph-node"},
        {"", ZLVNodeTypeDefault, "graph-node"},
        {"Lift-Node", ZLVNodeTypeDefault, "graph-node"},
        {"lift-node ", ZLVNodeTypeDefault, "graph-node"},
        {"lift", ZLVNodeTypeDefault, "graph-node"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code.value_or("(none)"));
        EXPECT_EQ(ZLVGraphConverter::nodeTypeFromString(row.code), row.type);
        EXPECT_EQ(ZLVGraphConverter::typeCodeFromNodeType(row.type), row.codeBack);
    }
    // Public values the table never gives read back as an ordinary node.
    for (const int32_t value : {1, 2, 19, -2}) {
        EXPECT_EQ(ZLVGraphConverter::typeCodeFromNodeType(static_cast<ZLVNodeType>(value)), "graph-node");
    }
}

TEST(PathModelTablesTest, DirectionTypesAndSessionStatesKeepWhatBothSidesDefine) {
    // engineBack is what the engine value becomes after crossing both ways. It equals engine for
    // values both sides define and is the fallback otherwise: direction 13 becomes -1 and returns
    // as -1, state 6 becomes 0 and returns as 0.
    struct Row {
        int32_t engine;
        int64_t publicValue;
        int32_t engineBack;
    };
    // Path directions: 0 to 12 (4 to 6 included), everything else none (-1).
    const Row directions[] = {{-1, -1, -1},
                              {-2, -1, -1},
                              {0, 0, 0},
                              {3, 3, 3},
                              {4, 4, 4},
                              {6, 6, 6},
                              {7, 7, 7},
                              {11, 11, 11},
                              {12, 12, 12},
                              {13, -1, -1},
                              {std::numeric_limits<int32_t>::min(), -1, -1}};
    for (const Row& row : directions) {
        SCOPED_TRACE(row.engine);
        const ZLVPathDirectionType type = ZLVPath::directionTypeFromCppDirectionType(row.engine);
        EXPECT_EQ(type, row.publicValue);
        EXPECT_EQ(ZLVPath::cppDirectionTypeFromDirectionType(type), row.engineBack);
    }
    // The public enumeration is 64 bits wide and the engine value 32. The low 32 bits of 1 << 33
    // are all zero, so narrowing before the range check would give 0, a defined direction type,
    // where -1 is required.
    EXPECT_EQ(ZLVPath::cppDirectionTypeFromDirectionType(static_cast<ZLVPathDirectionType>(int64_t{1} << 33)),
              -1);

    // Guidance states: 1 to 5, everything else new (0).
    const Row states[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3},
                          {4, 4, 4}, {5, 5, 5}, {6, 0, 0}, {-1, 0, 0}};
    for (const Row& row : states) {
        SCOPED_TRACE(row.engine);
        const ZLVPathSessionState state =
            ZLVGraphConverter::pathSessionStateFromMultiplatformPathSessionState(
                static_cast<__ZLVPathSessionState>(row.engine));
        EXPECT_EQ(state, row.publicValue);
        EXPECT_EQ(
            static_cast<int32_t>(ZLVGraphConverter::multiplatformPathSessionStateFromPathSessionState(state)),
            row.engineBack);
    }
    // The shift binds before the bitwise or, so the value is 4294967299. Cut to 32 bits it would
    // be 3, a defined state; the range has to be checked at full width for it to end as New.
    EXPECT_EQ(ZLVGraphConverter::multiplatformPathSessionStateFromPathSessionState(
                  static_cast<ZLVPathSessionState>(int64_t{1} << 32 | 3)),
              __ZLVPathSessionState::New);

    // Live directions: types 1 to 4 and message types 1 to 19, everything else 0.
    const Row liveTypes[] = {{4, 4, 4}, {1, 1, 1}, {0, 0, 0}, {5, 0, 0}, {-1, 0, 0}};
    // The rows take both ends of the range and the first value outside each: 1 and 4 pass, 0 and 5
    // give 0.
    for (const Row& row : liveTypes) {
        EXPECT_EQ(ZLVLiveDirection::directionTypeFromCppDirectionType(row.engine), row.publicValue)
            << row.engine;
    }
    // 19 is the last message type that passes and 20 the first that gives 0. The smallest int32_t
    // shows that negative input falls to 0 however far down it lies.
    const Row messageTypes[] = {{19, 19, 19}, {1, 1, 1},  {20, 0, 0},
                                {0, 0, 0},    {-1, 0, 0}, {std::numeric_limits<int32_t>::min(), 0, 0}};
    for (const Row& row : messageTypes) {
        EXPECT_EQ(ZLVLiveDirection::messageTypeFromCppMessageType(row.engine), row.publicValue) << row.engine;
    }
}

TEST(PathModelTest, APathShowsItsRouteAndGivesTheSameRouteBack) {
    const auto record = pathModelRoute();
    // This copy is taken before any conversion. The public path shares the record itself, so only
    // a separate copy can show later that reading through the public side changed nothing.
    const __ZLVPath original = *record;
    const auto path = ZLVGraphConverter::pathWithMultiplatformPath(record);
    ASSERT_TRUE(path);
    EXPECT_EQ(ZLVGraphConverter::pathWithMultiplatformPath(nullptr), nullptr);
    // Pointers are compared here: the path keeps the very record it was given.
    EXPECT_EQ(path->cppPath(), record);
    EXPECT_EQ(path->walkingDistance(), 12.345678f);
    EXPECT_EQ(path->travelTime(), 44.5f);

    // Each node list back as the engine's nodes: the same lists, so the same route.
    const auto back = [](const ZLVPath::NodeList& nodes) {
        std::vector<__ZLVPathNode> engine;
        for (const auto& node : nodes) {
            // cppLocation() is typed as a plain location, so the cast down must find the path node
            // behind it. A view that had kept only the place would lose the type code, portal
            // group and travel time, and would fail here.
            const auto record = std::dynamic_pointer_cast<__ZLVPathNode>(node->cppLocation());
            EXPECT_TRUE(record);
            // If the cast fails, a default node takes the place. That avoids dereferencing null
            // and keeps the list at its length, so the failure is reported and the test can go on
            // to the comparison.
            engine.push_back(record ? *record : __ZLVPathNode());
        }
        return engine;
    };
    __ZLVPath rebuilt(nullptr);
    rebuilt.setNodes(back(path->nodes()));
    rebuilt.setMetroNodes(back(path->metroNodes()));
    rebuilt.setDirectionalNodes(back(path->directionalNodes()));
    // Directions, distance and time come straight from the original, since only the three node
    // lists went through the public objects. A difference in the comparison below therefore points
    // at the nodes.
    rebuilt.setDirections(original.getDirections());
    rebuilt.setWalkingDistance(original.getWalkingDistance());
    rebuilt.setTravelTime(original.getTravelTime());
    EXPECT_TRUE(rebuilt == original);
    EXPECT_TRUE(*path->cppPath() == original);

    const auto nodes = path->nodes();
    ASSERT_EQ(nodes.size(), 3u);
    // The start node was built from a place alone, so its type code is the engine's own default.
    // It is no portal, and its readable name is "Graph".
    EXPECT_EQ(nodes[0]->typeCode(), "graph-node");
    EXPECT_EQ(nodes[0]->type(), ZLVNodeTypeDefault);
    EXPECT_FALSE(nodes[0]->isPortal());
    EXPECT_EQ(nodes[0]->userFriendlyPortalString(), "Graph");
    EXPECT_EQ(nodes[1]->type(), ZLVNodeTypeLift);
    EXPECT_TRUE(nodes[1]->isPortal());
    EXPECT_EQ(nodes[1]->travelTime(), 29.5);
    EXPECT_EQ(nodes[1]->userFriendlyPortalString(), "Elevator");
    EXPECT_EQ(nodes[2]->location()->cppLocation()->getLevelIndex(), 3);
    // Every read builds new objects, equal to the ones before; a node keeps its own copy.
    const auto again = path->nodes();
    // The first check compares addresses, the second values. Callers must not use the identity of
    // a node object as a key, because the next read of the same path gives another one.
    EXPECT_NE(again[1], nodes[1]);
    EXPECT_TRUE(again[1]->isEqual(*nodes[1]));
    EXPECT_NE(again[1]->cppLocation(), nodes[1]->cppLocation());

    const auto directions = path->directions();
    ASSERT_EQ(directions.size(), 2u);
    EXPECT_EQ(directions[0]->nodeType(), ZLVNodeTypeLift);
    EXPECT_EQ(directions[0]->type(), ZLVPathDirectionTypePortalUp);
    EXPECT_EQ(directions[0]->message(), "Take Elevator up to F3");
    EXPECT_EQ(directions[0]->orientation(), 0.25f);
    // 11.1 has no exact binary form, and the double and the float nearest to it differ, so the
    // expected value is narrowed in the same way. 0.25 and 9.0 are exact and need no cast.
    EXPECT_EQ(directions[0]->distance(), static_cast<float>(11.1));
    EXPECT_EQ(directions[0]->duration(), 9.0f);
    EXPECT_TRUE(directions[0]->location()->isEqual(
        *ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(pathModelAt(46.0001, 14.5, 1)))));
    EXPECT_EQ(directions[1]->type(), ZLVPathDirectionTypeDestination);
    EXPECT_EQ(directions[1]->nodeType(), ZLVNodeTypeDefault);

    // A route without directions has an empty list, not none.
    EXPECT_TRUE(ZLVPath::initWithPath(std::make_shared<__ZLVPath>(nullptr))->directions().empty());
}

TEST(PathModelTest, PathNodesCompareByPlaceTypeTravelTimeAndPortal) {
    const __ZLVPathNode lift(pathModelAt(46.0, 14.5, 1), "lift-node", __ZLVUuid(kPathModelGroup), 30.0);
    const auto view = [](const __ZLVPathNode& node) {
        // Each view gets its own copy of the node, so two equal views are equal by their values
        // and not because they share a record.
        return ZLVPathNode::initWithPathNode(std::make_shared<__ZLVPathNode>(node));
    };
    struct Case {
        const char* change;
        __ZLVPathNode other;
    };
    // Each case changes one argument of the lift above and must be enough on its own to break
    // equality. The default __ZLVUuid turns the portal flag off, and the latitude step of 0.00001
    // degrees is only about one metre on the ground.
    const Case cases[] = {
        {"travel time",
         __ZLVPathNode(pathModelAt(46.0, 14.5, 1), "lift-node", __ZLVUuid(kPathModelGroup), 30.5)},
        {"type code",
         __ZLVPathNode(pathModelAt(46.0, 14.5, 1), "stairs-node", __ZLVUuid(kPathModelGroup), 30.0)},
        {"portal group", __ZLVPathNode(pathModelAt(46.0, 14.5, 1), "lift-node", __ZLVUuid(), 30.0)},
        {"level", __ZLVPathNode(pathModelAt(46.0, 14.5, 2), "lift-node", __ZLVUuid(kPathModelGroup), 30.0)},
        {"latitude",
         __ZLVPathNode(pathModelAt(46.00001, 14.5, 1), "lift-node", __ZLVUuid(kPathModelGroup), 30.0)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(view(lift)->isEqual(*view(c.other))) << c.change;
    }
    // Another portal group of the same portal kind is still a portal: only the flag is compared.
    const __ZLVPathNode otherGroup(pathModelAt(46.0, 14.5, 1), "lift-node",
                                   __ZLVUuid("3b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4"), 30.0);
    EXPECT_TRUE(view(lift)->isEqual(*view(otherGroup)));
    // Equal objects must hash alike, so the hash may not take in the group id that equality
    // ignores.
    EXPECT_EQ(view(lift)->hash(), view(otherGroup)->hash());
    // A path node is no location, and a location no path node, even at the same place.
    const auto place = ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(lift.getLocation()));
    EXPECT_FALSE(view(lift)->isEqual(*place));
    EXPECT_FALSE(place->isEqual(*view(lift)));
    EXPECT_EQ(ZLVPathNode::initWithPathNode(nullptr), nullptr);
}

TEST(PathModelTest, ADirectionPrintsItsPlaceWithTwoDecimalsThenItsMessage) {
    // 41.0123 prints as 41.01 and 29.5 as 29.50: digits are cut to two places and padded up to
    // two.
    const auto direction = ZLVPathDirection::initWithLocation(
        ZLVLocation::initWithLocation(std::make_shared<__ZLVLocation>(pathModelAt(41.0123, 29.5, 0))),
        ZLVNodeTypeDefault, ZLVPathDirectionTypeTurnLeft, "Turn Left", 0.0f, 5.0f, 4.0f);
    EXPECT_EQ(direction->description(), "Direction at <41.01, 29.50> (with message: Turn Left)");
    // A direction without a location is still made, and its description prints zeros in place of
    // the missing coordinates.
    EXPECT_EQ(ZLVPathDirection::initWithLocation(nullptr, ZLVNodeTypeDefault, ZLVPathDirectionTypeDestination,
                                                 "Destination", 0.0f, 0.0f, 0.0f)
                  ->description(),
              "Direction at <0.00, 0.00> (with message: Destination)");
}

TEST(GraphNodeModelTest, PortalViewsReadTheContentsPortalValues) {
    struct Case {
        const char* properties;
        int32_t travelTime;
    };
    // The fraction is dropped toward zero: 29.9 gives 29 where rounding would give 30, and -0.5
    // gives 0 where rounding down would give -1. Converting a double outside the int32_t range is
    // undefined in C++, so 1e300 has to be caught before the cast.
    const Case cases[] = {
        {R"(, "travelTime": 29.9)", 29},
        {R"(, "travelTime": -0.5)", 0},
        {R"(, "travelTime": 45)", 45},
        {"", ZLV::kUnset},                         // none in the content
        {R"(, "travelTime": 1e300)", ZLV::kUnset}, // no int32_t holds it
    };
    for (const Case& c : cases) {
        const auto portal = ZLVPortalNode::initWithGraphNode(pathModelGraphNode("lift-node", c.properties));
        ASSERT_TRUE(portal);
        EXPECT_EQ(portal->travelTime(), c.travelTime) << c.properties;
    }

    const auto record = pathModelGraphNode(
        "service-lift-node", std::string(R"(, "portalGroupId": ")") + kPathModelGroup +
                                 R"(", "travelTime": 30, "isAccessible": true, "isComfortable": false)");
    // Three views of different classes are put over one record, so the checks below can tell a
    // shared record from a copy, and the portal classes from the plain one.
    const auto portal = ZLVPortalNode::initWithGraphNode(record);
    const auto plain = ZLVGraphNode::initWithGraphNode(record);
    const auto inter = ZLVInterBuildingPortalNode::initWithGraphNode(record);
    ASSERT_TRUE(portal && plain && inter);
    EXPECT_TRUE(portal->isPortalType());
    EXPECT_EQ(portal->type(), ZLVNodeTypeServiceLift);
    EXPECT_EQ(portal->userFriendlyPortalString(), "Elevator");
    EXPECT_TRUE(portal->isAccessible());
    EXPECT_FALSE(portal->isComfortable());
    // Every view answers the same record, through its own accessor and its bases'.
    EXPECT_EQ(inter->cppGraphNode(), record);
    EXPECT_EQ(static_cast<const ZLVPortalNode&>(*inter).cppGraphNode(), record);
    EXPECT_EQ(static_cast<const ZLVGraphNode&>(*inter).cppGraphNode(), record);
    EXPECT_EQ(inter->cppLocation().get(), record.get());
    // The portal values take no part in equality: every view of one record is equal to the others.
    EXPECT_TRUE(portal->isEqual(*plain));
    EXPECT_TRUE(plain->isEqual(*inter));
    EXPECT_EQ(portal->hash(), plain->hash());

    // This node has no portalGroupId and is expected not to be a portal type, yet it still gets a
    // readable name, which follows from its type code.
    const auto escalator = ZLVGraphNode::initWithGraphNode(pathModelGraphNode("escalator-node", ""));
    EXPECT_FALSE(escalator->isPortalType());
    EXPECT_EQ(escalator->userFriendlyPortalString(), "Escalator");
    EXPECT_FALSE(escalator->isEqual(*plain));
    EXPECT_EQ(ZLVGraphNode::initWithGraphNode(pathModelGraphNode("travelator-node", ""))
                  ->userFriendlyPortalString(),
              "Moving Walkway");
    // A feature over the same record is not a graph node.
    EXPECT_FALSE(plain->isEqual(*ZLVFeature::initWithFeature(std::shared_ptr<__ZLVFeature>(record))));
    // Each of the three factories answers null for a null record, so a caller has to test the
    // result before using it. The live direction model below behaves differently.
    EXPECT_EQ(ZLVGraphNode::initWithGraphNode(nullptr), nullptr);
    EXPECT_EQ(ZLVPortalNode::initWithGraphNode(nullptr), nullptr);
    EXPECT_EQ(ZLVInterBuildingPortalNode::initWithGraphNode(nullptr), nullptr);
}

TEST(LiveDirectionModelTest, AnInstructionReadsItsRecordAndItsTransition) {
    const __ZLVPathDirection direction(pathModelAt(46.0, 14.5, 1), "escalator-node", 8, "Take Escalator up",
                                       10, 0.0, 12.0, 10.0);
    // The record holds its own message, message type, type code, distance and time beside the
    // direction. Distance 12.0 and time 10.0 differ, so a swap of the two would show.
    const auto portal = ZLVLiveDirection::initWithLiveDirection(std::make_shared<__ZLVLiveDirection>(
        2, "Take Escalator up", 10, false, "escalator-node", 12.0, 10.0, direction));
    EXPECT_EQ(portal->type(), ZLVLiveDirectionTypePortal);
    EXPECT_EQ(portal->message(), "Take Escalator up");
    EXPECT_EQ(portal->messageType(), 10);
    EXPECT_EQ(portal->distance(), 12.0);
    EXPECT_EQ(portal->time(), 10.0);
    EXPECT_FALSE(portal->shouldDisplayDistance());
    EXPECT_EQ(portal->transitionType(), ZLVNodeTypeEscalator);
    // The record keeps the route's direction it belongs to.
    EXPECT_TRUE(portal->cppLiveDirection()->getDirection() == direction);

    // Type 7 lies beyond 4 and message type 21 beyond 19, so both read as 0, which for the type is
    // KeepWalking. The direction still says "escalator-node", but the record's own type code is
    // empty and the transition is the default: it is read from the record, not from the direction.
    const auto walking = ZLVLiveDirection::initWithLiveDirection(
        std::make_shared<__ZLVLiveDirection>(7, "Follow the line", 21, true, "", 40.0, 33.0, direction));
    EXPECT_EQ(walking->type(), ZLVLiveDirectionTypeKeepWalking);
    EXPECT_EQ(walking->messageType(), 0);
    EXPECT_TRUE(walking->shouldDisplayDistance());
    EXPECT_EQ(walking->transitionType(), ZLVNodeTypeDefault);

    // An instruction over no record is still made, and reads as the default one.
    const auto empty = ZLVLiveDirection::initWithLiveDirection(nullptr);
    ASSERT_TRUE(empty);
    // The object itself is never null here, so testing it does not tell whether a record exists;
    // cppLiveDirection() does.
    EXPECT_EQ(empty->cppLiveDirection(), nullptr);
    EXPECT_EQ(empty->type(), ZLVLiveDirectionTypeKeepWalking);
    EXPECT_EQ(empty->message(), "");
    EXPECT_EQ(empty->transitionType(), ZLVNodeTypeDefault);
}

} // namespace
