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
    using Texts = __ZLVPoi::SearchTexts;

    // `poi` MUST NOT BE EMPTY.
    explicit __ZLVPoiSearchTexts(std::shared_ptr<__ZLVPoi> poi) : _poi(std::move(poi)) {}
    // Borrows the record and its kept texts, both already fetched, from their owner (a current search
    // index): the owner MUST OUTLIVE this object, and the texts must be the record's current ones.
    __ZLVPoiSearchTexts(const std::shared_ptr<__ZLVPoi>& poi, const Texts& stored, const Texts& translated)
        : _borrowedPoi(&poi), _view{&stored, &translated} {}

    const std::shared_ptr<__ZLVPoi>& getPoi() const { return _borrowedPoi ? *_borrowedPoi : _poi; }

    const std::string& getTitle(bool translate) const { return texts(translate).title; }
    const std::string& getNormalizedTitle(bool translate) const { return texts(translate).normalizedTitle; }
    const std::string& getNormalizedDescription(bool translate) const {
        return texts(translate).normalizedDescription;
    }
    const std::string& getNormalizedType(bool translate) const { return texts(translate).normalizedType; }
    const std::vector<std::string>& getKeywordsTranslated(bool translate) const {
        return texts(translate).keywords;
    }
    // All the texts of one language choice.
    const Texts& texts(bool translate) const {
        return _view[translate] ? *_view[translate] : fetch(translate);
    }

    // Starts loading the texts already fetched (the record's kept texts, then their titles' bytes) for a
    // search about to read them: each is a separate allocation, and a search reads thousands.
    void prefetchTexts() const {
        for (const Texts* view : _view) {
            if (view) {
                __builtin_prefetch(view);
            }
        }
    }
    void prefetchTitles() const {
        for (const Texts* view : _view) {
            if (view) {
                __builtin_prefetch(view->normalizedTitle.data());
            }
        }
    }

private:
    const Texts& fetch(bool translate) const;

    std::shared_ptr<__ZLVPoi> _poi;                             // owned, unless borrowed
    const std::shared_ptr<__ZLVPoi>* _borrowedPoi = nullptr;    // the owner's
    mutable std::array<const Texts*, 2> _view{};                // [0] stored, [1] translated, once fetched
    mutable std::array<std::shared_ptr<const Texts>, 2> _texts; // what fetch asked the record for
};
