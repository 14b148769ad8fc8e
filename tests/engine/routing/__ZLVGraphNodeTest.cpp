// Graph nodes: edges and portal links read from GeoJSON, the portal attributes, display names, the
// GeoJSON and text forms and the stored form.
#include "engine/routing/__ZLVGraphNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "support/LogCapture.h"

namespace {

const char* kA = "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4";
const char* kB = "1b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4";
const char* kGroup = "2b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4";

std::string nodeJson(const std::string& properties, const char* typeCode = "lift-node") {
    return std::string(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "9b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": ")") +
           typeCode + R"(", "sid": 12, "bid": 3, "lvl": 1)" + properties + "}}";
}

__ZLVGraphNode node(const std::string& properties, const char* typeCode = "lift-node") {
    const std::string text = nodeJson(properties, typeCode);
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return __ZLVGraphNode(document.root());
}

struct VerboseLogging {
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

TEST(GraphNodeTest, NeighboursFromTheProperties) {
    const struct {
        const char* name;
        std::string properties;
        std::vector<__ZLVGraphNeighbor> expected;
        const char* logged;
    } cases[] = {
        {"two edges",
         std::string(R"(, "neighbors": [{"fid": ")") + kA + R"(", "speed": 0.5}, {"fid": ")" + kB + R"("}])",
         {{__ZLVUuid(kA), 0.5}, {__ZLVUuid(kB), 1.0}},
         nullptr},
        {"duplicates kept",
         std::string(R"(, "neighbors": [{"fid": ")") + kA + R"("}, {"fid": ")" + kA + R"("}])",
         {{__ZLVUuid(kA), 1.0}, {__ZLVUuid(kA), 1.0}},
         nullptr},
        {"names trimmed, any case",
         std::string(R"(, " NEIGHBORS ": [{" FID ": ")") + kA + R"(", "Speed": 2}])",
         {{__ZLVUuid(kA), 2.0}},
         nullptr},
        {"speed as text",
         std::string(R"(, "neighbors": [{"fid": ")") + kA + R"(", "speed": "2"}])",
         {{__ZLVUuid(kA), 1.0}},
         "is not a json number"},
        {"no fid", R"(, "neighbors": [{"speed": 2}])", {}, "Graph node neighbor is invalid, won't add"},
        {"null fid", R"(, "neighbors": [{"fid": null}])", {}, "Graph node neighbor is invalid, won't add"},
        {"not an array", R"(, "neighbors": {"fid": "x"})", {}, "neighbors is not a JSON array"},
        {"item not an object", R"(, "neighbors": [3])", {}, "neighbors item is not a JSON object"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const __ZLVGraphNode read = node(c.properties);
        EXPECT_EQ(read.getNeighbors(), c.expected) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        }
    }
    VerboseLogging verbose;
    LogCapture log;
    const __ZLVGraphNode extra = node(std::string(R"(, "neighbors": [{"fid": ")") + kA + R"(", "cost": 3}])");
    EXPECT_EQ(extra.getNeighbors().size(), 1u);
    EXPECT_TRUE(log.contains("Unrecognized key 'cost' in neighbors JSON"));
}

TEST(GraphNodeTest, PortalNeighboursAndAttributes) {
    LogCapture log;
    const __ZLVGraphNode portal =
        node(std::string(R"(, "portalGroupId": ")") + kGroup + R"(", "travelTime": 12.5, "isAccessible": 1,
             "isComfortable": false, "portalNeighbors": [{"fid": ")" +
             kA + R"("}, {"fid": ")" + kA + R"("}, {"fid": ")" + kB + R"("}, {}])");
    EXPECT_EQ(portal.getPortalNeighbors(), (std::unordered_set<__ZLVUuid>{__ZLVUuid(kA), __ZLVUuid(kB)}));
    EXPECT_TRUE(log.contains("Portal neighbor is invalid, won't add"));
    EXPECT_TRUE(portal.isPortalType());
    EXPECT_EQ(portal.getPortalGroupId(), __ZLVUuid(kGroup));
    EXPECT_DOUBLE_EQ(portal.getTravelTime(), 12.5);
    EXPECT_TRUE(portal.isAccessible());
    EXPECT_FALSE(portal.isComfortable());

    for (const char* group : {R"(, "portalGroupId": null)", R"(, "portalGroupId": "")", ""}) {
        const __ZLVGraphNode plain = node(group);
        EXPECT_FALSE(plain.isPortalType()) << group;
        EXPECT_EQ(plain.getTravelTime(), ZLV::kUnsetReal);
        EXPECT_FALSE(plain.isAccessible());
    }
    EXPECT_TRUE(node(R"(, "isComfortable": true)").isComfortable());
    EXPECT_FALSE(node(R"(, "isComfortable": 2)").isComfortable());
    EXPECT_EQ(node(R"(, "travelTime": "12")").getTravelTime(), ZLV::kUnsetReal);
}

TEST(GraphNodeTest, RefusedNodes) {
    const struct {
        const char* name;
        std::string properties;
    } cases[] = {
        {"portal group not an identifier", R"(, "portalGroupId": "lift-7")"},
        {"edge fid not an identifier", R"(, "neighbors": [{"fid": "x"}])"},
        {"edge fid a number", R"(, "neighbors": [{"fid": 7}])"},
        {"portal fid not an identifier", R"(, "portalNeighbors": [{"fid": "x"}])"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_THROW(node(c.properties), __ZLVJsonDataError) << c.name;
    }
    LogCapture log;
    EXPECT_THROW(node(R"(, "portalGroupId": "lift-7")"), __ZLVJsonDataError);
    EXPECT_TRUE(
        log.contains("Property portalGroupId of lift-node (value= \"lift-7\") failed validation: is set but "
                     "is not valid UUID"));
}

TEST(GraphNodeTest, PortalDisplayNames) {
    const struct {
        const char* type;
        const char* name;
        bool interBuilding;
    } cases[] = {
        {"lift-node", "Elevator", false},
        {"service-lift-node", "Elevator", false},
        {"skewed-elevator", "Elevator", false},
        {"rotational-stairs-node", "Stairs", false},
        {"angular stairs", "Stairs", false},
        {"travelator-node", "Moving Walkway", false},
        {"moving-band-node", "Moving Walkway", false},
        {"inter-building-portal-node", "Inter-Building Portal", true},
        {"Inter-Facility-Portal", "Inter-Building Portal", true},
        {"escalator-node", "Escalator", false},
        {"train-node", "Train", true},
        {"shuttle-node", "Shuttle", true},
        {"metro", "Metro", true},
        {"bridge-node", "Bridge", true},
        {"border-control-node", "Border Control", false},
        {"Lift-Node", "Lift Node", false}, // "-node" is removed only in lower case
    };
    for (const auto& c : cases) {
        EXPECT_EQ(__ZLVGraphNode::getUserFriendlyPortalString(c.type), c.name) << c.type;
        EXPECT_EQ(node("", c.type).isInterBuildingPortal(), c.interBuilding) << c.type;
    }
}

TEST(GraphNodeTest, GeoJsonWritesTheListsAndReadsBack) {
    const __ZLVGraphNode plain = node(R"(, "portalNeighbors": [{"fid": ")" + std::string(kA) + R"("}])");
    const nlohmann::json plainJson = plain.toJson();
    EXPECT_EQ(plainJson["properties"]["neighbors"], nlohmann::json::array());
    // Not a portal: the stored property stays as the content gave it, the set is not written.
    EXPECT_EQ(plainJson["properties"]["portalNeighbors"],
              nlohmann::json::parse(R"([{"fid": ")" + std::string(kA) + R"("}])"));

    const __ZLVGraphNode portal =
        node(std::string(R"(, "portalGroupId": ")") + kGroup + R"(", "neighbors": [{"fid": ")" + kA +
             R"(", "speed": 0.25}], "portalNeighbors": [{"fid": ")" + kB + R"(", "x": 1}])");
    const nlohmann::json json = portal.toJson();
    EXPECT_EQ(json["properties"]["neighbors"],
              nlohmann::json::parse(R"([{"fid": ")" + std::string(kA) + R"(", "speed": 0.25}])"));
    EXPECT_EQ(json["properties"]["portalNeighbors"],
              nlohmann::json::parse(R"([{"fid": ")" + std::string(kB) + R"("}])"));
    EXPECT_FALSE(json["properties"].contains("speed"));

    const std::string text = json.dump();
    const JsonDocument document(text);
    ASSERT_TRUE(document.ok());
    const __ZLVGraphNode back(document.root());
    EXPECT_EQ(back.getNeighbors(), portal.getNeighbors());
    EXPECT_EQ(back.getPortalNeighbors(), portal.getPortalNeighbors());
    EXPECT_EQ(back.getPortalGroupId(), portal.getPortalGroupId());
    EXPECT_EQ(back.getLocation(), portal.getLocation());
}

TEST(GraphNodeTest, TextForm) {
    const __ZLVGraphNode read =
        node(std::string(R"(, "neighbors": [{"fid": ")") + kA + R"(", "speed": 1.5}])");
    const std::string text = read.toString();
    const std::string prefix = std::string("{__ZLVGraphNode: neighbors=[{__ZLVGraphNeighbor: fid=") + kA +
                               ", speed=1.5}], portalNeighbors=[],  / {__ZLVFeature: ";
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(text.back(), '}');
}

TEST(GraphNodeTest, StoredFormRoundTrips) {
    const auto portal = std::make_shared<__ZLVGraphNode>(node(
        std::string(R"(, "portalGroupId": ")") + kGroup + R"(", "neighbors": [{"fid": ")" + kA +
        R"(", "speed": 0.25}, {"fid": ")" + kB + R"("}], "portalNeighbors": [{"fid": ")" + kB + R"("}])"));
    for (const auto& written :
         {portal, std::make_shared<__ZLVGraphNode>(node("")), std::make_shared<__ZLVGraphNode>()}) {
        std::stringstream stream;
        ASSERT_TRUE(ZLV::serialize(stream, written));
        std::shared_ptr<__ZLVGraphNode> back;
        ASSERT_TRUE(ZLV::deserialize(stream, back));
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == *written);
    }
    EXPECT_FALSE(*portal == node(""));

    // In a site graph, nodes compare with their edges.
    __ZLVSiteGraph graph(12);
    graph.addNode(portal);
    std::stringstream stream;
    ASSERT_TRUE(graph.serialization(__ZLVSerializationOperation::Serialize, stream));
    __ZLVSiteGraph back;
    ASSERT_TRUE(back.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(back, graph);
    EXPECT_EQ(back.getNodes().at(portal->getFid())->getNeighbors().size(), 2u);

    // A damaged edge list fails the node.
    std::stringstream nodeStream;
    portal->serialization(__ZLVSerializationOperation::Serialize, nodeStream);
    std::string bytes = nodeStream.str();
    bytes.resize(bytes.size() - 40);
    LogCapture log;
    std::stringstream cut(bytes);
    __ZLVGraphNode partial;
    EXPECT_FALSE(partial.serialization(__ZLVSerializationOperation::Deserialize, cut));
    EXPECT_TRUE(log.contains("Failed to de-serialize _"));
}

} // namespace
