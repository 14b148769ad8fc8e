// The record's own translations in the user's language, field by field falling back to the language
// part of the code.
#include "engine/poi/__ZLVTranslatorSimple.h"

#include <gtest/gtest.h>

#include "engine/core/JsonReader.h"

namespace {

// Parses one fixed set of Spanish translations and asks the translator for texts, lists and maps
// under several language codes. A lookup tries the entries of the full code, then those of its
// language part, then the caller's default. The language has to be set through the update call
// before any translation is found. The parsed data is used after its JSON document is gone, so it
// must not point into it.
__ZLVTranslationData simpleTranslations(const char* text) {
    const JsonDocument document(text);
    EXPECT_TRUE(document.ok()) << text;
    __ZLVTranslationData data;
    data.parse(document.root());
    return data;
}

// The es_mx entries are deliberately partial: an empty name, no keywords and an extra map with a
// different key, so that each kind of fallback to es can be told apart.
const char* const kSimpleTranslationsJson = R"({
    "es": {"name": "Tienda", "description": "Una tienda", "keywords": "Café, Té", "extra": {"colour": "rojo"}},
    "es_mx": {"name": "", "description": "Una tiendita", "extra": {"size": "grande"}}})";

TEST(TranslatorSimpleTest, DefaultsUntilTheFirstLanguage) {
    const auto data = simpleTranslations(kSimpleTranslationsJson);
    __ZLVTranslatorSimple translator;
    EXPECT_EQ(translator.translate(data, "name", "Shop", false), "Shop");
    EXPECT_EQ(translator.translateVector(data, "keywords", {"Coffee"}, false),
              std::vector<std::string>{"Coffee"});
    EXPECT_EQ(translator.translateMap(data, "extra_", {{"colour", "red"}}),
              (__ZLVTranslator::TextMap{{"colour", "red"}}));
}

TEST(TranslatorSimpleTest, FieldsFallBackToTheLanguagePart) {
    const auto data = simpleTranslations(kSimpleTranslationsJson);
    __ZLVTranslatorSimple translator;
    // Fallback is decided for each field: under es_MX the description is the regional one while
    // the name comes from es. es_AR has no entries at all and uses es throughout.
    const struct {
        const char* language;
        const char* key;
        const char* expected;
    } cases[] = {
        {"es", "name", "Tienda"},
        {"es_MX", "name", "Tienda"}, // empty under es_mx: missing
        {"es-MX", "description", "Una tiendita"},
        {"es_AR", "description", "Una tienda"},
        {"fr", "name", "Shop"},
        {"es", "type", "Shop"},
    };
    for (const auto& each : cases) {
        translator.onUserManagerPreferredLanguageUpdated(each.language);
        EXPECT_EQ(translator.translate(data, each.key, "Shop", false), each.expected)
            << each.language << " " << each.key;
    }
    translator.onUserManagerPreferredLanguageUpdated("es");
    EXPECT_EQ(translator.translate(data, "description", "A shop", true), "una tienda");
    // No "type" is translated, and the default keeps its capitals and hyphen although the search
    // form was asked for.
    EXPECT_EQ(translator.translate(data, "type", "Shop-Front", true), "Shop-Front");
}

TEST(TranslatorSimpleTest, ListsAndMaps) {
    const auto data = simpleTranslations(kSimpleTranslationsJson);
    __ZLVTranslatorSimple translator;
    translator.onUserManagerPreferredLanguageUpdated("es_MX");
    // es_mx has no keywords, so the es text "Café, Té" is used, split at the comma and trimmed.
    EXPECT_EQ(translator.translateVector(data, "keywords", {"Coffee"}, false),
              (std::vector<std::string>{"Café", "Té"}));
    EXPECT_EQ(translator.translateVector(data, "keywords", {"Coffee"}, true),
              (std::vector<std::string>{"cafe", "te"}));
    // Unlike a single text, a default list is put into search form when nothing is found.
    EXPECT_EQ(translator.translateVector(data, "tags", {"Coffee Shop"}, true),
              std::vector<std::string>{"coffee shop"});
    // es_mx has its own extra entries, so the es ones are not merged in.
    EXPECT_EQ(translator.translateMap(data, "extra_", {{"colour", "red"}}),
              (__ZLVTranslator::TextMap{{"size", "grande"}}));
    translator.onUserManagerPreferredLanguageUpdated("es");
    // Result keys lose the "extra_" prefix, and "shape" is dropped because a found map is not
    // filled up from the defaults.
    EXPECT_EQ(translator.translateMap(data, "extra_", {{"colour", "red"}, {"shape", "round"}}),
              (__ZLVTranslator::TextMap{{"colour", "rojo"}}));
    // No field starts with this prefix, so the default map is returned whole.
    EXPECT_EQ(translator.translateMap(data, "other_", {{"colour", "red"}}),
              (__ZLVTranslator::TextMap{{"colour", "red"}}));
    // An empty prefix matches every es field: name, description, keywords and the colour from the
    // nested extra object, which counts as a field of its own.
    EXPECT_EQ(translator.translateMap(data, "", {}).size(), 4u);
}

} // namespace
