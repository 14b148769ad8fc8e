/*
 * Measures and cuts UTF-8 text by UTF-16 units. The length and both simple cuts walk the text from
 * its start with characterAt, so they agree on where characters begin and their cost grows with
 * the text. The range cut is built from the two simple cuts, and the numeric test from the trim.
 * Results are new strings that don't refer to the input.
 */
#include "api/categories/ZLVStringZelvor.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

// The bytes and UTF-16 units of the character that starts with `lead`. A byte that starts no
// well-formed sequence counts as one character of one unit.
struct CharacterSize {
    size_t bytes;
    size_t units;
};

// `offset` must lie inside the text. The bytes C3 A9 give 2 bytes and 1 unit; F0 9F 98 80
// (U+1F600) gives 4 bytes and 2 units. The result has at least one byte, so the loops that walk by
// it come to an end.
CharacterSize characterAt(std::string_view text, size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    size_t bytes = 1;
    size_t units = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        bytes = 4;
        units = 2;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        bytes = 3;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        bytes = 2;
    }
    // Must come before the loop below, which would otherwise read past the end of a truncated
    // sequence.
    if (offset + bytes > text.size()) {
        return {1, 1};
    }
    for (size_t i = 1; i < bytes; ++i) {
        if ((static_cast<unsigned char>(text[offset + i]) & 0xC0) != 0x80) {
            return {1, 1};
        }
    }
    return {bytes, units};
}

// The byte offset of the character boundary at `units` UTF-16 units, or before it when the units
// end inside a character; the text's size when `units` reaches the end.
size_t byteOffsetOfUnits(std::string_view text, size_t units) {
    size_t offset = 0;
    size_t counted = 0;
    while (offset < text.size()) {
        const CharacterSize character = characterAt(text, offset);
        // For "a", U+1F600, "b" and `units` 2, the count is 1 after "a" and would become 3, so the
        // walk stops at byte 1.
        if (counted + character.units > units) {
            break;
        }
        counted += character.units;
        offset += character.bytes;
    }
    return offset;
}

std::string lowerCased(std::string_view text) {
    std::string out;
    // The root locale makes the result independent of the device language; Turkish rules would
    // turn "I" into a dotless i.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

bool isSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

size_t ZLVStringZelvor::zlv_length(std::string_view text) {
    size_t units = 0;
    for (size_t offset = 0; offset < text.size();) {
        const CharacterSize character = characterAt(text, offset);
        units += character.units;
        offset += character.bytes;
    }
    return units;
}

std::string ZLVStringZelvor::zlv_safeSubstringFromIndex(std::string_view text, size_t index) {
    if (index > zlv_length(text)) {
        return {};
    }
    return std::string(text.substr(byteOffsetOfUnits(text, index)));
}

std::string ZLVStringZelvor::zlv_safeSubstringToIndex(std::string_view text, size_t index) {
    if (index > zlv_length(text)) {
        return std::string(text);
    }
    return std::string(text.substr(0, byteOffsetOfUnits(text, index)));
}

std::string ZLVStringZelvor::zlv_safeSubstringWithRange(std::string_view text, size_t location,
                                                        size_t length) {
    // For "a", U+1F600, "b" with location 2 and length 1, the first cut moves back to U+1F600 and
    // the second has no room for its two units, so the result is empty.
    return zlv_safeSubstringToIndex(zlv_safeSubstringFromIndex(text, location), length);
}

std::string ZLVStringZelvor::zlv_safeAppendWithString(std::string_view text,
                                                      std::optional<std::string_view> other) {
    std::string joined(text);
    if (other) {
        joined.append(*other);
    }
    return joined;
}

bool ZLVStringZelvor::zlv_isEqualToStringIgnoringCase(std::string_view text,
                                                      std::optional<std::string_view> other) {
    return other && lowerCased(text) == lowerCased(*other);
}

std::string ZLVStringZelvor::zlv_trimmedString(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), isSpaceOrTab);
    // The backward search stops at `first`. For a text of blanks alone both iterators are then the
    // end, giving an empty result; searching on to the beginning would put `last` before `first`.
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), isSpaceOrTab).base();
    return std::string(first, last);
}

bool ZLVStringZelvor::zlv_isNumeric(std::string_view text) {
    const std::string trimmed = zlv_trimmedString(text);
    // all_of holds for an empty range, which is why a blank text passes.
    return std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
}
