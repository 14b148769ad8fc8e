#include "api/ZLVConfigurationProperties.h"

#include <string>

#include "engine/configuration/__ZLVConfigurationSection.h"

namespace ZLVConfigurationProperties {

namespace {

// clang-format off
#define ZLV_CONFIGURATION_PROPERTIES_ROW(Section, property, Property, RowKind, item, RowAccess) \
    Row{#Section, #property, #item, Kind::RowKind, Access::RowAccess},
const Row kPropertiesRows[] = {ZLV_CONFIGURATION_ROWS(ZLV_CONFIGURATION_PROPERTIES_ROW)};
#undef ZLV_CONFIGURATION_PROPERTIES_ROW
// clang-format on

} // namespace

std::span<const Row> rows() {
    return kPropertiesRows;
}

bool readBoolean(const __ZLVConfigurationSection& section, std::string_view key) {
    return section.getBoolean(key);
}

int32_t readInt(const __ZLVConfigurationSection& section, std::string_view key) {
    // The low 32 bits, two's complement: values inside the range, the unset value included, keep theirs.
    return static_cast<int32_t>(static_cast<uint32_t>(section.getInteger(key)));
}

uint64_t readUnsigned(const __ZLVConfigurationSection& section, std::string_view key) {
    // Reinterpreted, not clamped: the unset value reads as 2^64 - 999999, which callers compare against.
    return static_cast<uint64_t>(section.getInteger(key));
}

float readFloat(const __ZLVConfigurationSection& section, std::string_view key) {
    return static_cast<float>(section.getFloat(key));
}

std::string readText(const __ZLVConfigurationSection& section, std::string_view key) {
    return section.getString(key);
}

std::vector<std::map<int32_t, std::string>> readTextList(const __ZLVConfigurationSection& section,
                                                         std::string_view key) {
    const auto list = section.getStringList(key).value();
    std::vector<std::map<int32_t, std::string>> result;
    result.reserve(list.size());
    for (const auto& [index, text] : list) {
        result.push_back({{index, text}});
    }
    return result;
}

void writeBoolean(__ZLVConfigurationSection& section, std::string_view key, bool value) {
    section.setBoolean(std::string(key), value, true);
}

void writeInt(__ZLVConfigurationSection& section, std::string_view key, int32_t value) {
    section.setInteger(std::string(key), value, true);
}

void writeUnsigned(__ZLVConfigurationSection& section, std::string_view key, uint64_t value) {
    // The engine item holds a 32-bit raw value: the low 32 bits, taken as signed (2^32 + 1 writes 1).
    section.setInteger(std::string(key), static_cast<int32_t>(static_cast<uint32_t>(value)), true);
}

void writeFloat(__ZLVConfigurationSection& section, std::string_view key, float value) {
    // Widened exactly: 0.1f is stored as 0.100000001490116..., as the application's float holds it.
    section.setFloat(std::string(key), static_cast<double>(value), true);
}

void writeText(__ZLVConfigurationSection& section, std::string_view key, const std::string& value) {
    // A C text ends at its first NUL; the engine gets the same bytes a C caller would have given.
    section.setString(std::string(key), std::string(value.c_str()), true);
}

} // namespace ZLVConfigurationProperties
