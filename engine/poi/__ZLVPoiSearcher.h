#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/poi/__ZLVLocationComparison.h"

class __ZLVPoi;
class __ZLVPoiContainer;
class __ZLVPoiSearchIndex;
class __ZLVPoiSearchTexts;
class __ZLVPredicateInterface;

// Answers a free-text query over a list of points of interest. Each point of interest is ranked by the
// first predicate that accepts it, in up to four passes over what the earlier passes left:
//   1. the whole query as one phrase, title predicates          -> bucket r
//   2. any query word (stop words and words under 3 bytes left out), title predicates -> M + 1 + r
//   3. all words, every predicate                                -> 2M + 1 + r
//   4. any word, every predicate                                 -> 3M + 1 + r
// (r the predicate's rank, M the highest rank). Passes 2 and 4 run only without matchAllWordsOnly; a
// point of interest no pass ranks is not returned. Buckets come out in ascending key order, each in
// title order (equal titles in the order of the list), those of 2 to 50 members reordered by the
// comparison (equals keeping that order); the result is grouped by title and type
// (__ZLVPoiUtils::groupPois), groups placed where their first member is.
//
// With a current search index (__ZLVPoiSearchIndex) the same passes run on the places the index names
// only; the answer is the one the scan of the index's list gives.
//
// Concurrency: immutable after construction, no lock; searchPois works on its own copies and may run on
// several threads at once.
class __ZLVPoiSearcher {
public:
    using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;
    using PredicateList = std::vector<std::shared_ptr<__ZLVPredicateInterface>>;
    // Bucket key -> its points of interest, in the order they were ranked.
    using Buckets = std::map<int32_t, PoiList>;

    // `primaryPredicates` read titles; `secondaryPredicates` the other texts. Empty entries are left out.
    __ZLVPoiSearcher(const PredicateList& primaryPredicates, const PredicateList& secondaryPredicates);

    // Never empty: an empty container when nothing matches, the query is empty or normalises to nothing.
    // Empty entries of `pois` are dropped. The comparison (true when the first comes first) MUST BE A
    // STRICT WEAK ORDER; by default the building order (__ZLVPoiUtils::compareByBuilding).
    std::shared_ptr<__ZLVPoiContainer> searchPois(PoiList pois, const std::string& query,
                                                  bool matchAllWordsOnly,
                                                  const __ZLVLocationComparison& comparison = {}) const;

    // The same answer as searchPois over the points of interest of `index` that `keep` accepts (all
    // when empty), in the index's order, asking only the places the index names. The index MUST BE
    // CURRENT (__ZLVPoiSearchIndex::isCurrent); with a predicate the index does not know, the whole
    // list is scanned.
    std::shared_ptr<__ZLVPoiContainer>
    searchIndex(const __ZLVPoiSearchIndex& index, const std::string& query, bool matchAllWordsOnly,
                const __ZLVLocationComparison& comparison = {},
                const std::function<bool(const __ZLVPoi&)>& keep = {}) const;
    // The ranking passes over the places `index` names that `keep` accepts: what evaluate answers for
    // those points of interest of the index's list. Same preconditions as searchIndex, but the
    // predicates MUST all be indexable (canUseIndex).
    Buckets evaluate(const __ZLVPoiSearchIndex& index, const std::vector<std::string>& words,
                     bool matchAllWordsOnly, const std::function<bool(const __ZLVPoi&)>& keep = {}) const;
    // Whether every predicate is one of this folder's, whose matches a search index finds.
    bool canUseIndex() const { return _indexable; }

    // The query in search form (symbols kept) cut at every blank; pieces are not trimmed, so a query
    // that normalises to nothing gives one empty word.
    static std::vector<std::string> splitQuery(const std::string& query);
    // The ranking passes over `pois`, which it first sorts by translated title (byte order).
    Buckets evaluate(PoiList pois, const std::vector<std::string>& words, bool matchAllWordsOnly) const;
    // The rank of the first predicate of `predicates` that accepts, or -1 (also for an empty poi).
    static int32_t rankPoi(const PredicateList& predicates, const std::shared_ptr<__ZLVPoi>& poi,
                           const std::vector<std::string>& words, bool requireAll);
    // The same on the texts a search made of one point of interest.
    static int32_t rankPoi(const PredicateList& predicates, const __ZLVPoiSearchTexts& texts,
                           const std::vector<std::string>& words, bool requireAll);

    const PredicateList& getPrimaryPredicates() const { return _primaryPredicates; }
    const PredicateList& getSecondaryPredicates() const { return _secondaryPredicates; }
    int32_t getMaxRank() const { return _maxRank; }

    // Buckets of this many members or fewer (and at least 2) are ordered by the comparison.
    static constexpr size_t kMaxSortedBucketSize = 50;

private:
    PredicateList _primaryPredicates;
    PredicateList _secondaryPredicates;
    PredicateList _allPredicates; // primary, then secondary
    int32_t _maxRank = 0;         // highest rank of _allPredicates; 0 when there is none
    bool _indexable = true;

    // The texts one search made of its points of interest and the buckets of those it ranked (in the
    // .cpp).
    struct Ranking;

    void rankList(PoiList pois, const std::vector<std::string>& words, bool matchAllWordsOnly,
                  Ranking& ranking) const;
    void rankIndex(const __ZLVPoiSearchIndex& index, const std::vector<std::string>& words,
                   bool matchAllWordsOnly, const std::function<bool(const __ZLVPoi&)>& keep,
                   Ranking& ranking) const;
    // The passes over the ranking's pending texts, already in title order.
    void rankInOrder(Ranking& ranking, const std::vector<std::string>& words, bool matchAllWordsOnly) const;
    static Buckets bucketsOf(const Ranking& ranking);
    static std::shared_ptr<__ZLVPoiContainer> rankedResult(Ranking& ranking,
                                                           const __ZLVLocationComparison& comparison);
};
