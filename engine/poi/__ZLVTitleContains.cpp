#include "engine/poi/__ZLVTitleContains.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/poi/__ZLVPoiSearchTexts.h"

namespace {

// The search's bounds: more calls only look for better-scoring alignments, more positions only for
// longer words.
constexpr int kTitleContainsCallLimit = 10;
constexpr size_t kTitleContainsMaxMatches = 256;

// The positions matched so far, shared by every call of one search: a call appends after its caller's
// positions and drops them again before it returns, so the caller finds its own list unchanged and
// nothing is copied or allocated. Offsets are wide enough for titles of any length.
struct TitleContainsPositions {
    std::array<size_t, kTitleContainsMaxMatches> at;
    size_t size = 0;
};

bool titleContainsIsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool titleContainsIsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
char titleContainsLower(char c) {
    return titleContainsIsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

int titleContainsScore(std::string_view text, const TitleContainsPositions& positions) {
    int score = 100;
    // Leading bytes cost 5 each, 15 at most.
    score -= 5 * static_cast<int>(std::min<size_t>(positions.at[0], 3));
    score -= static_cast<int>(text.size() - positions.size);
    for (size_t i = 0; i < positions.size; ++i) {
        const size_t current = positions.at[i];
        if (i > 0 && current == positions.at[i - 1] + 1) {
            score += 15;
        }
        if (current == 0) {
            score += 15;
            continue;
        }
        const char neighbour = text[current - 1];
        if (titleContainsIsLower(neighbour) && titleContainsIsUpper(text[current])) {
            score += 30;
        }
        if (neighbour == '_' || neighbour == ' ') {
            score += 30;
        }
    }
    return score;
}

// One call of the search: the pattern from `patternAt`, the text from `textAt`, after the positions
// the callers matched so far (`positions`, left as found). Each match also tries the same pattern byte
// one text byte further on, and the better score of the two alignments wins.
std::optional<int> titleContainsSearch(std::string_view pattern, size_t patternAt, std::string_view text,
                                       size_t textAt, TitleContainsPositions& positions, int& calls) {
    if (++calls >= kTitleContainsCallLimit) {
        return std::nullopt;
    }
    if (patternAt >= pattern.size() || textAt >= text.size()) {
        return std::nullopt;
    }
    const size_t recorded = positions.size;
    std::optional<int> bestRecursive;
    while (patternAt < pattern.size() && textAt < text.size()) {
        if (titleContainsLower(pattern[patternAt]) == titleContainsLower(text[textAt])) {
            if (positions.size >= kTitleContainsMaxMatches) {
                positions.size = recorded;
                return std::nullopt;
            }
            const std::optional<int> recursive =
                titleContainsSearch(pattern, patternAt, text, textAt + 1, positions, calls);
            if (recursive && (!bestRecursive || *recursive > *bestRecursive)) {
                bestRecursive = recursive;
            }
            positions.at[positions.size++] = textAt;
            ++patternAt;
        }
        ++textAt;
    }
    std::optional<int> own;
    if (patternAt >= pattern.size()) {
        own = titleContainsScore(text, positions);
    }
    positions.size = recorded;
    if (bestRecursive && (!own || *bestRecursive > *own)) {
        return bestRecursive;
    }
    return own;
}

// Whether the pattern's bytes occur in order in the text. The search's first walk takes each pattern
// byte at its first occurrence, and every other alignment starts further on, so without such an order
// nothing can match: most titles are refused here without building any position list.
bool titleContainsIsSubsequence(std::string_view pattern, std::string_view text) {
    size_t patternAt = 0;
    for (size_t textAt = 0; patternAt < pattern.size() && textAt < text.size(); ++textAt) {
        if (titleContainsLower(pattern[patternAt]) == titleContainsLower(text[textAt])) {
            ++patternAt;
        }
    }
    return patternAt >= pattern.size();
}

} // namespace

bool __ZLVTitleContains::fuzzyScore(const std::string& word, const std::string& text, int& score) {
    if (word.empty() || !titleContainsIsSubsequence(word, text)) {
        return false;
    }
    int calls = 0;
    TitleContainsPositions positions;
    const std::optional<int> found = titleContainsSearch(word, 0, text, 0, positions, calls);
    if (!found) {
        return false;
    }
    score = *found;
    return true;
}

bool __ZLVTitleContains::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    return matchTexts(__ZLVPoiSearchTexts(poi), word);
}

bool __ZLVTitleContains::matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const {
    int score = 0;
    return !word.empty() && fuzzyScore(word, texts.getNormalizedTitle(useCurrentLanguage()), score) &&
           score > 100;
}
