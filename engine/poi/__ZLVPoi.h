#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/model/__ZLVFeature.h"
#include "engine/poi/__ZLVTranslationData.h"

class __ZLVTranslator;

// A point of interest: one feature of a site's "pois" content. Its texts ("name", "description",
// "keywords", "extra", "iconUrl", "imageUrl") live in the feature's properties; its translations, read
// once from the "translations" property, are kept beside them. Built by the content reader or read
// back from storage, then shared read-only.
//
// Text accessors answer the stored text, or with `translate` set and a translator given, the text the
// translator renders in the user's language (the stored text being its fallback). The normalised ones
// answer the search form (__ZLVTranslator::searchForm). Absent properties read as empty texts, lists
// and maps.
//
// The search reads its texts through getSearchTexts, which keeps them once made: while the record's
// content (__ZLVFeature::getRevision), its translator and, for translated texts, every translator's
// answers (__ZLVTranslator::getChangeCount) stay as they were, the kept texts are what the accessors
// answer; after any change they are made again on the next request.
//
// Concurrency: setTranslator is called while the POI manager loads the records, before they are shared;
// afterwards any thread may read, and translator calls take the translator's own lock. The kept search
// texts have a lock of their own, never held while the translator is called.
class __ZLVPoi : public __ZLVFeature {
public:
    // The empty record that is read into.
    __ZLVPoi() = default;
    // Reads the feature (throws __ZLVJsonDataError as it does), then the translations from the
    // properties member whose name, trimmed and in lower case, is "translations".
    explicit __ZLVPoi(const JsonValue& value);

    // "name", trimmed at both ends; translated under "name".
    std::string getTitle(bool translate) const;
    // The title in search form, symbols kept.
    std::string getNormalizedTitle(bool translate) const;
    // "description" as stored (not trimmed); translated under "description".
    std::string getDescription(bool translate) const;
    std::string getNormalizedDescription(bool translate) const;
    // The type code, translated under "type", in search form with symbols dropped.
    std::string getNormalizedType(bool translate) const;
    // The text of each element of "keywords", in order; translated under "keywords".
    std::vector<std::string> getKeywords(bool translate) const;
    // The stored keywords in search form (symbols kept), or with `translate` and a translator, the
    // translated list in search form.
    std::vector<std::string> getKeywordsTranslated(bool translate) const;
    // The text members of "extra" (members of other kinds are skipped); translated under "extra_".
    std::map<std::string, std::string> getExtraData(bool translate) const;
    using __ZLVFeature::getExtraData;
    std::string getIconUrl() const;
    std::string getImageUrl() const;

    // The texts the search reads, in one language choice: each what the accessor of the same name
    // answers with the same flag. Shared and never changed; a change of the record or of a translator
    // gives new ones.
    struct SearchTexts {
        std::string title;           // getTitle
        std::string normalizedTitle; // getNormalizedTitle
        // getDescription, in the translated texts only (empty in the stored ones): what a result group
        // shows, kept so that building one reads no property.
        std::string description;
        std::string normalizedDescription; // getNormalizedDescription
        // getTypeCode, in the translated texts only, for the same reason (a result group reads it).
        std::string typeCode;
        std::string normalizedType;        // getNormalizedType
        std::vector<std::string> keywords; // getKeywordsTranslated
    };
    std::shared_ptr<const SearchTexts> getSearchTexts(bool translate) const;

    void setTranslator(std::shared_ptr<__ZLVTranslator> translator);
    __ZLVTranslationData getTranslations() const { return _translations; }

    // Equal features and equal translations; the translator is not compared.
    bool operator==(const __ZLVPoi& other) const;

    // {__ZLVPoi: translations=<translations text>,  / <feature text>}
    std::string toString() const override;
    // Version word ("__ZLVPoi", 10), the whole feature record, then _translations.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::Poi; }

private:
    // The stored text of a property; empty when absent or not a text.
    std::string propertyText(const std::string& key) const;

    // The texts getSearchTexts made, [0] as stored and [1] translated, with the revision and change count
    // they were made under. A copy of the record starts without any; assigning or setting a translator
    // drops them.
    class SearchTextsCache {
    public:
        SearchTextsCache() = default;
        SearchTextsCache(const SearchTextsCache&) {}
        SearchTextsCache& operator=(const SearchTextsCache&) {
            clear();
            return *this;
        }

        std::shared_ptr<const SearchTexts> find(bool translate, uint64_t revision, uint64_t changeCount);
        void store(bool translate, uint64_t revision, uint64_t changeCount,
                   std::shared_ptr<const SearchTexts> texts);
        void clear();

    private:
        struct Entry {
            std::shared_ptr<const SearchTexts> texts;
            uint64_t revision = 0;
            uint64_t changeCount = 0;
        };
        std::mutex _mutex;
        std::array<Entry, 2> _entries; // guarded by _mutex
    };

    __ZLVTranslationData _translations;
    std::shared_ptr<__ZLVTranslator> _translator; // empty until the POI manager sets it; not stored
    mutable SearchTextsCache _searchTexts;        // not stored, not compared
};
