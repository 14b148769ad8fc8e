/*
 * Learns translations from one record and reuses them for any other with the same default text.
 * Teaching fills two dictionaries in step, one as written and one in search form, and moves the
 * change counter so that kept texts are fetched again. Lookups try the written one first, under
 * the same recursive mutex.
 */
#include "engine/poi/__ZLVTranslatorGeneric.h"

#include "engine/core/__ZLVStringHelper.h"

void __ZLVTranslatorGeneric::extendField(const std::string& defaultText, const std::string& language,
                                         const std::string& key, const std::string& translatedText) {
    std::lock_guard lock(_mutex);
    const std::string languageKey = __ZLVStringHelper::toLower(language);
    const auto [entry, inserted] = _dictionary[defaultText][languageKey].try_emplace(key, translatedText);
    // Teaching a known entry again changes nothing and leaves the counter alone, so texts kept by
    // records stay valid.
    if (!inserted) {
        return;
    }
    // Plain assignment: default texts sharing a search form share this entry, and the one taught
    // last wins, unlike in the first dictionary.
    _normalizedDictionary[searchForm(defaultText)][languageKey][key] = searchForm(translatedText);
    countChange();
}

// Call with _mutex held and copy the text before releasing it, as the pointer leads into the
// dictionary.
const std::string* __ZLVTranslatorGeneric::find(const Dictionary& dictionary, const std::string& defaultText,
                                                const std::string& key) const {
    const auto texts = dictionary.find(defaultText);
    if (texts == dictionary.end()) {
        return nullptr;
    }
    const std::string language = __ZLVStringHelper::toLower(_language);
    const size_t underscore = language.find('_');
    // The fallback works per field: for "es_MX", a key missing under "es_mx" is still sought under
    // "es". Without "_" the second candidate is empty and skipped.
    for (const std::string& candidate :
         {language, underscore == std::string::npos ? std::string() : language.substr(0, underscore)}) {
        const auto fields = texts->second.find(candidate);
        if (candidate.empty() || fields == texts->second.end()) {
            continue;
        }
        const auto text = fields->second.find(key);
        if (text != fields->second.end()) {
            return &text->second;
        }
    }
    return nullptr;
}

std::string __ZLVTranslatorGeneric::translate(const __ZLVTranslationData& data, const std::string& key,
                                              const std::string& defaultText, bool normalize) {
    (void)data;
    if (defaultText.empty() || key.empty()) {
        return defaultText;
    }
    std::lock_guard lock(_mutex);
    const std::string* text = find(_dictionary, defaultText, key);
    if (!text) {
        // Reached when the text, language or field is missing above. The default text is looked up
        // as given, so this matches callers whose default is already in search form.
        text = find(_normalizedDictionary, defaultText, key);
    }
    if (!text) {
        return defaultText;
    }
    return normalize ? searchForm(*text) : *text;
}

std::vector<std::string> __ZLVTranslatorGeneric::translateVector(const __ZLVTranslationData& data,
                                                                 const std::string& key,
                                                                 const std::vector<std::string>& defaultTexts,
                                                                 bool normalize) {
    std::lock_guard lock(_mutex);
    const std::string joined = joinDefaults(defaultTexts);
    // Asked without normalising, so that the "," separators are still there to split at. Empty
    // defaults join to an empty text, which translate hands straight back, giving the default
    // list.
    const std::string text = translate(data, key, joined, false);
    return text == joined ? defaultList(defaultTexts, normalize) : splitFound(text, normalize);
}

__ZLVTranslator::TextMap __ZLVTranslatorGeneric::translateMap(const __ZLVTranslationData& data,
                                                              const std::string& prefix,
                                                              const TextMap& defaultMap) {
    (void)data;
    (void)prefix;
    // Asked with an empty map, this answers an empty one, which a chain takes as nothing found.
    return defaultMap;
}
