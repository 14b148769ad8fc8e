#pragma once

#include <cstdint>

// The state of a native feature as the backend knows it. 0 is no state and is never reported; 15 to 19
// are not used.
enum class __ZLVNativeFeatureState : int32_t {
    NotDetermined = 1,
    Off = 2,
    On = 3,
    WhenInUse = 4,
    Always = 5,
    Unsupported = 6,
    Restricted = 7,
    Denied = 8,
    Resetting = 9,
    BleCorrupted = 10,
    Provisional = 11,
    DeviceNotCompatible = 12,
    OsNotCompatible = 13,
    Supported = 14,
    ArCoreNotInstalled = 20,
    ArCoreUserDeclinedInstallation = 21,
    ApkTooOld = 22,
    SdkTooOld = 23,
};

// The backend's text of the state ("notDetermined" ... "sdkTooOld"); "unknown" for 15 to 19 and any value
// outside 1 to 23.
const char* __ZLVNativeFeatureStateToString(__ZLVNativeFeatureState state);
