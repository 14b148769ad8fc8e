/*
 * Holds the fixed table of texts and image names behind the tracking-mode button and looks rows up
 * by a state's raw value. Numbers from outside become states through fromRawValue, which checks
 * the range that info relies on.
 */
#include "ui/widget/ZLVMapTrackingModeButtonState.h"

#include "ui/kit/ZLVStrings.h"

namespace {

// Row order must match the enum's raw values: locationTracking is 2, so it reads the third row. A
// state added or moved in the enum needs the same change here and in the count.
constexpr ZLVMapTrackingModeButtonStateInfo kStates[kMapTrackingModeButtonStateCount] = {
    {"Not Available", "map-tracking-mode-no-location", "Map tracking mode is not available",
     "location-unavailable-image"},
    {"Center My Position", "map-tracking-mode-no-tracking", "Map tracking mode is no tracking",
     "no-tracking-image"},
    {"Location Tracking", "map-tracking-mode-location-tracking", "Map tracking mode is location tracking",
     "location-tracking-image"},
    {"Location Tracking With Rotation", "map-tracking-mode-rotational-tracking",
     "Map tracking mode is location tracking with rotation", "location-tracking-with-rotation-image"},
    {"Path Tracking", "map-tracking-mode-path-tracking", "Map tracking mode is path tracking",
     "path-tracking-image"},
};

} // namespace

const ZLVMapTrackingModeButtonStateInfo&
ZLVMapTrackingModeButtonStates::info(ZLVMapTrackingModeButtonState state) {
    // No range check here, so the state must be one of the declared ones, 0 to 4.
    return kStates[static_cast<int64_t>(state)];
}

std::optional<ZLVMapTrackingModeButtonState> ZLVMapTrackingModeButtonStates::fromRawValue(int64_t value) {
    if (value < 0 || value >= kMapTrackingModeButtonStateCount) {
        return std::nullopt;
    }
    return static_cast<ZLVMapTrackingModeButtonState>(value);
}

std::string ZLVMapTrackingModeButtonStates::localizedDescription(ZLVMapTrackingModeButtonState state) {
    return ZLVStrings::stringForKey(info(state).description);
}
