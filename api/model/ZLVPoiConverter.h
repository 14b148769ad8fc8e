#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiGroup.h"

class __ZLVPoi;
class __ZLVPoiContainer;
class __ZLVPoiGroup;
class ZLVPoi;

// Converts between the engine's point-of-interest records, groups and containers and the public models,
// and POI type lists. No state; every call builds new objects, except that a point of interest crosses
// as the very record it shares in both directions.
//
// Engine to public, a container converts once: its groups in the engine's order, each group's members
// in the order the engine group hands them out (its sorted list).
class ZLVPoiConverter {
public:
    using EnginePoiList = std::vector<std::shared_ptr<__ZLVPoi>>;
    using EngineGroupList = std::vector<std::shared_ptr<__ZLVPoiGroup>>;

    // Engine to public; none for an empty reference. A list drops the records that give none, each with
    // the warning "Failed to create Poi, will ignore" (groups that give none are dropped silently).
    static std::shared_ptr<ZLVPoi> poiFromMultiplatformPoi(const std::shared_ptr<__ZLVPoi>& poi);
    static ZLVPoiGroup::PoiList poiArrayFromMultiplatformPoiArray(const EnginePoiList& pois);
    static std::shared_ptr<ZLVPoiGroup>
    groupFromMultiplatformPoiGroup(const std::shared_ptr<__ZLVPoiGroup>& group);
    static ZLVPoiContainer::GroupList groupArrayFromMultiplatformGroupArray(const EngineGroupList& groups);
    static std::shared_ptr<ZLVPoiContainer>
    containerFromMultiplatformContainer(const std::shared_ptr<__ZLVPoiContainer>& container);
    static std::vector<std::string> poiTypesFromMultiplatformPoiTypes(const std::vector<std::string>& types);

    // Public to engine; an empty reference (or list) for none. Lists drop what converts to an empty
    // reference, each with a warning.
    static std::shared_ptr<__ZLVPoi> multiplatformPoiFromPoi(const std::shared_ptr<ZLVPoi>& poi);
    static EnginePoiList multiplatformPoiArrayFromArray(const std::optional<ZLVPoiGroup::PoiList>& pois);
    // A new engine group of the group's members, ordered by building.
    static std::shared_ptr<__ZLVPoiGroup>
    multiplatformGroupFromGroup(const std::shared_ptr<ZLVPoiGroup>& group);
    // The same from a bare list, accepted with the warning "poiList supposed to be an instance of
    // ZLVPoiGroup, but it's an instance of <class> instead".
    static std::shared_ptr<__ZLVPoiGroup>
    multiplatformGroupFromGroup(const std::optional<ZLVPoiGroup::PoiList>& pois);
    static EngineGroupList
    multiplatformGroupListFromGroupList(const std::optional<ZLVPoiContainer::GroupList>& groups);
    // A new engine container of the converted groups, with an empty list of points of interest of its own.
    static std::shared_ptr<__ZLVPoiContainer>
    multiplatformPoiContainerFromContainer(const std::shared_ptr<ZLVPoiContainer>& container);
    static std::vector<std::string>
    multiplatformPoiTypesFromPoiTypes(const std::optional<std::vector<std::string>>& types);

    ZLVPoiConverter() = delete;
};
