/*
 * Compares, cuts, rebuilds and folds text held as UTF-8 bytes. Comparison and case changes go byte
 * by byte and leave multi-byte characters whole, because bytes from 0x80 up count as neither
 * letters nor white space. normalize() instead decodes to code points, tries each against the
 * folding table, then the separators, then the ASCII rules, and writes UTF-8 again; normalizeAll()
 * and normalizeToLetters() build on it. The hexadecimal functions form a chain from digits to
 * bytes to reversed bytes. The lookup tables are built on first use and stay constant.
 */
#include "engine/core/__ZLVStringHelper.h"

#include "engine/core/ZLVChecksums.h"
#include "engine/core/__ZLVLogger.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace __ZLVStringHelper {
namespace {

// Fixed byte ranges instead of the <cctype> functions, so that results do not change with the
// process locale.
constexpr bool isSpace(unsigned char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}
constexpr bool isUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
constexpr char lower(char c) {
    return isUpper(static_cast<unsigned char>(c)) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char upper(char c) {
    return isLower(static_cast<unsigned char>(c)) ? static_cast<char>(c - 'a' + 'A') : c;
}

// The length test comes first and keeps b[i] in range below. Without case, "Ü" and "ü" still
// differ: their second bytes, 0x9C and 0xBC, are compared as they are.
bool equalBytes(std::string_view a, std::string_view b, bool caseSensitive) {
    if (a.size() != b.size()) {
        return false;
    }
    if (caseSensitive) {
        return a == b;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The error text of the standard wide-string converter, which callers and logs know.
[[noreturn]] void throwDecodingError() {
    throw std::range_error("wstring_convert: from_bytes error");
}

// Decodes well-formed UTF-8 (RFC 3629): no overlong forms, no encoded surrogates, nothing above
// U+10FFFF, no truncated sequence.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room for the result.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    // Gives the low six bits of a byte of the form 10xxxxxx. The end test precedes the read, so a
    // sequence cut off by the end of the text throws instead of reading beyond it.
    auto continuation = [&](const unsigned char* at) {
        if (at >= end || (*at & 0xC0) != 0x80) {
            throwDecodingError();
        }
        return static_cast<char32_t>(*at & 0x3F);
    };
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            out.push_back(lead);
            p += 1;
        } else if (lead < 0xC2) {
            throwDecodingError(); // a continuation byte, or an overlong two-byte form
        } else if (lead < 0xE0) {
            // For "é", the bytes C3 A9, this is (0x03 << 6) | 0x29 = 0xE9.
            out.push_back((char32_t(lead & 0x1F) << 6) | continuation(p + 1));
            p += 2;
        } else if (lead < 0xF0) {
            const char32_t c =
                (char32_t(lead & 0x0F) << 12) | (continuation(p + 1) << 6) | continuation(p + 2);
            // The lead byte alone cannot rule these out: E0 80 AF would give 0x2F, which fits one
            // byte, and ED A0 80 would give the surrogate 0xD800.
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) {
                throwDecodingError();
            }
            out.push_back(c);
            p += 3;
        } else if (lead < 0xF5) {
            const char32_t c = (char32_t(lead & 0x07) << 18) | (continuation(p + 1) << 12) |
                               (continuation(p + 2) << 6) | continuation(p + 3);
            // F4 90 80 80 would give 0x110000, just above the limit, although F4 is a valid lead
            // byte.
            if (c < 0x10000 || c > 0x10FFFF) {
                throwDecodingError();
            }
            out.push_back(c);
            p += 4;
        } else {
            throwDecodingError();
        }
    }
    return out;
}

// The inverse of decodeUtf8() for one code point. It does not check its argument, so pass decoded
// values. U+0391 takes two bytes: 0xC0 | 0x0E = CE, then 0x80 | 0x11 = 91.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Answers -1 for anything but a hex digit, which keeps a bad character apart from the digit 0.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Scripts from here up pass through normalize() unchanged.
constexpr char32_t kFirstUnfoldedCodePoint = 0x371;

} // namespace

// Upper and lower case forms are both listed because normalize() looks here before it lowers any
// letter. A new accented letter needs both forms, or the missing one is dropped from the search
// text.
const std::unordered_map<char32_t, std::string>& foldingTable() {
    static const std::unordered_map<char32_t, std::string> table = [] {
        const std::pair<const char*, std::u32string> groups[] = {
            {"a", U"\u00E0\u00E1\u00E2\u00E4\u00E6\u00E3\u00E5\u0101\u00C0\u00C1\u00C2\u00C4\u00C6\u00C3"
                  U"\u00C5\u0100"},
            {"c", U"\u00E7\u0107\u010D\u00C7\u0106\u010C"},
            {"e", U"\u00E8\u00E9\u00EA\u00EB\u0113\u0117\u0119\u00C8\u00C9\u00CA\u00CB\u0112\u0116\u0118"},
            {"i", U"\u00EE\u00EF\u00ED\u012B\u012F\u00EC\u0131\u00CE\u00CF\u00CD\u012A\u012E\u00CC\u0049"},
            {"l", U"\u0142\u0141"},
            {"n", U"\u00F1\u0144\u00D1\u0143"},
            {"o", U"\u00F4\u00F6\u00F2\u00F3\u0153\u00F8\u014D\u00F5\u00D4\u00D6\u00D2\u00D3\u0152\u00D8"
                  U"\u014C\u00D5"},
            {"s", U"\u00DF\u015B\u0161\u015A\u0160"},
            {"u", U"\u00FB\u00FC\u00F9\u00FA\u016B\u00DB\u00DC\u00D9\u00DA\u016A"},
            {"y", U"\u00FF\u0178"},
            {"z", U"\u017E\u017A\u017C\u017D\u0179\u017B"},
            {"g", U"\u011F\u011E"},
            {" and ", U"\u0026"},
            {"?", U"\u00BF"},
        };
        std::unordered_map<char32_t, std::string> map;
        for (const auto& [replacement, codePoints] : groups) {
            for (char32_t c : codePoints) {
                map.emplace(c, replacement);
            }
        }
        return map;
    }();
    return table;
}

// Punctuation not listed here or in the folding table joins its neighbours when dropped: "A.B"
// becomes "ab", while "A-B" becomes "a b".
const std::unordered_set<char32_t>& separators() {
    static const std::unordered_set<char32_t> set = {
        U'+', U'-', U'!', U'?', U'<', U'>', U':', U'"', U'(', U')',
        U'*', U'{', U'}', U'[', U']', U'%', U'^', U'@', U'$', U'\u00A3',
    };
    return set;
}

// Entries are lower case, so a word must be lowered before the lookup; "The" is not found.
const std::unordered_set<std::string>& stopWords() {
    static const std::unordered_set<std::string> set = {
        "a",     "all",   "am",    "an",    "and",  "any",  "are",    "as",   "at",   "be",
        "both",  "but",   "by",    "did",   "do",   "does", "doing",  "each", "few",  "for",
        "had",   "has",   "have",  "he",    "her",  "here", "him",    "his",  "how",  "i",
        "if",    "in",    "is",    "it",    "me",   "more", "most",   "my",   "no",   "of",
        "on",    "or",    "our",   "own",   "same", "she",  "should", "so",   "some", "such",
        "than",  "that",  "the",   "their", "them", "then", "there",  "they", "this", "those",
        "to",    "too",   "until", "very",  "was",  "we",   "were",   "what", "when", "where",
        "which", "while", "who",   "whom",  "why",  "with", "would",  "you",
    };
    return set;
}

bool isEqual(std::string_view a, std::string_view b, bool caseSensitive) {
    return equalBytes(a, b, caseSensitive);
}

// Null is handled before strcmp and before the conversion to string_view, both of which need a
// real string.
bool isEqual(const char* a, const char* b, bool caseSensitive) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    if (caseSensitive) {
        return std::strcmp(a, b) == 0;
    }
    return equalBytes(a, b, false);
}

// Just `key` is trimmed: " Title " matches the name "title", but a name with spaces around it
// matches nothing.
bool isContentKey(std::string_view key, std::string_view name) {
    return isEqual(trim(key), name, false);
}

bool startsWith(std::string_view text, std::string_view prefix, bool caseSensitive) {
    return text.size() >= prefix.size() && equalBytes(text.substr(0, prefix.size()), prefix, caseSensitive);
}

// The size test guards the subtraction, which would wrap around for a suffix longer than the text.
// An empty suffix matches.
bool endsWith(std::string_view text, std::string_view suffix, bool caseSensitive) {
    return text.size() >= suffix.size() &&
           equalBytes(text.substr(text.size() - suffix.size()), suffix, caseSensitive);
}

std::string toLower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// A space alone opens a new word, so "main-hall east" becomes "Main-hall East". A first byte that
// is not a lower-case ASCII letter still uses up the word start.
std::string capitalizeWords(std::string_view text) {
    std::string out(text);
    bool wordStart = true;
    for (char& c : out) {
        if (c == ' ') {
            wordStart = true;
        } else if (wordStart) {
            c = upper(c);
            wordStart = false;
        }
    }
    return out;
}

std::vector<std::string> split(std::string_view text, std::string_view delimiter, bool trimPieces) {
    std::vector<std::string> pieces;
    auto add = [&](std::string_view piece) {
        pieces.push_back(trimPieces ? trim(piece) : std::string(piece));
    };
    // An empty delimiter would be found at every position without moving `start`, and the loop
    // would not end.
    if (delimiter.empty()) {
        add(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t found = text.find(delimiter); found != std::string_view::npos;
         found = text.find(delimiter, start)) {
        add(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    // The rest after the last delimiter is added even when empty: "a,,b," split at "," gives "a",
    // "", "b" and "".
    add(text.substr(start));
    return pieces;
}

std::string trim(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isSpace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    // The bound `first` stops this scan for a text of white space alone, which gives an empty
    // result.
    while (last > first && isSpace(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

std::string join(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            out.append(separator);
        }
        out.append(texts[i]);
    }
    return out;
}

std::string repeat(std::string_view text, size_t count, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            out.append(separator);
        }
        out.append(text);
    }
    return out;
}

// Matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba".
std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement) {
    if (search.empty()) {
        return std::string(text);
    }
    std::string out;
    size_t start = 0;
    for (size_t found = text.find(search); found != std::string_view::npos;
         found = text.find(search, start)) {
        out.append(text.substr(start, found - start));
        out.append(replacement);
        start = found + search.size();
    }
    out.append(text.substr(start));
    return out;
}

// Reverses bytes, not characters, so a multi-byte character does not survive;
// hexToStringReversed() relies on the byte order.
std::string reverse(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}

std::string normalize(std::string_view text, bool keepSeparators) {
    std::string out;
    if (text.empty()) {
        return out;
    }
    const std::u32string codePoints = decodeUtf8(text);
    const auto& folding = foldingTable();
    const auto& separatorSet = separators();
    out.reserve(text.size());
    bool lastWasSpace = true; // drops white space at the start
    for (const char32_t c : codePoints) {
        // Folding goes first, and its text is appended as it stands, without a lookup among the
        // separators.
        if (const auto folded = folding.find(c); folded != folding.end()) {
            out.append(folded->second);
            lastWasSpace = false;
        } else if (separatorSet.count(c) != 0) {
            out.push_back(' ');
            if (keepSeparators) {
                appendUtf8(out, c);
                out.push_back(' ');
            }
            // Cleared although a space was just written, so a following space is kept too: "a - b"
            // gives three spaces between the letters when separators are not kept.
            lastWasSpace = false;
        } else if (c < kFirstUnfoldedCodePoint) {
            const bool ascii = c < 0x80;
            // Meaningful for ASCII alone, since the cast cuts off higher bits; each use below
            // tests `ascii` first.
            const auto byte = static_cast<unsigned char>(c);
            if (ascii && isSpace(byte)) {
                // Collapses runs of white space, also across dropped characters: "a . b" gives "a
                // b".
                if (!lastWasSpace) {
                    out.push_back(' ');
                    lastWasSpace = true;
                }
            } else if (ascii && (isUpper(byte) || isLower(byte))) {
                out.push_back(lower(static_cast<char>(byte)));
                lastWasSpace = false;
            } else if (ascii && isDigit(byte)) {
                out.push_back(static_cast<char>(byte));
                lastWasSpace = false;
            }
            // Anything else below U+0371 is dropped and leaves the flag as it was.
        } else {
            appendUtf8(out, c);
            lastWasSpace = false;
        }
    }
    // Removes the space left by a closing separator or by the folding of "&": "b&" ends as "b
    // and".
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// Works in place, so when one text throws, those before it are already replaced and the rest are
// untouched.
void normalizeAll(std::vector<std::string>& texts, bool keepSeparators) {
    for (auto& text : texts) {
        text = normalize(text, keepSeparators);
    }
}

// Digits, spaces and bytes from 0x80 up go as well: "Café 12" gives "cafe", and a purely Greek
// text gives an empty string.
std::string normalizeToLetters(std::string_view text) {
    std::string out = normalize(text, true);
    std::erase_if(out, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return !isUpper(byte) && !isLower(byte);
    });
    return out;
}

// "Check-In" gives "check-in" and "check in"; without a hyphen both copies are equal and the set
// holds one. Accents stay, as normalize() is not used.
std::unordered_set<std::string> makeSearchTerms(const std::vector<std::string>& texts) {
    std::unordered_set<std::string> terms;
    for (const auto& text : texts) {
        std::string lowered = toLower(text);
        std::string spaced = lowered;
        std::replace(spaced.begin(), spaced.end(), '-', ' ');
        terms.insert(std::move(lowered));
        terms.insert(std::move(spaced));
    }
    return terms;
}

std::string hexToString(std::string_view hex, size_t start, size_t end) {
    std::string padded;
    if (hex.size() % 2 != 0) {
        padded.reserve(hex.size() + 1);
        // "ABC" is read as "0ABC", the bytes 0A and BC, and `start` and `end` count from the added
        // zero.
        padded.push_back('0');
    }
    padded.append(hex);
    if (end == kToEnd) {
        end = padded.size();
    }
    std::string bytes;
    // Testing `start` against the size before subtracting avoids a wrap-around, and requiring two
    // characters keeps `start + 1` in range.
    for (; start < end && start <= padded.size() && padded.size() - start >= 2; start += 2) {
        const int high = hexDigitValue(padded[start]);
        const int low = hexDigitValue(padded[start + 1]);
        if (high < 0 || low < 0) {
            const std::string received(hex);
            ZLV_LOG_WARNING("Cannot convert \"%s\" as hex to bytes, found non hex digits", received.c_str());
            // Bytes converted before the bad digit are discarded too.
            return {};
        }
        bytes.push_back(static_cast<char>((high << 4) | low));
    }
    return bytes;
}

std::string hexToStringReversed(std::string_view hex, size_t start, size_t end) {
    return reverse(hexToString(hex, start, end));
}

// "ABC" gives the bytes 0A BC and so "bc0a".
std::string reverseHexBytes(std::string_view hex) {
    return ZLV::toHexString(hexToStringReversed(hex), "");
}

} // namespace __ZLVStringHelper
