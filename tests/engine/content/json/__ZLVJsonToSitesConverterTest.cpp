#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "support/LogCapture.h"
#include "support/ReadJson.h"

namespace {

std::vector<std::shared_ptr<__ZLVSite>> sitesOf(const std::string& text, bool expected = true) {
    __ZLVJsonToSitesConverter converter;
    EXPECT_EQ(converter.convertJson(text, ZLV::kUnset), expected) << text;
    return converter.getSites();
}

std::vector<int32_t> levelIndices(const std::shared_ptr<__ZLVBuilding>& building) {
    std::vector<int32_t> indices;
    for (const auto& level : building->getLevels()) {
        indices.push_back(level->getIndex());
    }
    return indices;
}

} // namespace

TEST(JsonToSitesConverterTest, SitesSortedByIdWithTheirBuildingsAndLevels) {
    const std::string text = std::string(R"({"body": {"sites": [
        {"siteInternalIdentifier": 9, "siteTitle": "Nine", "buildings": [
            {"buildingInternalIdentifier": 90, "buildingTitle": "Ninety"}]},
        {"siteInternalIdentifier": 3, "title": "Three", "siteExternalIdentifier": "three",
         "siteExtraData": {"city": " Hangzhou ", "floors": 5}, "geometry": )") +
                             kContentSquare + R"(,
         "buildings": [{"buildingInternalIdentifier": 30, "title": "Main", "buildingExternalIdentifier": "main",
            "data": {"buildingUtcTimeOffsetSeconds": "28800", "buildingExtraData": {"k": "v"}, "geometry": )" +
                             kContentSquare + R"(,
                "levels": [
                    {"levelIndex": 2, "levelShortTitle": "B", "levelDescription": "two"},
                    {"index": 0, "levelTitle": "G", "levelLongTitle": "Ground", "geometry": )" +
                             kContentSquare + R"(},
                    {"levelShortTitle": "X"},
                    {"LEVELINDEX": -1, "levelShortTitle": "U", "levelIndex": -2}]}}]}]}})";
    const auto sites = sitesOf(text);
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0]->getInternalIdentifier(), 3);
    EXPECT_EQ(sites[1]->getInternalIdentifier(), 9);
    EXPECT_EQ(sites[0]->getExternalIdentifier(), "three");

    // The site as its own constructor and setters would make it.
    __ZLVSite expected(3, "three", "Three");
    expected.setGeometry(readJson<__ZLVGeoPolygon>(kContentSquare));
    expected.setExtraData({{"city", "Hangzhou"}, {"floors", "5.000000"}});
    auto building = std::make_shared<__ZLVBuilding>(30, "main", "Main", nullptr);
    building->setGeometry(readJson<__ZLVGeoPolygon>(kContentSquare));
    building->setExtraData({{"k", "v"}});
    building->setUtcTimeOffsetSeconds(28800);
    // Without a long title a level takes its short one; without an index it is dropped alone; the
    // later of two index members counts.
    building->addLevel(std::make_shared<__ZLVLevel>(2, "B", "B", nullptr, "two"));
    auto ground = std::make_shared<__ZLVLevel>(0, "G", "Ground", nullptr, "");
    ground->setGeometry(readJson<__ZLVGeoPolygon>(kContentSquare));
    building->addLevel(ground);
    building->addLevel(std::make_shared<__ZLVLevel>(-2, "U", "U", nullptr, ""));
    expected.addBuilding(building);
    EXPECT_TRUE(*sites[0] == expected);

    // Buildings refer to their site; levels are held by their building only.
    const auto main = sites[0]->getBuildings().at(0);
    EXPECT_EQ(main->getSite(), sites[0]);
    EXPECT_EQ(main->getLevels().at(0)->getBuilding(), nullptr);
    EXPECT_EQ(sites[1]->getBuildings().at(0)->getTitle(), "Ninety");
}

TEST(JsonToSitesConverterTest, BadBuildingsAreDroppedAlone) {
    LogCapture log;
    const auto sites = sitesOf(R"([{"siteInternalIdentifier": 1, "siteTitle": "Mall", "buildings": [
        {"buildingInternalIdentifier": 10, "buildingTitle": "Good", "data": {"levels": [{"index": 1}]}},
        {"buildingInternalIdentifier": 11, "buildingTitle": "Object levels", "data": {"levels": {"index": 1}}},
        {"buildingInternalIdentifier": 12, "buildingTitle": "Text level", "data": {"levels": ["1"]}},
        {"buildingInternalIdentifier": 13, "buildingTitle": "Text index", "data": {"levels": [{"index": "1"}]}},
        {"buildingInternalIdentifier": 14, "data": {"levels": []}},
        {"buildingInternalIdentifier": 15, "buildingTitle": "Bad outline", "data": {"geometry": {"type": "Point"}}},
        {"buildingInternalIdentifier": 16, "buildingTitle": "Bad offset", "data": {"buildingUtcTimeOffsetSeconds": 1e10}},
        {"buildingInternalIdentifier": 17, "buildingTitle": "No data object", "data": [1]},
        {"buildingInternalIdentifier": 18, "buildingTitle": "Last", "levels": [{"index": 0}, {"index": 1}]}]}])");
    ASSERT_EQ(sites.size(), 1u);
    const auto buildings = sites[0]->getBuildings();
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings[0]->getInternalIdentifier(), 10);
    EXPECT_EQ(levelIndices(buildings[0]), std::vector<int32_t>{1});
    EXPECT_EQ(buildings[1]->getInternalIdentifier(), 18);
    EXPECT_EQ(levelIndices(buildings[1]), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(log.contains("Invalid json format, levels is not a json array"));
    EXPECT_TRUE(log.contains("Invalid json format, level is not a json object"));
    EXPECT_TRUE(log.contains("Building internalId=14, externalId=, title= is invalid"));
    EXPECT_EQ(log.count("An exception occurred while parsing building: "), 6u);
}

TEST(JsonToSitesConverterTest, SitesThatAreNotCollected) {
    LogCapture log;
    // Without a title a site is not collected and ends the list; the later of two sites of one
    // identifier replaces the earlier.
    EXPECT_TRUE(
        sitesOf(R"([{"siteInternalIdentifier": 1}, {"siteInternalIdentifier": 2, "title": "Two"}])", false)
            .empty());
    const auto twice = sitesOf(
        R"([{"siteInternalIdentifier": 1, "title": "First"}, {"siteInternalIdentifier": 1, "title": "Second"}])");
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0]->getTitle(), "Second");
    // A site without a title but with a good building list: the walk goes on, yet no building is kept
    // without a valid site to belong to; as the document's one site is not valid, it fails.
    EXPECT_TRUE(
        sitesOf(
            R"([{"siteInternalIdentifier": 1, "buildings": [{"buildingInternalIdentifier": 2, "title": "B"}]},
                {"siteInternalIdentifier": 3, "title": "Three"}])")
            .size() == 1u);
    EXPECT_TRUE(log.contains("Building internalId=2 belongs to no valid site (1), dropped"));
    EXPECT_TRUE(
        sitesOf(
            R"([{"siteInternalIdentifier": 1, "buildings": [{"buildingInternalIdentifier": 2, "title": "B"}]}])",
            false)
            .empty());
    EXPECT_TRUE(log.contains("Sites document: none of its 1 entries is valid, refusing the document"));
    // Bare buildings are no site list.
    EXPECT_TRUE(sitesOf(R"([{"buildingInternalIdentifier": 2, "title": "B"}])", false).empty());
    EXPECT_TRUE(log.contains("Invalid JSON format, the sites document holds no site list"));
    // The site's own outline and extra data are not caught per site.
    EXPECT_TRUE(
        sitesOf(R"([{"siteInternalIdentifier": 1, "title": "A", "siteExtraData": [1]}])", false).empty());
    EXPECT_TRUE(sitesOf(R"([{"siteInternalIdentifier": 1, "title": "A", "geometry": 1}])", false).empty());
}

TEST(JsonToSitesConverterTest, SampleMallSitesReadWithoutAWarning) {
    LogCapture log;
    const auto sites = sitesOf(sampleSiteDocument("sites.json"));
    EXPECT_TRUE(warningsIn(log).empty()) << warningsIn(log).front();
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0]->getInternalIdentifier(), 1);
    EXPECT_EQ(sites[0]->getTitle(), "Sample Mall");
    ASSERT_EQ(sites[0]->getBuildings().size(), 1u);
    const auto building = sites[0]->getBuildings()[0];
    EXPECT_EQ(building->getInternalIdentifier(), 10);
    EXPECT_EQ(levelIndices(building), (std::vector<int32_t>{-1, 1, 2, 3, 4}));
    EXPECT_EQ(building->getLevels()[0]->getShortTitle(), "B1");
    EXPECT_FALSE(building->getLevels()[0]->getLongTitle().empty());
}
