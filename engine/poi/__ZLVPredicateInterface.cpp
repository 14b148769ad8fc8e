#include "engine/poi/__ZLVPredicateInterface.h"

bool __ZLVPredicateInterface::matchWords(const std::shared_ptr<__ZLVPoi>& poi,
                                         const std::vector<std::string>& words, bool requireAll) const {
    if (words.empty() || !poi) {
        return false;
    }
    for (const std::string& word : words) {
        if (match(poi, word) != requireAll) {
            // The first refusal ends an all-words test, the first acceptance an any-word test.
            return !requireAll;
        }
    }
    return requireAll;
}
