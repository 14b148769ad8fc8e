#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/poi/__ZLVPoi.h"

// What the point-of-interest search needs to ask only the places that can match: built once from a
// list of points of interest and their kept search texts (both language choices), it answers, for the
// words of a query, a superset of the places any of the search's own predicates (title exact match,
// starts-with, words-start-with and fuzzy contains; keywords, description and type contains) accepts
// for any of the words, in either language choice. The searcher then runs those predicates on them
// only, so the answer is the scan's.
//
// The tables point into the kept texts, which the index holds (no copies):
//   - title and description word starts (every suffix at the start or after a blank), sorted, for the
//     starts-with predicates (a lower bound and a run of common prefix);
//   - distinct titles with a byte mask each, for the fuzzy title predicate (its own score decides on
//     the titles whose mask holds every byte of the word);
//   - keyword trigrams with their places, for the keyword substring predicate;
//   - distinct types with their places, for the type substring predicate.
//
// An index describes the records as they were when it was built: isCurrent tells whether the records'
// contents and every translator's answers are still those (a language or dictionary change, a property
// change or a new content make it stale; it is then built again, never patched).
//
// Concurrency: immutable after construction but for the memo of the last revision checked (atomic);
// any thread may search it.
class __ZLVPoiSearchIndex {
public:
    using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;
    using Texts = std::shared_ptr<const __ZLVPoi::SearchTexts>;

    // Empty entries of `pois` are dropped; places are numbered in the order of the rest.
    explicit __ZLVPoiSearchIndex(PoiList pois);

    // True while no record's content and no translator's answer changed since the build.
    bool isCurrent() const;

    // The places (numbers into getPois) any predicate may accept for any of `words`, in the scan's
    // order: ascending translated title (bytes), then place number.
    std::vector<uint32_t> candidates(const std::vector<std::string>& words) const;

    const PoiList& getPois() const { return _pois; }
    const Texts& getTexts(uint32_t place, bool translate) const {
        return translate ? _translated[place] : _stored[place];
    }
    size_t size() const { return _pois.size(); }
    // The bytes the index itself takes (the kept texts it shares are the records').
    size_t getMemoryBytes() const;

private:
    // A suffix of a kept text starting at a word, and its place.
    struct WordStart {
        const char* data;
        uint32_t size;
        uint32_t place;
        std::string_view text() const { return {data, size}; }
    };
    // Places grouped by a distinct text: the places of text i are places[start[i] .. start[i + 1]).
    struct TextPlaces {
        std::vector<const std::string*> texts; // into the kept texts
        std::vector<uint32_t> start;
        std::vector<uint32_t> places;
    };

    // The places found so far for a query: one bit per position in title order, so reading them back
    // gives the scan's order without sorting.
    class Marks {
    public:
        explicit Marks(const std::vector<uint32_t>& titleRank)
            : _titleRank(titleRank), _bits((titleRank.size() + 63) / 64, 0) {}
        void operator()(uint32_t place) {
            const uint32_t rank = _titleRank[place];
            _bits[rank / 64] |= uint64_t{1} << (rank % 64);
        }
        bool has(uint32_t place) const {
            const uint32_t rank = _titleRank[place];
            return (_bits[rank / 64] >> (rank % 64) & 1) != 0;
        }
        const std::vector<uint64_t>& bits() const { return _bits; }

    private:
        const std::vector<uint32_t>& _titleRank;
        std::vector<uint64_t> _bits;
    };

    void addTrigrams(const std::vector<std::string>& keywords, uint32_t place);
    void addWordStarts(std::vector<WordStart>& table, std::string_view text, uint32_t place);
    void markWordStarts(const std::vector<WordStart>& table, std::string_view word, bool caseSensitive,
                        Marks& mark) const;
    void markFuzzyTitles(const std::string& word, Marks& mark) const;
    void markKeywords(std::string_view word, Marks& mark) const;
    void markTypes(std::string_view word, Marks& mark) const;

    PoiList _pois;
    std::vector<Texts> _stored;
    std::vector<Texts> _translated;
    std::vector<uint64_t> _revisions;    // each record's revision at the build
    std::vector<uint32_t> _titleRank;    // place -> position in title order
    std::vector<uint32_t> _byTitleRank;  // position in title order -> place
    std::vector<WordStart> _titleStarts; // ASCII case folded order
    std::vector<WordStart> _descriptionStarts;
    TextPlaces _titles;
    std::vector<uint64_t> _titleMasks; // per distinct title
    std::vector<uint64_t> _trigrams;   // (trigram << 32) | place, ascending, each once
    TextPlaces _types;

    uint64_t _changeCount = 0; // translators' change count at the build
    uint64_t _revision = 0;    // newest record revision at the build
    mutable std::atomic<uint64_t> _checkedRevision{0};
};
