/*
 * Feeds GeoJSON feature collections to the beacon converter and checks which beacons come out and
 * what is logged. Two tests use small documents, built with beaconFeature or written as table
 * rows, and the last one reads the sample mall's document. Each conversion has its own converter
 * and a LogCapture created before it, so the captured lines belong to that conversion alone. The
 * beacons are fetched with getBeacons once convertJson has answered.
 */
#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToBeaconConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "support/LogCapture.h"

#include <set>
#include <utility>

namespace {

const char* const kBeaconUuid = "ff1059f6-d42a-5249-bfe6-6b1256474d6a";

// The last digit of the fid is minor modulo 10, so minors 1, 2 and 3 give three different
// identifiers, while 1 and 11 would share one. `extra` goes after the minor, inside the
// properties, and must bring its own leading comma.
std::string beaconFeature(const std::string& uuid, int major, int minor, const std::string& extra = "") {
    return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [120.07, 30.29]},
               "properties": {"fid": "c3223e05-a112-5824-ad55-86555c40b80)" +
           std::to_string(minor % 10) +
           R"(", "typeCode": "ibeacon", "sid": 1, "bid": 10, "lvl": 2, "uuid": ")" + uuid +
           R"(", "major": )" + std::to_string(major) + R"(, "minor": )" + std::to_string(minor) + extra +
           "}}";
}

} // namespace

TEST(JsonToBeaconConverterTest, OneBadFeatureLeavesTheOthers) {
    // The second feature ends up with two "fid" members, the valid one from beaconFeature and then
    // "not-a-uuid". Its rejection relies on the later one being read. The odd case of "Type" and
    // "featurecollection" must not matter.
    const std::string text = R"({"body": {"Type": "featurecollection", "features": [)" +
                             beaconFeature(kBeaconUuid, 101, 1) + "," +
                             beaconFeature(kBeaconUuid, 101, 2, R"(, "fid": "not-a-uuid")") + "," +
                             beaconFeature(kBeaconUuid, 101, 3, R"(, "isEnabled": false)") + "]}}";
    LogCapture log;
    __ZLVJsonToBeaconConverter converter;
    ASSERT_TRUE(converter.convertJson(text, ZLV::kUnset));
    const auto beacons = converter.getBeacons();
    ASSERT_EQ(beacons.size(), 2u);
    EXPECT_EQ(beacons[0]->getMinor(), 1);
    EXPECT_TRUE(beacons[0]->isEnabled());
    EXPECT_EQ(beacons[1]->getMinor(), 3);
    EXPECT_EQ(beacons[1]->getMajor(), 101);
    EXPECT_FALSE(beacons[1]->isEnabled());
    EXPECT_EQ(beacons[1]->getLocation().getLevelIndex(), 2);
    EXPECT_TRUE(log.contains("An exception occurred while parsing beacon feature: "));
}

TEST(JsonToBeaconConverterTest, CollectionShapes) {
    struct Case {
        const char* text;
        bool ok;
        const char* line; // nullptr: no line checked
    };
    // The type may be left out but not be wrong, and an empty list succeeds where a missing one
    // fails.
    const Case cases[] = {
        {"{}", false, "Features list not found while parsing beacons json"},
        {R"({"features": []})", true, nullptr},
        {R"({"type": "FeatureCollection"})", false, "Features list not found while parsing beacons json"},
        {R"({"type": "Feature", "features": []})", false,
         "Unexpected geojson type Feature, expected FeatureCollection"},
        {R"({"features": {}})", false, "Invalid json format, features is not a json array"},
        {R"({"type": 3, "features": []})", false, "Unexpected geojson type 3.000000"},
        {"[]", false, "beacon json is not a json object"},
        {R"({"body": null})", false, "'body' is not a JSON object"},
        // Site and building entries are accepted and ignored.
        {R"({"data": {"features": []}, "sites": [{"siteInternalIdentifier": 1}]})", true, nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        __ZLVJsonToBeaconConverter converter;
        EXPECT_EQ(converter.convertJson(c.text, ZLV::kUnset), c.ok) << c.text;
        EXPECT_TRUE(converter.getBeacons().empty()) << c.text;
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.text;
        }
    }
}

TEST(JsonToBeaconConverterTest, SampleMallBeaconsReadWithoutAWarning) {
    LogCapture log;
    __ZLVJsonToBeaconConverter converter;
    ASSERT_TRUE(converter.convertJson(sampleSiteDocument("beacons.json"), ZLV::kUnset));
    EXPECT_TRUE(warningsIn(log).empty()) << warningsIn(log).front();
    const auto beacons = converter.getBeacons();
    // Without a minimum size the loop below would pass on an empty list.
    ASSERT_GT(beacons.size(), 100u);
    // One UUID for the site, major 100 + level, a distinct minor per level.
    std::set<std::pair<int32_t, int32_t>> identities;
    for (const auto& beacon : beacons) {
        EXPECT_EQ(beacon->getUuid(), __ZLVUuid::fromString(kBeaconUuid));
        EXPECT_EQ(beacon->getMajor(), 100 + beacon->getLocation().getLevelIndex());
        EXPECT_EQ(beacon->getLocation().getSiteId(), 1);
        // emplace answers false for a pair already in the set, so a repeated major and minor fails
        // here.
        EXPECT_TRUE(identities.emplace(beacon->getMajor(), beacon->getMinor()).second);
    }
}
