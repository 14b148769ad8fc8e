#include "engine/poi/__ZLVPoiSearcher.h"

#include <algorithm>

#include "engine/core/__ZLVStringHelper.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiUtils.h"
#include "engine/poi/__ZLVPredicateInterface.h"
#include "engine/poi/__ZLVTranslator.h"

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

// One ranking pass: ranked points of interest go to bucket `offset` + rank, the others are returned in
// their order for the next pass.
__ZLVPoiSearcher::PoiList poiSearcherPass(__ZLVPoiSearcher::Buckets& buckets,
                                          const __ZLVPoiSearcher::PoiList& pois,
                                          const __ZLVPoiSearcher::PredicateList& predicates,
                                          const std::vector<std::string>& words, bool requireAll,
                                          int32_t offset) {
    __ZLVPoiSearcher::PoiList remainder;
    for (const auto& poi : pois) {
        const int32_t rank = __ZLVPoiSearcher::rankPoi(predicates, poi, words, requireAll);
        if (rank >= 0) {
            buckets[offset + rank].push_back(poi);
        } else {
            remainder.push_back(poi);
        }
    }
    return remainder;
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
    for (const auto& predicate : predicates) {
        if (predicate->matchWords(poi, words, requireAll)) {
            return predicate->getRank();
        }
    }
    return -1;
}

__ZLVPoiSearcher::Buckets __ZLVPoiSearcher::evaluate(PoiList pois, const std::vector<std::string>& words,
                                                     bool matchAllWordsOnly) const {
    std::erase(pois, nullptr);
    // Titles are read once, not once per comparison: translating takes the translator's lock.
    std::vector<std::pair<std::string, std::shared_ptr<__ZLVPoi>>> titled;
    titled.reserve(pois.size());
    for (auto& poi : pois) {
        titled.emplace_back(poi->getTitle(true), std::move(poi));
    }
    std::sort(titled.begin(), titled.end(),
              [](const auto& first, const auto& second) { return first.first < second.first; });
    PoiList remainder;
    remainder.reserve(titled.size());
    for (auto& entry : titled) {
        remainder.push_back(std::move(entry.second));
    }

    Buckets buckets;
    const int32_t maxRank = _maxRank;
    const std::vector<std::string> phrase{__ZLVStringHelper::join(words, " ")};
    remainder = poiSearcherPass(buckets, remainder, _primaryPredicates, phrase, true, 0);
    if (!matchAllWordsOnly) {
        std::vector<std::string> filtered;
        for (const std::string& word : words) {
            std::string trimmed = __ZLVStringHelper::trim(word);
            if (trimmed.size() >= 3 && !__ZLVStringHelper::stopWords().contains(trimmed)) {
                filtered.push_back(std::move(trimmed));
            }
        }
        remainder = poiSearcherPass(buckets, remainder, _primaryPredicates, filtered, false, maxRank + 1);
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

    size_t total = 0;
    for (const auto& [key, members] : buckets) {
        total += members.size();
    }
    PoiList ranked;
    ranked.reserve(total);
    for (auto& [key, members] : buckets) {
        if (members.size() >= 2 && members.size() <= kMaxSortedBucketSize) {
            std::sort(members.begin(), members.end(),
                      [&order](const std::shared_ptr<__ZLVPoi>& first,
                               const std::shared_ptr<__ZLVPoi>& second) { return order(first, second); });
        }
        ranked.insert(ranked.end(), members.begin(), members.end());
    }
    if (ranked.empty()) {
        return std::make_shared<__ZLVPoiContainer>();
    }
    return std::make_shared<__ZLVPoiContainer>(__ZLVPoiUtils::groupPois(ranked, order));
}
