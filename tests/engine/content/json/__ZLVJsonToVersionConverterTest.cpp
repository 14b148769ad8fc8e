/*
 * Feeds version documents to the converter and checks the map it returns, in which each record
 * stands under its site id and the global versions stand under ZLV::kUnset. Small hand-written
 * texts pin down the accepted spellings, nesting and number forms, and the log line that goes with
 * each refusal. The sample mall's own documents then have to pass the same path without a warning.
 */
#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/content/__ZLVBuildingVersions.h"
#include "engine/content/json/__ZLVJsonToVersionConverter.h"
#include "engine/core/ZLVUnset.h"
#include "support/LogCapture.h"
#include "support/SampleSiteContent.h"

namespace {

// Each call uses a fresh converter, so no versions carry over from an earlier text. The result is
// checked with EXPECT_EQ because ASSERT_EQ works only in functions that return void.
__ZLVJsonToVersionConverter::VersionMap versionsOf(const std::string& text, int32_t siteId = ZLV::kUnset,
                                                   bool expected = true) {
    __ZLVJsonToVersionConverter converter;
    EXPECT_EQ(converter.convertJson(text, siteId), expected) << text;
    return converter.getSiteVersions();
}

} // namespace

TEST(JsonToVersionConverterTest, GlobalVersionsAndContentAddress) {
    // One text covers several rules: the content sits below "body" and "data", the key " CdnUrl "
    // matches despite blanks and capitals, the string "4" is read as a number, and 5.9 is cut to
    // 5.
    const auto versions =
        versionsOf(R"({"body": {"data": {" CdnUrl ": "https://cdn.example/", "configuration": 3,
        "beacon": "4", "site": 5.9, "geofence": 4, "globalGeofence": 7, "featureType": 12, "codec": 9, "pois": 1}}})");
    // Without any sites the map holds just the global record.
    ASSERT_EQ(versions.size(), 1u);
    const auto& global = versions.at(ZLV::kUnset);
    EXPECT_EQ(global.getSiteId(), ZLV::kUnset);
    EXPECT_EQ(global.getCdnUrl(), "https://cdn.example/");
    EXPECT_EQ(global.getGlobalVersion(__ZLVDataType::Configuration), 3);
    EXPECT_EQ(global.getGlobalVersion(__ZLVDataType::Beacons), 4);
    EXPECT_EQ(global.getGlobalVersion(__ZLVDataType::Sites), 5);
    // "geofence" then "globalGeofence": the later one counts, either way round.
    EXPECT_EQ(global.getGlobalVersion(__ZLVDataType::Geofence), 7);
    EXPECT_EQ(global.getGlobalVersion(__ZLVDataType::FeatureType), 12);
    EXPECT_EQ(global.getGlobalVersion(__ZLVDataType::Codec), 9);
    // The key "pois" in the text sets no global version, so this type stays unset.
    EXPECT_EQ(global.getGlobalVersion(__ZLVDataType::Poi), ZLV::kUnset);
    // The smaller number comes last here: 7 then 2 gives 2, while 4 then 7 above gives 7. Order
    // decides, not size.
    EXPECT_EQ(versionsOf(R"({"globalGeofence": 7, "outdoorGeofence": 2})")
                  .at(ZLV::kUnset)
                  .getGlobalVersion(__ZLVDataType::Geofence),
              2);
}

TEST(JsonToVersionConverterTest, SitesAndTheirBuildings) {
    const auto versions = versionsOf(R"({"configuration": 1, "sites": [
        {"siteInternalIdentifier": 4, "cdnUrl": "https://four/"},
        {"siteInternalIdentifier": 5, "cdnUrl": "https://five/", "buildings": [
            {"buildingInternalIdentifier": 50, "poi": 3, "graph": 2},
            {"buildingInternalIdentifier": 51, "data": {"obstacle": 8}}]}]})");
    // Sites 4 and 5 plus the global record that "configuration" fills.
    ASSERT_EQ(versions.size(), 3u);
    // A site without buildings keeps the unset site inside its record.
    EXPECT_EQ(versions.at(4).getCdnUrl(), "https://four/");
    EXPECT_EQ(versions.at(4).getSiteId(), ZLV::kUnset);
    EXPECT_TRUE(versions.at(4).getBuildingVersions().empty());
    const auto& five = versions.at(5);
    EXPECT_EQ(five.getSiteId(), 5);
    EXPECT_EQ(five.getCdnUrl(), "https://five/");
    ASSERT_EQ(five.getBuildingVersions().size(), 2u);
    // Building 50 has its versions directly in its object and building 51 has them under "data";
    // both forms are read.
    EXPECT_EQ(five.getBuildingVersions().at(50).getVersion(__ZLVDataType::Poi), 3);
    // The building object names no site; the id comes from the site around it.
    EXPECT_EQ(five.getBuildingVersions().at(50).getSiteId(), 5);
    EXPECT_EQ(five.getBuildingVersions().at(51).getVersion(__ZLVDataType::Obstacles), 8);
    // Global versions are read only at the top.
    EXPECT_EQ(five.getGlobalVersion(__ZLVDataType::Configuration), ZLV::kUnset);
}

TEST(JsonToVersionConverterTest, BareBuildingsBelongToTheGivenSite) {
    // A bare array names no site, so the second argument, 7, becomes the key and the site id, and
    // no global record appears.
    const auto versions = versionsOf(R"([{"buildingInternalIdentifier": 70, "graph": 6}])", 7);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions.at(7).getSiteId(), 7);
    EXPECT_TRUE(versions.at(7).getCdnUrl().empty());
    EXPECT_EQ(versions.at(7).getBuildingVersions().at(70).getVersion(__ZLVDataType::Graph), 6);
}

TEST(JsonToVersionConverterTest, Refusals) {
    struct Case {
        const char* text;
        const char* line;
    };
    // Each text is paired with a part of the log line its refusal must leave. 3e9 is a valid JSON
    // number but lies above 2147483647, the largest signed 32-bit value.
    const Case cases[] = {
        {R"({"cdnUrl": 5})", "Invalid version json format, 'cdnUrl' is not a string"},
        {R"({"sites": [{"siteInternalIdentifier": 1, "cdnUrl": null}]})",
         "Invalid version json format, 'cdnUrl' is not a string"},
        {R"({"data": [1]})", "Invalid version json format, 'data' is not a json object"},
        {R"({"codec": []})", "Cannot parse int from JsonValue, value has unexpected type (2)"},
        {R"({"codec": 3e9})", "is out of range"},
        {R"({"sites": [{"siteInternalIdentifier": 1, "buildings": [{"buildingInternalIdentifier": 2, "data": 3}]}]})",
         "Version JSON is not a object, cannot parse"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged for an earlier text cannot satisfy this
        // one.
        LogCapture log;
        versionsOf(c.text, ZLV::kUnset, false);
        EXPECT_TRUE(log.contains(c.line)) << c.text;
    }
}

TEST(JsonToVersionConverterTest, SampleMallVersionsReadWithoutAWarning) {
    for (const char* document : {"versions.json", "1/versions.json"}) {
        LogCapture log;
        const auto versions = versionsOf(sampleSiteDocument(document));
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(warningsIn(log).empty()) << document << ": " << warningsIn(log).front();
        // Stops the test here if site 1 is missing, since at(1) below would throw.
        ASSERT_EQ(versions.count(1), 1u) << document;
        const auto& site = versions.at(1);
        EXPECT_EQ(site.getSiteId(), 1);
        for (const auto type :
             {__ZLVDataType::Poi, __ZLVDataType::Graph, __ZLVDataType::Obstacles, __ZLVDataType::Geofence}) {
            EXPECT_EQ(site.getBuildingVersions().at(10).getVersion(type), kSampleContentVersion) << document;
        }
    }
    const auto global = versionsOf(sampleSiteDocument("versions.json")).at(ZLV::kUnset);
    for (const auto type : {__ZLVDataType::Beacons, __ZLVDataType::Configuration, __ZLVDataType::Geofence,
                            __ZLVDataType::Codec, __ZLVDataType::Sites, __ZLVDataType::FeatureType}) {
        EXPECT_EQ(global.getGlobalVersion(type), kSampleContentVersion);
    }
}
