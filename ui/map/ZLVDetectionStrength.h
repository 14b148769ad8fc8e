#pragma once

#include <cstdint>

// How strongly the map shows a detected site or building; its text value is "low", "medium" or "high".
enum class ZLVDetectionStrength : int64_t { low = 0, medium = 1, high = 2 };

inline const char* ZLVDetectionStrengthText(ZLVDetectionStrength strength) {
    switch (strength) {
    case ZLVDetectionStrength::low:
        return "low";
    case ZLVDetectionStrength::medium:
        return "medium";
    case ZLVDetectionStrength::high:
        return "high";
    }
    return "low";
}
