/*
 * Looks a state up in a table whose position is the state's number, so the unused numbers keep
 * filler rows to hold the later texts in place.
 */
#include "engine/backend/__ZLVNativeFeatureState.h"

#include <array>
#include <cstddef>

namespace {

// Indexed by the state's value; "unknown" marks the values without a text of their own.
constexpr std::array<const char*, 24> kNativeFeatureStateTexts = {
    "unknown",
    "notDetermined",
    "off",
    "on",
    "whenInUse",
    "always",
    "unsupported",
    "restricted",
    "denied",
    "resetting",
    "bleCorrupted",
    "provisional",
    "deviceNotCompatible",
    "osNotCompatible",
    "supported",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "unknown",
    "arCoreNotInstalled",
    "arCoreUserDeclinedInstallation",
    "apkTooOld",
    "sdkTooOld",
};

} // namespace

const char* __ZLVNativeFeatureStateToString(__ZLVNativeFeatureState state) {
    const auto value = static_cast<int32_t>(state);
    // Tested while still signed, before the value becomes an index. 0, -1 and 24 stop here; 17
    // passes and reads its filler row.
    if (value < 1 || value >= static_cast<int32_t>(kNativeFeatureStateTexts.size())) {
        return "unknown";
    }
    return kNativeFeatureStateTexts[static_cast<size_t>(value)];
}
