/*
 * Translates from the record's own data alone and keeps no state beyond the inherited language.
 * Queries look in the full language first and then in its part before "_", and fall back to the
 * default when both give nothing. An empty translation counts as missing throughout.
 */
#include "engine/poi/__ZLVTranslatorSimple.h"

namespace {

// The part of a language code before its first "_"; empty when it has none.
std::string simpleTranslatorBaseLanguage(const std::string& language) {
    // "zh-Hant_TW" gives "zh-Hant"; "en" gives an empty text, which callers take as no fallback.
    const size_t underscore = language.find('_');
    return underscore == std::string::npos ? std::string() : language.substr(0, underscore);
}

std::string simpleTranslatorFieldText(const __ZLVTranslationData::FieldMap& fields, const std::string& key) {
    const auto found = fields.find(key);
    // Returns a copy because callers pass a temporary map that is gone after the statement; a
    // reference would dangle.
    return found == fields.end() ? std::string() : found->second;
}

} // namespace

std::string __ZLVTranslatorSimple::findText(const __ZLVTranslationData& data, const std::string& key) {
    std::lock_guard lock(_mutex);
    std::string text = simpleTranslatorFieldText(data.getLanguageMap(_language), key);
    const std::string base = simpleTranslatorBaseLanguage(_language);
    // getLanguageMap falls back by itself when the language is absent. This covers a language that
    // is held but lacks the field: with "es_mx" holding just a name, the description comes from
    // "es".
    if (text.empty() && !base.empty()) {
        text = simpleTranslatorFieldText(data.getLanguageMap(base), key);
    }
    return text;
}

std::string __ZLVTranslatorSimple::translate(const __ZLVTranslationData& data, const std::string& key,
                                             const std::string& defaultText, bool normalize) {
    std::lock_guard lock(_mutex);
    const std::string text = findText(data, key);
    if (text.empty()) {
        return defaultText;
    }
    return normalize ? searchForm(text) : text;
}

std::vector<std::string> __ZLVTranslatorSimple::translateVector(const __ZLVTranslationData& data,
                                                                const std::string& key,
                                                                const std::vector<std::string>& defaultTexts,
                                                                bool normalize) {
    std::lock_guard lock(_mutex);
    const std::string text = findText(data, key);
    // The found text is split while still raw, and its pieces are normalised afterwards if asked.
    return text.empty() ? defaultList(defaultTexts, normalize) : splitFound(text, normalize);
}

__ZLVTranslator::TextMap __ZLVTranslatorSimple::translateMap(const __ZLVTranslationData& data,
                                                             const std::string& prefix,
                                                             const TextMap& defaultMap) {
    std::lock_guard lock(_mutex);
    const auto collect = [&](const std::string& language) {
        TextMap collected;
        for (const auto& [key, text] : data.getLanguageMap(language)) {
            // With prefix "extra_", "extra_colour" is collected as "colour". A key shorter than
            // the prefix compares unequal, and an empty prefix collects every field.
            if (key.compare(0, prefix.size(), prefix) == 0) {
                collected.emplace(key.substr(prefix.size()), text);
            }
        }
        return collected;
    };
    TextMap collected = collect(_language);
    const std::string base = simpleTranslatorBaseLanguage(_language);
    // The fallback is for the whole map, not per entry: a single match under "es_MX" hides all
    // those of "es".
    if (collected.empty() && !base.empty()) {
        collected = collect(base);
    }
    return collected.empty() ? defaultMap : collected;
}
