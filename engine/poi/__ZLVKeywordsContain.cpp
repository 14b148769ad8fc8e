/*
 * Looks for the word in the translated or stored keywords, with match delegating to matchTexts.
 */
#include "engine/poi/__ZLVKeywordsContain.h"

#include "engine/poi/__ZLVPoiSearchTexts.h"

bool __ZLVKeywordsContain::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    return matchTexts(__ZLVPoiSearchTexts(poi), word);
}

bool __ZLVKeywordsContain::matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const {
    if (word.size() < 3) {
        return false;
    }
    for (const std::string& keyword : texts.getKeywordsTranslated(useCurrentLanguage())) {
        // Keywords are tested one by one, so no match spans two; "ate" does match "plates".
        if (keyword.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}
