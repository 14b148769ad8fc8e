#pragma once

#include "engine/poi/__ZLVPredicateInterface.h"

// Accepts a word with which the normalised title begins (a point of interest without a title accepts
// nothing).
class __ZLVTitleStartsWith : public __ZLVPredicateInterface {
public:
    using __ZLVPredicateInterface::__ZLVPredicateInterface;

    bool match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const override;
    bool matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const override;
};
