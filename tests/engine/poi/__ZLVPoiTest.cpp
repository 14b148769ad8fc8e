// The point-of-interest record: feature and translations from GeoJSON, text and stored forms.
#include "engine/poi/__ZLVPoi.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "support/LogCapture.h"

namespace {

std::string poiJson(const std::string& properties) {
    return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "4b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4", "typeCode": "shop", "sid": 12, "bid": 3,
        "lvl": 0, "name": " Corner shop ")" +
           properties + "}}";
}

std::shared_ptr<__ZLVPoi> poi(const std::string& properties) {
    const std::string text = poiJson(properties);
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    return std::make_shared<__ZLVPoi>(document.root());
}

TEST(PoiTest, TranslationsFromTheProperties) {
    for (const char* key : {"translations", " Translations ", "TRANSLATIONS"}) {
        const auto read = poi(std::string(R"(, ")") + key + R"(": {"es": {"name": "Tienda"}})");
        EXPECT_EQ(read->getTranslations().getLanguageMap("es").at("name"), "Tienda") << key;
        EXPECT_EQ(read->getProperty("name").getString(), " Corner shop ");
        EXPECT_EQ(read->getTypeCode(), "shop");
    }
    EXPECT_TRUE(poi("")->getTranslations().getLanguages().empty());

    LogCapture log;
    const std::string text =
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": [1]})";
    const JsonDocument document(text);
    EXPECT_THROW(__ZLVPoi(document.root()), __ZLVJsonDataError);
}

TEST(PoiTest, StoredFormRoundTrips) {
    const auto written = poi(R"(, "translations": {"es": {"name": "Tienda"}, "de": {"name": "Laden"}},
        "keywords": ["milk", "bread"], "extra": {"colour": "red"})");
    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, written));
    std::shared_ptr<__ZLVPoi> back;
    ASSERT_TRUE(ZLV::deserialize(stream, back));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == *written);
    EXPECT_FALSE(*back == *poi(R"(, "translations": {"es": {"name": "Otra"}})"));

    LogCapture log;
    __ZLVPoi empty;
    std::stringstream nothing;
    EXPECT_FALSE(empty.serialization(__ZLVSerializationOperation::Deserialize, nothing));
    EXPECT_TRUE(log.lines().empty());
}

TEST(PoiTest, TextForm) {
    const auto read = poi(R"(, "translations": {"es": {"name": "Tienda"}})");
    const std::string text = read->toString();
    const std::string prefix = "{__ZLVPoi: translations={__ZLVTranslationData: translations={es: {name: "
                               "Tienda}}},  / {__ZLVFeature: ";
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(text.back(), '}');
}

} // namespace
