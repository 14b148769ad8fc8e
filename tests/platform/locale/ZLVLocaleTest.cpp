// Locale services: identifiers split into language, script and country the way the platform's locale
// does, and the default list comes from LANGUAGE, then LANG, then "en".
#include "platform/locale/ZLVLocale.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(LocaleTest, IdentifiersSplitIntoLanguageScriptAndCountry) {
    struct Case {
        const char* identifier;
        // Empty means the text is no locale at all. That differs from components whose script or
        // country is an empty string.
        std::optional<ZLVLocaleComponents> expected;
    };
    // Both separators work, and case is normalised: language lower, script capitalised, country
    // upper. Whatever follows a dot or an at sign is dropped, as is a part after the country. A
    // country may be three digits, as in es-419, but not three letters. A language needs at least
    // two letters, so "e" is refused.
    const std::vector<Case> cases = {
        {"zh-Hant-TW", ZLVLocaleComponents{"zh", "Hant", "TW"}},
        {"zh_Hant_TW", ZLVLocaleComponents{"zh", "Hant", "TW"}},
        {"sr-Latn", ZLVLocaleComponents{"sr", "Latn", ""}},
        {"en_US", ZLVLocaleComponents{"en", "", "US"}},
        {"EN-us", ZLVLocaleComponents{"en", "", "US"}},
        {"zh-hant-tw", ZLVLocaleComponents{"zh", "Hant", "TW"}},
        {"es-419", ZLVLocaleComponents{"es", "", "419"}},
        {"fil", ZLVLocaleComponents{"fil", "", ""}},
        {"en_US.UTF-8", ZLVLocaleComponents{"en", "", "US"}},
        {"de_DE@euro", ZLVLocaleComponents{"de", "", "DE"}},
        {"en-US-posix", ZLVLocaleComponents{"en", "", "US"}},
        {"en-GBR", ZLVLocaleComponents{"en", "", ""}}, // three letters are no country
        {"", std::nullopt},
        {"C", std::nullopt},
        {"e", std::nullopt},
        {"1234", std::nullopt},
        {"-US", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZLVLocale::components(c.identifier), c.expected) << c.identifier;
    }
}

TEST(LocaleTest, TheDefaultListComesFromLanguageThenLangThenEnglish) {
    struct Case {
        const char* language;
        const char* lang;
        std::vector<std::string> expected;
    };
    // LANGUAGE is split at colons, LANG loses its encoding, and "en" closes the list. So
    // "fr_CA:fr" with "de_DE.UTF-8" gives fr_CA, fr, de_DE, en. A repeated entry keeps its first
    // place, which is why "en:de" does not end in a second "en". C and POSIX add nothing.
    const std::vector<Case> cases = {
        {"fr_CA:fr", "de_DE.UTF-8", {"fr_CA", "fr", "de_DE", "en"}},
        {nullptr, "en_GB.UTF-8", {"en_GB", "en"}},
        {"en:de", "de_DE", {"en", "de", "de_DE"}},
        {"", "C.UTF-8", {"en"}},
        {nullptr, "POSIX", {"en"}},
        {nullptr, nullptr, {"en"}},
        {"zh_TW:zh_TW", nullptr, {"zh_TW", "en"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language ? c.language : "(unset)") + " / " +
                     (c.lang ? c.lang : "(unset)"));
        // Both variables have to be in place before the locale is built, and they go back at the
        // end of each round so that cases do not mix.
        const ScopedEnvironment language("LANGUAGE", c.language);
        const ScopedEnvironment lang("LANG", c.lang);
        const ZLVLocale locale;
        EXPECT_EQ(locale.preferredLanguages(), c.expected);
        EXPECT_EQ(locale.availableLocaleIdentifiers(), c.expected);
    }
}

TEST(LocaleTest, AnInjectedListServesBothQuestionsAndTheReadsAreCounted) {
    const ZLVLocale locale({"zh-Hant-TW", "en"});
    EXPECT_EQ(locale.preferredLanguages(), (std::vector<std::string>{"zh-Hant-TW", "en"}));
    EXPECT_EQ(locale.availableLocaleIdentifiers(), (std::vector<std::string>{"zh-Hant-TW", "en"}));
    locale.preferredLanguages();
    // The two questions have separate counters: the preferred list was read twice, the available
    // one once.
    EXPECT_EQ(locale.preferredLanguageReads(), 2u);
    EXPECT_EQ(locale.availableIdentifierReads(), 1u);
}

} // namespace
