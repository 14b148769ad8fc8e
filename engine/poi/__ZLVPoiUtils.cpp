#include "engine/poi/__ZLVPoiUtils.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/model/__ZLVLocation.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"

namespace {

// A grouping key read in place: the translated title, a tab and the translated normalised type as one
// text that is never built. Two keys are equal when those texts are, byte for byte (so a tab inside a
// title can make two different pairs one key, as the built text would).
struct PoiUtilsGroupKey {
    std::string_view title;
    std::string_view type;

    size_t size() const { return title.size() + 1 + type.size(); }
    char at(size_t i) const {
        return i < title.size() ? title[i] : (i == title.size() ? '\t' : type[i - title.size() - 1]);
    }
    bool operator==(const PoiUtilsGroupKey& other) const {
        if (title.size() == other.title.size()) {
            return title == other.title && type == other.type;
        }
        if (size() != other.size()) {
            return false;
        }
        for (size_t i = 0; i < size(); ++i) {
            if (at(i) != other.at(i)) {
                return false;
            }
        }
        return true;
    }
    // FNV-1a over the key's text.
    struct Hash {
        size_t operator()(const PoiUtilsGroupKey& key) const {
            uint64_t hash = 14695981039346656037ull;
            const auto add = [&hash](std::string_view text) {
                for (const char c : text) {
                    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
                }
            };
            add(key.title);
            add("\t");
            add(key.type);
            return static_cast<size_t>(hash);
        }
    };
};

// Starts loading the members of a record's kept texts that grouping reads: the title and the type
// (with the type code), and the description.
void poiUtilsPrefetchTexts(const __ZLVPoi::SearchTexts& texts) {
    __builtin_prefetch(&texts.title);
    __builtin_prefetch(&texts.description);
    __builtin_prefetch(&texts.normalizedType);
}

} // namespace

namespace __ZLVPoiUtils {

std::vector<std::shared_ptr<__ZLVPoiGroup>> groupPois(const PoiList& pois,
                                                      const __ZLVLocationComparison& comparison) {
    // The kept search texts: a search groups what it has just ranked, without translating again.
    std::vector<std::shared_ptr<const __ZLVPoi::SearchTexts>> kept;
    std::vector<const __ZLVPoi::SearchTexts*> translated;
    kept.reserve(pois.size());
    translated.reserve(pois.size());
    for (const auto& poi : pois) {
        translated.push_back(kept.emplace_back(poi->getSearchTexts(true)).get());
    }
    return groupPois(pois, translated, comparison);
}

std::vector<std::shared_ptr<__ZLVPoiGroup>>
groupPois(PoiList pois, const std::vector<const __ZLVPoi::SearchTexts*>& translated,
          const __ZLVLocationComparison& comparison) {
    // Group numbers in the order each key first appears, and each member's group.
    std::unordered_map<PoiUtilsGroupKey, uint32_t, PoiUtilsGroupKey::Hash> groupByKey;
    groupByKey.reserve(pois.size());
    std::vector<uint32_t> groupOf;
    groupOf.reserve(pois.size());
    std::vector<uint32_t> sizes;
    std::vector<uint32_t> firstMember; // per group
    for (size_t at = 0; at < translated.size(); ++at) {
        // Each member's texts are separate allocations, read a few members ahead in two steps (the
        // texts, then the title's bytes): a large result reads thousands.
        if (at + 8 < translated.size()) {
            poiUtilsPrefetchTexts(*translated[at + 8]);
        }
        if (at + 4 < translated.size()) {
            __builtin_prefetch(translated[at + 4]->title.data());
        }
        const __ZLVPoi::SearchTexts* texts = translated[at];
        const auto [entry, added] =
            groupByKey.try_emplace(PoiUtilsGroupKey{texts->title, texts->normalizedType}, sizes.size());
        if (added) {
            sizes.push_back(0);
            firstMember.push_back(static_cast<uint32_t>(at));
        }
        groupOf.push_back(entry->second);
        ++sizes[entry->second];
    }
    // Members of each group together, each group's in input order.
    std::vector<uint32_t> start(sizes.size() + 1, 0);
    for (size_t group = 0; group < sizes.size(); ++group) {
        start[group + 1] = start[group] + sizes[group];
    }
    std::vector<uint32_t> byGroup(pois.size());
    for (uint32_t at = 0; at < groupOf.size(); ++at) {
        byGroup[start[groupOf[at]]++] = at;
    }
    std::vector<std::shared_ptr<__ZLVPoiGroup>> groups;
    groups.reserve(sizes.size());
    std::vector<const __ZLVPoi::SearchTexts*> memberTexts;
    for (size_t group = 0, at = 0; group < sizes.size(); ++group) {
        // A group reads its first member's texts: the next groups' are started a few groups ahead.
        if (group + 4 < sizes.size()) {
            poiUtilsPrefetchTexts(*translated[firstMember[group + 4]]);
        }
        PoiList members;
        members.reserve(sizes[group]);
        memberTexts.clear();
        for (const size_t end = at + sizes[group]; at < end; ++at) {
            members.push_back(std::move(pois[byGroup[at]]));
            memberTexts.push_back(translated[byGroup[at]]);
        }
        groups.push_back(std::make_shared<__ZLVPoiGroup>(std::move(members), memberTexts, comparison));
    }
    return groups;
}

PoiPartition partitionByType(const PoiList& pois, const std::vector<std::string>& types) {
    std::vector<std::string> normalizedTypes;
    normalizedTypes.reserve(types.size());
    for (const std::string& type : types) {
        normalizedTypes.push_back(__ZLVTranslator::searchForm(type, false));
    }
    PoiPartition partition;
    for (const auto& poi : pois) {
        const std::string type = poi->getNormalizedType(true);
        bool listed = false;
        for (const std::string& normalized : normalizedTypes) {
            listed = listed || normalized == type;
        }
        if (listed) {
            partition.byType[type].push_back(poi);
        } else {
            partition.rest.push_back(poi);
        }
    }
    return partition;
}

bool compareByBuilding(const std::shared_ptr<__ZLVLocationAware>& first,
                       const std::shared_ptr<__ZLVLocationAware>& second) {
    return first->getLocation().getBuildingId() < second->getLocation().getBuildingId();
}

std::string getDefaultFieldValue(const __ZLVPoi& poi, const std::string& field) {
    if (field == "name") {
        return poi.getTitle(true);
    }
    if (field == "description") {
        return poi.getDescription(true);
    }
    if (field == "type") {
        return poi.getTypeCode();
    }
    if (field == "keywords") {
        return __ZLVTranslator::joinDefaults(poi.getKeywords(true));
    }
    return std::string();
}

void feedGenericTranslator(const std::shared_ptr<__ZLVTranslatorGeneric>& translator,
                           const std::shared_ptr<__ZLVPoi>& poi) {
    if (!translator || !poi) {
        return;
    }
    const __ZLVTranslationData translations = poi->getTranslations();
    for (const std::string& language : translations.getLanguages()) {
        for (const auto& [field, text] : translations.getLanguageMap(language)) {
            translator->extendField(getDefaultFieldValue(*poi, field), language, field, text);
        }
    }
}

} // namespace __ZLVPoiUtils
