#pragma once

#include <memory>
#include <vector>

#include "engine/poi/__ZLVLocationComparison.h"

class __ZLVPoi;
class __ZLVPoiGroup;

// The result of a listing or a search: a flat list of points of interest and their groups. A container
// built from groups (search results, containers coming back from the public interface) has an empty
// flat list; its readers take the points of interest from the groups. Immutable after construction, no
// lock; groups are shared with every container that lists them.
class __ZLVPoiContainer {
public:
    using PoiList = std::vector<std::shared_ptr<__ZLVPoi>>;
    using GroupList = std::vector<std::shared_ptr<__ZLVPoiGroup>>;

    __ZLVPoiContainer() = default;
    // The list and its groups (__ZLVPoiUtils::groupPois); the default comparison is the building order.
    explicit __ZLVPoiContainer(const PoiList& pois, const __ZLVLocationComparison& comparison = {});
    // One point of interest (not empty) in a group of its own.
    explicit __ZLVPoiContainer(const std::shared_ptr<__ZLVPoi>& poi);
    explicit __ZLVPoiContainer(const GroupList& groups);

    PoiList getPois() const { return _pois; }
    GroupList getPoiGroupList() const { return _groups; }

    // Equal flat lists and equal groups, position by position.
    bool operator==(const __ZLVPoiContainer& other) const;

private:
    PoiList _pois;
    GroupList _groups;
};
