#pragma once

#include "engine/poi/__ZLVPredicateInterface.h"

// Accepts a word whose bytes occur in order in the normalised title (a fuzzy subsequence match) with a
// score above 100. The score starts at 100, loses 5 per byte before the first matched byte (at most 15)
// and 1 per byte not matched, and gains 15 for a match at the first byte, 15 for each match that
// directly follows the previous one, 30 for a match after a blank or "_" and 30 for an upper-case
// letter after a lower-case one. Among the alignments tried the best-scoring one counts; the search
// makes at most 10 calls, so only the leftmost alignment is certain to be scored. At most 256 matched
// positions are recorded.
class __ZLVTitleContains : public __ZLVPredicateInterface {
public:
    using __ZLVPredicateInterface::__ZLVPredicateInterface;

    bool match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const override;
    bool matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const override;

    // The best score of `word` in `text`; false when the word's bytes do not occur in order (ASCII letter
    // case ignored) or the search gave up.
    static bool fuzzyScore(const std::string& word, const std::string& text, int& score);
};
