#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "engine/poi/__ZLVTranslator.h"

// Answers from a dictionary taught by every point of interest of a site, keyed by the default text:
// a text translated on one point of interest is translated on every other one with the same default
// text. The record's own translations are not consulted.
//
// The dictionary holds, per default text, per language (lower case, as content spells its languages),
// per field key, the first translation taught. A second dictionary holds the same entries in search
// form (default text and translation normalised), read only for a default text the first does not
// know, so that a normalised entry never replaces a translation shown as written.
//
// Languages are looked up as content keys them: the translator's language in lower case, then its
// part before the first "_" (zh-hant for zh-Hant_TW).
class __ZLVTranslatorGeneric : public __ZLVTranslator {
public:
    __ZLVTranslatorGeneric() = default;

    // Teaches the dictionary that field `key` with default text `defaultText` reads `translatedText` in
    // `language`. The first text taught for a (default text, language, key) stays.
    void extendField(const std::string& defaultText, const std::string& language, const std::string& key,
                     const std::string& translatedText);

    // An empty default or key gives the default; a taught text is returned even when it is empty.
    std::string translate(const __ZLVTranslationData& data, const std::string& key,
                          const std::string& defaultText, bool normalize) override;
    // Looks up the defaults joined with "_" (joinDefaults), as they are taught.
    std::vector<std::string> translateVector(const __ZLVTranslationData& data, const std::string& key,
                                             const std::vector<std::string>& defaultTexts,
                                             bool normalize) override;
    // The dictionary holds no maps: always `defaultMap`.
    TextMap translateMap(const __ZLVTranslationData& data, const std::string& prefix,
                         const TextMap& defaultMap) override;

private:
    using FieldTexts = std::unordered_map<std::string, std::string>;
    using Dictionary = std::unordered_map<std::string, std::map<std::string, FieldTexts>>;

    // The taught text, or nullptr.
    const std::string* find(const Dictionary& dictionary, const std::string& defaultText,
                            const std::string& key) const;

    Dictionary _dictionary;           // guarded by _mutex
    Dictionary _normalizedDictionary; // guarded by _mutex
};
