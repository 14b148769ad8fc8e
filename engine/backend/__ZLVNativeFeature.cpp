/*
 * Maps a feature to a string literal that the caller must not free. Since the texts also serve as
 * persisted keys, changing one would orphan the records already stored under it.
 */
#include "engine/backend/__ZLVNativeFeature.h"

const char* __ZLVNativeFeatureToString(__ZLVNativeFeature feature) {
    switch (feature) {
    case __ZLVNativeFeature::Location:
        return "location";
    case __ZLVNativeFeature::Bluetooth:
        return "bluetooth";
    case __ZLVNativeFeature::LocationPermission:
        return "locationPermission";
    case __ZLVNativeFeature::BluetoothPermission:
        return "bluetoothPermission";
    case __ZLVNativeFeature::NotificationsPermission:
        return "notificationsPermission";
    case __ZLVNativeFeature::ARSupport:
        return "ARSupport";
    }
    return "unknown";
}
