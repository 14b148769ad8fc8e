#include "engine/poi/__ZLVTitleWordsStartWith.h"

#include "engine/core/__ZLVStringHelper.h"
#include "engine/poi/__ZLVPoi.h"

bool __ZLVTitleWordsStartWith::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    if (word.empty()) {
        return false;
    }
    for (const std::string& piece :
         __ZLVStringHelper::split(poi->getNormalizedTitle(useCurrentLanguage()), " ", false)) {
        if (__ZLVStringHelper::startsWith(piece, word, false)) {
            return true;
        }
    }
    return false;
}
