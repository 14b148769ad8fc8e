#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The five faces of the tracking-mode button.
enum class ZLVMapTrackingModeButtonState : int64_t {
    notAvailable = 0,
    noTracking = 1,
    locationTracking = 2,
    locationTrackingWithRotation = 3,
    pathTracking = 4,
};

inline constexpr int kMapTrackingModeButtonStateCount = 5;

// What each state shows and says. The description is the English text, which is also its key in the
// string tables; the accessibility texts are not localised.
struct ZLVMapTrackingModeButtonStateInfo {
    const char* description;
    const char* imageAsset;
    const char* accessibilityLabel;
    const char* accessibilityValue;
};

class ZLVMapTrackingModeButtonStates {
public:
    static const ZLVMapTrackingModeButtonStateInfo& info(ZLVMapTrackingModeButtonState state);
    // The state of a raw value; none above 4 (or below 0).
    static std::optional<ZLVMapTrackingModeButtonState> fromRawValue(int64_t value);
    // The description in the user's language.
    static std::string localizedDescription(ZLVMapTrackingModeButtonState state);

    ZLVMapTrackingModeButtonStates() = delete;
};
