/*
 * Reduces a multi-word question to one matchTexts call per word, stopping at the first answer that
 * settles it; a subclass that overrides only match is still reached, through the default
 * matchTexts.
 */
#include "engine/poi/__ZLVPredicateInterface.h"

#include "engine/poi/__ZLVPoiSearchTexts.h"

bool __ZLVPredicateInterface::matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const {
    return match(texts.getPoi(), word);
}

bool __ZLVPredicateInterface::matchWords(const std::shared_ptr<__ZLVPoi>& poi,
                                         const std::vector<std::string>& words, bool requireAll) const {
    if (words.empty() || !poi) {
        return false;
    }
    return matchWords(__ZLVPoiSearchTexts(poi), words, requireAll);
}

bool __ZLVPredicateInterface::matchWords(const __ZLVPoiSearchTexts& texts,
                                         const std::vector<std::string>& words, bool requireAll) const {
    // Without this test an empty list would skip the loop and be accepted whenever requireAll is
    // set.
    if (words.empty()) {
        return false;
    }
    // If the first of two words is accepted and the second refused, requireAll gives false at the
    // second; otherwise the first already gives true.
    for (const std::string& word : words) {
        if (matchTexts(texts, word) != requireAll) {
            // The first refusal ends an all-words test, the first acceptance an any-word test.
            return !requireAll;
        }
    }
    return requireAll;
}
