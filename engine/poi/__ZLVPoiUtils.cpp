#include "engine/poi/__ZLVPoiUtils.h"

#include <unordered_map>

#include "engine/model/__ZLVLocation.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"

namespace __ZLVPoiUtils {

std::vector<std::shared_ptr<__ZLVPoiGroup>> groupPois(const PoiList& pois,
                                                      const __ZLVLocationComparison& comparison) {
    std::unordered_map<std::string, size_t> orderByKey;
    std::vector<PoiList> members;
    for (const auto& poi : pois) {
        // The kept search texts: a search groups what it has just ranked, without translating again.
        const auto texts = poi->getSearchTexts(true);
        const std::string key = texts->title + "\t" + texts->normalizedType;
        const auto [entry, added] = orderByKey.try_emplace(key, members.size());
        if (added) {
            members.emplace_back();
        }
        members[entry->second].push_back(poi);
    }
    std::vector<std::shared_ptr<__ZLVPoiGroup>> groups;
    groups.reserve(members.size());
    for (const PoiList& group : members) {
        groups.push_back(std::make_shared<__ZLVPoiGroup>(group, comparison));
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
