#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Functions on byte strings holding UTF-8 text: comparison, splitting, trimming, joining, replacing,
// hexadecimal conversion, and the normalisation that makes texts comparable for the point-of-interest
// search.
//
// Case and white space are those of the POSIX locale: letters are ASCII A-Z and a-z, white space the
// bytes 9 to 13 and space; bytes from 0x80 up are neither and keep their case. All functions keep no
// state and may run on any thread.
namespace __ZLVStringHelper {

// Code points that normalize() replaces by a text (accented Latin letters fold to their base letter,
// ligatures to one letter, "&" to " and ").
const std::unordered_map<char32_t, std::string>& foldingTable();
// Code points that normalize() turns into spaces (or keeps between spaces).
const std::unordered_set<char32_t>& separators();
// English words that the point-of-interest search does not use as search terms.
const std::unordered_set<std::string>& stopWords();

// True when the lengths and the bytes are equal; without `caseSensitive`, after lower-casing each byte.
bool isEqual(std::string_view a, std::string_view b, bool caseSensitive);
// NUL-terminated form; two null pointers are equal, a null and a text are not.
bool isEqual(const char* a, const char* b, bool caseSensitive);
// Content member names are trimmed and compared without case: true when `key` names `name` so.
bool isContentKey(std::string_view key, std::string_view name);
bool startsWith(std::string_view text, std::string_view prefix, bool caseSensitive);
bool endsWith(std::string_view text, std::string_view suffix, bool caseSensitive);

std::string toLower(std::string_view text);
// Upper-cases the first byte of each word; words are separated by single spaces, and every space of
// the text is kept where it was.
std::string capitalizeWords(std::string_view text);
// The pieces between occurrences of `delimiter`, in order, each trimmed when `trim` is set. A text
// without the delimiter (and the empty text) gives one piece; an empty delimiter gives the whole text.
std::vector<std::string> split(std::string_view text, std::string_view delimiter, bool trim);
std::string trim(std::string_view text);
std::string join(const std::vector<std::string>& texts, std::string_view separator);
// `text` `count` times, with `separator` between them.
std::string repeat(std::string_view text, size_t count, std::string_view separator);
// Replaces every occurrence of `search`, scanning left to right and resuming after each replacement,
// so replacements are never rescanned. An empty `search` leaves the text as it is.
std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement);
std::string reverse(std::string_view text);

// The search form of a text: lower case, accents folded, separators turned into spaces (kept between
// spaces when `keepSeparators`), other punctuation and Latin letters without a folding dropped,
// scripts from U+0371 up unchanged, runs of white space collapsed, trailing spaces removed. Separators
// keep their surrounding spaces, so the result may hold runs of spaces.
// Throws std::range_error("wstring_convert: from_bytes error") when the text is not well-formed UTF-8.
std::string normalize(std::string_view text, bool keepSeparators);
// Replaces each text by its search form (may throw as normalize does).
void normalizeAll(std::vector<std::string>& texts, bool keepSeparators);
// The search form with separators kept, reduced to its ASCII letters.
std::string normalizeToLetters(std::string_view text);
// For each text, its lower-cased copy and that copy with every "-" replaced by a space.
std::unordered_set<std::string> makeSearchTerms(const std::vector<std::string>& texts);

inline constexpr size_t kToEnd = std::string::npos;
// The bytes written by pairs of hex digits (either case) from `start` up to `end`, both counted in the
// text after a "0" is put in front of a text of odd length. A non-hex digit gives an empty result and
// the warning "Cannot convert \"%s\" as hex to bytes, found non hex digits".
std::string hexToString(std::string_view hex, size_t start = 0, size_t end = kToEnd);
std::string hexToStringReversed(std::string_view hex, size_t start = 0, size_t end = kToEnd);
// The bytes of the hex text in reverse order, as lower-case hex ("0A0B0C" gives "0c0b0a").
std::string reverseHexBytes(std::string_view hex);

} // namespace __ZLVStringHelper
