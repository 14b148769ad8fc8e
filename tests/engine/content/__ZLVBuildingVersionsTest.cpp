// A building's content versions: read from its object of the versions document, and stored.
#include "engine/content/__ZLVBuildingVersions.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/ZLVUnset.h"
#include "support/LogCapture.h"
#include "support/SerializationTestRecords.h"

namespace {

__ZLVBuildingVersions fromJson(const char* text) {
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return __ZLVBuildingVersions(document.root(), 3, 12);
}

TEST(BuildingVersionsTest, VersionsFromTheBuildingObject) {
    const struct {
        const char* json;
        __ZLVDataType type;
        int32_t expected;
    } cases[] = {
        {R"({"poi": 3, "graph": 5})", __ZLVDataType::Poi, 3},
        {R"({"poi": 3, "graph": 5})", __ZLVDataType::Graph, 5},
        {R"({"poi": 3, "graph": 5})", __ZLVDataType::Obstacles, ZLV::kUnset},
        {R"({"obstacle": 8})", __ZLVDataType::Obstacles, 8},
        // The five geofence keys share one version: the last one in the object wins.
        {R"({"geofence": 2, "levelGeofence": 4})", __ZLVDataType::Geofence, 4},
        {R"({"levelGeofence": 4, "geofence": 2})", __ZLVDataType::Geofence, 2},
        {R"({"indoorGeofence": 1, "outdoorGeofence": 6, "globalGeofence": 7})", __ZLVDataType::Geofence, 7},
        {R"({"poi": 3.9})", __ZLVDataType::Poi, 3},
        {R"({"poi": -1.5})", __ZLVDataType::Poi, -1},
        // Beyond 32 bits: skipped, never clamped or wrapped.
        {R"({"poi": 1e12})", __ZLVDataType::Poi, ZLV::kUnset},
        {R"({"poi": 1e12, "graph": 5})", __ZLVDataType::Graph, 5},
        {R"({"beacon": 4, "Poi": 4})", __ZLVDataType::Poi, ZLV::kUnset},
    };
    for (const auto& c : cases) {
        const auto versions = fromJson(c.json);
        EXPECT_EQ(versions.getVersion(c.type), c.expected) << c.json;
        EXPECT_EQ(versions.getSiteId(), 3);
        EXPECT_EQ(versions.getBuildingId(), 12);
    }
    EXPECT_EQ(fromJson(R"({"beacon": 4})").getTypeVersions().size(), 0u);
}

TEST(BuildingVersionsTest, VersionThatIsNotANumberIsSkipped) {
    LogCapture log;
    const auto versions = fromJson(R"({"poi": "3", "levelGeofence": null, "graph": 2})");
    EXPECT_EQ(versions.getVersion(__ZLVDataType::Poi), ZLV::kUnset);
    EXPECT_EQ(versions.getVersion(__ZLVDataType::Graph), 2);
    EXPECT_TRUE(log.contains("Poi version is not a number"));
    EXPECT_TRUE(log.contains("Geofence version is not a number"));
}

TEST(BuildingVersionsTest, ObjectRequired) {
    LogCapture log;
    EXPECT_THROW(fromJson("[1, 2]"), __ZLVJsonDataError);
    EXPECT_TRUE(log.contains("Version JSON is not a object, cannot parse"));
}

TEST(BuildingVersionsTest, StoredFormRoundTrips) {
    __ZLVBuildingVersions versions;
    versions.setSiteId(3);
    versions.setBuildingId(-4);
    versions.setVersion(__ZLVDataType::Poi, 9);
    versions.setVersion(__ZLVDataType::Geofence, ZLV::kUnset);
    std::stringstream stream;
    ASSERT_TRUE(versions.serialization(__ZLVSerializationOperation::Serialize, stream));
    const std::string bytes = stream.str();
    // word, two identifiers, map word, count, two entries of two 4-byte numbers
    EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 4 + 8 + 2 * 8);
    EXPECT_EQ(bytes.substr(0, 4), test_records::le32(ZLV::serializationHash("__ZLVBuildingVersions") + 7));

    std::stringstream in(bytes);
    __ZLVBuildingVersions back;
    ASSERT_TRUE(back.serialization(__ZLVSerializationOperation::Deserialize, in));
    EXPECT_EQ(back, versions);

    LogCapture log;
    std::stringstream empty;
    EXPECT_FALSE(back.serialization(__ZLVSerializationOperation::Deserialize, empty));
    EXPECT_TRUE(log.lines().empty());
    std::stringstream cut(bytes.substr(0, bytes.size() - 3));
    __ZLVBuildingVersions partial;
    EXPECT_FALSE(partial.serialization(__ZLVSerializationOperation::Deserialize, cut));
    EXPECT_TRUE(log.contains("Failed to de-serialize _typeVersions"));
}

TEST(BuildingVersionsTest, TextForm) {
    __ZLVBuildingVersions versions;
    versions.setSiteId(1);
    versions.setBuildingId(2);
    versions.setVersion(__ZLVDataType::Poi, 3);
    EXPECT_EQ(versions.toString(), "{__ZLVBuildingVersions: siteId=1, buildingId=2, typeVersions={Poi: 3}}");
}

} // namespace
