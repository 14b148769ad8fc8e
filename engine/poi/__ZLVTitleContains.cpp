#include "engine/poi/__ZLVTitleContains.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/poi/__ZLVPoiSearchTexts.h"

namespace {

// The search's bounds: more calls only look for better-scoring alignments, more positions only for
// longer words.
constexpr int kTitleContainsCallLimit = 10;
constexpr size_t kTitleContainsMaxMatches = 256;

// Offsets into the text; wide enough for titles of any length.
using TitleContainsPositions = std::vector<size_t>;

struct TitleContainsMatch {
    int score = 0;
    TitleContainsPositions positions;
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
    score -= 5 * static_cast<int>(std::min<size_t>(positions.front(), 3));
    score -= static_cast<int>(text.size() - positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const size_t current = positions[i];
        if (i > 0 && current == positions[i - 1] + 1) {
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

// One call of the search: the pattern from `patternAt`, the text from `textAt`, `recorded` the positions
// the caller matched so far. Each match also tries the same pattern byte one text byte further on, and
// the better of the two alignments wins.
std::optional<TitleContainsMatch> titleContainsSearch(std::string_view pattern, size_t patternAt,
                                                      std::string_view text, size_t textAt,
                                                      const TitleContainsPositions& recorded, int& calls) {
    if (++calls >= kTitleContainsCallLimit) {
        return std::nullopt;
    }
    if (patternAt >= pattern.size() || textAt >= text.size()) {
        return std::nullopt;
    }
    TitleContainsPositions positions = recorded;
    std::optional<TitleContainsMatch> bestRecursive;
    while (patternAt < pattern.size() && textAt < text.size()) {
        if (titleContainsLower(pattern[patternAt]) == titleContainsLower(text[textAt])) {
            if (positions.size() >= kTitleContainsMaxMatches) {
                return std::nullopt;
            }
            std::optional<TitleContainsMatch> recursive =
                titleContainsSearch(pattern, patternAt, text, textAt + 1, positions, calls);
            if (recursive && (!bestRecursive || recursive->score > bestRecursive->score)) {
                bestRecursive = std::move(recursive);
            }
            positions.push_back(textAt);
            ++patternAt;
        }
        ++textAt;
    }
    const bool matched = patternAt >= pattern.size();
    std::optional<TitleContainsMatch> own;
    if (matched) {
        own = TitleContainsMatch{titleContainsScore(text, positions), std::move(positions)};
    }
    if (bestRecursive && (!own || bestRecursive->score > own->score)) {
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
    const std::optional<TitleContainsMatch> found = titleContainsSearch(word, 0, text, 0, {}, calls);
    if (!found) {
        return false;
    }
    score = found->score;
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
