#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/core/ZLVUnset.h"
#include "support/LogCapture.h"

TEST(JsonToObstacleConverterTest, ObstaclesOfTwoSitesGiveTwoGroups) {
    const std::string text = R"({"type": "FeatureCollection", "features": [)" +
                             contentFeature(1, "wall", kContentSquare, contentPlace(1)) + "," +
                             contentFeature(2, "wall", kContentSquare, contentPlace(2)) + "," +
                             contentFeature(3, "wall", kContentPoint, contentPlace(1)) + "," +
                             contentFeature(4, "wall", kContentSquare, contentPlace(1)) + "," +
                             contentFeature(5, "wall", kContentSquare) + "]}";
    LogCapture log;
    __ZLVJsonToObstacleConverter converter;
    ASSERT_TRUE(converter.convertJson(text, 1));
    const auto obstacles = converter.getObstacles();
    ASSERT_EQ(obstacles.size(), 3u);
    ASSERT_EQ(obstacles.at(1).size(), 2u);
    EXPECT_EQ(obstacles.at(1)[0].getFid(), __ZLVUuid::fromString(contentFid(1)));
    EXPECT_EQ(obstacles.at(1)[1].getFid(), __ZLVUuid::fromString(contentFid(4)));
    EXPECT_EQ(obstacles.at(2).size(), 1u);
    // Without a site in its location an obstacle is grouped under the unset site.
    EXPECT_EQ(obstacles.at(ZLV::kUnset).size(), 1u);
    // The point is skipped with the obstacle's own complaint.
    EXPECT_TRUE(
        log.contains("An exception occurred while parsing obstacle: Obstacle should have Polygon geometry"));

    EXPECT_TRUE(converter.reset());
    EXPECT_TRUE(converter.getObstacles().empty());
}

TEST(JsonToObstacleConverterTest, CollectionShapes) {
    struct Case {
        const char* text;
        bool ok;
        const char* line;
    };
    const Case cases[] = {
        {"{}", false, "Features list not found while parsing obstacle json"},
        {R"({"type": "FeatureCollection"})", false, "Features list not found while parsing obstacle json"},
        {R"({"features": {}})", false, "Invalid json format, 'features' first level is not json array."},
        {R"({"type": "Polygon", "features": []})", false, "Unexpected geojson type Polygon"},
        {"[1]", false, "obstacle json is not a json object"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        __ZLVJsonToObstacleConverter converter;
        EXPECT_EQ(converter.convertJson(c.text, 1), c.ok) << c.text;
        EXPECT_TRUE(log.contains(c.line)) << c.text;
    }
}

TEST(JsonToObstacleConverterTest, SampleMallObstaclesReadWithoutAWarning) {
    LogCapture log;
    __ZLVJsonToObstacleConverter converter;
    ASSERT_TRUE(converter.convertJson(sampleSiteDocument("1/obstacles.json"), 1));
    EXPECT_TRUE(warningsIn(log).empty()) << warningsIn(log).front();
    const auto obstacles = converter.getObstacles();
    ASSERT_EQ(obstacles.size(), 1u);
    EXPECT_GT(obstacles.at(1).size(), 100u);
}
