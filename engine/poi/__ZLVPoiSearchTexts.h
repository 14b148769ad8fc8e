#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/poi/__ZLVPoi.h"

// The texts one search reads of one point of interest: the record's kept search texts
// (__ZLVPoi::getSearchTexts), fetched the first time a predicate asks for a language choice and held
// for the rest of the search, so that every pass and predicate of one search reads the same texts
// without asking the record again.
//
// Every accessor answers what the __ZLVPoi accessor of the same name answered when the language choice
// was first asked. A language, dictionary or record change reaches the next search.
//
// Concurrency: none. It belongs to the one search (one thread) that built it; the point of interest
// itself may be shared.
class __ZLVPoiSearchTexts {
public:
    // `poi` MUST NOT BE EMPTY.
    explicit __ZLVPoiSearchTexts(std::shared_ptr<__ZLVPoi> poi) : _poi(std::move(poi)) {}
    // With the record's kept texts already fetched (both MUST NOT BE EMPTY and be the record's current
    // ones, as a current search index holds them).
    __ZLVPoiSearchTexts(std::shared_ptr<__ZLVPoi> poi, std::shared_ptr<const __ZLVPoi::SearchTexts> stored,
                        std::shared_ptr<const __ZLVPoi::SearchTexts> translated)
        : _poi(std::move(poi)), _texts{std::move(stored), std::move(translated)} {}

    const std::shared_ptr<__ZLVPoi>& getPoi() const { return _poi; }

    const std::string& getTitle(bool translate) const { return texts(translate).title; }
    const std::string& getNormalizedTitle(bool translate) const { return texts(translate).normalizedTitle; }
    const std::string& getNormalizedDescription(bool translate) const {
        return texts(translate).normalizedDescription;
    }
    const std::string& getNormalizedType(bool translate) const { return texts(translate).normalizedType; }
    const std::vector<std::string>& getKeywordsTranslated(bool translate) const {
        return texts(translate).keywords;
    }

private:
    const __ZLVPoi::SearchTexts& texts(bool translate) const;

    std::shared_ptr<__ZLVPoi> _poi;
    mutable std::array<std::shared_ptr<const __ZLVPoi::SearchTexts>, 2> _texts; // [0] stored, [1] translated
};
