#include "engine/services/__ZLVGeofenceManagerConfiguration.h"

__ZLVGeofenceManagerConfiguration::__ZLVGeofenceManagerConfiguration(bool isMutable)
    : __ZLVConfigurationSection("Geofence", isMutable) {
    // One line per item, in registration order: identifier, key, description, isPublic, default. The
    // descriptions are registered as they have always read, shared texts and spelling included.
    // clang-format off
    addFloat(   3, "regionTimeoutInterval", "Time in seconds since last detected inside, after which a exit event is considered", kPublic, 300.0);
    addInteger(11, "scanPeriodForeground", "Scanning period while the app is in the foreground", kPublic, 1100);
    addInteger(12, "betweenScanPeriodForeground", "Scanning period while the app is in the foreground", kPublic, 0);
    addInteger(13, "scanPeriodBackground", "Scanning period while the app is in the background", kPublic, 10000);
    addInteger(14, "betweenScanPeriodBackground", "Scanning period while the app is in the background", kPublic, 300000);
    addInteger(22, "beaconGeofencesToRegisterMaxCountIos", "The maximum number of beacons geofences to register with native services (iOS only)", kPublic, 10);
    addFloat(   8, "geofenceWindowDurationInSeconds", "How long an entry signal should be considered when determining building entry", kPublic, 10.0);
    addBoolean( 4, "isLevelGeofencingEnabled", "Enable/Disable level geofences", kPublic, true);
    addBoolean( 5, "isGlobalGeofencingEnabled", "Enable/Disable golbal geofences", kPublic, false);
    addBoolean( 6, "isGlobalGeofencingNativeOnlyIos", "If this is true, then global geofencing logic relies only on native geofencing (for iOS)", kPublic, true);
    addBoolean( 7, "isGlobalGeofencingNativeOnlyAndroid", "If this is true, then global geofencing logic relies only on native geofencing (for Android)", kPublic, false);
    addFloat(  10, "significantGPSChangeThresholdInMeters", "How much distance in meters is considered a significant change of GPS", kPublic, 1000.0);
    addFloat(  15, "globalGeofenceDistanceToleranceForEnter", "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Enter", kPublic, 1.5);
    addFloat(  16, "globalGeofenceDistanceToleranceForExit", "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Exit", kPublic, 3.0);
    addFloat(  26, "levelGeofenceDistanceToleranceForEnter", "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Enter", kPublic, 0.0);
    addFloat(  27, "levelGeofenceDistanceToleranceForExit", "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Exit", kPublic, 0.0);
    addFloat(  17, "geofenceRecheckingPeriodInSeconds", "Period of rechecking geofences in seconds", kPublic, 60.0);
    addFloat(  18, "globalGeofenceIgnorePeriodSinceLastTriggerInSeconds", "Geofences that have a state change within the value of this setting will not fire an event. In seconds", kPublic, 30.0);
    addFloat(  28, "levelGeofenceIgnorePeriodSinceLastTriggerInSeconds", "Geofences that have a state change within the value of this setting will not fire an event. In seconds", kPublic, 30.0);
    addFloat(  19, "locationWorstAccuracyAccepted", "Location updates with accuracy worse than this value will be ignored (in meters)", kPublic, 1000.0);
    addFloat(  21, "geofencesToRegisterMaxDistanceInMeters", "The maximum distance to current location of the geofences that are selected to be registered with native geofencing services", kPublic, 50000.0);
    addInteger(23, "geofencesToRegisterMaxCountIos", "The maximum number of geofences to register with native services (iOS only)", kPublic, 10);
    addInteger(24, "geofencesToRegisterMaxCountAndroid", "The maximum number of geofences to register with native services (Android only)", kPublic, 100);
    addBoolean(25, "shouldUploadGlobalGeofenceStateUpdates", "Whether geofence state updates should be uploaded", kPublic, false);
    addBoolean(29, "shouldUploadLevelGeofenceStateUpdates", "Whether geofence state updates should be uploaded", kPublic, false);
    // clang-format on
}

__ZLVGeofenceManagerConfiguration::__ZLVGeofenceManagerConfiguration(const JsonValue& value)
    : __ZLVGeofenceManagerConfiguration(false) {
    loadFromJson(value);
}
