#include "engine/services/__ZLVAnalyticsPathFindingData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kAnalyticsPathFindingDataVersionWord =
    ZLV::versionWord("__ZLVAnalyticsPathFindingData", 2);
} // namespace

__ZLVAnalyticsPathFindingData::__ZLVAnalyticsPathFindingData(const __ZLVUuid& poiIdentifier, bool isComplete,
                                                             const __ZLVCalculatedLocation& location,
                                                             const std::string& searchInput)
    : _poiIdentifier(poiIdentifier), _isComplete(isComplete), _location(location), _searchInput(searchInput),
      _startTime(__ZLVTime::now()) {}

void __ZLVAnalyticsPathFindingData::updateDuration() {
    const double seconds = std::trunc(__ZLVTime::secondsSince(_startTime));
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    _durationSeconds = std::isnan(seconds) ? 0 : static_cast<int32_t>(std::clamp(seconds, kMin, kMax));
}

bool __ZLVAnalyticsPathFindingData::operator==(const __ZLVAnalyticsPathFindingData& other) const {
    return _poiIdentifier == other._poiIdentifier && _isComplete == other._isComplete &&
           _location == other._location && _searchInput == other._searchInput &&
           _durationSeconds == other._durationSeconds;
}

bool __ZLVAnalyticsPathFindingData::serialization(__ZLVSerializationOperation operation,
                                                  std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kAnalyticsPathFindingDataVersionWord);
    return record.begin() && record.field("_poiIdentifier", _poiIdentifier) &&
           record.field("_isComplete", _isComplete) && record.field("_location", _location) &&
           record.field("_searchInput", _searchInput) && record.field("_durationSeconds", _durationSeconds) &&
           record.end();
}
