// The feature type model: type code and class from the engine record, equality by type code, text form.
#include "api/model/ZLVFeatureType.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVFeatureType.h"

namespace {

// The class sits inside the properties object, while code and title are at the top level. The
// arguments are spliced in without escaping, so a quote or backslash in one of them would break
// the JSON.
std::shared_ptr<__ZLVFeatureType> featureTypeRecord(const std::string& code, const std::string& typeClass,
                                                    const std::string& title = "") {
    const JsonDocument document(R"({"code":")" + code + R"(","title":")" + title +
                                R"(","properties":{"class":")" + typeClass + "\"}}");
    EXPECT_TRUE(document.ok());
    return std::make_shared<__ZLVFeatureType>(document.root());
}

TEST(ZLVFeatureTypeTest, TheClassIsTheRecordsWhenItNamesOneOfTheNineElseUnset) {
    // The nine known names map to 0 through 8 in table order. "POI" gives 1 just like "poi", so
    // letter case does not matter there, and an unlisted or empty name gives the unset marker.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {{"none", 0},
                 {"poi", 1},
                 {"POI", 1},
                 {"geofence", 2},
                 {"graph", 3},
                 {"beacon", 4},
                 {"portal", 5},
                 {"kiosk", 6},
                 {"custom", 7},
                 {"sniffer", 8},
                 {"statue", ZLV::kUnset},
                 {"unknown", ZLV::kUnset},
                 {"", ZLV::kUnset}};
    for (const auto& c : cases) {
        const auto model = ZLVFeatureType::initWithFeatureType(featureTypeRecord("shop", c.text));
        // Stops the test on a null model, before the getters below would dereference it.
        ASSERT_TRUE(model) << c.text;
        EXPECT_EQ(model->getClass(), c.expected) << c.text;
        EXPECT_EQ(model->typeCode(), "shop");
    }
    EXPECT_EQ(ZLVFeatureType::initWithFeatureType(nullptr), nullptr);
}

TEST(ZLVFeatureTypeTest, FeatureTypesAreEqualByTypeCodeAndHashAlike) {
    const auto record = featureTypeRecord("shop", "poi", "Shop");
    const auto shop = ZLVFeatureType::initWithFeatureType(record);
    // Class and title both differ from the first record, yet the two are equal because only the
    // type code counts; equal objects must then also hash alike.
    const auto otherShop = ZLVFeatureType::initWithFeatureType(featureTypeRecord("shop", "kiosk", "Store"));
    const auto kiosk = ZLVFeatureType::initWithFeatureType(featureTypeRecord("kiosk", "kiosk"));
    const auto upper = ZLVFeatureType::initWithFeatureType(featureTypeRecord("Shop", "poi", "Shop"));
    EXPECT_EQ(shop->cppFeatureType(), record);
    EXPECT_EQ(*shop, *shop);
    EXPECT_EQ(*shop, *otherShop);
    EXPECT_EQ(std::hash<ZLVFeatureType>()(*shop), std::hash<ZLVFeatureType>()(*otherShop));
    EXPECT_FALSE(*shop == *kiosk);
    // Unlike the class name, the type code is compared with its letter case.
    EXPECT_FALSE(*shop == *upper);
    EXPECT_EQ(shop->description(), "ZLVFeatureType typeCode<shop>");
}

} // namespace
