#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToGeofenceConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/services/__ZLVGeofence.h"
#include "support/LogCapture.h"

namespace {

size_t geofencesIn(const std::string& text, bool expected) {
    __ZLVJsonToGeofenceConverter converter;
    EXPECT_EQ(converter.convertJson(text, ZLV::kUnset), expected) << text;
    return converter.getGeofences().size();
}

} // namespace

TEST(JsonToGeofenceConverterTest, ArraysCollectionsAndRejectedFeatures) {
    const std::string good = contentFeature(1, "geofence", kContentSquare, contentPlace(1));
    const std::string other = contentFeature(2, "geofence", kContentSquare);
    const std::string bad = contentFeature(3, "", kContentSquare); // no type code
    LogCapture log;
    EXPECT_EQ(geofencesIn("[" + good + "," + bad + "," + other + "]", true), 2u);
    EXPECT_TRUE(log.contains("Failed to parse geofence: "));
    EXPECT_EQ(geofencesIn(R"({"type": "featureCollection", "features": [)" + good + "]}", true), 1u);
    // The walk stops at "features": a wrong type after it is never seen.
    EXPECT_EQ(geofencesIn(R"({"features": [)" + good + R"(], "type": "Feature"})", true), 1u);
    // An object of features is read by its member values.
    EXPECT_EQ(geofencesIn(R"({"features": {"a": )" + good + R"(, "b": )" + other + "}}", true), 2u);
    EXPECT_EQ(geofencesIn("[]", true), 0u);
}

TEST(JsonToGeofenceConverterTest, Refusals) {
    struct Case {
        const char* text;
        const char* line; // nullptr: fails without a warning
    };
    const Case cases[] = {
        {"{}", nullptr},
        {R"({"type": "FeatureCollection"})", nullptr},
        {R"({"type": "Feature", "features": []})",
         "Unexpected geojson type Feature, expected FeatureCollection"},
        {R"({"features": 3})", "Invalid json format, geofence features is not a json array"},
        {R"({"data": "x"})", "Invalid json format, geofence is not a json object"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(geofencesIn(c.text, false), 0u);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.text;
        } else {
            EXPECT_TRUE(warningsIn(log).empty()) << c.text;
        }
    }
}

TEST(JsonToGeofenceConverterTest, SampleMallGeofencesReadWithoutAWarning) {
    for (const char* document : {"geofences.json", "1/geofences.json"}) {
        LogCapture log;
        __ZLVJsonToGeofenceConverter converter;
        ASSERT_TRUE(converter.convertJson(sampleSiteDocument(document), ZLV::kUnset)) << document;
        EXPECT_TRUE(warningsIn(log).empty()) << document << ": " << warningsIn(log).front();
        EXPECT_FALSE(converter.getGeofences().empty()) << document;
    }
}
