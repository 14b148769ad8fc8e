// The dictionary taught by a site's points of interest, keyed by their default texts.
#include "engine/poi/__ZLVTranslatorGeneric.h"

#include <gtest/gtest.h>

namespace {

// Teaches texts by default text, language and field, then looks them up for a record that has no
// translations, so an answer can come only from the dictionary. Entries may be taught before or
// after the language is chosen, and lookups follow the language current at that moment. Where no
// entry matches, the default is the answer.
TEST(TranslatorGenericTest, TaughtTextsTranslateEveryRecordWithTheSameDefault) {
    __ZLVTranslatorGeneric translator;
    translator.extendField("Washroom", "es", "name", "Aseo");
    translator.extendField("Washroom", "es", "name", "Baño"); // the first text taught stays
    translator.extendField("Washroom", "zh-hant", "name", "洗手間");
    // An empty text still counts as taught: it is returned in place of "Entrance".
    translator.extendField("Entrance", "es", "name", "");
    const __ZLVTranslationData anyRecord;
    EXPECT_EQ(translator.translate(anyRecord, "name", "Washroom", false), "Washroom");

    // The rows share one translator, so they also show that switching languages loses no entries.
    // An empty field name matches nothing and gives the default.
    const struct {
        const char* language;
        const char* defaultText;
        const char* key;
        const char* expected;
    } cases[] = {
        {"es", "Washroom", "name", "Aseo"},
        {"ES_mx", "Washroom", "name", "Aseo"},
        {"zh-Hant_TW", "Washroom", "name", "洗手間"},
        {"zh_Hant_TW", "Washroom", "name", "洗手間"},
        {"es", "Washroom", "description", "Washroom"},
        {"es", "Entrance", "name", ""}, // taught empty
        {"es", "", "name", ""},
        {"es", "Washroom", "", "Washroom"},
        {"fr", "Washroom", "name", "Washroom"},
    };
    for (const auto& each : cases) {
        translator.onUserManagerPreferredLanguageUpdated(each.language);
        EXPECT_EQ(translator.translate(anyRecord, each.key, each.defaultText, false), each.expected)
            << each.language << " " << each.defaultText << " " << each.key;
    }
    translator.onUserManagerPreferredLanguageUpdated("es");
    EXPECT_EQ(translator.translate(anyRecord, "name", "Washroom", true), "aseo");
    // Maps come back unchanged even with a language set.
    EXPECT_EQ(translator.translateMap(anyRecord, "extra_", {{"a", "b"}}),
              (__ZLVTranslator::TextMap{{"a", "b"}}));
}

TEST(TranslatorGenericTest, SearchFormEntriesNeverReplaceWrittenOnes) {
    __ZLVTranslatorGeneric translator;
    translator.onUserManagerPreferredLanguageUpdated("es");
    // "muji" is its own search form: the entry in search form must not overwrite the written one.
    translator.extendField("muji", "es", "name", "Tienda MUJI");
    // Teaching also makes the text findable by its search form: "Café Rouge" answers with "Café
    // Rojo", and "cafe rouge" with "cafe rojo", although the last lookup does not ask for the
    // search form.
    translator.extendField("Café Rouge", "es", "name", "Café Rojo");
    const __ZLVTranslationData anyRecord;
    EXPECT_EQ(translator.translate(anyRecord, "name", "muji", false), "Tienda MUJI");
    EXPECT_EQ(translator.translate(anyRecord, "name", "Café Rouge", false), "Café Rojo");
    // Asked with a default already in search form.
    EXPECT_EQ(translator.translate(anyRecord, "name", "cafe rouge", false), "cafe rojo");
}

TEST(TranslatorGenericTest, ListsAreLookedUpByTheirJoinedDefaults) {
    __ZLVTranslatorGeneric translator;
    translator.onUserManagerPreferredLanguageUpdated("es");
    translator.extendField("coffee_tea", "es", "keywords", "Café,Té");
    const __ZLVTranslationData anyRecord;
    EXPECT_EQ(translator.translateVector(anyRecord, "keywords", {"coffee", "tea"}, false),
              (std::vector<std::string>{"Café", "Té"}));
    // The text has to be split before it is put into search form, which drops commas; the other
    // way round, "Café,Té" would end up as one piece.
    EXPECT_EQ(translator.translateVector(anyRecord, "keywords", {"coffee", "tea"}, true),
              (std::vector<std::string>{"cafe", "te"}));
    // The joined key "Milk_Tea-Bag" was never taught, so the defaults themselves are returned,
    // each piece in search form.
    EXPECT_EQ(translator.translateVector(anyRecord, "keywords", {"Milk", "Tea-Bag"}, true),
              (std::vector<std::string>{"milk", "tea - bag"}));
    EXPECT_EQ(translator.translateVector(anyRecord, "keywords", {"Milk"}, false),
              std::vector<std::string>{"Milk"});
}

} // namespace
