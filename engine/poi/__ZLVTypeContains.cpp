#include "engine/poi/__ZLVTypeContains.h"

#include "engine/poi/__ZLVPoi.h"

bool __ZLVTypeContains::match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const {
    return word.size() >= 3 && poi->getNormalizedType(useCurrentLanguage()).find(word) != std::string::npos;
}
