#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class __ZLVPoi;

// The texts one search reads of one point of interest, each made the first time a predicate asks for
// it (property read, translation, search form) and kept for the rest of that search. A search asks the
// same texts once per predicate, per word and per pass; made once they cost one translation and one
// normalisation each instead.
//
// Every accessor answers exactly what the __ZLVPoi accessor of the same name answers at the time it is
// first asked. Nothing outlives the search that built it, so a language, dictionary or property change
// is seen by the next search; a change in the middle of a search is seen by the texts not yet made.
//
// Concurrency: none. It belongs to the one search (one thread) that built it; the point of interest
// itself may be shared.
class __ZLVPoiSearchTexts {
public:
    // `poi` MUST NOT BE EMPTY.
    explicit __ZLVPoiSearchTexts(std::shared_ptr<__ZLVPoi> poi);

    const std::shared_ptr<__ZLVPoi>& getPoi() const { return _poi; }

    const std::string& getTitle(bool translate) const;
    const std::string& getNormalizedTitle(bool translate) const;
    const std::string& getNormalizedDescription(bool translate) const;
    const std::string& getNormalizedType(bool translate) const;
    const std::vector<std::string>& getKeywordsTranslated(bool translate) const;

private:
    // The texts of one language choice: [0] as stored, [1] translated.
    struct Texts {
        std::optional<std::string> title;
        std::optional<std::string> normalizedTitle;
        std::optional<std::string> description;
        std::optional<std::string> normalizedDescription;
        std::optional<std::string> normalizedType;
        std::optional<std::vector<std::string>> keywords;
    };

    std::shared_ptr<__ZLVPoi> _poi;
    mutable std::array<Texts, 2> _texts;
};
