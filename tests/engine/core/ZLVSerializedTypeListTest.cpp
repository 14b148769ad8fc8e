// The stored forms of every registered record class, pinned: a cache written by one build of the engine
// must read back in the next, so a changed version word, a changed type code or fields stored in
// another order must fail here, not on a user's device.
#include "engine/core/ZLVSerializedTypeRegistry.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVValue.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVFeature.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeoLineString.h"
#include "engine/model/__ZLVGeoMultiLineString.h"
#include "engine/model/__ZLVGeoMultiPoint.h"
#include "engine/model/__ZLVGeoMultiPolygon.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeometryCollection.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVObstacle.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/routing/__ZLVGraphNode.h"
#include "support/LogCapture.h"
#include "support/SerializationTestRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using T = __ZLVSerializedType;

std::string toHex(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// What a row pins: long forms (whole configurations) by their length and MD5 digest, the others byte
// for byte.
std::string pinned(const std::string& bytes) {
    constexpr size_t kLongestPinnedByteForByte = 1024;
    return bytes.size() <= kLongestPinnedByteForByte
               ? toHex(bytes)
               : std::to_string(bytes.size()) + " bytes, md5 " + ZLV::md5Hex(bytes);
}

template <class Record> std::string written(Record& record) {
    std::stringstream stream;
    EXPECT_TRUE(record.serialization(__ZLVSerializationOperation::Serialize, stream));
    return stream.str();
}

// The outcome of one row: the stored form of the populated instance and what reading it back showed.
struct Outcome {
    std::string bytes;
    int32_t reportedCode = 0;
    bool readBack = false;
    bool readBackEqual = false;
    std::string rewritten;
};

struct StoredForm {
    std::string className; // the class-name text of its version word
    uint32_t constant;     // the class constant of its version word
    T code;
    std::function<Outcome()> run;
    std::string golden; // pinned(bytes), derived once from a reviewed build
};

JsonValue parsed(const std::string& text, std::vector<std::unique_ptr<JsonDocument>>& keep) {
    keep.push_back(std::make_unique<JsonDocument>(text));
    EXPECT_TRUE(keep.back()->ok()) << text;
    return keep.back()->root();
}

// A row for `Record`: `populate` makes the instance; the empty one it is read into comes from the
// factory of `code`, or is default-made where the code makes nothing.
template <class Record>
StoredForm form(std::string className, uint32_t constant, T code,
                std::function<std::shared_ptr<Record>()> populate, std::string golden) {
    auto run = [code, populate] {
        Outcome outcome;
        const std::shared_ptr<Record> record = populate();
        outcome.bytes = written(*record);
        outcome.reportedCode = ZLV::serialization_detail::serializedTypeOf(*record);
        std::shared_ptr<Record> fresh = ZLV::deserializationFactory<Record>(code);
        if (!fresh) {
            fresh = std::make_shared<Record>();
        }
        std::stringstream stream(outcome.bytes);
        outcome.readBack = fresh->serialization(__ZLVSerializationOperation::Deserialize, stream) &&
                           stream.peek() == std::char_traits<char>::eof();
        outcome.readBackEqual = ZLV::serializedTypeIsEqual(code, static_cast<const void*>(record.get()),
                                                           static_cast<const void*>(fresh.get()));
        outcome.rewritten = written(*fresh);
        return outcome;
    };
    return {std::move(className), constant, code, run, std::move(golden)};
}

std::vector<std::unique_ptr<JsonDocument>> gDocuments;

JsonValue json(const std::string& text) {
    return parsed(text, gDocuments);
}

__ZLVGeoPolygon outline() {
    return *std::dynamic_pointer_cast<__ZLVGeoPolygon>(__ZLVGeometry::fromJson(
        R"({"type": "Polygon", "coordinates": [[[14.5, 46.05], [14.501, 46.05], [14.501, 46.051], [14.5, 46.05]]]})"));
}

std::shared_ptr<__ZLVGeometry> geometry(const std::string& text) {
    return __ZLVGeometry::fromJson(text);
}

template <class Geometry> std::function<std::shared_ptr<Geometry>()> geometryOf(std::string text) {
    return [text] { return std::dynamic_pointer_cast<Geometry>(geometry(text)); };
}

std::shared_ptr<__ZLVLevel> level() {
    auto made = std::make_shared<__ZLVLevel>(2, "L2", "Second floor", nullptr, "Shops and food");
    made->setGeometry(outline());
    return made;
}

std::shared_ptr<__ZLVBuilding> building() {
    auto made = std::make_shared<__ZLVBuilding>(3, "B-3", "North wing", nullptr);
    made->addLevel(level());
    made->setGeometry(outline());
    made->setExtraData({{"architect", "A"}, {"opened", "1999"}});
    made->setUtcTimeOffsetSeconds(3600);
    return made;
}

const char* const kFeatureText =
    R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "shop", "eid": "E-1",
        "sid": 12, "bid": 3, "lvl": 2, "title": "Bakery", "rank": 4}})";

std::shared_ptr<__ZLVGraphNode> graphNode(const std::string& fid) {
    return std::make_shared<__ZLVGraphNode>(json(
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]}, "properties": {"fid": ")" +
        fid + R"(", "typeCode": "graph-node", "sid": 12, "bid": 3, "lvl": 0,
        "neighbors": [{"fid": "00000000-0000-4000-8000-000000000002", "speed": 1.5}]}})"));
}

// One row per registered record class with a stored form. A new record class joins here: run the test
// once with an empty golden text, review the printed form and check it in.
std::vector<StoredForm> storedForms() {
    return {
        form<__ZLVMappedBeacon>(
            "__ZLVMappedBeacon", 5, T::MappedBeacon,
            [] {
                return std::make_shared<__ZLVMappedBeacon>(json(
                    R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "0b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "beacon", "sid": 12, "bid": 3,
        "lvl": 1, "uuid": "f7826da6-4fa2-4e98-8024-bc5b71e0893e", "major": 100, "minor": 7, "isEnabled": false}})"));
            },
            ""),
        form<__ZLVGraphNode>(
            "__ZLVGraphNode", 6, T::GraphNode,
            [] { return graphNode("00000000-0000-4000-8000-000000000001"); }, ""),
        form<__ZLVSiteGraph>(
            "__ZLVSiteGraph", 8, T::SiteGraph,
            [] {
                auto made = std::make_shared<__ZLVSiteGraph>(12);
                made->addNode(graphNode("00000000-0000-4000-8000-000000000001"));
                return made;
            },
            ""),
        form<__ZLVValue>(
            "__ZLVValue", 2, T::Value,
            [] {
                return std::make_shared<__ZLVValue>(
                    json(R"({"list": [1, 2.5, "x", true, null], "text": "y"})"));
            },
            ""),
        form<__ZLVConfigurationSection>(
            "__ZLVConfigurationSection", 7, T::ConfigurationSection,
            [] {
                auto made = std::make_shared<__ZLVConfigurationSection>("Sample", true);
                made->addInteger(0, "count", "How many", true, 3);
                made->addFloat(1, "period", "Seconds", true, 1.5);
                made->addString(2, "name", "A name", true, "abc", {"Private"});
                made->addBoolean(3, "isEnabled", "Switch", false, false);
                made->addStringList(4, "uuids", "Identifiers", true);
                made->addItemAlias("enabled", 3);
                made->setInteger("count", 11, false);
                return made;
            },
            ""),
        form<__ZLVConfiguration>(
            "__ZLVConfiguration", 15, T::Configuration,
            [] {
                return std::make_shared<__ZLVConfiguration>(
                    json(R"({"pathManagerConfiguration": {"arrivalThreshold": 2},
                                                  "sdkConfiguration": {"baseUrl": "https://backend.example"}})"),
                    12, 3);
            },
            ""),
        form<__ZLVLocation>(
            "__ZLVLocation", 2, T::Location,
            [] { return std::make_shared<__ZLVLocation>(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3); }, ""),
        form<__ZLVSite>(
            "__ZLVSite", 4, T::Site,
            [] {
                auto made = std::make_shared<__ZLVSite>(12, "S-12", "Mall");
                made->addBuilding(building());
                made->setGeometry(outline());
                made->setExtraData({{"city", "Ljubljana"}});
                return made;
            },
            ""),
        form<__ZLVBuilding>(
            "__ZLVBuilding", 4, T::Building, [] { return building(); }, ""),
        form<__ZLVLevel>(
            "__ZLVLevel", 4, T::Level, [] { return level(); }, ""),
        form<__ZLVCalculatedLocation>(
            "__ZLVCalculatedLocation", 5, T::CalculatedLocation,
            [] {
                using C = __ZLVCalculatedLocation;
                auto made = std::make_shared<C>(
                    __ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3), __ZLVCalculatedLocationType::Outdoor,
                    __ZLVCalculatedLocationState::Active, C::Accuracy(3.5), C::Heading(0.25),
                    C::HeadingAccuracy(0.125), __ZLVHeadingAccuracyClass::High);
                made->setTimestamp(__ZLVTime::TimePoint(__ZLVTime::Duration(1700000000123456)));
                return made;
            },
            ""),
        form<__ZLVFeatureType>(
            "__ZLVFeatureType", 3, T::FeatureType,
            [] {
                return std::make_shared<__ZLVFeatureType>(json(
                    R"({"code": "shop", "title": "Shop", "properties": {"class": "poi",
                                       "iconImage": "i", "image": "m", "keyword": "k", "mobileDisplayMode": "d",
                                       "isSearchable": true, "isWalkable": false, "isMapObject": true,
                                       "shape": ["a", "b"], "categories": ["c"]}})"));
            },
            ""),
        form<__ZLVGeoPoint>(
            "__ZLVGeoPoint", 1, T::GeoPoint, [] { return std::make_shared<__ZLVGeoPoint>(46.05, 14.5); }, ""),
        form<__ZLVGeoPolygon>(
            "__ZLVGeoPolygon", 1, T::GeoPolygon,
            geometryOf<__ZLVGeoPolygon>(
                R"({"type": "Polygon", "coordinates": [[[14.5, 46.05], [14.51, 46.05], [14.51, 46.06], [14.5, 46.05]],
                [[14.505, 46.051], [14.506, 46.051], [14.506, 46.052], [14.505, 46.051]]]})"),
            ""),
        form<__ZLVGeoMultiPolygon>(
            "__ZLVGeoMultiPolygon", 1, T::GeoMultiPolygon,
            geometryOf<__ZLVGeoMultiPolygon>(
                R"({"type": "MultiPolygon", "coordinates": [[[[14.5, 46.05], [14.51, 46.05], [14.51, 46.06], [14.5, 46.05]]],
                [[[14.6, 46.05], [14.61, 46.05], [14.61, 46.06], [14.6, 46.05]]]]})"),
            ""),
        form<__ZLVGeoCircle>(
            "__ZLVGeoCircle", 1, T::GeoCircle,
            [] { return std::make_shared<__ZLVGeoCircle>(__ZLVGeoPoint(46.05, 14.5), 12.5); }, ""),
        form<__ZLVFeature>(
            "__ZLVFeature", 3, T::Feature, [] { return __ZLVFeature::fromJson(kFeatureText); }, ""),
        form<__ZLVGeoLineString>(
            "__ZLVGeoLineString", 1, T::GeoLineString,
            geometryOf<__ZLVGeoLineString>(
                R"({"type": "LineString", "coordinates": [[14.5, 46.05], [14.6, 46.07]]})"),
            ""),
        form<__ZLVGeoMultiLineString>(
            "__ZLVGeoMultiLineString", 1, T::GeoMultiLineString,
            geometryOf<__ZLVGeoMultiLineString>(
                R"({"type": "MultiLineString", "coordinates": [[[14.5, 46.05], [14.6, 46.07]], [[14.7, 46.1], [14.8, 46.2]]]})"),
            ""),
        form<__ZLVGeoMultiPoint>(
            "__ZLVGeoMultiPoint", 1, T::GeoMultiPoint,
            geometryOf<__ZLVGeoMultiPoint>(
                R"({"type": "MultiPoint", "coordinates": [[14.5, 46.05], [14.6, 46.07]]})"),
            ""),
        form<__ZLVGeometryCollection>(
            "__ZLVGeometryCollection", 1, T::GeometryCollection,
            geometryOf<__ZLVGeometryCollection>(
                R"({"type": "GeometryCollection", "geometries": [{"type": "Point", "coordinates": [14.5, 46.05]},
                {"type": "LineString", "coordinates": [[14.5, 46.05], [14.6, 46.07]]}]})"),
            ""),
    };
}

// Registered codes without a row: an abstract base and a value with no stored form.
const std::set<T> kWithoutStoredForm = {T::Geometry, T::PathDirection};

class StoredFormsTest : public ::testing::Test {
protected:
    void SetUp() override { test_records::registerTestRecords(); }
};

TEST_F(StoredFormsTest, EveryRecordClassKeepsItsVersionWordCodeAndFieldOrder) {
    for (const auto& row : storedForms()) {
        SCOPED_TRACE(row.className);
        const Outcome outcome = row.run();
        ASSERT_GE(outcome.bytes.size(), 4u);
        uint32_t word = 0;
        std::memcpy(&word, outcome.bytes.data(), sizeof word);
        EXPECT_EQ(word, ZLV::crc32Variant(row.className) + row.constant);
        EXPECT_EQ(outcome.reportedCode, static_cast<int32_t>(row.code));
        EXPECT_EQ(pinned(outcome.bytes), row.golden);
        EXPECT_TRUE(outcome.readBack);
        EXPECT_TRUE(outcome.readBackEqual);
        EXPECT_EQ(toHex(outcome.rewritten), toHex(outcome.bytes));
    }
}

TEST_F(StoredFormsTest, EveryRegisteredCodeHasARow) {
    std::set<T> rows(kWithoutStoredForm);
    for (const auto& row : storedForms()) {
        EXPECT_TRUE(rows.insert(row.code).second) << static_cast<int>(row.code);
    }
    const std::set<T> testRecords = {test_records::kCircleCode, test_records::kSquareCode,
                                     test_records::kOtherCode,  test_records::kPlainCode,
                                     test_records::kNodeCode,   test_records::kShapeCode};
    LogCapture capture;
    for (int number = 1; number < 256; ++number) {
        const auto code = static_cast<T>(number);
        const bool registered = ZLV::serializedTypeIsEqual(code, static_cast<const void*>(nullptr),
                                                           static_cast<const void*>(nullptr));
        if (!testRecords.contains(code)) {
            EXPECT_EQ(registered, rows.contains(code)) << number;
        }
    }
}

TEST_F(StoredFormsTest, CodeSixtyTwoIsComparedButNeverMade) {
    // Obstacles are stored under the feature's code: a stored pointer of that code cannot say which of
    // the two it held, so the factory makes neither.
    LogCapture capture;
    EXPECT_EQ(ZLV::deserializationFactory<__ZLVFeature>(T::Feature), nullptr);
    EXPECT_TRUE(capture.contains("Invalid type for deserialization 62"));

    std::stringstream stream;
    const std::shared_ptr<__ZLVFeature> feature = __ZLVFeature::fromJson(kFeatureText);
    ASSERT_TRUE(ZLV::serialize(stream, feature));
    std::shared_ptr<__ZLVFeature> back;
    EXPECT_FALSE(ZLV::deserialize(stream, back));
    EXPECT_EQ(back, nullptr);

    const __ZLVFeature copy = *feature;
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(T::Feature, static_cast<const void*>(feature.get()),
                                           static_cast<const void*>(&copy)));
    const __ZLVObstacle obstacle;
    EXPECT_EQ(obstacle.getSerializedType(), T::Feature);
}

} // namespace
