#pragma once

#include <cstdint>

// A device capability or permission whose state the engine reports to the backend. 0 is no feature and
// is never reported.
enum class __ZLVNativeFeature : int32_t {
    Location = 1,
    Bluetooth = 2,
    LocationPermission = 3,
    BluetoothPermission = 4,
    NotificationsPermission = 5,
    ARSupport = 6,
};

// "location", "bluetooth", "locationPermission", "bluetoothPermission", "notificationsPermission",
// "ARSupport"; "unknown" for any other value. Also the persisted keys of the feature availability records.
const char* __ZLVNativeFeatureToString(__ZLVNativeFeature feature);
