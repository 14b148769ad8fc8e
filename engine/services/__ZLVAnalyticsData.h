#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/services/__ZLVAnalyticsPathFindingData.h"
#include "engine/services/__ZLVAnalyticsSearchData.h"

// What analytics collects about one usage session between uploads: named numbers (the session's start
// as "sessionStartTimestamp", in whole seconds since the epoch), the searches and the navigations,
// oldest first. A plain value without lock; the analytics manager changes it on its queue and the data
// storage keeps it between uploads.
class __ZLVAnalyticsData {
public:
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::AnalyticsData;

    __ZLVAnalyticsData() = default;

    void setData(const std::string& key, double value);
    std::map<std::string, double> getData() const { return _data; }
    // Drops the numbers and the searches; the navigations stay.
    void clear();
    // Replaces the latest search (records the first). A successful search without results is refused
    // with the warning "Cannot have a successful search with empty data, skipping".
    void updateLatestPoiSearchData(const std::string& input, bool isSuccessfulSearch,
                                   const __ZLVCalculatedLocation& location,
                                   const std::vector<__ZLVUuid>& results);
    void addPoiSearchData(const std::string& input, bool isSuccessfulSearch,
                          const __ZLVCalculatedLocation& location, const std::vector<__ZLVUuid>& results);
    void addPathFindingData(const __ZLVAnalyticsPathFindingData& data);
    // Replaces the latest navigation (records the first).
    void updateLatestPathFindingData(const __ZLVAnalyticsPathFindingData& data);
    std::vector<__ZLVAnalyticsSearchData> getSearchData() const { return _searchData; }
    std::vector<__ZLVAnalyticsPathFindingData> getPathFindingData() const { return _pathFindingData; }

    // Equal numbers (a NaN is never equal), searches and navigations.
    bool operator==(const __ZLVAnalyticsData& other) const;

    // Version word ("__ZLVAnalyticsData", 2), then _data, _searchData and _pathFindingData.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    std::map<std::string, double> _data;
    std::vector<__ZLVAnalyticsSearchData> _searchData;
    std::vector<__ZLVAnalyticsPathFindingData> _pathFindingData;
};
