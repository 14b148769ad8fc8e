#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToFeatureTypesConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVFeatureType.h"
#include "support/LogCapture.h"

TEST(JsonToFeatureTypesConverterTest, ArrayOfTypesInOrderElseFailure) {
    __ZLVJsonToFeatureTypesConverter converter;
    ASSERT_TRUE(
        converter.convertJson(R"({"data": [{"code": "shop", "title": "Shop", "properties": {"class": "poi"}},
        {"code": "wall", "title": "Wall", "properties": {}}]})",
                              ZLV::kUnset));
    ASSERT_EQ(converter.getFeatureTypes().size(), 2u);
    EXPECT_EQ(converter.getFeatureTypes()[0]->getTypeCode(), "shop");
    EXPECT_EQ(converter.getFeatureTypes()[1]->getTypeCode(), "wall");

    __ZLVJsonToFeatureTypesConverter empty;
    EXPECT_TRUE(empty.convertJson("[]", ZLV::kUnset));
    EXPECT_TRUE(empty.getFeatureTypes().empty());

    // An object is not a list of types; one bad element fails them all.
    for (const char* text : {R"({"data": {"code": "shop"}})", R"([{"code": "shop", "properties": {}}, 3])",
                             R"([{"code": "shop", "properties": []}])"}) {
        __ZLVJsonToFeatureTypesConverter failing;
        EXPECT_FALSE(failing.convertJson(text, ZLV::kUnset)) << text;
    }
}

TEST(JsonToFeatureTypesConverterTest, SampleMallFeatureTypesReadWithoutAWarning) {
    LogCapture log;
    __ZLVJsonToFeatureTypesConverter converter;
    ASSERT_TRUE(converter.convertJson(sampleSiteDocument("featureTypes.json"), ZLV::kUnset));
    EXPECT_TRUE(warningsIn(log).empty()) << warningsIn(log).front();
    EXPECT_GE(converter.getFeatureTypes().size(), 10u);
}
