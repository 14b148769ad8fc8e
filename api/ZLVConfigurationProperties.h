#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class __ZLVConfigurationSection;

// The one table of the public configuration: every property of every section, with the engine item it
// reads and writes. The section classes generate their getters and setters from it, and the tests check
// it against the engine's catalogues; nothing is written by hand per key.
//
// A row: X(Section, property, Property, Kind, item, Access)
// - Section: the public class is ZLV<Section>Configuration (ZLVMutable<Section>Configuration adds the
//   setters); the engine section is the configuration's get<Section>Configuration.
// - property / Property: the getter's name, which is also the key sent to the engine, and the same with
//   its first letter in upper case, for the setter set<Property>.
// - Kind: Boolean, Int (signed 32 bits), Unsigned (64 bits, over an engine integer), Float (32 bits),
//   Text or TextList (the engine's indexed string list).
// - item: the engine item's registered key; a property that differs from it is one of its aliases.
// - Access: Settable (a setter), ReadOnlyItem (the engine registers the item as not public: no setter)
//   or NoSetter (a public item that the public interface still offers no setter for).

// clang-format off
#define ZLV_ANALYTICS_CONFIGURATION_ROWS(X) \
    X(Analytics, isEnabled, IsEnabled, Boolean, isEnabled, Settable)

#define ZLV_APP_STATE_MANAGER_CONFIGURATION_ROWS(X) \
    X(AppStateManager, performanceModeBatterySavingThreshold, PerformanceModeBatterySavingThreshold, Float, performanceModeBatterySavingThreshold, Settable) \
    X(AppStateManager, performanceModeDefault, PerformanceModeDefault, Text, performanceModeDefault, Settable) \
    X(AppStateManager, performanceModeForced, PerformanceModeForced, Text, performanceModeForced, Settable)

#define ZLV_AUGMENTING_REALITY_CONFIGURATION_ROWS(X) \
    X(AugmentingReality, isAugmentingRealityEnabled, IsAugmentingRealityEnabled, Boolean, isEnabled, Settable) \
    X(AugmentingReality, isEnabled, IsEnabled, Boolean, isEnabled, Settable)

#define ZLV_DATA_MANAGER_CONFIGURATION_ROWS(X) \
    X(DataManager, dataCacheMaxAgeSeconds, DataCacheMaxAgeSeconds, Int, dataCacheMaxAgeSeconds, Settable) \
    X(DataManager, isBeaconStatusesUploadEnabled, IsBeaconStatusesUploadEnabled, Boolean, isBeaconStatusesUploadEnabled, Settable) \
    X(DataManager, isNativeFeatureAvailabilityUploadEnabled, IsNativeFeatureAvailabilityUploadEnabled, Boolean, isNativeFeatureAvailabilityUploadEnabled, Settable)

#define ZLV_GEOFENCE_MANAGER_CONFIGURATION_ROWS(X) \
    X(GeofenceManager, beaconGeofencesToRegisterMaxCountIos, BeaconGeofencesToRegisterMaxCountIos, Int, beaconGeofencesToRegisterMaxCountIos, Settable) \
    X(GeofenceManager, betweenScanPeriodBackground, BetweenScanPeriodBackground, Int, betweenScanPeriodBackground, Settable) \
    X(GeofenceManager, betweenScanPeriodForeground, BetweenScanPeriodForeground, Int, betweenScanPeriodForeground, Settable) \
    X(GeofenceManager, geofenceRecheckingPeriodInSeconds, GeofenceRecheckingPeriodInSeconds, Float, geofenceRecheckingPeriodInSeconds, Settable) \
    X(GeofenceManager, geofenceWindowDurationInSeconds, GeofenceWindowDurationInSeconds, Float, geofenceWindowDurationInSeconds, Settable) \
    X(GeofenceManager, geofencesToRegisterMaxCountAndroid, GeofencesToRegisterMaxCountAndroid, Int, geofencesToRegisterMaxCountAndroid, Settable) \
    X(GeofenceManager, geofencesToRegisterMaxCountIos, GeofencesToRegisterMaxCountIos, Int, geofencesToRegisterMaxCountIos, Settable) \
    X(GeofenceManager, geofencesToRegisterMaxDistanceInMeters, GeofencesToRegisterMaxDistanceInMeters, Float, geofencesToRegisterMaxDistanceInMeters, Settable) \
    X(GeofenceManager, globalGeofenceDistanceToleranceForEnter, GlobalGeofenceDistanceToleranceForEnter, Float, globalGeofenceDistanceToleranceForEnter, Settable) \
    X(GeofenceManager, globalGeofenceDistanceToleranceForExit, GlobalGeofenceDistanceToleranceForExit, Float, globalGeofenceDistanceToleranceForExit, Settable) \
    X(GeofenceManager, globalGeofenceIgnorePeriodSinceLastTriggerInSeconds, GlobalGeofenceIgnorePeriodSinceLastTriggerInSeconds, Float, globalGeofenceIgnorePeriodSinceLastTriggerInSeconds, Settable) \
    X(GeofenceManager, isGlobalGeofencingEnabled, IsGlobalGeofencingEnabled, Boolean, isGlobalGeofencingEnabled, Settable) \
    X(GeofenceManager, isGlobalGeofencingNativeOnlyAndroid, IsGlobalGeofencingNativeOnlyAndroid, Boolean, isGlobalGeofencingNativeOnlyAndroid, Settable) \
    X(GeofenceManager, isGlobalGeofencingNativeOnlyIos, IsGlobalGeofencingNativeOnlyIos, Boolean, isGlobalGeofencingNativeOnlyIos, Settable) \
    X(GeofenceManager, isLevelGeofencingEnabled, IsLevelGeofencingEnabled, Boolean, isLevelGeofencingEnabled, Settable) \
    X(GeofenceManager, levelGeofenceDistanceToleranceForEnter, LevelGeofenceDistanceToleranceForEnter, Float, levelGeofenceDistanceToleranceForEnter, Settable) \
    X(GeofenceManager, levelGeofenceDistanceToleranceForExit, LevelGeofenceDistanceToleranceForExit, Float, levelGeofenceDistanceToleranceForExit, Settable) \
    X(GeofenceManager, levelGeofenceIgnorePeriodSinceLastTriggerInSeconds, LevelGeofenceIgnorePeriodSinceLastTriggerInSeconds, Float, levelGeofenceIgnorePeriodSinceLastTriggerInSeconds, Settable) \
    X(GeofenceManager, locationWorstAccuracyAccepted, LocationWorstAccuracyAccepted, Float, locationWorstAccuracyAccepted, Settable) \
    X(GeofenceManager, regionTimeoutInterval, RegionTimeoutInterval, Float, regionTimeoutInterval, Settable) \
    X(GeofenceManager, scanPeriodBackground, ScanPeriodBackground, Int, scanPeriodBackground, Settable) \
    X(GeofenceManager, scanPeriodForeground, ScanPeriodForeground, Int, scanPeriodForeground, Settable) \
    X(GeofenceManager, shouldUploadGlobalGeofenceStateUpdates, ShouldUploadGlobalGeofenceStateUpdates, Boolean, shouldUploadGlobalGeofenceStateUpdates, Settable) \
    X(GeofenceManager, shouldUploadLevelGeofenceStateUpdates, ShouldUploadLevelGeofenceStateUpdates, Boolean, shouldUploadLevelGeofenceStateUpdates, Settable) \
    X(GeofenceManager, significantGPSChangeThresholdInMeters, SignificantGPSChangeThresholdInMeters, Float, significantGPSChangeThresholdInMeters, Settable)

#define ZLV_LOCATION_SHARING_CONFIGURATION_ROWS(X) \
    X(LocationSharing, isSeeOtherPeopleOnlineEnabled, IsSeeOtherPeopleOnlineEnabled, Boolean, isSeeOtherPeopleOnlineEnabled, Settable) \
    X(LocationSharing, maxAgeAssetLocationsInSeconds, MaxAgeAssetLocationsInSeconds, Float, maxAgeAssetLocationsInSeconds, Settable) \
    X(LocationSharing, maxAgeOnlineLocationsInSeconds, MaxAgeOnlineLocationsInSeconds, Float, maxAgeOnlineLocationsInSeconds, Settable) \
    X(LocationSharing, onlineLocationPollFrequencyInSeconds, OnlineLocationPollFrequencyInSeconds, Float, onlineLocationPollFrequencyInSeconds, Settable) \
    X(LocationSharing, positionUploadIntervalBackgroundInSeconds, PositionUploadIntervalBackgroundInSeconds, Float, positionUploadIntervalBackgroundInSeconds, Settable) \
    X(LocationSharing, positionUploadIntervalInSeconds, PositionUploadIntervalInSeconds, Float, positionUploadIntervalInSeconds, Settable) \
    X(LocationSharing, shouldUploadLocationDataOffSite, ShouldUploadLocationDataOffSite, Boolean, shouldUploadLocationDataOffSite, Settable) \
    X(LocationSharing, shouldUploadLocationDataOnSite, ShouldUploadLocationDataOnSite, Boolean, shouldUploadLocationDataOnSite, Settable)

#define ZLV_PATH_MANAGER_CONFIGURATION_ROWS(X) \
    X(PathManager, allowedHeadingChangeWithoutDirectionUpdate, AllowedHeadingChangeWithoutDirectionUpdate, Float, allowedHeadingChangeWithoutDirectionUpdate, Settable) \
    X(PathManager, arrivalThreshold, ArrivalThreshold, Float, arrivalThresholdInMetres, Settable) \
    X(PathManager, arrivalThresholdInMeters, ArrivalThresholdInMeters, Float, arrivalThresholdInMetres, Settable) \
    X(PathManager, arrivalThresholdInMetres, ArrivalThresholdInMetres, Float, arrivalThresholdInMetres, Settable) \
    X(PathManager, closestPathCalculationLimit, ClosestPathCalculationLimit, Int, closestPathCalculationLimit, Settable) \
    X(PathManager, directionsUpdateIntervalInSeconds, DirectionsUpdateIntervalInSeconds, Float, directionsUpdateIntervalInSeconds, Settable) \
    X(PathManager, pathCalculationFailureTolerance, PathCalculationFailureTolerance, Float, pathCalculationFailureToleranceInSeconds, Settable) \
    X(PathManager, pathCalculationFailureToleranceInSeconds, PathCalculationFailureToleranceInSeconds, Float, pathCalculationFailureToleranceInSeconds, Settable) \
    X(PathManager, pathfindingPeriod, PathfindingPeriod, Float, pathfindingPeriodInSeconds, Settable) \
    X(PathManager, pathfindingPeriodInSeconds, PathfindingPeriodInSeconds, Float, pathfindingPeriodInSeconds, Settable)

#define ZLV_POI_MANAGER_CONFIGURATION_ROWS(X) \
    X(PoiManager, shouldIncludeDefaultLanguageInPoiResults, ShouldIncludeDefaultLanguageInPoiResults, Boolean, shouldIncludeDefaultLanguageInPoiResults, Settable) \
    X(PoiManager, shouldShowPortalsAsPois, ShouldShowPortalsAsPois, Boolean, shouldShowPortalsAsPois, Settable)

#define ZLV_POSITION_MANAGER_CONFIGURATION_ROWS(X) \
    X(PositionManager, activityType, ActivityType, Int, activityType, Settable) \
    X(PositionManager, beaconPowerLevel, BeaconPowerLevel, Int, beaconPowerLevel, Settable) \
    X(PositionManager, beaconSilenceTimeInSeconds, BeaconSilenceTimeInSeconds, Float, beaconSilenceTimeInSeconds, Settable) \
    X(PositionManager, gpsAccuracyModeInBackground, GpsAccuracyModeInBackground, Int, gpsAccuracyModeInBackground, Settable) \
    X(PositionManager, gpsAccuracyModeInForeground, GpsAccuracyModeInForeground, Int, gpsAccuracyModeInForeground, Settable) \
    X(PositionManager, gpsDistanceFilter, GpsDistanceFilter, Float, gpsDistanceFilter, ReadOnlyItem) \
    X(PositionManager, gpsFastestUpdateIntervalInSecondsInBackground, GpsFastestUpdateIntervalInSecondsInBackground, Float, gpsFastestUpdateIntervalInSecondsInBackground, Settable) \
    X(PositionManager, gpsFastestUpdateIntervalInSecondsInForeground, GpsFastestUpdateIntervalInSecondsInForeground, Float, gpsFastestUpdateIntervalInSecondsInForeground, Settable) \
    X(PositionManager, gpsSilenceTimeInSeconds, GpsSilenceTimeInSeconds, Float, gpsSilenceTimeInSeconds, Settable) \
    X(PositionManager, gpsUpdateIntervalInSecondsInBackground, GpsUpdateIntervalInSecondsInBackground, Float, gpsUpdateIntervalInSecondsInBackground, Settable) \
    X(PositionManager, gpsUpdateIntervalInSecondsInForeground, GpsUpdateIntervalInSecondsInForeground, Float, gpsUpdateIntervalInSecondsInForeground, Settable) \
    X(PositionManager, headingOffset, HeadingOffset, Float, headingOffset, Settable) \
    X(PositionManager, isBackgroundPositioningEnabled, IsBackgroundPositioningEnabled, Boolean, isBackgroundPositioningEnabled, Settable) \
    X(PositionManager, isCoreBluetoothEnabled, IsCoreBluetoothEnabled, Boolean, isCoreBluetoothEnabled, Settable) \
    X(PositionManager, isCoreLocationEnabled, IsCoreLocationEnabled, Boolean, isCoreLocationEnabled, Settable) \
    X(PositionManager, isFusionEnabled, IsFusionEnabled, Boolean, isFusionEnabled, Settable) \
    X(PositionManager, isGpsEnabled, IsGpsEnabled, Boolean, isGpsTrackingEnabledInForeground, Settable) \
    X(PositionManager, isGpsTrackingEnabled, IsGpsTrackingEnabled, Boolean, isGpsTrackingEnabledInForeground, Settable) \
    X(PositionManager, isGpsTrackingEnabledInBackground, IsGpsTrackingEnabledInBackground, Boolean, isGpsTrackingEnabledInBackground, Settable) \
    X(PositionManager, isGpsTrackingEnabledInForeground, IsGpsTrackingEnabledInForeground, Boolean, isGpsTrackingEnabledInForeground, Settable) \
    X(PositionManager, outdoorBuildingInternalIdentifier, OutdoorBuildingInternalIdentifier, Int, outdoorBuildingInternalIdentifier, ReadOnlyItem) \
    X(PositionManager, outdoorFacilityInternalIdentifier, OutdoorFacilityInternalIdentifier, Int, outdoorBuildingInternalIdentifier, ReadOnlyItem) \
    X(PositionManager, outdoorLevelIndex, OutdoorLevelIndex, Int, outdoorLevelIndex, ReadOnlyItem) \
    X(PositionManager, sensorSamplingPeriodInSeconds, SensorSamplingPeriodInSeconds, Float, sensorSamplingPeriodInSeconds, ReadOnlyItem) \
    X(PositionManager, shouldAllowLandscapeDeviceOrientations, ShouldAllowLandscapeDeviceOrientations, Boolean, shouldAllowLandscapeDeviceOrientations, Settable) \
    X(PositionManager, shouldEnablePositioningInBackground, ShouldEnablePositioningInBackground, Boolean, isBackgroundPositioningEnabled, Settable) \
    X(PositionManager, shouldRestartBleWhenCorrupted, ShouldRestartBleWhenCorrupted, Boolean, shouldRestartBleWhenCorrupted, Settable) \
    X(PositionManager, thresholdForFadingPositionInSeconds, ThresholdForFadingPositionInSeconds, Float, thresholdForFadingPositionInSeconds, Settable) \
    X(PositionManager, thresholdForInvalidatingPosition, ThresholdForInvalidatingPosition, Float, thresholdForInvalidatingPosition, Settable) \
    X(PositionManager, thresholdForLosingPositionInSeconds, ThresholdForLosingPositionInSeconds, Float, thresholdForLosingPositionInSeconds, Settable)

#define ZLV_SDK_CONFIGURATION_ROWS(X) \
    X(Sdk, baseUrl, BaseUrl, Text, baseUrl, ReadOnlyItem) \
    X(Sdk, clientIdentifier, ClientIdentifier, Text, clientIdentifier, ReadOnlyItem) \
    X(Sdk, mapBaseUrl, MapBaseUrl, Text, mapBaseUrl, ReadOnlyItem) \
    X(Sdk, shortDeviceIdentifierMaxAge, ShortDeviceIdentifierMaxAge, Int, shortDeviceIdentifierMaxAge, Settable) \
    X(Sdk, styleJsonUrl, StyleJsonUrl, Text, styleJsonUrl, ReadOnlyItem) \
    X(Sdk, uuidList, UuidList, TextList, uuidList, ReadOnlyItem)

// distanceUnit is Unsigned over a 32-bit raw value: the engine's unset value reads as 2^64 - 999999
// (18446744073708551617), which callers compare against, and a setter keeps the low 32 bits.
#define ZLV_USER_INTERFACE_CONFIGURATION_ROWS(X) \
    X(UserInterface, accessibilityAnnouncePeriodInSec, AccessibilityAnnouncePeriodInSec, Int, accessibilityAnnouncePeriodInSec, NoSetter) \
    X(UserInterface, accuracyCircleStaticColor, AccuracyCircleStaticColor, Text, accuracyCircleStaticColour, ReadOnlyItem) \
    X(UserInterface, accuracyCircleStaticColour, AccuracyCircleStaticColour, Text, accuracyCircleStaticColour, ReadOnlyItem) \
    X(UserInterface, defaultLocationZoomLevel, DefaultLocationZoomLevel, Float, defaultLocationZoomLevel, Settable) \
    X(UserInterface, distanceUnit, DistanceUnit, Unsigned, distanceUnit, Settable) \
    X(UserInterface, maxZoomScale, MaxZoomScale, Float, maximumZoomLevel, Settable) \
    X(UserInterface, maximumZoomLevel, MaximumZoomLevel, Float, maximumZoomLevel, Settable) \
    X(UserInterface, minZoomScale, MinZoomScale, Float, minimumZoomLevel, Settable) \
    X(UserInterface, minimumZoomLevel, MinimumZoomLevel, Float, minimumZoomLevel, Settable) \
    X(UserInterface, pathColor, PathColor, Text, pathColor, Settable) \
    X(UserInterface, pathDirectionThresholdInMeters, PathDirectionThresholdInMeters, Float, pathDirectionThresholdInMeters, Settable) \
    X(UserInterface, pathWidth, PathWidth, Float, pathWidth, Settable) \
    X(UserInterface, shouldFocusOnFirstUserLocation, ShouldFocusOnFirstUserLocation, Boolean, shouldFocusOnFirstUserLocation, Settable)

#define ZLV_CONFIGURATION_ROWS(X) \
    ZLV_ANALYTICS_CONFIGURATION_ROWS(X) \
    ZLV_APP_STATE_MANAGER_CONFIGURATION_ROWS(X) \
    ZLV_AUGMENTING_REALITY_CONFIGURATION_ROWS(X) \
    ZLV_DATA_MANAGER_CONFIGURATION_ROWS(X) \
    ZLV_GEOFENCE_MANAGER_CONFIGURATION_ROWS(X) \
    ZLV_LOCATION_SHARING_CONFIGURATION_ROWS(X) \
    ZLV_PATH_MANAGER_CONFIGURATION_ROWS(X) \
    ZLV_POI_MANAGER_CONFIGURATION_ROWS(X) \
    ZLV_POSITION_MANAGER_CONFIGURATION_ROWS(X) \
    ZLV_SDK_CONFIGURATION_ROWS(X) \
    ZLV_USER_INTERFACE_CONFIGURATION_ROWS(X)

// The public type of each kind, and how a setter takes it.
#define ZLV_CONFIGURATION_TYPE_Boolean bool
#define ZLV_CONFIGURATION_TYPE_Int int32_t
#define ZLV_CONFIGURATION_TYPE_Unsigned uint64_t
#define ZLV_CONFIGURATION_TYPE_Float float
#define ZLV_CONFIGURATION_TYPE_Text std::string
#define ZLV_CONFIGURATION_TYPE_TextList std::vector<std::map<int32_t, std::string>>
#define ZLV_CONFIGURATION_PARAMETER_Boolean bool
#define ZLV_CONFIGURATION_PARAMETER_Int int32_t
#define ZLV_CONFIGURATION_PARAMETER_Unsigned uint64_t
#define ZLV_CONFIGURATION_PARAMETER_Float float
#define ZLV_CONFIGURATION_PARAMETER_Text const std::string&

// Member declarations and definitions of a row, for the section classes.
#define ZLV_CONFIGURATION_DECLARE_GETTER(Section, property, Property, Kind, item, Access) \
    ZLV_CONFIGURATION_TYPE_##Kind property() const;
#define ZLV_CONFIGURATION_DEFINE_GETTER(Section, property, Property, Kind, item, Access) \
    ZLV_CONFIGURATION_TYPE_##Kind ZLV##Section##Configuration::property() const { \
        return ZLVConfigurationProperties::read##Kind(*_configuration, #property); \
    }
#define ZLV_CONFIGURATION_DECLARE_SETTER(Section, property, Property, Kind, item, Access) \
    ZLV_CONFIGURATION_DECLARE_SETTER_##Access(Property, Kind)
#define ZLV_CONFIGURATION_DECLARE_SETTER_Settable(Property, Kind) \
    void set##Property(ZLV_CONFIGURATION_PARAMETER_##Kind value);
#define ZLV_CONFIGURATION_DECLARE_SETTER_ReadOnlyItem(Property, Kind)
#define ZLV_CONFIGURATION_DECLARE_SETTER_NoSetter(Property, Kind)
#define ZLV_CONFIGURATION_DEFINE_SETTER(Section, property, Property, Kind, item, Access) \
    ZLV_CONFIGURATION_DEFINE_SETTER_##Access(Section, property, Property, Kind)
#define ZLV_CONFIGURATION_DEFINE_SETTER_Settable(Section, property, Property, Kind) \
    void ZLVMutable##Section##Configuration::set##Property(ZLV_CONFIGURATION_PARAMETER_##Kind value) { \
        ZLVConfigurationProperties::write##Kind(*_configuration, #property, value); \
    }
#define ZLV_CONFIGURATION_DEFINE_SETTER_ReadOnlyItem(Section, property, Property, Kind)
#define ZLV_CONFIGURATION_DEFINE_SETTER_NoSetter(Section, property, Property, Kind)
// clang-format on

// The readers and writers behind the generated members, one per kind, and the table as data.
namespace ZLVConfigurationProperties {

enum class Kind { Boolean, Int, Unsigned, Float, Text, TextList };
enum class Access { Settable, ReadOnlyItem, NoSetter };

struct Row {
    const char* section;  // "PathManager"
    const char* property; // the getter's name and the key sent
    const char* item;     // the engine item's registered key
    Kind kind;
    Access access;
};

// Every row of ZLV_CONFIGURATION_ROWS, in table order.
std::span<const Row> rows();

// Each reads the item of `key` (a name or alias, in any letter case) through the engine's typed getter
// and converts it: Int keeps the low 32 bits, Unsigned reinterprets the 64 bits, Float rounds to the
// nearest 32-bit float. A missing item or one of another type gives the engine's fallback, converted.
bool readBoolean(const __ZLVConfigurationSection& section, std::string_view key);
int32_t readInt(const __ZLVConfigurationSection& section, std::string_view key);
uint64_t readUnsigned(const __ZLVConfigurationSection& section, std::string_view key);
float readFloat(const __ZLVConfigurationSection& section, std::string_view key);
std::string readText(const __ZLVConfigurationSection& section, std::string_view key);
// One single-entry map per list entry, in ascending index order.
std::vector<std::map<int32_t, std::string>> readTextList(const __ZLVConfigurationSection& section,
                                                         std::string_view key);

// Each writes through the engine's typed setter by key with the read-only check on, and ignores the
// answer (the engine logs a refusal). Unsigned writes its low 32 bits; Float widens exactly; Text
// writes the bytes before the first NUL character.
void writeBoolean(__ZLVConfigurationSection& section, std::string_view key, bool value);
void writeInt(__ZLVConfigurationSection& section, std::string_view key, int32_t value);
void writeUnsigned(__ZLVConfigurationSection& section, std::string_view key, uint64_t value);
void writeFloat(__ZLVConfigurationSection& section, std::string_view key, float value);
void writeText(__ZLVConfigurationSection& section, std::string_view key, const std::string& value);

} // namespace ZLVConfigurationProperties
