#pragma once

#include <array>
#include <cstddef>

// The engine's own navigation texts (instructions and portal display names) in English, and their
// translations: one table per language code, each listing the translation of every English text in the
// order of the English list. A translation keeps the placeholders "{Transition}", "{Level}" and
// "{Building}" of its English text; they are filled in after translation.
namespace ZLV {

inline constexpr size_t kNavigationTextCount = 37;
inline constexpr size_t kNavigationLanguageCount = 10;

using NavigationTexts = std::array<const char*, kNavigationTextCount>;

struct NavigationTextTable {
    const char* languageCode; // "es", "zh-Hant", "en_GB": matched exactly
    NavigationTexts texts;    // texts[i] translates navigationTextKeys()[i]
};

// The English texts, which are also the keys of every table.
const NavigationTexts& navigationTextKeys();
// The tables in their fixed order: es, de, el, zh-Hant, en_GB, fr, pt, zh, hi, tr.
const std::array<NavigationTextTable, kNavigationLanguageCount>& navigationTextTables();

} // namespace ZLV
