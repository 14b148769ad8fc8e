#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/model/ZLVFeature.h"

class __ZLVPoi;

// The application's immutable view of one point of interest: a feature with a title, a long description,
// keywords, extra data and the addresses of its icon and image. Texts are read from the engine record on
// every call, in the user's language at the time of the call where the content translates them.
//
// Two points of interest are equal when both are ZLVPoi with the same identifier and the same
// description(). The description holds the title in the user's language, so equality, and the hash
// that follows it, CHANGE WHEN THE USER'S LANGUAGE CHANGES: do not keep these objects in hashed
// containers across a language switch.
class ZLVPoi : public ZLVFeature {
public:
    using TextMap = std::map<std::string, std::string>;

    // Empty for an empty record.
    static std::shared_ptr<ZLVPoi> initWithPoi(const std::shared_ptr<__ZLVPoi>& poi);

    // The engine record, shared (never empty).
    std::shared_ptr<__ZLVPoi> cppPoi() const { return _poi; }

    // "name" trimmed at both ends, translated; empty when the record has no name.
    std::string title() const;
    // "description", translated; empty when absent.
    std::string longDescription() const;
    // "keywords", translated, in order; none when there are none.
    std::optional<std::vector<std::string>> keywords() const;
    // The text entries of "extra", translated; none when there are none. Hides the feature's form, which
    // answers an empty map instead.
    std::optional<TextMap> extraData() const;
    // Empty when absent.
    std::string iconUrl() const;
    std::string imageUrl() const;
    // Whether `keyword`, byte for byte, is one of the translated keywords in search form (lower case,
    // accents folded, punctuation set apart by blanks). False without keywords.
    bool containsKeyword(const std::string& keyword) const;

    // None for an empty list; otherwise the texts in order.
    static std::optional<std::vector<std::string>> getKeywordsOrNil(const std::vector<std::string>& keywords);
    // None for an empty map; otherwise its pairs, leaving out a pair whose key or value is not UTF-8.
    static std::optional<TextMap> getExtraDataOrNil(const TextMap& extraData);

    bool isEqual(const ZLVLocationAware& other) const override;
    size_t hash() const override;
    // "(Poi) '<title>' at <feature description>".
    std::string description() const override;

private:
    explicit ZLVPoi(const std::shared_ptr<__ZLVPoi>& poi);

    const std::shared_ptr<__ZLVPoi> _poi;
};

ZLV_MODEL_HASH(ZLVPoi);
