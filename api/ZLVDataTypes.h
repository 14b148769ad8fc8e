#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The public content types: the engine's type codes with their names, read from one table by the name
// lookup and by the conversions of the data manager's events. Keeps no state; safe from any thread.
class ZLVDataTypes {
public:
    // The public number that stands for no content type.
    static constexpr int32_t kNone = -1;

    // The error texts of a data event as a delegate receives them: each text under its position in the
    // engine's list (0, 1, 2 ...).
    using ErrorMap = std::map<int64_t, std::string>;

    // "none" for -1, "poi" for 0 ... "featureType" for 12; nothing for 5, 11 and every other code.
    static std::optional<std::string_view> dataTypeToString(int64_t dataType);

    // The public number of an engine content type number: the number itself for the eleven content
    // types, kNone for 5, 11 and every number below 0 or above 12.
    static int32_t dataTypeFromEngineDataType(int32_t engineDataType);

    // `errorMessages` keyed by position; empty for none.
    static ErrorMap errorMapFromErrorMessages(const std::vector<std::string>& errorMessages);

    ZLVDataTypes() = delete;
};
