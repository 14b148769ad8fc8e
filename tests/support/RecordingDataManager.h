#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/content/__ZLVDataManager.h"

// A data manager that records the buildings it is asked to load and announces content steps on
// demand, to its registered listeners on their queues, as the real one does.
class RecordingDataManager : public __ZLVDataManager {
public:
    // Without network coordinator, storage, configuration manager or offline content.
    RecordingDataManager() : __ZLVDataManager(nullptr, nullptr, {}, "", "") {}

    void onBuildingChanged(int32_t buildingIdentifier) override;
    std::vector<int32_t> buildingsAsked() const;
    // Called with the building inside every onBuildingChanged, on the caller's thread.
    void setOnBuildingChanged(std::function<void(int32_t buildingIdentifier)> hook);

    // Records the site and the cache-policy flag of every content update asked for.
    void loadDataForSite(int32_t siteIdentifier, bool respectCachePolicy) override;
    std::vector<std::pair<int32_t, bool>> sitesLoaded() const;

    // Posts onDataManagerEndProcessingDataForSite to every listener.
    void announceEndProcessing(int32_t siteIdentifier, __ZLVDataType dataType, bool successful);

private:
    mutable std::mutex _mutex;
    std::vector<int32_t> _buildingsAsked;
    std::vector<std::pair<int32_t, bool>> _sitesLoaded;
    std::function<void(int32_t)> _hook;
};
