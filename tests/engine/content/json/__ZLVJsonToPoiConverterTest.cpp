#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToPoiConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/poi/__ZLVPoi.h"
#include "support/LogCapture.h"

TEST(JsonToPoiConverterTest, PoisGroupedBySiteInDocumentOrder) {
    const std::string text =
        R"({"type": "FeatureCollection", "features": [)" +
        contentFeature(1, "shop", kContentSquare, contentPlace(1) + R"(, "name": "Tea")") + "," +
        contentFeature(2, "shop", kContentSquare, contentPlace(1) + R"(, "name": "Books")") + "," +
        contentFeature(3, "shop", kContentSquare, contentPlace(3) + R"(, "name": "Shoes")") + "," +
        contentFeature(4, "shop", kContentSquare, contentPlace(1) + R"(, "name": "Bags")") + "," +
        contentFeature(5, "shop", kContentSquare, R"(, "name": "Kiosk")") + "]}";
    __ZLVJsonToPoiConverter converter;
    ASSERT_TRUE(converter.convertJson(text, 1));
    const auto pois = converter.getPois();
    ASSERT_EQ(pois.size(), 3u);
    ASSERT_EQ(pois.at(1).size(), 3u);
    EXPECT_EQ(pois.at(1).front()->getFid(), __ZLVUuid::fromString(contentFid(1)));
    EXPECT_EQ(pois.at(1).back()->getFid(), __ZLVUuid::fromString(contentFid(4)));
    EXPECT_EQ(pois.at(3).size(), 1u);
    EXPECT_EQ(pois.at(ZLV::kUnset).size(), 1u);

    EXPECT_TRUE(converter.reset());
    EXPECT_TRUE(converter.getPois().empty());
}

TEST(JsonToPoiConverterTest, RejectedFeatureIsSkippedOthersKept) {
    const std::string text = R"({"features": [)" +
                             contentFeature(1, "shop", kContentSquare, contentPlace(1)) + "," +
                             contentFeature(2, "shop", "3", contentPlace(1)) + "," +
                             contentFeature(3, "shop", kContentSquare, contentPlace(1)) + "]}";
    LogCapture log;
    __ZLVJsonToPoiConverter converter;
    ASSERT_TRUE(converter.convertJson(text, 1));
    EXPECT_EQ(converter.getPois().at(1).size(), 2u);
    EXPECT_TRUE(log.contains("An exception occurred while parsing poi: "));
}

TEST(JsonToPoiConverterTest, CollectionShapes) {
    struct Case {
        const char* text;
        bool ok;
        const char* line;
    };
    const Case cases[] = {
        {"{}", false, "Features list not found while parsing poi json"},
        {R"({"type": "FeatureCollection"})", false, "Features list not found while parsing poi json"},
        {R"({"features": {}})", false, "Invalid json format, pois is not a json array"},
        {R"({"type": "GeometryCollection", "features": []})", false,
         "Unexpected geojson type GeometryCollection"},
        {"[]", false, "poi json is not a json object"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        __ZLVJsonToPoiConverter converter;
        EXPECT_EQ(converter.convertJson(c.text, 1), c.ok) << c.text;
        EXPECT_TRUE(log.contains(c.line)) << c.text;
    }
}

TEST(JsonToPoiConverterTest, SampleMallPoisReadWithoutAWarning) {
    LogCapture log;
    __ZLVJsonToPoiConverter converter;
    ASSERT_TRUE(converter.convertJson(sampleSiteDocument("1/pois.json"), 1));
    EXPECT_TRUE(warningsIn(log).empty()) << warningsIn(log).front();
    const auto pois = converter.getPois();
    ASSERT_EQ(pois.size(), 1u);
    EXPECT_GT(pois.at(1).size(), 100u);
}
