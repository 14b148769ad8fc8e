/*
 * Checks how a site graph holds, compares and stores its nodes, with nodes parsed from small
 * GeoJSON texts. The helper node() makes one shared node and graph() gathers several into a graph
 * of site 12. The stored-form tests send a graph through bytes and compare what comes back with
 * what was written. graphBytes() writes the same record by hand, so a test can place entries in
 * the node map that do not come through addNode.
 */
#include "engine/model/__ZLVSiteGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "RecordBytes.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "support/LogCapture.h"

namespace {

// The fid and type code are pasted into the JSON without escaping, so they must not hold quotes or
// backslashes. std::to_string prints six decimals (14.5 becomes 14.500000), so longitudes that
// differ only beyond the sixth decimal give the same node text.
std::shared_ptr<__ZLVGraphNode> node(const std::string& fid, double longitude,
                                     const std::string& typeCode = "graph-node") {
    const std::string text = R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [)" +
                             std::to_string(longitude) + R"(, 46.05]}, "properties": {"fid": ")" + fid +
                             R"(", "typeCode": ")" + typeCode + R"(", "sid": 12, "bid": 3, "lvl": 0,
                             "neighbors": [{"fid": "00000000-0000-4000-8000-000000000002", "speed": 1.0}]}})";
    const JsonDocument document(text);
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile in a
    // function that returns a pointer.
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVGraphNode>(document.root());
}

const std::string kFirst = "00000000-0000-4000-8000-000000000001";
const std::string kSecond = "00000000-0000-4000-8000-000000000002";
const std::string kThird = "00000000-0000-4000-8000-000000000003";

// Graphs built from the same pointers share their nodes, so a test that needs separate but equal
// nodes has to call node() again.
__ZLVSiteGraph graph(const std::vector<std::shared_ptr<__ZLVGraphNode>>& nodes) {
    __ZLVSiteGraph made(12);
    for (const auto& added : nodes) {
        EXPECT_TRUE(made.addNode(added));
    }
    return made;
}

TEST(SiteGraphTest, NodesAndValidity) {
    __ZLVSiteGraph empty(12);
    EXPECT_FALSE(empty.addNode(nullptr));
    EXPECT_TRUE(empty.getNodes().empty());
    EXPECT_FALSE(empty.isValid()) << "no nodes";

    __ZLVSiteGraph site(12);
    const auto first = node(kFirst, 14.5);
    // Same fid as the first node but another longitude and type, so the two collide on the key
    // while still being told apart.
    const auto replacement = node(kFirst, 14.6, "lift-node");
    EXPECT_TRUE(site.addNode(first));
    EXPECT_TRUE(site.addNode(node(kSecond, 14.7)));
    EXPECT_TRUE(site.addNode(replacement));
    // Three successful adds leave two entries, because the replacement took the place of the first
    // node instead of being refused.
    ASSERT_EQ(site.getNodes().size(), 2u);
    EXPECT_EQ(site.getNodes().at(__ZLVUuid(kFirst)), replacement) << "the later node stays";
    EXPECT_TRUE(site.isValid());

    __ZLVSiteGraph global;
    // The node is added so that the graph is not empty and the site identifier is what remains for
    // isValid to reject.
    global.addNode(first);
    EXPECT_EQ(global.getSiteId(), -999999);
    EXPECT_FALSE(global.isValid()) << "no site";
}

TEST(SiteGraphTest, EqualityDoesNotDependOnInsertionOrder) {
    const auto a = node(kFirst, 14.5);
    const auto b = node(kSecond, 14.6);
    const auto c = node(kThird, 14.7);
    const __ZLVSiteGraph forward = graph({a, b, c});
    EXPECT_TRUE(forward == graph({c, b, a}));
    // These nodes are new objects, so the graphs can be equal only if nodes are compared by
    // content and not by address.
    EXPECT_TRUE(forward == graph({node(kSecond, 14.6), node(kThird, 14.7), node(kFirst, 14.5)}))
        << "equal copies";
    EXPECT_FALSE(forward == graph({a, b})) << "a node fewer";
    // The keys are the same three as in the forward graph. Only the third longitude differs, 14.8
    // against 14.7, so comparing keys alone would not be enough.
    EXPECT_FALSE(forward == graph({a, b, node(kThird, 14.8)})) << "a node elsewhere";
    __ZLVSiteGraph otherSite(13);
    for (const auto& added : {a, b, c}) {
        otherSite.addNode(added);
    }
    EXPECT_FALSE(forward == otherSite);
}

TEST(SiteGraphTest, StoredForm) {
    const __ZLVSiteGraph written =
        graph({node(kFirst, 14.5), node(kSecond, 14.6, "lift-node"), node(kThird, 14.7)});
    const std::shared_ptr<__ZLVSiteGraph> back =
        ZLV::deserializationFactory<__ZLVSiteGraph>(__ZLVSerializedType::SiteGraph);
    ASSERT_TRUE(back);
    // The factory hands out a graph without a site, so the 12 found after the read must have come
    // from the bytes.
    EXPECT_EQ(back->getSiteId(), -999999);
    ASSERT_TRUE(record_bytes::read(record_bytes::write(written), *back));
    EXPECT_TRUE(*back == written);
    EXPECT_EQ(back->getNodes().at(__ZLVUuid(kSecond))->getTypeCode(), "lift-node");
    EXPECT_EQ(back->getNodes().at(__ZLVUuid(kSecond))->getProperty("neighbors").getType(), __ZLVValue::Array);

    // The cache keeps a graph as a plain pointer of code 14.
    std::stringstream stream;
    __ZLVSiteGraph* pointer = new __ZLVSiteGraph(written);
    ASSERT_TRUE(ZLV::serialize(stream, pointer));
    // The written copy is gone before the read starts. The read allocates a graph of its own,
    // which the caller must delete.
    delete pointer;
    __ZLVSiteGraph* read = nullptr;
    ASSERT_TRUE(ZLV::deserialize(stream, read));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == written);
    delete read;
}

// The bytes a graph would have if its node map held `nodes` (a map of the same stored form).
template <class Node>
std::string graphBytes(int32_t siteId, const std::unordered_map<__ZLVUuid, std::shared_ptr<Node>>& nodes) {
    // The order is fixed: version word, site identifier, then the node map. The Node type decides
    // which class code the entries are stored with.
    std::stringstream stream;
    const uint32_t word = ZLV::versionWord("__ZLVSiteGraph", 8);
    stream.write(reinterpret_cast<const char*>(&word), 4);
    ZLV::serialization(__ZLVSerializationOperation::Serialize, stream, siteId);
    ZLV::serialize(stream, nodes);
    return stream.str();
}

TEST(SiteGraphTest, NodeOfAnotherClassFailsTheRead) {
    const auto graphNode = node(kFirst, 14.5);
    // Shows first that the hand-written bytes equal the real ones, so the failure below comes from
    // the entry and not from the layout. A single node is used because an unordered map with more
    // entries has no fixed order.
    EXPECT_EQ(graphBytes<__ZLVGraphNode>(12, {{__ZLVUuid(kFirst), graphNode}}),
              record_bytes::write(graph({graphNode})));

    // A plain feature (code 62) where a graph node belongs.
    const auto feature = std::make_shared<__ZLVFeature>(*graphNode);
    // The capture has to exist before the read, as the messages are logged while the read fails.
    LogCapture log;
    __ZLVSiteGraph back;
    EXPECT_FALSE(record_bytes::read(graphBytes<__ZLVFeature>(12, {{__ZLVUuid(kFirst), feature}}), back));
    EXPECT_TRUE(log.contains("Serialization failed at map element"));
    EXPECT_TRUE(log.contains("Failed to de-serialize _nodes"));
    EXPECT_TRUE(back.getNodes().empty());
}

TEST(SiteGraphTest, EmptyNodeEntriesAreNeverFollowed) {
    // Only a stream can bring an empty entry: addNode refuses one.
    const auto a = node(kFirst, 14.5);
    const std::string withEmpty =
        graphBytes<__ZLVGraphNode>(12, {{__ZLVUuid(kFirst), a}, {__ZLVUuid(kSecond), nullptr}});
    __ZLVSiteGraph first;
    __ZLVSiteGraph second;
    ASSERT_TRUE(record_bytes::read(withEmpty, first));
    ASSERT_TRUE(record_bytes::read(withEmpty, second));
    ASSERT_EQ(first.getNodes().size(), 2u);
    EXPECT_EQ(first.getNodes().at(__ZLVUuid(kSecond)), nullptr);
    // Two empty entries under the same key count as equal.
    EXPECT_TRUE(first == second);

    const __ZLVSiteGraph full = graph({a, node(kSecond, 14.6)});
    // Compared both ways round, because the empty entry is once on the left and once on the right,
    // and neither side may be followed unchecked.
    EXPECT_FALSE(first == full);
    EXPECT_FALSE(full == first);
    // Written again, the empty entry keeps its place.
    __ZLVSiteGraph again;
    ASSERT_TRUE(record_bytes::read(record_bytes::write(first), again));
    EXPECT_TRUE(again == first);
}

} // namespace
