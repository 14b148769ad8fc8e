#pragma once

#include <string_view>

class ZLVApplicationInfo;

// What the application declared about itself (ZLVApplicationInfo) that the library's services ask
// about. Safe from any thread.
class ZLVApplicationInfoHelper {
public:
    // The declared background modes include "location".
    static bool isLocationBackgroundModeEnabled();
    static bool isLocationBackgroundModeEnabled(const ZLVApplicationInfo& info);

    // Whether Bluetooth may be used: on systems whose version compares below "13" (digit runs compared
    // as numbers, so "12.4" is below and "13.0" is not) always; otherwise only when the application
    // gives a Bluetooth usage text ("NSBluetoothAlwaysUsageDescription") that is not empty.
    static bool isBluetoothPrivacyDescriptionEnabled();
    static bool isBluetoothPrivacyDescriptionEnabled(std::string_view systemVersion,
                                                     const ZLVApplicationInfo& info);

    // Compares two version texts as the platform's numeric search does: runs of digits by their value,
    // everything else byte by byte; a text that is a prefix of the other comes first ("12.4" < "13" <=
    // "13.0" < "13.10"). Negative, zero or positive.
    static int compareVersions(std::string_view version, std::string_view other);

    ZLVApplicationInfoHelper() = delete;
};
