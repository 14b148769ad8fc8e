/*
 * Looks for the word at word beginnings of the description; match only wraps the record in
 * __ZLVPoiSearchTexts and leaves the decision to matchTexts.
 */
#include "engine/poi/__ZLVDescriptionContains.h"

#include "engine/poi/__ZLVPoiSearchTexts.h"

bool __ZLVDescriptionContains::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    return matchTexts(__ZLVPoiSearchTexts(poi), word);
}

bool __ZLVDescriptionContains::matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const {
    if (word.size() < 3 || word.size() <= kMinimumLength) {
        return false;
    }
    const std::string& description = texts.getNormalizedDescription(useCurrentLanguage());
    if (word.size() > description.size()) {
        return false;
    }
    // A hit inside a longer word doesn't end the search: in "plates ate", "ate" fails at 2 and
    // succeeds at 7.
    for (size_t found = description.find(word); found != std::string::npos;
         found = description.find(word, found + 1)) {
        if (found == 0 || description[found - 1] == ' ') {
            return true;
        }
    }
    return false;
}
