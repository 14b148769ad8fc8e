#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/model/__ZLVSiteBuildingManager.h"

class __ZLVSite;

// A site-building manager whose index the test fills by hand. Lookups run as synchronous jobs on the
// manager's own queue, as the real ones do, so callers wait on another queue just as in the engine.
class FakeSiteBuildingManager : public __ZLVSiteBuildingManager {
public:
    FakeSiteBuildingManager();

    // Adds (or replaces) a site holding buildings of these internal identifiers, in this order.
    std::shared_ptr<__ZLVSite> addSite(int32_t siteIdentifier,
                                       const std::vector<int32_t>& buildingIdentifiers);
    // Called with the building at the start of every resolveSiteFromBuilding, on the caller's thread.
    void setOnResolve(std::function<void(int32_t buildingIdentifier)> hook);
    // How many times getBuilding, getSite and getLevel have been asked, whatever the answer.
    size_t getBuildingCount() const;
    size_t getSiteCount() const;
    size_t getLevelCount() const;

    using __ZLVSiteBuildingManager::getBuilding;
    using __ZLVSiteBuildingManager::getSite;

    int32_t resolveSiteFromBuilding(int32_t buildingIdentifier) const override;
    std::shared_ptr<__ZLVSite> getSite(int32_t siteIdentifier) const override;
    // A building of a site added here (the test may give it levels and an outline before the lookups).
    std::shared_ptr<__ZLVBuilding> getBuilding(int32_t buildingIdentifier) const override;
    // A level the test gave a building added here (the first of that index).
    std::shared_ptr<__ZLVLevel> getLevel(int32_t buildingIdentifier, int32_t levelIndex) const override;

private:
    mutable std::mutex _mutex;
    std::unordered_map<int32_t, int32_t> _buildingToSite;
    std::unordered_map<int32_t, std::shared_ptr<__ZLVSite>> _sites;
    std::function<void(int32_t)> _onResolve;
    mutable size_t _getBuildingCount = 0;
    mutable size_t _getSiteCount = 0;
    mutable size_t _getLevelCount = 0;
};
