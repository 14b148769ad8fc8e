#pragma once

#include "engine/core/__ZLVSerializedType.h"

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVCalculatedLocation.h"

// One navigation towards a point of interest, as analytics reports it. A plain value.
class __ZLVAnalyticsPathFindingData {
public:
    // The code a shared pointer to this record is stored with.
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::AnalyticsPathFindingData;

    // Nil destination, not complete, the default location, empty text, no start time, duration 0.
    __ZLVAnalyticsPathFindingData() = default;
    // Starts now (the clock's time).
    __ZLVAnalyticsPathFindingData(const __ZLVUuid& poiIdentifier, bool isComplete,
                                  const __ZLVCalculatedLocation& location, const std::string& searchInput);

    __ZLVUuid getPoiIdentifier() const { return _poiIdentifier; }
    bool isComplete() const { return _isComplete; }
    __ZLVCalculatedLocation getLocation() const { return _location; }
    std::string getSearchInput() const { return _searchInput; }
    int32_t getDurationSeconds() const { return _durationSeconds; }
    void setIsComplete(bool isComplete) { _isComplete = isComplete; }
    void setLocation(const __ZLVCalculatedLocation& location) { _location = location; }
    // Whole seconds from the start until now.
    void updateDuration();

    // Every stored field equal; the start time is not compared.
    bool operator==(const __ZLVAnalyticsPathFindingData& other) const;

    // Version word ("__ZLVAnalyticsPathFindingData", 2), then _poiIdentifier, _isComplete, _location,
    // _searchInput and _durationSeconds; the start time is not stored.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    __ZLVUuid _poiIdentifier; // the destination point of interest
    bool _isComplete = false; // the navigation reached its destination
    __ZLVCalculatedLocation _location;
    std::string _searchInput; // the search that led to the navigation
    __ZLVTime::TimePoint _startTime{};
    int32_t _durationSeconds = 0;
};
