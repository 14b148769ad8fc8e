#pragma once

#include <string>
#include <unordered_map>

// Renders the engine's own English navigation texts in the user's preferred language. No instances: one
// selected text map per process, chosen from the built-in tables by setLanguage and read by localize.
// Every operation may be called from any thread.
class __ZLVLocalization {
public:
    using TextMap = std::unordered_map<std::string, std::string>;

    // Selects the table for a preferred-language code ("zh-Hant_TW", "zh_CN_#Hans", "pt_BR"), trying
    // language_region-script, language-script, language_region and language in this order; the first
    // code with a table wins. With none (plain English codes among them, and the empty code) nothing is
    // selected and texts stay English; the earlier selection is dropped in any case.
    static void setLanguage(const std::string& code);
    // A copy of the table of exactly this code; empty when there is none.
    static TextMap findLocalizationMap(const std::string& code);
    // The selected table's translation of the text, or the text itself.
    static std::string localize(const std::string& text);

    // The built-in tables by language code, built from the navigation texts at load; never changed.
    static const std::unordered_map<std::string, TextMap> localizationMaps;

    __ZLVLocalization() = delete;
};
