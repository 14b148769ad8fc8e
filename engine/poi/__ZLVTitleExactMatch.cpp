#include "engine/poi/__ZLVTitleExactMatch.h"

#include "engine/poi/__ZLVPoi.h"

bool __ZLVTitleExactMatch::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    return !word.empty() && poi->getNormalizedTitle(useCurrentLanguage()) == word;
}
