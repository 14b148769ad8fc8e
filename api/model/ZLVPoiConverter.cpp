/*
 * Translates points of interest, groups and containers between engine and public form. Each level
 * calls the one below it: container, group list, group, member list, single record. Groups and
 * containers are rebuilt on each crossing, while the engine's point-of-interest records themselves
 * are shared.
 */
#include "api/model/ZLVPoiConverter.h"

#include <utility>

#include "api/ZLVLogger.h"
#include "api/model/ZLVPoi.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"

std::shared_ptr<ZLVPoi> ZLVPoiConverter::poiFromMultiplatformPoi(const std::shared_ptr<__ZLVPoi>& poi) {
    return ZLVPoi::initWithPoi(poi);
}

ZLVPoiGroup::PoiList ZLVPoiConverter::poiArrayFromMultiplatformPoiArray(const EnginePoiList& pois) {
    ZLVPoiGroup::PoiList models;
    models.reserve(pois.size());
    for (const auto& poi : pois) {
        // An empty result is skipped, so positions in the output need not match those in the
        // input: three records with an empty second one give two models.
        if (auto model = poiFromMultiplatformPoi(poi)) {
            models.push_back(std::move(model));
        } else {
            ZLV_LOG_WARNING("Failed to create Poi, will ignore");
        }
    }
    return models;
}

std::shared_ptr<ZLVPoiGroup>
ZLVPoiConverter::groupFromMultiplatformPoiGroup(const std::shared_ptr<__ZLVPoiGroup>& group) {
    if (!group) {
        return nullptr;
    }
    // The sorted list fixes the order that the public group, and later the container's flat list,
    // is built from.
    return ZLVPoiGroup::initWithPoiList(poiArrayFromMultiplatformPoiArray(group->getSortedPois()));
}

ZLVPoiContainer::GroupList
ZLVPoiConverter::groupArrayFromMultiplatformGroupArray(const EngineGroupList& groups) {
    ZLVPoiContainer::GroupList models;
    models.reserve(groups.size());
    for (const auto& group : groups) {
        // Unlike the member list above, an empty group is passed over without a warning.
        if (auto model = groupFromMultiplatformPoiGroup(group)) {
            models.push_back(std::move(model));
        }
    }
    return models;
}

std::shared_ptr<ZLVPoiContainer>
ZLVPoiConverter::containerFromMultiplatformContainer(const std::shared_ptr<__ZLVPoiContainer>& container) {
    if (!container) {
        return nullptr;
    }
    // Only the groups are read; initWithGroups derives the flat list from them. A container
    // without groups therefore still converts, to an empty one with that method's warning, while
    // an empty reference gives none.
    return ZLVPoiContainer::initWithGroups(
        groupArrayFromMultiplatformGroupArray(container->getPoiGroupList()));
}

std::vector<std::string>
ZLVPoiConverter::poiTypesFromMultiplatformPoiTypes(const std::vector<std::string>& types) {
    return types;
}

std::shared_ptr<__ZLVPoi> ZLVPoiConverter::multiplatformPoiFromPoi(const std::shared_ptr<ZLVPoi>& poi) {
    // Hands back the record the model was made over, so a round trip returns the same engine
    // object.
    return poi ? poi->cppPoi() : nullptr;
}

ZLVPoiConverter::EnginePoiList
ZLVPoiConverter::multiplatformPoiArrayFromArray(const std::optional<ZLVPoiGroup::PoiList>& pois) {
    EnginePoiList records;
    // No list and an empty list give the same empty result.
    if (!pois) {
        return records;
    }
    records.reserve(pois->size());
    for (const auto& poi : *pois) {
        if (auto record = multiplatformPoiFromPoi(poi)) {
            records.push_back(std::move(record));
        } else {
            ZLV_LOG_WARNING("Failed to convert poi, will ignore");
        }
    }
    return records;
}

std::shared_ptr<__ZLVPoiGroup>
ZLVPoiConverter::multiplatformGroupFromGroup(const std::shared_ptr<ZLVPoiGroup>& group) {
    if (!group) {
        return nullptr;
    }
    // The group object is new, but its members are the shared records. Passing poiList() as an
    // optional copies the list of pointers, not the points of interest.
    return std::make_shared<__ZLVPoiGroup>(multiplatformPoiArrayFromArray(group->poiList()));
}

std::shared_ptr<__ZLVPoiGroup>
ZLVPoiConverter::multiplatformGroupFromGroup(const std::optional<ZLVPoiGroup::PoiList>& pois) {
    // Here a missing list gives no group, whereas an empty list still gives a group without
    // members.
    if (!pois) {
        return nullptr;
    }
    ZLV_PUBLIC_LOG_WARNING(
        "poiList supposed to be an instance of ZLVPoiGroup, but it's an instance of %@ instead",
        "ZLVPoiGroup::PoiList");
    return std::make_shared<__ZLVPoiGroup>(multiplatformPoiArrayFromArray(pois));
}

ZLVPoiConverter::EngineGroupList ZLVPoiConverter::multiplatformGroupListFromGroupList(
    const std::optional<ZLVPoiContainer::GroupList>& groups) {
    EngineGroupList records;
    if (!groups) {
        return records;
    }
    records.reserve(groups->size());
    for (const auto& group : *groups) {
        // Only an empty group reference is dropped; a group whose members all failed to convert
        // stays as an empty group.
        if (auto record = multiplatformGroupFromGroup(group)) {
            records.push_back(std::move(record));
        } else {
            ZLV_LOG_WARNING("Failed to convert group, will ignore");
        }
    }
    return records;
}

std::shared_ptr<__ZLVPoiContainer>
ZLVPoiConverter::multiplatformPoiContainerFromContainer(const std::shared_ptr<ZLVPoiContainer>& container) {
    if (!container) {
        return nullptr;
    }
    // Only the groups cross over: a list put in with setPois has no effect on the engine
    // container, while groups replaced with setGroups do.
    return std::make_shared<__ZLVPoiContainer>(
        multiplatformGroupListFromGroupList(container->getPoiGroupList()));
}

std::vector<std::string>
ZLVPoiConverter::multiplatformPoiTypesFromPoiTypes(const std::optional<std::vector<std::string>>& types) {
    // The engine side receives an empty list for none, so it cannot tell "no types given" from "an
    // empty choice of types".
    return types.value_or(std::vector<std::string>());
}
