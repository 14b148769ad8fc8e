#include "engine/poi/__ZLVPoiSearcher.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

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
// Bucket key -> the texts of its points of interest, in the order they were ranked.
using PoiSearcherBuckets = std::map<int32_t, PoiSearcherPending>;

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

// The words of a search's passes, each distinct word once, and what each predicate answered for the
// record being ranked: the passes hand the same predicate the same word again (the phrase of a one-word
// query is that word, and the last two passes share their words), and a predicate's answer depends on the
// record and the word only.
class PoiSearcherAnswers {
public:
    PoiSearcherAnswers(const __ZLVPoiSearcher::PredicateList& predicates,
                       const std::vector<std::vector<std::string>>& lists)
        : _predicates(predicates) {
        for (const auto& list : lists) {
            std::vector<uint32_t>& ids = _lists.emplace_back();
            for (const std::string& word : list) {
                const auto found = std::find(_words.begin(), _words.end(), word);
                ids.push_back(static_cast<uint32_t>(found - _words.begin()));
                if (found == _words.end()) {
                    _words.push_back(word);
                }
            }
        }
        _answers.resize(_predicates.size() * _words.size());
    }

    // A new record: nothing asked yet.
    void start(const __ZLVPoiSearchTexts& texts) {
        _texts = &texts;
        std::fill(_answers.begin(), _answers.end(), kUnasked);
    }

    // The rank of the first of the first `count` predicates that matches list `list` the way
    // __ZLVPoiSearcher::rankPoi does; -1 when none does.
    int32_t rank(size_t count, size_t list, bool requireAll) {
        const std::vector<uint32_t>& ids = _lists[list];
        if (ids.empty()) {
            return -1;
        }
        for (size_t predicate = 0; predicate < count; ++predicate) {
            if (matches(predicate, ids, requireAll)) {
                return _predicates[predicate]->getRank();
            }
        }
        return -1;
    }

private:
    static constexpr int8_t kUnasked = -1;

    // __ZLVPredicateInterface::matchWords over the remembered answers.
    bool matches(size_t predicate, const std::vector<uint32_t>& ids, bool requireAll) {
        for (const uint32_t id : ids) {
            int8_t& answer = _answers[predicate * _words.size() + id];
            if (answer == kUnasked) {
                answer = _predicates[predicate]->matchTexts(*_texts, _words[id]) ? 1 : 0;
            }
            if ((answer == 1) != requireAll) {
                return !requireAll;
            }
        }
        return requireAll;
    }

    const __ZLVPoiSearcher::PredicateList& _predicates;
    std::vector<std::string> _words;
    std::vector<std::vector<uint32_t>> _lists;
    std::vector<int8_t> _answers; // [predicate * word count + word]
    const __ZLVPoiSearchTexts* _texts = nullptr;
};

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

// What one search made and found: the texts of every point of interest it asked (never moved once the
// passes hold pointers into them), those to rank in title order, and the ranked ones by bucket.
struct __ZLVPoiSearcher::Ranking {
    std::vector<__ZLVPoiSearchTexts> texts;
    PoiSearcherPending pending;
    PoiSearcherBuckets buckets;
};

__ZLVPoiSearcher::Buckets __ZLVPoiSearcher::evaluate(PoiList pois, const std::vector<std::string>& words,
                                                     bool matchAllWordsOnly) const {
    Ranking ranking;
    rankList(std::move(pois), words, matchAllWordsOnly, ranking);
    return bucketsOf(ranking);
}

void __ZLVPoiSearcher::rankList(PoiList pois, const std::vector<std::string>& words, bool matchAllWordsOnly,
                                Ranking& ranking) const {
    std::erase(pois, nullptr);
    // Every text a predicate reads is made once for the whole search (titles for the sort too: translating
    // takes the translator's lock). The texts stay where they are built; the passes hand on pointers.
    ranking.texts.reserve(pois.size());
    ranking.pending.reserve(pois.size());
    for (auto& poi : pois) {
        ranking.pending.push_back(&ranking.texts.emplace_back(std::move(poi)));
    }
    // Stable: equal titles keep the list's order, so the same list always ranks the same way.
    std::stable_sort(ranking.pending.begin(), ranking.pending.end(),
                     [](const __ZLVPoiSearchTexts* first, const __ZLVPoiSearchTexts* second) {
                         return first->getTitle(true) < second->getTitle(true);
                     });
    rankInOrder(ranking, words, matchAllWordsOnly);
}

void __ZLVPoiSearcher::rankInOrder(Ranking& ranking, const std::vector<std::string>& words,
                                   bool matchAllWordsOnly) const {
    const int32_t maxRank = _maxRank;
    const size_t primaryCount = _primaryPredicates.size();
    const size_t allCount = _allPredicates.size();
    // The lists the passes hand the predicates: the phrase, the filtered words, the words.
    PoiSearcherAnswers answers(
        _allPredicates, {{__ZLVStringHelper::join(words, " ")}, poiSearcherFilteredWords(words), words});
    // Each point of interest goes through the passes in turn until one ranks it: the same buckets as
    // running each pass over what the earlier ones left, with each record's texts read while they are
    // at hand. Buckets fill in title order either way.
    int32_t lastKey = -1;
    PoiSearcherPending* last = nullptr;
    const PoiSearcherPending& pending = ranking.pending;
    for (size_t at = 0; at < pending.size(); ++at) {
        // The texts are read a few records ahead of their turn, in two steps (the texts, then their bytes).
        if (at + 8 < pending.size()) {
            pending[at + 8]->prefetchTexts();
        }
        if (at + 4 < pending.size()) {
            pending[at + 4]->prefetchTitles();
        }
        const __ZLVPoiSearchTexts* texts = pending[at];
        answers.start(*texts);
        int32_t key = answers.rank(primaryCount, 0, true);
        if (key < 0 && !matchAllWordsOnly) {
            const int32_t rank = answers.rank(primaryCount, 1, false);
            key = rank < 0 ? -1 : maxRank + 1 + rank;
        }
        if (key < 0) {
            const int32_t rank = answers.rank(allCount, 2, true);
            key = rank < 0 ? -1 : 2 * maxRank + 1 + rank;
        }
        if (key < 0 && !matchAllWordsOnly) {
            const int32_t rank = answers.rank(allCount, 2, false);
            key = rank < 0 ? -1 : 3 * maxRank + 1 + rank;
        }
        if (key < 0) {
            continue;
        }
        // Neighbours in title order often share a bucket: its entry is looked up again only on a change.
        if (key != lastKey) {
            lastKey = key;
            last = &ranking.buckets[key];
        }
        last->push_back(texts);
    }
    ranking.pending.clear();
}

__ZLVPoiSearcher::Buckets __ZLVPoiSearcher::bucketsOf(const Ranking& ranking) {
    Buckets buckets;
    for (const auto& [key, members] : ranking.buckets) {
        PoiList& pois = buckets[key];
        pois.reserve(members.size());
        for (const __ZLVPoiSearchTexts* texts : members) {
            pois.push_back(texts->getPoi());
        }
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
    Ranking ranking;
    rankList(std::move(pois), splitQuery(query), matchAllWordsOnly, ranking);
    return rankedResult(ranking, order);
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
    Ranking ranking;
    rankIndex(index, splitQuery(query), matchAllWordsOnly, keep, ranking);
    return rankedResult(ranking, order);
}

__ZLVPoiSearcher::Buckets __ZLVPoiSearcher::evaluate(const __ZLVPoiSearchIndex& index,
                                                     const std::vector<std::string>& words,
                                                     bool matchAllWordsOnly,
                                                     const std::function<bool(const __ZLVPoi&)>& keep) const {
    Ranking ranking;
    rankIndex(index, words, matchAllWordsOnly, keep, ranking);
    return bucketsOf(ranking);
}

void __ZLVPoiSearcher::rankIndex(const __ZLVPoiSearchIndex& index, const std::vector<std::string>& words,
                                 bool matchAllWordsOnly, const std::function<bool(const __ZLVPoi&)>& keep,
                                 Ranking& ranking) const {
    // Every word any pass hands a predicate: the phrase, the words and their trimmed forms.
    std::vector<std::string> asked = words;
    asked.push_back(__ZLVStringHelper::join(words, " "));
    for (const std::string& word : words) {
        asked.push_back(__ZLVStringHelper::trim(word));
    }
    const std::vector<uint32_t> places = index.candidates(asked);
    // The index holds the records and their kept texts for as long as this search: borrowed, not copied.
    ranking.texts.reserve(places.size());
    ranking.pending.reserve(places.size());
    for (const uint32_t place : places) {
        const std::shared_ptr<__ZLVPoi>& poi = index.getPois()[place];
        if (!keep || keep(*poi)) {
            ranking.pending.push_back(&ranking.texts.emplace_back(poi, *index.getTexts(place, false),
                                                                  *index.getTexts(place, true)));
        }
    }
    rankInOrder(ranking, words, matchAllWordsOnly);
}

std::shared_ptr<__ZLVPoiContainer> __ZLVPoiSearcher::rankedResult(Ranking& ranking,
                                                                  const __ZLVLocationComparison& order) {
    size_t total = 0;
    for (const auto& [key, members] : ranking.buckets) {
        total += members.size();
    }
    if (total == 0) {
        return std::make_shared<__ZLVPoiContainer>();
    }
    PoiList ranked;
    std::vector<const __ZLVPoi::SearchTexts*> translated;
    ranked.reserve(total);
    translated.reserve(total);
    for (auto& [key, members] : ranking.buckets) {
        if (members.size() >= 2 && members.size() <= kMaxSortedBucketSize) {
            std::stable_sort(members.begin(), members.end(),
                             [&order](const __ZLVPoiSearchTexts* first, const __ZLVPoiSearchTexts* second) {
                                 return order(first->getPoi(), second->getPoi());
                             });
        }
        for (size_t at = 0; at < members.size(); ++at) {
            // Taking a share of a record writes next to it: started a few records ahead.
            if (at + 8 < members.size()) {
                __builtin_prefetch(members[at + 8]->getPoi().get(), 1);
            }
            const __ZLVPoiSearchTexts* texts = members[at];
            ranked.push_back(texts->getPoi());
            // The texts the ranking read: the grouping reads the same titles and types.
            translated.push_back(&texts->texts(true));
        }
    }
    return std::make_shared<__ZLVPoiContainer>(
        __ZLVPoiUtils::groupPois(std::move(ranked), translated, order));
}
