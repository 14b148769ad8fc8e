#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "api/model/ZLVPoiGroup.h"

class ZLVPoi;

// One result of a listing or a search: its groups, and all their points of interest in one list, group
// after group, each group's members in the group's order. The two lists are plain stored values: each
// setter replaces one and leaves the other as it was. No lock: share a container only to read it.
class ZLVPoiContainer {
public:
    using PoiList = ZLVPoiGroup::PoiList;
    using GroupList = std::vector<std::shared_ptr<ZLVPoiGroup>>;

    // A container of one group of `poi`; none (with a warning) for none.
    static std::shared_ptr<ZLVPoiContainer> initWithPoi(const std::shared_ptr<ZLVPoi>& poi);
    // A container of `group`; none (with a warning) for none.
    static std::shared_ptr<ZLVPoiContainer> initWithPoiGroup(const std::shared_ptr<ZLVPoiGroup>& group);
    // None (with a warning) for no list; an empty list gives two empty lists, with a warning.
    static std::shared_ptr<ZLVPoiContainer> initWithGroups(std::optional<GroupList> groups);

    const GroupList& groups() const { return _groups; }
    void setGroups(GroupList groups) { _groups = std::move(groups); }
    const PoiList& pois() const { return _pois; }
    void setPois(PoiList pois) { _pois = std::move(pois); }
    const PoiList& getPoiList() const { return _pois; }
    const GroupList& getPoiGroupList() const { return _groups; }

    ZLVPoiContainer(const ZLVPoiContainer&) = delete;
    ZLVPoiContainer& operator=(const ZLVPoiContainer&) = delete;

private:
    ZLVPoiContainer(GroupList groups, PoiList pois) : _groups(std::move(groups)), _pois(std::move(pois)) {}

    GroupList _groups;
    PoiList _pois;
};
