#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/__ZLVUserManagerListener.h"
#include "engine/poi/__ZLVTranslationData.h"

// Renders the default-language texts of one content record in the user's preferred language. The
// record passes its own translations, the field key ("name", "description", "type", "keywords", or the
// prefix "extra_" for a map), and its default text; a translator that knows no translation answers
// the default.
//
// Language: "defaultLangCode" until the first update, which no content spells, so every translator
// answers the defaults until then. Updates arrive from the user manager in whatever form it holds
// the code (en-GB, en_GB, zh-Hant_TW, zh_Hant_TW, zh_TW_#Hant); each is kept in one form, the
// language, "-" and the script, "_" and the region (zh-Hant_TW), so a code means the same content
// whichever way it came.
//
// Normalisation: with the flag set a found translation comes back in search form (symbols kept); a
// default returned by translate because nothing was found comes back unchanged. translateVector
// returns its list in search form with the flag set whether it was found or is the default, each
// piece normalised after the found text is split at ",".
//
// Concurrency: one recursive mutex per translator guards the language and the subclass's state; every
// operation runs under it. A composite holds its own mutex while it calls its translators (composite
// first, then one translator); translators never call back into a composite.
class __ZLVTranslator : public __ZLVUserManagerListener {
public:
    using TextMap = std::map<std::string, std::string>;

    static constexpr const char* kInitialLanguage = "defaultLangCode";

    ~__ZLVTranslator() override = default;

    // Replaces the language (in the one form above).
    void onUserManagerPreferredLanguageUpdated(const std::string& language) override;

    // The text of field `key` to show; `defaultText` when there is no translation.
    virtual std::string translate(const __ZLVTranslationData& data, const std::string& key,
                                  const std::string& defaultText, bool normalize) = 0;
    // The list of field `key` to show: a found text split at "," (pieces trimmed, empty pieces kept);
    // `defaultTexts` when there is no translation.
    virtual std::vector<std::string> translateVector(const __ZLVTranslationData& data, const std::string& key,
                                                     const std::vector<std::string>& defaultTexts,
                                                     bool normalize) = 0;
    // The entries whose field keys begin with `prefix`, under the rest of their key; `defaultMap` when
    // there are none.
    virtual TextMap translateMap(const __ZLVTranslationData& data, const std::string& prefix,
                                 const TextMap& defaultMap) = 0;

    // The search form of a text (symbols kept or dropped); the empty text for a text that is not
    // well-formed UTF-8, which content may carry (lone surrogate escapes), so that no reader of a record
    // fails on it.
    static std::string searchForm(const std::string& text, bool keepSymbols = true);
    // The default texts of a list joined with "_", a "_" put before a text only when the text built so
    // far is not empty: the dictionary key of a list.
    static std::string joinDefaults(const std::vector<std::string>& texts);
    // A found list text split at ",", each piece trimmed (empty pieces kept) and, with `normalize`, in
    // search form.
    static std::vector<std::string> splitFound(const std::string& text, bool normalize);
    // The default list as it is, or each text in search form with `normalize`.
    static std::vector<std::string> defaultList(const std::vector<std::string>& texts, bool normalize);
    // A language code in its one form: language in lower case, then "-" and the script (four letters,
    // first one upper case), then "_" and the region (two letters in upper case, or three digits), then
    // any other piece after "_". Pieces may come separated by "-", "_" or "_#" in any order.
    static std::string canonicalLanguage(const std::string& code);

    // How many changes of language or dictionary all translators together have seen. Whatever any
    // translator answered while the count stood at n, it still answers while the count is n; records
    // keep their translated texts under the count.
    static uint64_t getChangeCount();

protected:
    __ZLVTranslator() = default;

    // Called by every operation that can change a translator's answers, AFTER the change is made (a
    // reader that sees the new count must see the change).
    static void countChange();

    std::recursive_mutex _mutex;
    std::string _language = kInitialLanguage; // guarded by _mutex
};
