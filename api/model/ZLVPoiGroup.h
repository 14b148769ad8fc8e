#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZLVPoi;

// Points of interest that belong together in a result (the engine groups those that share their title
// and type), named after the first of them. Never changes after it is made.
class ZLVPoiGroup {
public:
    using PoiList = std::vector<std::shared_ptr<ZLVPoi>>;

    // None for no list. An empty list gives a group without name, type and description (with a warning);
    // otherwise they are the first member's title, raw type code and long description.
    static std::shared_ptr<ZLVPoiGroup> initWithPoiList(std::optional<PoiList> poiList);

    const std::optional<std::string>& groupName() const { return _groupName; }
    const std::optional<std::string>& groupType() const { return _groupType; }
    const std::optional<std::string>& groupDescription() const { return _groupDescription; }
    const PoiList& poiList() const { return _poiList; }

    // The names in lower case (ASCII letters folded; a group without a name counts as the empty name),
    // compared byte for byte: negative when this group comes first, 0 for the same, positive after.
    int compare(const ZLVPoiGroup& other) const;
    // "(PoiGroup) 'name:<name> type: <type>' with <count> poi's"; a missing text prints as "(null)".
    std::string description() const;

    ZLVPoiGroup(const ZLVPoiGroup&) = delete;
    ZLVPoiGroup& operator=(const ZLVPoiGroup&) = delete;

private:
    explicit ZLVPoiGroup(PoiList poiList);

    const PoiList _poiList;
    std::optional<std::string> _groupName;
    std::optional<std::string> _groupType;
    std::optional<std::string> _groupDescription;
};
