#pragma once

#include <cstdint>

// Why the map view could not load the map. The map view controller hands it to its listeners and the
// map widget chooses its popup by it.
enum class ZLVMapLoadingFailure : int64_t {
    // The map has no usable style address.
    InvalidUrl = 0,
    // Any other failure of loading or setting up the map: not fully drawn in time, a style with
    // unexpected content.
    Generic = 1,
};

// As an error object of the platform: the domain, and the code (the case's number).
inline constexpr const char* kZLVMapLoadingFailureDomain = "ZLVMapLoadingFailure";
inline constexpr int64_t ZLVMapLoadingFailureCode(ZLVMapLoadingFailure failure) {
    return static_cast<int64_t>(failure);
}
