#pragma once

#include <array>
#include <cstdint>

// The backend environment the engine talks to. The value indexes both tables below.
enum class __ZLVEnvironment : int32_t {
    Internal = 0,
    Development = 1,
    QA = 2,
    PreProduction = 3,
    Production = 4,
};

namespace ZLV {
// Display texts, for the start-up banner.
inline constexpr std::array<const char*, 5> environmentNames = {"Internal", "Development", "QA",
                                                                "PreProduction", "Production"};
// Suffixes of the cache database's and the offline data folder's names, and of the content archive's.
inline constexpr std::array<const char*, 5> environmentSuffixes = {"-int", "-dev", "-qa", "-pre", ""};

// True for the environments a configured engine may use: Development to Production. Internal and
// values outside the enumeration are not.
constexpr bool isConfigurableEnvironment(__ZLVEnvironment environment) {
    const auto value = static_cast<int32_t>(environment);
    return value >= static_cast<int32_t>(__ZLVEnvironment::Development) &&
           value <= static_cast<int32_t>(__ZLVEnvironment::Production);
}
} // namespace ZLV
