// What every translator shares: the one form of language codes, the search form and the list rules.
#include "engine/poi/__ZLVTranslator.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslatorTest, LanguageCodesTakeOneForm) {
    const struct {
        const char* code;
        const char* form;
    } cases[] = {
        {"", ""},
        {"es", "es"},
        {"ES", "es"},
        {"es-MX", "es_MX"},
        {"es_mx", "es_MX"},
        {"en-GB", "en_GB"},
        {"zh-Hant_TW", "zh-Hant_TW"}, // the public interface's form
        {"zh_Hant_TW", "zh-Hant_TW"}, // the user manager's stored copy ("-" replaced by "_")
        {"zh_TW_#Hant", "zh-Hant_TW"},
        {"zh-Hans", "zh-Hans"},
        {"zh_hans", "zh-Hans"},
        {"es-419", "es_419"},
        {"de_DE_POSIX", "de_DE_POSIX"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(__ZLVTranslator::canonicalLanguage(each.code), each.form) << each.code;
        EXPECT_EQ(__ZLVTranslator::canonicalLanguage(each.form), each.form) << each.form;
    }
}

TEST(TranslatorTest, FoundListsAreSplitBeforeTheirPiecesAreNormalised) {
    EXPECT_EQ(__ZLVTranslator::splitFound("Coffee, Tea,,Café ", true),
              (std::vector<std::string>{"coffee", "tea", "", "cafe"}));
    EXPECT_EQ(__ZLVTranslator::splitFound("Coffee, Tea", false), (std::vector<std::string>{"Coffee", "Tea"}));
    EXPECT_EQ(__ZLVTranslator::defaultList({"Coffee Shop", "Tea-Room"}, true),
              (std::vector<std::string>{"coffee shop", "tea - room"}));
    EXPECT_EQ(__ZLVTranslator::joinDefaults({"", "a", "", "b"}), "a__b");
    EXPECT_EQ(__ZLVTranslator::joinDefaults({}), "");
}

TEST(TranslatorTest, MalformedTextHasAnEmptySearchForm) {
    // A lone surrogate escape in content reaches the record as its three-byte form.
    EXPECT_EQ(__ZLVTranslator::searchForm("Caf\xed\xa0\x80"), "");
    EXPECT_EQ(__ZLVTranslator::searchForm("Rest-Area"), "rest - area");
    EXPECT_EQ(__ZLVTranslator::searchForm("Rest-Area", false), "rest area");
}

} // namespace
