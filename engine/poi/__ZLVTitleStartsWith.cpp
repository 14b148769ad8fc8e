#include "engine/poi/__ZLVTitleStartsWith.h"

#include "engine/poi/__ZLVPoi.h"

bool __ZLVTitleStartsWith::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    if (word.empty()) {
        return false;
    }
    const std::string title = poi->getNormalizedTitle(useCurrentLanguage());
    return !title.empty() && title.starts_with(word);
}
