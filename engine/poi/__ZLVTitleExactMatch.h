#pragma once

#include "engine/poi/__ZLVPredicateInterface.h"

// Accepts a word equal to the whole normalised title.
class __ZLVTitleExactMatch : public __ZLVPredicateInterface {
public:
    using __ZLVPredicateInterface::__ZLVPredicateInterface;

    bool match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const override;
    bool matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const override;
};
