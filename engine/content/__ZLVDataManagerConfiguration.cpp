#include "engine/content/__ZLVDataManagerConfiguration.h"

__ZLVDataManagerConfiguration::__ZLVDataManagerConfiguration(bool isMutable)
    : __ZLVConfigurationSection("DataManager", isMutable) {
    // One line per item, in registration order: identifier, key, description, isPublic, default, tags.
    // The package slot count also sizes the dispatcher's thread pool, which cannot change once built.
    // clang-format off
    addInteger( 0, "dataCacheMaxAgeSeconds", "Data Manager will only move to version checks only if at least this amount of seconds has passed since the last completed cycle", kPublic, 900);
    addBoolean( 9, "isNativeFeatureAvailabilityUploadEnabled", "If this is true, then native feature states are uploaded", kPublic, false);
    addBoolean(10, "isBeaconStatusesUploadEnabled", "If this is true, then native beacon statuses are uploaded", kPublic, false);
    addFloat(   3, "networkCoordinatorDispatchPeriod", "NetworkCoordinator package queue polling period in seconds", kPublic, 0.1, kPrivate);
    addInteger( 4, "networkCoordinatorCountPackageSlots", "Maximum number of packages that can be in the air at a given time, also determines the dispatch queue thread count (cannot be changed on the fly)", kReadOnly, 4, kPrivate);
    addFloat(   5, "networkCoordinatorFlushingPeriod", "NetworkCoordinator flushing period for on-hold packages in seconds", kPublic, 5.0, kPrivate);
    addInteger( 6, "networkCoordinatorGoodStreakThreshold", "Number of successful packages in a row that are considered to be a good streak", kPublic, 2, kPrivate);
    addInteger( 7, "networkCoordinatorBadStreakThreshold", "Number of failed packages in a row that are considered to be a bad streak", kPublic, 10, kPrivate);
    addFloat(   8, "networkCoordinatorStatusReportPeriod", "NetworkCoordinator status reporting period in seconds", kPublic, 60.0, kPrivate);
    // clang-format on
}

__ZLVDataManagerConfiguration::__ZLVDataManagerConfiguration(const JsonValue& value)
    : __ZLVDataManagerConfiguration(false) {
    loadFromJson(value);
}
