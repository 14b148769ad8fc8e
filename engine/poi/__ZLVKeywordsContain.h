#pragma once

#include "engine/poi/__ZLVPredicateInterface.h"

// Accepts a word of at least 3 bytes that occurs inside one of the normalised keywords.
class __ZLVKeywordsContain : public __ZLVPredicateInterface {
public:
    using __ZLVPredicateInterface::__ZLVPredicateInterface;

    bool match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const override;
    bool matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const override;
};
