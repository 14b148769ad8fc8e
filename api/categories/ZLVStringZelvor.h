#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What the library adds to the platform's text: cuts that never fail, comparison without case,
// trimming and a digits-only test. Texts are UTF-8; indexes and lengths count UTF-16 units, as the
// platform's texts do (a character beyond U+FFFF counts two). A cut that falls inside such a
// character moves to the character's start, so no cut ever splits a character and
// to(i) + from(i) is always the whole text. Keeps no state; safe from any thread.
class ZLVStringZelvor {
public:
    // The length in UTF-16 units.
    static size_t zlv_length(std::string_view text);

    // The empty text when `index` is beyond the length; otherwise the text from `index` on.
    static std::string zlv_safeSubstringFromIndex(std::string_view text, size_t index);
    // The whole text when `index` is beyond the length; otherwise its first `index` units.
    static std::string zlv_safeSubstringToIndex(std::string_view text, size_t index);
    // The first `length` units of the text from `location` on, each cut as the two above.
    static std::string zlv_safeSubstringWithRange(std::string_view text, size_t location, size_t length);

    // The text itself when `other` is absent; otherwise both joined.
    static std::string zlv_safeAppendWithString(std::string_view text, std::optional<std::string_view> other);
    // Both texts lower-cased (Unicode's full case mapping) are equal; false when `other` is absent.
    static bool zlv_isEqualToStringIgnoringCase(std::string_view text, std::optional<std::string_view> other);
    // Without spaces and tabs at both ends; line breaks stay.
    static std::string zlv_trimmedString(std::string_view text);
    // The trimmed text is empty or holds only the digits 0 to 9 (no sign, point or other digits).
    static bool zlv_isNumeric(std::string_view text);

    ZLVStringZelvor() = delete;
};
