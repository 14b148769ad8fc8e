#include "engine/poi/__ZLVPoiSearcher.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/__ZLVStringHelper.h"
#include "engine/poi/__ZLVDescriptionContains.h"
#include "engine/poi/__ZLVKeywordsContain.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiSearchIndex.h"
#include "engine/poi/__ZLVPoiSearchTexts.h"
#include "engine/poi/__ZLVPoiUtils.h"
#include "engine/poi/__ZLVPredicateInterface.h"
#include "engine/poi/__ZLVTitleContains.h"
#include "engine/poi/__ZLVTitleExactMatch.h"
#include "engine/poi/__ZLVTitleStartsWith.h"
#include "engine/poi/__ZLVTitleWordsStartWith.h"
#include "engine/poi/__ZLVTranslator.h"
#include "engine/poi/__ZLVTypeContains.h"

namespace {

__ZLVPoiSearcher::PredicateList poiSearcherWithoutEmpty(const __ZLVPoiSearcher::PredicateList& predicates) {
    __ZLVPoiSearcher::PredicateList kept;
    for (const auto& predicate : predicates) {
        if (predicate) {
            kept.push_back(predicate);
        }
    }
    return kept;
}

// The points of interest still to rank, each with the texts this search made of it.
using PoiSearcherPending = std::vector<const __ZLVPoiSearchTexts*>;

// One ranking pass: ranked points of interest go to bucket `offset` + rank, the others are returned in
// their order for the next pass.
PoiSearcherPending poiSearcherPass(__ZLVPoiSearcher::Buckets& buckets, const PoiSearcherPending& pending,
                                   const __ZLVPoiSearcher::PredicateList& predicates,
                                   const std::vector<std::string>& words, bool requireAll, int32_t offset) {
    PoiSearcherPending remainder;
    remainder.reserve(pending.size());
    for (const __ZLVPoiSearchTexts* texts : pending) {
        const int32_t rank = __ZLVPoiSearcher::rankPoi(predicates, *texts, words, requireAll);
        if (rank >= 0) {
            buckets[offset + rank].push_back(texts->getPoi());
        } else {
            remainder.push_back(texts);
        }
    }
    return remainder;
}

// The predicates whose matches the search index finds: these classes exactly (a subclass may have a
// rule of its own).
bool poiSearcherIndexable(const __ZLVPredicateInterface& predicate) {
    const std::type_info& type = typeid(predicate);
    return type == typeid(__ZLVTitleExactMatch) || type == typeid(__ZLVTitleStartsWith) ||
           type == typeid(__ZLVTitleWordsStartWith) || type == typeid(__ZLVTitleContains) ||
           type == typeid(__ZLVKeywordsContain) || type == typeid(__ZLVDescriptionContains) ||
           type == typeid(__ZLVTypeContains);
}

// The words of pass 2: trimmed, of 3 bytes or more, no stop word.
std::vector<std::string> poiSearcherFilteredWords(const std::vector<std::string>& words) {
    std::vector<std::string> filtered;
    for (const std::string& word : words) {
        std::string trimmed = __ZLVStringHelper::trim(word);
        if (trimmed.size() >= 3 && !__ZLVStringHelper::stopWords().contains(trimmed)) {
            filtered.push_back(std::move(trimmed));
        }
    }
    return filtered;
}

} // namespace

__ZLVPoiSearcher::__ZLVPoiSearcher(const PredicateList& primaryPredicates,
                                   const PredicateList& secondaryPredicates)
    : _primaryPredicates(poiSearcherWithoutEmpty(primaryPredicates)),
      _secondaryPredicates(poiSearcherWithoutEmpty(secondaryPredicates)) {
    _allPredicates = _primaryPredicates;
    _allPredicates.insert(_allPredicates.end(), _secondaryPredicates.begin(), _secondaryPredicates.end());
    for (size_t i = 0; i < _allPredicates.size(); ++i) {
        const int32_t rank = _allPredicates[i]->getRank();
        _maxRank = i == 0 ? rank : std::max(_maxRank, rank);
        _indexable = _indexable && poiSearcherIndexable(*_allPredicates[i]);
    }
}

std::vector<std::string> __ZLVPoiSearcher::splitQuery(const std::string& query) {
    // A query that is not well-formed UTF-8 reads as the empty text (it matches nothing).
    return __ZLVStringHelper::split(__ZLVTranslator::searchForm(query, true), " ", false);
}

int32_t __ZLVPoiSearcher::rankPoi(const PredicateList& predicates, const std::shared_ptr<__ZLVPoi>& poi,
                                  const std::vector<std::string>& words, bool requireAll) {
    if (!poi) {
        return -1;
    }
    return rankPoi(predicates, __ZLVPoiSearchTexts(poi), words, requireAll);
}

int32_t __ZLVPoiSearcher::rankPoi(const PredicateList& predicates, const __ZLVPoiSearchTexts& texts,
                                  const std::vector<std::string>& words, bool requireAll) {
    for (const auto& predicate : predicates) {
        if (predicate->matchWords(texts, words, requireAll)) {
            return predicate->getRank();
        }
    }
    return -1;
}

__ZLVPoiSearcher::Buckets __ZLVPoiSearcher::evaluate(PoiList pois, const std::vector<std::string>& words,
                                                     bool matchAllWordsOnly) const {
    std::erase(pois, nullptr);
    // Every text a predicate reads is made once for the whole search (titles for the sort too: translating
    // takes the translator's lock). The texts stay where they are built; the passes hand on pointers.
    std::vector<__ZLVPoiSearchTexts> searchTexts;
    searchTexts.reserve(pois.size());
    PoiSearcherPending remainder;
    remainder.reserve(pois.size());
    for (auto& poi : pois) {
        remainder.push_back(&searchTexts.emplace_back(std::move(poi)));
    }
    // Stable: equal titles keep the list's order, so the same list always ranks the same way.
    std::stable_sort(remainder.begin(), remainder.end(),
                     [](const __ZLVPoiSearchTexts* first, const __ZLVPoiSearchTexts* second) {
                         return first->getTitle(true) < second->getTitle(true);
                     });
    return evaluateInOrder(std::move(remainder), words, matchAllWordsOnly);
}

__ZLVPoiSearcher::Buckets __ZLVPoiSearcher::evaluateInOrder(std::vector<const __ZLVPoiSearchTexts*> remainder,
                                                            const std::vector<std::string>& words,
                                                            bool matchAllWordsOnly) const {
    Buckets buckets;
    const int32_t maxRank = _maxRank;
    const std::vector<std::string> phrase{__ZLVStringHelper::join(words, " ")};
    remainder = poiSearcherPass(buckets, remainder, _primaryPredicates, phrase, true, 0);
    if (!matchAllWordsOnly) {
        remainder = poiSearcherPass(buckets, remainder, _primaryPredicates, poiSearcherFilteredWords(words),
                                    false, maxRank + 1);
    }
    remainder = poiSearcherPass(buckets, remainder, _allPredicates, words, true, 2 * maxRank + 1);
    if (!matchAllWordsOnly) {
        poiSearcherPass(buckets, remainder, _allPredicates, words, false, 3 * maxRank + 1);
    }
    return buckets;
}

std::shared_ptr<__ZLVPoiContainer>
__ZLVPoiSearcher::searchPois(PoiList pois, const std::string& query, bool matchAllWordsOnly,
                             const __ZLVLocationComparison& comparison) const {
    std::erase(pois, nullptr);
    if (query.empty() || pois.empty()) {
        return std::make_shared<__ZLVPoiContainer>();
    }
    const __ZLVLocationComparison order =
        comparison ? comparison : __ZLVLocationComparison(&__ZLVPoiUtils::compareByBuilding);
    Buckets buckets = evaluate(std::move(pois), splitQuery(query), matchAllWordsOnly);
    return rankedResult(buckets, order);
}

std::shared_ptr<__ZLVPoiContainer>
__ZLVPoiSearcher::searchIndex(const __ZLVPoiSearchIndex& index, const std::string& query,
                              bool matchAllWordsOnly, const __ZLVLocationComparison& comparison,
                              const std::function<bool(const __ZLVPoi&)>& keep) const {
    if (!_indexable) {
        PoiList pois;
        for (const auto& poi : index.getPois()) {
            if (!keep || keep(*poi)) {
                pois.push_back(poi);
            }
        }
        return searchPois(std::move(pois), query, matchAllWordsOnly, comparison);
    }
    if (query.empty()) {
        return std::make_shared<__ZLVPoiContainer>();
    }
    const __ZLVLocationComparison order =
        comparison ? comparison : __ZLVLocationComparison(&__ZLVPoiUtils::compareByBuilding);
    Buckets buckets = evaluate(index, splitQuery(query), matchAllWordsOnly, keep);
    return rankedResult(buckets, order);
}

__ZLVPoiSearcher::Buckets __ZLVPoiSearcher::evaluate(const __ZLVPoiSearchIndex& index,
                                                     const std::vector<std::string>& words,
                                                     bool matchAllWordsOnly,
                                                     const std::function<bool(const __ZLVPoi&)>& keep) const {
    // Every word any pass hands a predicate: the phrase, the words and their trimmed forms.
    std::vector<std::string> asked = words;
    asked.push_back(__ZLVStringHelper::join(words, " "));
    for (const std::string& word : words) {
        asked.push_back(__ZLVStringHelper::trim(word));
    }
    const std::vector<uint32_t> places = index.candidates(asked);
    std::vector<__ZLVPoiSearchTexts> searchTexts;
    searchTexts.reserve(places.size());
    PoiSearcherPending pending;
    pending.reserve(places.size());
    for (const uint32_t place : places) {
        const std::shared_ptr<__ZLVPoi>& poi = index.getPois()[place];
        if (!keep || keep(*poi)) {
            pending.push_back(
                &searchTexts.emplace_back(poi, index.getTexts(place, false), index.getTexts(place, true)));
        }
    }
    return evaluateInOrder(std::move(pending), words, matchAllWordsOnly);
}

std::shared_ptr<__ZLVPoiContainer> __ZLVPoiSearcher::rankedResult(Buckets& buckets,
                                                                  const __ZLVLocationComparison& order) {
    size_t total = 0;
    for (const auto& [key, members] : buckets) {
        total += members.size();
    }
    PoiList ranked;
    ranked.reserve(total);
    for (auto& [key, members] : buckets) {
        if (members.size() >= 2 && members.size() <= kMaxSortedBucketSize) {
            std::stable_sort(
                members.begin(), members.end(),
                [&order](const std::shared_ptr<__ZLVPoi>& first, const std::shared_ptr<__ZLVPoi>& second) {
                    return order(first, second);
                });
        }
        ranked.insert(ranked.end(), members.begin(), members.end());
    }
    if (ranked.empty()) {
        return std::make_shared<__ZLVPoiContainer>();
    }
    return std::make_shared<__ZLVPoiContainer>(__ZLVPoiUtils::groupPois(ranked, order));
}
