/*
 * Matches a search word inside a point of interest's normalized type text; words shorter than
 * three bytes, the empty one included, never match.
 */
#include "engine/poi/__ZLVTypeContains.h"

#include "engine/poi/__ZLVPoiSearchTexts.h"

bool __ZLVTypeContains::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    return matchTexts(__ZLVPoiSearchTexts(poi), word);
}

bool __ZLVTypeContains::matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const {
    return word.size() >= 3 && texts.getNormalizedType(useCurrentLanguage()).find(word) != std::string::npos;
}
