#pragma once

#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/JsonValue.h"
#include "engine/core/__ZLVSerializationOperation.h"

// The translations of one content record, read from its "translations" property: per language (the
// member names of that object in lower case), a map from field key to text. Members of nested objects
// get the key of their parent, "_" and their own name ("extra" holding "colour" gives "extra_colour").
// A plain value without lock.
class __ZLVTranslationData {
public:
    using FieldMap = std::unordered_map<std::string, std::string>;
    using LanguageMap = std::unordered_map<std::string, FieldMap>;

    __ZLVTranslationData() = default;

    // Adds the languages of a "translations" value. A value that is not an object logs "translation
    // value is not a json object" and adds nothing; a language that is not an object logs "translation
    // language (%s) data is not json object, skipping language". Of two members naming one language (ES
    // and es) the first counts.
    void parse(const JsonValue& value);
    // Adds the members of the object `value` to `map` under keys beginning with `prefix` ("prefix_name";
    // just the name when the prefix is empty), the first text of a key winning: numbers as their text
    // with six decimals, texts trimmed ("keywords" lists also around each ","), arrays of values joined
    // with "," (empty texts left out), objects recursively; booleans, null and arrays holding an array
    // or an object are skipped with "Translation data contains unsupported data type - will skip this
    // key '%s'".
    static void populateLanguageMap(FieldMap& map, const JsonValue& value, const std::string& prefix);

    // The fields of `languageCode` (any case), or of its part before the first "_" ("es" for "es_MX");
    // empty when neither is held.
    FieldMap getLanguageMap(const std::string& languageCode) const;
    std::vector<std::string> getLanguages() const;
    LanguageMap getTranslations() const { return _translations; }

    bool operator==(const __ZLVTranslationData& other) const = default;

    // {__ZLVTranslationData: translations={es: {name: Tienda}, fr: {name: Boutique}}}
    std::string toString() const;
    // Version word ("__ZLVTranslationData", 2), then _translations. Reading adds to the languages held.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    LanguageMap _translations;
};
