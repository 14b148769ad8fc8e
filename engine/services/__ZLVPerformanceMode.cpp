#include "engine/services/__ZLVPerformanceMode.h"

#include <algorithm>
#include <cctype>

#include "engine/core/__ZLVLogger.h"

namespace {

bool performanceModeTextEquals(const std::string& text, const char* name) {
    const std::string expected(name);
    return text.size() == expected.size() &&
           std::equal(text.begin(), text.end(), expected.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string __ZLVPerformanceModeToString(__ZLVPerformanceMode mode) {
    switch (mode) {
    case __ZLVPerformanceMode::HighPerformance:
        return "HighPerformance";
    case __ZLVPerformanceMode::BatterySaving:
        return "BatterySaving";
    default:
        return "Unknown";
    }
}

__ZLVPerformanceMode __ZLVPerformanceModeFromString(const std::string& text) {
    if (performanceModeTextEquals(text, "HighPerformance")) {
        return __ZLVPerformanceMode::HighPerformance;
    }
    if (performanceModeTextEquals(text, "BatterySaving")) {
        return __ZLVPerformanceMode::BatterySaving;
    }
    if (performanceModeTextEquals(text, "Unknown")) {
        return __ZLVPerformanceMode::Unknown;
    }
    ZLV_LOG_WARNING("Trying to convert unknown performance mode from string `%s`", text.c_str());
    return __ZLVPerformanceMode::Unknown;
}
