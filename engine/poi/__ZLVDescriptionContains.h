#pragma once

#include <cstddef>

#include "engine/poi/__ZLVPredicateInterface.h"

// Accepts a word of at least 3 bytes that begins a word of the normalised description: an occurrence
// at its first byte or right after a blank counts, one inside a longer word ("ate" in "plates") does
// not.
class __ZLVDescriptionContains : public __ZLVPredicateInterface {
public:
    using __ZLVPredicateInterface::__ZLVPredicateInterface;

    bool match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const override;
    bool matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const override;

private:
    // Words of this many bytes or fewer are refused.
    static constexpr size_t kMinimumLength = 2;
};
