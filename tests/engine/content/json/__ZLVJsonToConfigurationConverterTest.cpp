#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/content/json/__ZLVJsonToConfigurationConverter.h"
#include "engine/core/ZLVUnset.h"
#include "support/LogCapture.h"

namespace {

double arrivalThreshold(const std::shared_ptr<__ZLVConfiguration>& configuration) {
    return configuration->getPathManagerConfiguration()->getFloat("arrivalThresholdInMetres");
}

} // namespace

TEST(JsonToConfigurationConverterTest, ThreeScopesWithTheirIdentifiers) {
    const char* text = R"({"body": {
        "data": {"globalConfiguration": {"pathManagerConfiguration": {"arrivalThresholdInMetres": 1.5}}},
        "sites": [
            {"siteInternalIdentifier": 2, "siteConfiguration": {"pathManagerConfiguration": {"arrivalThresholdInMetres": 2.5}},
             "buildings": [
                {"buildingInternalIdentifier": 20,
                 "data": {"buildingConfiguration": {"pathManagerConfiguration": {"arrivalThresholdInMetres": 20.5}}}},
                {"buildingInternalIdentifier": 21, "pathManagerConfiguration": {"arrivalThresholdInMetres": 21.5}}]},
            {"siteInternalIdentifier": 2, "siteConfiguration": {"pathManagerConfiguration": {"arrivalThresholdInMetres": 9}},
             "buildings": [{"buildingInternalIdentifier": 20,
                            "pathManagerConfiguration": {"arrivalThresholdInMetres": 9}}]},
            {"siteInternalIdentifier": 3}]}})";
    __ZLVJsonToConfigurationConverter converter;
    ASSERT_TRUE(converter.convertJson(text, ZLV::kUnset));

    const auto global = converter.getGlobalConfiguration();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->getSiteId(), ZLV::kUnset);
    EXPECT_EQ(global->getBuildingId(), ZLV::kUnset);
    EXPECT_DOUBLE_EQ(arrivalThreshold(global), 1.5);

    // The first configuration per key stays.
    const auto sites = converter.getSiteConfigurations();
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_DOUBLE_EQ(arrivalThreshold(sites.at(2)), 2.5);
    EXPECT_EQ(sites.at(2)->getSiteId(), 2);
    EXPECT_EQ(sites.at(2)->getBuildingId(), ZLV::kUnset);
    EXPECT_DOUBLE_EQ(arrivalThreshold(sites.at(3)), 4.0); // the catalogue default

    const auto buildings = converter.getBuildingConfigurations();
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_DOUBLE_EQ(arrivalThreshold(buildings.at({2, 20})), 20.5);
    // Without "data" the whole building object is read.
    EXPECT_DOUBLE_EQ(arrivalThreshold(buildings.at({2, 21})), 21.5);
    EXPECT_EQ(buildings.at({2, 21})->getSiteId(), 2);
    EXPECT_EQ(buildings.at({2, 21})->getBuildingId(), 21);
}

TEST(JsonToConfigurationConverterTest, BareSiteListHasNoGlobalConfiguration) {
    __ZLVJsonToConfigurationConverter converter;
    ASSERT_TRUE(
        converter.convertJson(R"([{"siteInternalIdentifier": 4, "sdkConfiguration": {}}])", ZLV::kUnset));
    EXPECT_EQ(converter.getGlobalConfiguration(), nullptr);
    EXPECT_EQ(converter.getSiteConfigurations().size(), 1u);
}

TEST(JsonToConfigurationConverterTest, ScopesThatAreNotObjectsFailTheDocument) {
    for (
        const char* text :
        {R"({"data": 3})", R"({"data": [1]})", R"(["a"])",
         R"({"sites": [{"siteInternalIdentifier": 1, "buildings": [{"buildingInternalIdentifier": 2, "data": null}]}]})"}) {
        LogCapture log;
        __ZLVJsonToConfigurationConverter converter;
        EXPECT_FALSE(converter.convertJson(text, ZLV::kUnset)) << text;
        EXPECT_TRUE(log.contains("An exception occurred while parsing json data")) << text;
    }
}

TEST(JsonToConfigurationConverterTest, SampleMallConfigurationsReadWithoutAWarning) {
    LogCapture log;
    __ZLVJsonToConfigurationConverter converter;
    ASSERT_TRUE(converter.convertJson(sampleSiteDocument("configurations.json"), ZLV::kUnset));
    EXPECT_TRUE(warningsIn(log).empty()) << warningsIn(log).front();
    ASSERT_NE(converter.getGlobalConfiguration(), nullptr);
    EXPECT_FALSE(converter.getGlobalConfiguration()->getDataManagerConfiguration()->getBoolean(
        "isBeaconStatusesUploadEnabled"));
    ASSERT_EQ(converter.getSiteConfigurations().count(1), 1u);
    const auto building = converter.getBuildingConfigurations().at({1, 10});
    EXPECT_DOUBLE_EQ(arrivalThreshold(building), 3.0);
    EXPECT_EQ(building->getPositionManagerConfiguration()->getInteger("beaconPowerLevel"), 4);
}
