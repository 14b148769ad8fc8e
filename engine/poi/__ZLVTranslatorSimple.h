#pragma once

#include "engine/poi/__ZLVTranslator.h"

// Reads the record's own translations in the translator's language. A field missing or empty there is
// read, field by field, from the language's part before the first "_" (es for es_MX); an empty
// translation counts as missing. No state beyond the language.
class __ZLVTranslatorSimple : public __ZLVTranslator {
public:
    __ZLVTranslatorSimple() = default;

    std::string translate(const __ZLVTranslationData& data, const std::string& key,
                          const std::string& defaultText, bool normalize) override;
    std::vector<std::string> translateVector(const __ZLVTranslationData& data, const std::string& key,
                                             const std::vector<std::string>& defaultTexts,
                                             bool normalize) override;
    // The collected entries are not merged with `defaultMap`; an empty prefix collects every entry.
    TextMap translateMap(const __ZLVTranslationData& data, const std::string& prefix,
                         const TextMap& defaultMap) override;

private:
    // The text of `key` in the language or its part before "_"; empty when neither has one.
    std::string findText(const __ZLVTranslationData& data, const std::string& key);
};
