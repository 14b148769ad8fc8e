#include "api/ZLVDataTypes.h"

#include <array>
#include <utility>

namespace {

// Every public content type with its name; the engine's content types carry the same numbers.
constexpr std::array<std::pair<int32_t, std::string_view>, 12> kDataTypesTable{{
    {ZLVDataTypes::kNone, "none"},
    {0, "poi"},
    {1, "beacon"},
    {2, "obstacle"},
    {3, "configuration"},
    {4, "zone"},
    {6, "graph"},
    {7, "versions"},
    {8, "geofence"},
    {9, "codec"},
    {10, "sites"},
    {12, "featureType"},
}};

const std::pair<int32_t, std::string_view>* dataTypesRow(int64_t dataType) {
    for (const auto& row : kDataTypesTable) {
        if (row.first == dataType) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::optional<std::string_view> ZLVDataTypes::dataTypeToString(int64_t dataType) {
    if (const auto* row = dataTypesRow(dataType)) {
        return row->second;
    }
    return std::nullopt;
}

int32_t ZLVDataTypes::dataTypeFromEngineDataType(int32_t engineDataType) {
    const auto* row = dataTypesRow(engineDataType);
    return row ? row->first : kNone;
}

ZLVDataTypes::ErrorMap
ZLVDataTypes::errorMapFromErrorMessages(const std::vector<std::string>& errorMessages) {
    ErrorMap errors;
    for (size_t index = 0; index < errorMessages.size(); ++index) {
        errors.emplace(static_cast<int64_t>(index), errorMessages[index]);
    }
    return errors;
}
