#include "engine/services/__ZLVPerformanceMode.h"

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
