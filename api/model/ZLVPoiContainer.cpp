/*
 * Builds a container from a point of interest, a group or a list of groups. The first two wrap
 * their argument and go through initWithGroups, which alone derives the flat list of members from
 * the groups.
 */
#include "api/model/ZLVPoiContainer.h"

#include <utility>

#include "api/ZLVLogger.h"
#include "api/model/ZLVPoi.h"

std::shared_ptr<ZLVPoiContainer> ZLVPoiContainer::initWithPoi(const std::shared_ptr<ZLVPoi>& poi) {
    if (!poi) {
        ZLV_PUBLIC_LOG_WARNING("Trying to initialize a poi container with nil poi");
        return nullptr;
    }
    return initWithGroups(GroupList{ZLVPoiGroup::initWithPoiList(PoiList{poi})});
}

std::shared_ptr<ZLVPoiContainer>
ZLVPoiContainer::initWithPoiGroup(const std::shared_ptr<ZLVPoiGroup>& group) {
    if (!group) {
        ZLV_PUBLIC_LOG_WARNING("Trying to initialize a poi container with nil poi group");
        return nullptr;
    }
    return initWithGroups(GroupList{group});
}

std::shared_ptr<ZLVPoiContainer> ZLVPoiContainer::initWithGroups(std::optional<GroupList> groups) {
    if (!groups) {
        ZLV_PUBLIC_LOG_WARNING("Trying to initialize a poi container with nil array of poi group");
        return nullptr;
    }
    // Only a warning: creation goes on and yields an empty container.
    if (groups->empty()) {
        ZLV_PUBLIC_LOG_WARNING("Initializing a poi container with empty array of poi group");
    }
    size_t count = 0;
    for (const auto& group : *groups) {
        // Empty group references count as 0 and add no members, yet stay in the stored group list.
        // Groups of 2 and 3 members with an empty reference between them reserve 5 places.
        count += group ? group->poiList().size() : 0;
    }
    PoiList pois;
    pois.reserve(count);
    for (const auto& group : *groups) {
        if (group) {
            // Duplicates are kept, so a member of two groups appears twice.
            pois.insert(pois.end(), group->poiList().begin(), group->poiList().end());
        }
    }
    // The groups are moved only now, after both loops have read them.
    return std::shared_ptr<ZLVPoiContainer>(new ZLVPoiContainer(std::move(*groups), std::move(pois)));
}
