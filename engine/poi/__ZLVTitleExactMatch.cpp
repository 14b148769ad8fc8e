/*
 * Compares the whole normalised title with the word, match first making texts for its single
 * question.
 */
#include "engine/poi/__ZLVTitleExactMatch.h"

#include "engine/poi/__ZLVPoiSearchTexts.h"

bool __ZLVTitleExactMatch::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    return matchTexts(__ZLVPoiSearchTexts(poi), word);
}

bool __ZLVTitleExactMatch::matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const {
    // An empty title would otherwise equal an empty word.
    return !word.empty() && texts.getNormalizedTitle(useCurrentLanguage()) == word;
}
