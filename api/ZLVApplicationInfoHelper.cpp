#include "api/ZLVApplicationInfoHelper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/application/ZLVApplicationInfo.h"
#include "platform/device/ZLVCompareVersions.h"
#include "platform/device/ZLVDevice.h"

int ZLVApplicationInfoHelper::compareVersions(std::string_view a, std::string_view b) {
    return ZLVCompareVersions(a, b);
}

bool ZLVApplicationInfoHelper::isLocationBackgroundModeEnabled() {
    return isLocationBackgroundModeEnabled(ZLVApplicationInfo::shared());
}

bool ZLVApplicationInfoHelper::isLocationBackgroundModeEnabled(const ZLVApplicationInfo& info) {
    const std::vector<std::string> modes = info.backgroundModes();
    return std::find(modes.begin(), modes.end(), "location") != modes.end();
}

bool ZLVApplicationInfoHelper::isBluetoothPrivacyDescriptionEnabled() {
    return isBluetoothPrivacyDescriptionEnabled(ZLVDevice::shared().systemVersion(),
                                                ZLVApplicationInfo::shared());
}

bool ZLVApplicationInfoHelper::isBluetoothPrivacyDescriptionEnabled(std::string_view systemVersion,
                                                                    const ZLVApplicationInfo& info) {
    if (compareVersions(systemVersion, "13") < 0) {
        return true;
    }
    return !info.bluetoothAlwaysUsageDescription().empty();
}
