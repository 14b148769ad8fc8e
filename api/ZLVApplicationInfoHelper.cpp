#include "api/ZLVApplicationInfoHelper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/application/ZLVApplicationInfo.h"
#include "platform/device/ZLVDevice.h"

namespace {

bool infoIsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int ZLVApplicationInfoHelper::compareVersions(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (infoIsDigit(a[i]) && infoIsDigit(b[j])) {
            const size_t startA = i;
            const size_t startB = j;
            while (i < a.size() && infoIsDigit(a[i])) {
                ++i;
            }
            while (j < b.size() && infoIsDigit(b[j])) {
                ++j;
            }
            // Without leading zeros, the longer run is the larger number.
            std::string_view runA = a.substr(startA, i - startA);
            std::string_view runB = b.substr(startB, j - startB);
            runA.remove_prefix(std::min(runA.find_first_not_of('0'), runA.size()));
            runB.remove_prefix(std::min(runB.find_first_not_of('0'), runB.size()));
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            if (const int order = runA.compare(runB); order != 0) {
                return order;
            }
            continue;
        }
        if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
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
