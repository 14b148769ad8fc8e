/*
 * Keeps the analytics record as three containers, numbers by key, searches and navigations, and
 * writes or reads them as one versioned record. The add methods append, while the update methods
 * overwrite the last entry, so a search or navigation that develops over time occupies one place.
 * The caller decides when a new entry begins.
 */
#include "engine/services/__ZLVAnalyticsData.h"

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kAnalyticsDataVersionWord = ZLV::versionWord("__ZLVAnalyticsData", 2);
} // namespace

// A key that is set again loses its earlier value, so there is one number per key.
void __ZLVAnalyticsData::setData(const std::string& key, double value) {
    _data.insert_or_assign(key, value);
}

void __ZLVAnalyticsData::clear() {
    _data.clear();
    _searchData.clear();
}

void __ZLVAnalyticsData::updateLatestPoiSearchData(const std::string& input, bool isSuccessfulSearch,
                                                   const __ZLVCalculatedLocation& location,
                                                   const std::vector<__ZLVUuid>& results) {
    // Refused before anything is touched, so the latest entry keeps its previous content.
    if (isSuccessfulSearch && results.empty()) {
        ZLV_LOG_WARNING("Cannot have a successful search with empty data, skipping");
        return;
    }
    if (_searchData.empty()) {
        addPoiSearchData(input, isSuccessfulSearch, location, results);
        return;
    }
    // The whole entry is rebuilt from the arguments; nothing of the replaced one is merged in.
    _searchData.back() = __ZLVAnalyticsSearchData(input, isSuccessfulSearch, location, results);
}

void __ZLVAnalyticsData::addPoiSearchData(const std::string& input, bool isSuccessfulSearch,
                                          const __ZLVCalculatedLocation& location,
                                          const std::vector<__ZLVUuid>& results) {
    _searchData.emplace_back(input, isSuccessfulSearch, location, results);
}

void __ZLVAnalyticsData::addPathFindingData(const __ZLVAnalyticsPathFindingData& data) {
    _pathFindingData.push_back(data);
}

void __ZLVAnalyticsData::updateLatestPathFindingData(const __ZLVAnalyticsPathFindingData& data) {
    if (_pathFindingData.empty()) {
        _pathFindingData.push_back(data);
    } else {
        _pathFindingData.back() = data;
    }
}

bool __ZLVAnalyticsData::operator==(const __ZLVAnalyticsData& other) const {
    // Map equality compares values with ==, under which a NaN equals nothing.
    return _data == other._data && _searchData == other._searchData &&
           _pathFindingData == other._pathFindingData;
}

// One chain serves both directions, so the field order here is the stored order. The first step
// that fails ends the chain and the later fields are not touched.
bool __ZLVAnalyticsData::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kAnalyticsDataVersionWord);
    return record.begin() && record.field("_data", _data) && record.field("_searchData", _searchData) &&
           record.field("_pathFindingData", _pathFindingData) && record.end();
}
