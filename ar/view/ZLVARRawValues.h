#pragma once

#include <optional>
#include <string>
#include <string_view>

// The words that stand for the cases of the AR path configuration's enumerations in the configuration
// file. Each enumeration specialises ZLVARRawValues with `kTable`, an array of (case, word) pairs in
// declaration order; the two conversions below then work for it. Words compare exactly (letter case
// included): a word that is not in the table converts to no case.
template <typename Enum> struct ZLVARRawValues;

template <typename Enum> std::string rawValueOf(Enum value) {
    for (const auto& [each, word] : ZLVARRawValues<Enum>::kTable) {
        if (each == value) {
            return std::string(word);
        }
    }
    return {};
}

template <typename Enum> std::optional<Enum> enumFromRawValue(std::string_view word) {
    for (const auto& [each, raw] : ZLVARRawValues<Enum>::kTable) {
        if (raw == word) {
            return each;
        }
    }
    return std::nullopt;
}
