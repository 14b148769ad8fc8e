#pragma once

#include "engine/core/__ZLVSerializedType.h"

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVCalculatedLocation.h"

// One point-of-interest search of a usage session, as analytics reports it. A plain value.
class __ZLVAnalyticsSearchData {
public:
    // The code a shared pointer to this record is stored with.
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::AnalyticsSearchData;

    // Empty text, not successful, the default location, no results.
    __ZLVAnalyticsSearchData() = default;
    __ZLVAnalyticsSearchData(const std::string& input, bool isSuccessfulSearch,
                             const __ZLVCalculatedLocation& location, const std::vector<__ZLVUuid>& results)
        : _input(input), _isSuccessfulSearch(isSuccessfulSearch), _location(location), _results(results) {}

    std::string getInput() const { return _input; }
    bool isSuccessfulSearch() const { return _isSuccessfulSearch; }
    __ZLVCalculatedLocation getLocation() const { return _location; }
    // The points of interest found, in result order.
    std::vector<__ZLVUuid> getResults() const { return _results; }

    bool operator==(const __ZLVAnalyticsSearchData& other) const;

    // Version word ("__ZLVAnalyticsSearchData", 2), then _input, _isSuccessfulSearch, _location, _results.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    std::string _input;
    bool _isSuccessfulSearch = false;
    __ZLVCalculatedLocation _location; // the user's position at the time of the search
    std::vector<__ZLVUuid> _results;
};
