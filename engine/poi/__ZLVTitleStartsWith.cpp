/*
 * Tests the word as a prefix of the normalised title, match deferring to matchTexts.
 */
#include "engine/poi/__ZLVTitleStartsWith.h"

#include "engine/poi/__ZLVPoiSearchTexts.h"

bool __ZLVTitleStartsWith::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    return matchTexts(__ZLVPoiSearchTexts(poi), word);
}

bool __ZLVTitleStartsWith::matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const {
    // Every string starts with the empty string, so an empty word would otherwise match any
    // non-empty title.
    if (word.empty()) {
        return false;
    }
    const std::string& title = texts.getNormalizedTitle(useCurrentLanguage());
    return !title.empty() && title.starts_with(word);
}
