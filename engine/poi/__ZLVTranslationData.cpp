/*
 * Flattens a JSON object of languages into one map of field texts per language, then serves
 * lookups, a printed form and a versioned stored form from that map of maps. Parsing lower-cases
 * the language names and lookup lower-cases the asked code, so both must fold case alike or
 * entries can no longer be found. Texts are cleaned while parsing, and lookups return them as
 * stored. Both parsing and reading a record add to the languages already held.
 */
#include "engine/poi/__ZLVTranslationData.h"

#include <sstream>

#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kTranslationDataVersionWord = ZLV::versionWord("__ZLVTranslationData", 2);

// A keywords text with each comma-separated piece trimmed; empty pieces stay.
std::string translationDataKeywords(const std::string& text) {
    // "a , b,,c" becomes "a,b,,c".
    return __ZLVStringHelper::join(__ZLVStringHelper::split(text, ",", true), ",");
}

// An array holding an array or an object has no text form: such a key is skipped rather than failing
// the whole record.
bool translationDataHasNestedElement(const JsonValue& array) {
    // Looks at direct elements; one nested array or object is enough to reject the whole array. An
    // empty array passes and is later stored as an empty text.
    for (const JsonEntry* element = array.toNode(); element; element = element->next) {
        if (element->value.getTag() == JSON_ARRAY || element->value.getTag() == JSON_OBJECT) {
            return true;
        }
    }
    return false;
}

} // namespace

void __ZLVTranslationData::parse(const JsonValue& value) {
    if (value.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("translation value is not a json object");
        return;
    }
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        const std::string language = __ZLVStringHelper::toLower(member->key);
        if (member->value.getTag() != JSON_OBJECT) {
            ZLV_LOG_WARNING("translation language (%s) data is not json object, skipping language",
                            language.c_str());
            continue;
        }
        // The first object of a language wins whole: fields of a later one are not merged in, even
        // when the first came from an earlier parse. A skipped non-object does not reserve the
        // name, so "ES": 5 followed by "es": {...} keeps the second.
        if (_translations.count(language) != 0) {
            continue;
        }
        FieldMap fields;
        populateLanguageMap(fields, member->value, "");
        // An empty object is stored too, so its language is listed and matches a lookup exactly,
        // with no fields.
        _translations.emplace(language, std::move(fields));
    }
}

void __ZLVTranslationData::populateLanguageMap(FieldMap& map, const JsonValue& value,
                                               const std::string& prefix) {
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        // Field keys keep their letter case, unlike languages. Nesting adds up: {"extra": {"size":
        // {"w": 3}}} gives "extra_size_w".
        const std::string key = prefix.empty() ? std::string(member->key) : prefix + "_" + member->key;
        std::string text;
        switch (member->value.getTag()) {
        case JSON_NUMBER:
            text = __ZLVJsonHelper::stringFromJsonValue(member->value);
            break;
        case JSON_STRING:
            text = __ZLVStringHelper::trim(member->value.toString());
            // Tests the member's own name, not the prefixed key, so a "keywords" member inside a
            // nested object is cleaned as well.
            if (__ZLVStringHelper::isEqual(member->key, "keywords", false)) {
                text = translationDataKeywords(text);
            }
            break;
        case JSON_ARRAY: {
            if (translationDataHasNestedElement(member->value)) {
                ZLV_LOG_WARNING("Translation data contains unsupported data type - will skip this key '%s'",
                                member->key);
                continue;
            }
            std::vector<std::string> pieces;
            for (const JsonEntry* element = member->value.toNode(); element; element = element->next) {
                std::string piece = __ZLVJsonHelper::stringFromJsonValue(element->value);
                // ["red", "", "blue"] gives "red,blue", whereas a keywords string keeps its empty
                // pieces.
                if (!piece.empty()) {
                    pieces.push_back(std::move(piece));
                }
            }
            text = __ZLVStringHelper::join(pieces, ",");
            break;
        }
        case JSON_OBJECT:
            populateLanguageMap(map, member->value, key);
            // The recursion has already stored the nested members; going on to the emplace below
            // would add an empty text under the parent's key.
            continue;
        default:
            ZLV_LOG_WARNING("Translation data contains unsupported data type - will skip this key '%s'",
                            member->key);
            continue;
        }
        // A flat "extra_colour" and a "colour" inside "extra" meet in one key; emplace keeps
        // whichever comes first in the document.
        map.emplace(key, std::move(text));
    }
}

__ZLVTranslationData::FieldMap __ZLVTranslationData::getLanguageMap(const std::string& languageCode) const {
    const std::string code = __ZLVStringHelper::toLower(languageCode);
    auto found = _translations.find(code);
    // The shorter code is tried when the full one is absent, not when it is held but lacks a
    // field; callers handle that case. "zh-Hant_TW" tries "zh-hant_tw", then "zh-hant", never
    // "zh".
    if (found == _translations.end()) {
        const size_t underscore = code.find('_');
        if (underscore != std::string::npos) {
            found = _translations.find(code.substr(0, underscore));
        }
    }
    return found == _translations.end() ? FieldMap() : found->second;
}

std::vector<std::string> __ZLVTranslationData::getLanguages() const {
    std::vector<std::string> languages;
    languages.reserve(_translations.size());
    // The order is that of a hash map, so callers must not rely on it.
    for (const auto& [language, fields] : _translations) {
        languages.push_back(language);
    }
    return languages;
}

std::string __ZLVTranslationData::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVTranslationData: translations={";
    bool firstLanguage = true;
    for (const auto& [language, fields] : _translations) {
        stream << (firstLanguage ? "" : ", ") << language << ": {";
        firstLanguage = false;
        bool firstField = true;
        for (const auto& [key, text] : fields) {
            stream << (firstField ? "" : ", ") << key << ": " << text;
            firstField = false;
        }
        stream << '}';
    }
    stream << "}}";
    return stream.str();
}

bool __ZLVTranslationData::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kTranslationDataVersionWord);
    // One chain serves both directions, which keeps the written and read layouts equal; the first
    // failing step ends it and gives false.
    return record.begin() && record.field("_translations", _translations) && record.end();
}
