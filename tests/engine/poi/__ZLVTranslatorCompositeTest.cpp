// The chain a site's points of interest share: the record's own translations, then what other records
// teach, then the default; following the user manager's preferred language.
#include "engine/poi/__ZLVTranslatorComposite.h"

#include <gtest/gtest.h>

#include "engine/backend/__ZLVUserManager.h"
#include "engine/core/JsonReader.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"
#include "engine/poi/__ZLVTranslatorSimple.h"
#include "support/LogCapture.h"

namespace {

// Runs the composite over a real chain, the record's own translations first and the taught
// dictionary second, and checks that the caller's default comes back when neither has an answer.
// Each test parses a record from JSON and then sets a language, since nothing is translated before
// that. The language reaches the chain through the composite, by a direct update or from a user
// manager, and the last test also moves the composite from one user manager to another.
__ZLVTranslationData compositeTranslations(const char* text) {
    const JsonDocument document(text);
    // Not an ASSERT, which gtest allows only in functions returning void; after a failure the
    // parse below still runs.
    EXPECT_TRUE(document.ok()) << text;
    __ZLVTranslationData data;
    data.parse(document.root());
    return data;
}

struct TranslatorChain {
    std::shared_ptr<__ZLVTranslatorSimple> simple = std::make_shared<__ZLVTranslatorSimple>();
    std::shared_ptr<__ZLVTranslatorGeneric> generic = std::make_shared<__ZLVTranslatorGeneric>();
    // Members are initialised in declaration order, so simple and generic must stay above the
    // composite that copies their pointers. The order in the vector is the order of asking.
    std::shared_ptr<__ZLVTranslatorComposite> composite = std::make_shared<__ZLVTranslatorComposite>(
        std::vector<std::shared_ptr<__ZLVTranslator>>{simple, generic});
};

TEST(TranslatorCompositeTest, OwnTranslationsThenTaughtOnesThenTheDefault) {
    LogCapture log; // the record's "fr" member is refused with a warning
    const auto record = compositeTranslations(
        R"({"ES": {"name": " Café ", "extra": {"colour": "rojo"}, "keywords": " a , b,,c "}, "fr": "x"})");
    const __ZLVTranslationData otherRecord;
    TranslatorChain chain;
    // Keyed by the record's own translation: if the found "Café" were handed on as the next
    // translator's default, the answer would turn into "Cafetería".
    chain.generic->extendField("Café", "es", "name", "Cafetería");
    chain.generic->extendField("Bakery", "es", "name", "Panadería");
    EXPECT_EQ(chain.composite->translate(record, "name", "Coffee", false), "Coffee");

    chain.composite->onUserManagerPreferredLanguageUpdated("es_MX");
    EXPECT_EQ(chain.composite->translate(record, "name", "Coffee", false), "Café");
    EXPECT_EQ(chain.composite->translate(record, "description", "Hot drinks", false), "Hot drinks");
    // A found map replaces the defaults as a whole, so the untranslated "size" is dropped rather
    // than kept as "small".
    EXPECT_EQ(chain.composite->translateMap(record, "extra_", {{"colour", "brown"}, {"size", "small"}}),
              (__ZLVTranslator::TextMap{{"colour", "rojo"}}));
    EXPECT_EQ(chain.composite->translateMap(otherRecord, "extra_", {{"colour", "brown"}}),
              (__ZLVTranslator::TextMap{{"colour", "brown"}}));
    // Pieces are trimmed and the empty one between the two commas is kept, so positions in the
    // list survive.
    EXPECT_EQ(chain.composite->translateVector(record, "keywords", {"x"}, false),
              (std::vector<std::string>{"a", "b", "", "c"}));
    // A record without translations of its own, sharing a default text another record taught.
    EXPECT_EQ(chain.composite->translate(otherRecord, "name", "Bakery", false), "Panadería");
    EXPECT_EQ(chain.composite->translate(otherRecord, "name", "Bakery", true), "panaderia");
    // A single default is returned as given even when the search form is asked for; default lists
    // are converted, as the next test shows.
    EXPECT_EQ(chain.composite->translate(otherRecord, "name", "Butcher", true), "Butcher");
}

TEST(TranslatorCompositeTest, KeywordListsKeepTheirPiecesInSearchForm) {
    const auto record = compositeTranslations(R"({"es": {"keywords": ["Café Solo", "Té-Verde"]}})");
    const __ZLVTranslationData otherRecord;
    TranslatorChain chain;
    chain.generic->extendField("coffee_tea", "es", "keywords", "Café,Té");
    chain.composite->onUserManagerPreferredLanguageUpdated("es");
    EXPECT_EQ(chain.composite->translateVector(record, "keywords", {"coffee"}, true),
              (std::vector<std::string>{"cafe solo", "te - verde"}));
    // The defaults are joined with "_" to "coffee_tea", the key taught above, and the text found
    // there is split at its comma.
    EXPECT_EQ(chain.composite->translateVector(otherRecord, "keywords", {"coffee", "tea"}, true),
              (std::vector<std::string>{"cafe", "te"}));
    // Nothing found: the stored list, in search form like a found one.
    EXPECT_EQ(chain.composite->translateVector(otherRecord, "keywords", {"Coffee,Tea", "Milk!"}, true),
              (std::vector<std::string>{"coffeetea", "milk !"}));
    EXPECT_EQ(chain.composite->translateVector(otherRecord, "keywords", {"Milk!"}, false),
              std::vector<std::string>{"Milk!"});
}

TEST(TranslatorCompositeTest, FollowsTheUserManagersLanguage) {
    const auto record = compositeTranslations(R"({"zh-hant": {"name": "洗手間"}, "zh": {"name": "洗手间"}})");
    auto userManager = std::make_shared<__ZLVUserManager>(nullptr, nullptr, nullptr);
    userManager->setPreferredLanguage("zh-Hant_TW");

    TranslatorChain chain;
    // The language was set before the composite was attached, so attaching has to take it over at
    // once instead of waiting for an update.
    chain.composite->setUserManager(userManager);
    EXPECT_EQ(chain.composite->translate(record, "name", "Washroom", false), "洗手間");
    // The code as the preferred-language setting sends it and as a login sends the stored copy.
    for (const char* code : {"zh-Hant_TW", "zh_Hant_TW", "zh_TW_#Hant"}) {
        // Going back to the other Chinese text first keeps an ignored code from passing on the
        // previous round's result.
        chain.composite->onUserManagerPreferredLanguageUpdated("zh_CN");
        EXPECT_EQ(chain.composite->translate(record, "name", "Washroom", false), "洗手间");
        chain.composite->onUserManagerPreferredLanguageUpdated(code);
        EXPECT_EQ(chain.composite->translate(record, "name", "Washroom", false), "洗手間") << code;
        EXPECT_EQ(chain.simple->translate(record, "name", "Washroom", false), "洗手間") << code;
    }

    // Registered with the user manager, which it leaves for the next one.
    auto nextUserManager = std::make_shared<__ZLVUserManager>(nullptr, nullptr, nullptr);
    chain.composite->setUserManager(nextUserManager);
    // The new manager has no preferred language, and the old manager's language must not linger.
    EXPECT_EQ(chain.composite->translate(record, "name", "Washroom", false), "Washroom");
    // Removal fails where the composite is no longer a listener and succeeds where it still is, so
    // the two checks together prove the move.
    EXPECT_FALSE(userManager->removeListener(chain.composite).first);
    EXPECT_TRUE(nextUserManager->removeListener(chain.composite).first);
}

} // namespace
