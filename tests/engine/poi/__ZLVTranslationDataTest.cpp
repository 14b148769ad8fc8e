// Translations of a content record: read from its "translations" property, looked up by language,
// stored.
#include "engine/poi/__ZLVTranslationData.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/JsonReader.h"
#include "support/LogCapture.h"

namespace {

__ZLVTranslationData parsed(const char* text) {
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    __ZLVTranslationData data;
    data.parse(document.root());
    return data;
}

TEST(TranslationDataTest, LanguagesAndFieldKeys) {
    LogCapture log;
    const auto data = parsed(R"({"ES": {"name": "  Tienda ", "extra": {"colour": "rojo", "size": {"cm": 4}},
        "keywords": " a , b,,c ", "other": " a , b,,c ", "floor": 5, "tags": ["a", "", null, true],
        "open": true}, "es": {"name": "ignored"}, "fr": "boutique"})");
    const auto es = data.getLanguageMap("es");
    EXPECT_EQ(es, (__ZLVTranslationData::FieldMap{{"name", "Tienda"},
                                                  {"extra_colour", "rojo"},
                                                  {"extra_size_cm", "4.000000"},
                                                  {"keywords", "a,b,,c"},
                                                  {"other", "a , b,,c"},
                                                  {"floor", "5.000000"},
                                                  {"tags", "a,true"}}));
    EXPECT_EQ(data.getLanguages(), std::vector<std::string>{"es"});
    EXPECT_TRUE(log.contains("translation language (fr) data is not json object, skipping language"));
    EXPECT_TRUE(log.contains("Translation data contains unsupported data type - will skip this key 'open'"));
    EXPECT_EQ(parsed(R"({"x": {"Keywords": "a , b"}})").getLanguageMap("x").at("Keywords"), "a,b");
}

TEST(TranslationDataTest, ContentExample) {
    LogCapture log;
    const auto data = parsed(
        R"({"ES": {"name": " Café ", "extra": {"colour": "rojo"}, "keywords": " a , b,,c "}, "fr": "x"})");
    EXPECT_EQ(data.getLanguages(), std::vector<std::string>{"es"});
    EXPECT_EQ(
        data.getLanguageMap("es"),
        (__ZLVTranslationData::FieldMap{{"name", "Café"}, {"extra_colour", "rojo"}, {"keywords", "a,b,,c"}}));
    EXPECT_EQ(log.count("WARNING]"), 1u);
    EXPECT_EQ(log.count("(fr)"), 1u);
}

TEST(TranslationDataTest, LanguageLookupFallsBackToTheLanguagePart) {
    const auto data = parsed(R"({"es": {"name": "Tienda"}, "es_mx": {"name": "Tiendita"}})");
    EXPECT_EQ(data.getLanguageMap("ES_MX").at("name"), "Tiendita");
    EXPECT_EQ(data.getLanguageMap("es_AR").at("name"), "Tienda");
    EXPECT_EQ(data.getLanguageMap("ES").at("name"), "Tienda");
    EXPECT_TRUE(data.getLanguageMap("fr_FR").empty());
}

TEST(TranslationDataTest, RefusedShapes) {
    LogCapture log;
    EXPECT_TRUE(parsed(R"([{"es": {}}])").getLanguages().empty());
    EXPECT_TRUE(log.contains("translation value is not a json object"));
}

TEST(TranslationDataTest, ArraysHoldingStructuresAreSkippedNotFatal) {
    for (const char* text : {R"({"es": {"tags": [["nested"]], "name": "Tienda"}})",
                             R"({"es": {"tags": ["a", {"b": 1}], "name": "Tienda"}})"}) {
        LogCapture log;
        __ZLVTranslationData data;
        ASSERT_NO_THROW(data = parsed(text)) << text;
        EXPECT_EQ(data.getLanguageMap("es"), (__ZLVTranslationData::FieldMap{{"name", "Tienda"}})) << text;
        EXPECT_TRUE(log.contains("will skip this key 'tags'")) << text;
    }
}

TEST(TranslationDataTest, StoredFormAndText) {
    const auto data = parsed(R"({"es": {"name": "Tienda"}})");
    EXPECT_EQ(data.toString(), "{__ZLVTranslationData: translations={es: {name: Tienda}}}");
    for (const auto& written :
         {data, parsed(R"({"es": {"name": "Tienda", "x": "y"}, "fr": {}})"), __ZLVTranslationData()}) {
        std::stringstream stream;
        ASSERT_TRUE(const_cast<__ZLVTranslationData&>(written).serialization(
            __ZLVSerializationOperation::Serialize, stream));
        __ZLVTranslationData back;
        ASSERT_TRUE(back.serialization(__ZLVSerializationOperation::Deserialize, stream));
        EXPECT_EQ(back, written);
    }
    LogCapture log;
    __ZLVTranslationData back;
    std::stringstream empty;
    EXPECT_FALSE(back.serialization(__ZLVSerializationOperation::Deserialize, empty));
    EXPECT_TRUE(log.lines().empty());
    std::stringstream wrong(std::string("\x01\x02\x03\x04", 4));
    EXPECT_FALSE(back.serialization(__ZLVSerializationOperation::Deserialize, wrong));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
}

} // namespace
