#include "engine/poi/__ZLVTitleWordsStartWith.h"

#include <string_view>

#include "engine/core/__ZLVStringHelper.h"
#include "engine/poi/__ZLVPoiSearchTexts.h"

bool __ZLVTitleWordsStartWith::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    return matchTexts(__ZLVPoiSearchTexts(poi), word);
}

bool __ZLVTitleWordsStartWith::matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const {
    if (word.empty()) {
        return false;
    }
    // Walks the pieces in place: a piece begins at the start and after every blank, and ends before the
    // next blank or at the end.
    const std::string_view title = texts.getNormalizedTitle(useCurrentLanguage());
    for (size_t start = 0;;) {
        const size_t blank = title.find(' ', start);
        const std::string_view piece =
            title.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
        if (__ZLVStringHelper::startsWith(piece, word, false)) {
            return true;
        }
        if (blank == std::string_view::npos) {
            return false;
        }
        start = blank + 1;
    }
}
