#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "support/LogCapture.h"

namespace {

std::string node(int n, int site, int neighbour) {
    return contentFeature(n, "corridor-node", kContentPoint,
                          contentPlace(site) + R"(, "neighbors": [{"fid": ")" + contentFid(neighbour) +
                              R"("}])");
}

} // namespace

TEST(JsonToGraphConverterTest, NodesGroupedBySiteTheLaterDuplicateKept) {
    const std::string text = R"({"result": {"type": "FeatureCollection", "features": [)" + node(1, 1, 2) +
                             "," + node(2, 1, 1) + "," + node(1, 1, 3) + "," + node(7, 2, 8) + "," +
                             contentFeature(9, "corridor-node", "null", contentPlace(1)) + "]}}";
    LogCapture log;
    __ZLVJsonToGraphConverter converter;
    ASSERT_TRUE(converter.convertJson(text, 1));
    const auto graphs = converter.getSiteGraphs();
    ASSERT_EQ(graphs.size(), 2u);
    const auto site1 = graphs.at(1)->getNodes();
    EXPECT_EQ(graphs.at(1)->getSiteId(), 1);
    ASSERT_EQ(site1.size(), 2u);
    const auto& duplicate = site1.at(__ZLVUuid::fromString(contentFid(1)));
    ASSERT_EQ(duplicate->getNeighbors().size(), 1u);
    EXPECT_EQ(duplicate->getNeighbors()[0].getFid(), __ZLVUuid::fromString(contentFid(3)));
    EXPECT_EQ(graphs.at(2)->getNodes().size(), 1u);
    EXPECT_EQ(graphs.at(2)->getSiteId(), 2);
    EXPECT_TRUE(log.contains("An exception occurred while parsing graph node: "));

    EXPECT_TRUE(converter.reset());
    EXPECT_TRUE(converter.getSiteGraphs().empty());
}

TEST(JsonToGraphConverterTest, CollectionShapes) {
    struct Case {
        const char* text;
        bool ok;
        const char* line;
    };
    const Case cases[] = {
        {"{}", false, "Features list not found while parsing graph json"},
        {R"({"type": "FeatureCollection", "crs": {}})", false,
         "Features list not found while parsing graph json"},
        {R"({"features": "none"})", false, "Invalid json format, features is not a json array"},
        {R"({"type": "Feature"})", false, "Unexpected geojson type Feature"},
        {"null", false, "'body' is not a JSON object"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        __ZLVJsonToGraphConverter converter;
        EXPECT_EQ(converter.convertJson(c.text, 1), c.ok) << c.text;
        EXPECT_TRUE(converter.getSiteGraphs().empty()) << c.text;
        EXPECT_TRUE(log.contains(c.line)) << c.text;
    }
}

TEST(JsonToGraphConverterTest, SampleMallGraphReadsWithoutAWarning) {
    LogCapture log;
    __ZLVJsonToGraphConverter converter;
    ASSERT_TRUE(converter.convertJson(sampleSiteDocument("1/graphs.json"), 1));
    EXPECT_TRUE(warningsIn(log).empty()) << warningsIn(log).front();
    const auto graphs = converter.getSiteGraphs();
    ASSERT_EQ(graphs.size(), 1u);
    const auto nodes = graphs.at(1)->getNodes();
    EXPECT_GT(nodes.size(), 500u);
    // Links are listed in both nodes, and every link names a node of the graph.
    size_t portals = 0;
    for (const auto& [fid, graphNode] : nodes) {
        for (const auto& neighbour : graphNode->getNeighbors()) {
            ASSERT_EQ(nodes.count(neighbour.getFid()), 1u);
            const auto& back = nodes.at(neighbour.getFid())->getNeighbors();
            EXPECT_TRUE(
                std::any_of(back.begin(), back.end(), [&](const auto& n) { return n.getFid() == fid; }));
        }
        portals += graphNode->isPortalType() ? 1 : 0;
    }
    EXPECT_GT(portals, 0u);
}
