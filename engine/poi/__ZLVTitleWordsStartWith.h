#pragma once

#include "engine/poi/__ZLVPredicateInterface.h"

// Accepts a word with which one piece of the normalised title begins, ASCII letter case ignored. The
// title is cut at every blank and the pieces are not trimmed (two adjacent blanks make an empty piece).
class __ZLVTitleWordsStartWith : public __ZLVPredicateInterface {
public:
    using __ZLVPredicateInterface::__ZLVPredicateInterface;

    bool match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const override;
    bool matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const override;
};
