#include "engine/services/__ZLVAnalyticsSearchData.h"

#include "engine/core/__ZLVRecordSerializer.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kAnalyticsSearchDataVersionWord = ZLV::versionWord("__ZLVAnalyticsSearchData", 2);
} // namespace

bool __ZLVAnalyticsSearchData::operator==(const __ZLVAnalyticsSearchData& other) const {
    return _input == other._input && _isSuccessfulSearch == other._isSuccessfulSearch &&
           _location == other._location && _results == other._results;
}

bool __ZLVAnalyticsSearchData::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kAnalyticsSearchDataVersionWord);
    return record.begin() && record.field("_input", _input) &&
           record.field("_isSuccessfulSearch", _isSuccessfulSearch) && record.field("_location", _location) &&
           record.field("_results", _results) && record.end();
}
