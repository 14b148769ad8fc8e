#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class __ZLVPoi;
class __ZLVPoiSearchTexts;

// One rule of the point-of-interest search: whether one point of interest matches one query word, by
// one of its texts (title, keywords, description or type), read either in the user's language or as
// stored. The searcher asks its predicates in order; the first that accepts gives the point of interest
// its rank (lower is better).
//
// Words reach the predicates in search form (lower case, accents folded) and are compared byte for byte
// with the texts in the same form; lengths are UTF-8 bytes. Every predicate refuses the empty word.
//
// The searcher asks through the texts it made once for the search (__ZLVPoiSearchTexts); asking with a
// point of interest gives the same answer, from texts made for that one question.
//
// Concurrency: immutable after construction; the searcher calls them from any thread (translator calls
// take the translator's own lock).
class __ZLVPredicateInterface {
public:
    // `useCurrentLanguage`: read the texts translated into the user's language; otherwise as stored.
    __ZLVPredicateInterface(int32_t rank, bool useCurrentLanguage)
        : _rank(rank), _useCurrentLanguage(useCurrentLanguage) {}
    virtual ~__ZLVPredicateInterface() = default;

    // The rule of the class, for one word.
    virtual bool match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const = 0;
    // The same rule on texts made once for a search. The default asks match with the point of interest;
    // the predicates of this folder read the texts instead.
    virtual bool matchTexts(const __ZLVPoiSearchTexts& texts, const std::string& word) const;
    // With `requireAll`, every word must be accepted; otherwise one is enough. An empty list (or an
    // empty point of interest) is never accepted.
    bool matchWords(const std::shared_ptr<__ZLVPoi>& poi, const std::vector<std::string>& words,
                    bool requireAll) const;
    bool matchWords(const __ZLVPoiSearchTexts& texts, const std::vector<std::string>& words,
                    bool requireAll) const;

    int32_t getRank() const { return _rank; }

protected:
    bool useCurrentLanguage() const { return _useCurrentLanguage; }

private:
    const int32_t _rank;
    const bool _useCurrentLanguage;
};
