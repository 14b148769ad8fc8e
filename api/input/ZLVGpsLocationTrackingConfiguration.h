#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What one client asks of the platform's satellite location updates: in which application states,
// how accurately (a ZLVGpsAccuracyMode per state; 7 means significant changes only), for which kind of
// movement (ZLVActivityType), with which distance filter (metres; the platform's no-filter value
// ZLVLocationManager::kDistanceFilterNone, −1, lets every update through) and whether the platform may
// pause background updates. Immutable; values are kept as given, out-of-range ones included.
//
// The class-level merge combines the requests of several clients: the tracking switches by logical or,
// the pause permission by logical and, the distance filter by the smallest (no filter wins; a merge of
// two or more never filters above 1,000,000 m), the activity type and both accuracy modes by the fixed
// priority orders of the .cpp's tables.
class ZLVGpsLocationTrackingConfiguration {
public:
    // The distance filter a merge starts from, in metres.
    static constexpr double kMergeDistanceFilterCeiling = 1000000.0;

    static std::shared_ptr<ZLVGpsLocationTrackingConfiguration>
    initWithActivityType(int32_t activityType, double distanceFilter, int32_t accuracyModeInForeground,
                         int32_t accuracyModeInBackground, bool isForegroundTrackingEnabled,
                         bool isBackgroundTrackingEnabled, bool isBackgroundTrackingPauseAllowed);

    // None, with the warning "Empty gps location scan configurations to be merged.", for no
    // configuration; the very object for one; otherwise a new configuration folded in order.
    static std::shared_ptr<ZLVGpsLocationTrackingConfiguration> mergeConfigurations(
        const std::vector<std::shared_ptr<ZLVGpsLocationTrackingConfiguration>>& configurations);
    // The first type of the order 3, 2, 4, 1, 5 that either holds; 0 when neither holds one.
    static int32_t highestBetweenActivityType(int32_t first, int32_t second);
    // No filter when either is none; otherwise the smaller.
    static double lowestBetweenDistanceFilter(double first, double second);
    // The first mode of the order 1 to 7 that either holds; 0 when neither holds one.
    static int32_t highestBetweenAccuracyMode(int32_t first, int32_t second);
    static bool highestBetweenTrackInBackground(bool first, bool second) { return first || second; }
    static bool highestBetweenBackgroundPause(bool first, bool second) { return first && second; }

    // The platform's desired accuracy (metres, or one of its "best" markers) for `mode`; a value that is
    // not a mode logs "[CLCoordinator getDesiredLocationAccuracy] triggered default case." and gives
    // three kilometres, as 0 (not set) and 7 (significant changes only) do.
    static double getCLLocationAccuracy(int32_t mode);
    // The platform's activity type for this configuration's: 0 is fitness; airborne (5) only from system
    // version 12.0 on, else fitness with a warning; a value that is not a type logs the default-case
    // warning and gives fitness.
    int64_t getCLActivityType() const;
    double getCLLocationAccuracyInForeground() const {
        return getCLLocationAccuracy(_accuracyModeInForeground);
    }
    double getCLLocationAccuracyInBackground() const {
        return getCLLocationAccuracy(_accuracyModeInBackground);
    }
    bool isSignificantUpdatesOnlyInForeground() const;
    bool isSignificantUpdatesOnlyInBackground() const;

    bool isBackgroundTrackingEnabled() const { return _isBackgroundTrackingEnabled; }
    bool isForegroundTrackingEnabled() const { return _isForegroundTrackingEnabled; }
    bool isBackgroundTrackingPauseAllowed() const { return _isBackgroundTrackingPauseAllowed; }
    int32_t activityType() const { return _activityType; }
    int32_t accuracyModeInForeground() const { return _accuracyModeInForeground; }
    int32_t accuracyModeInBackground() const { return _accuracyModeInBackground; }
    double distanceFilter() const { return _distanceFilter; } // metres

    std::string description() const;

private:
    ZLVGpsLocationTrackingConfiguration(int32_t activityType, double distanceFilter,
                                        int32_t accuracyModeInForeground, int32_t accuracyModeInBackground,
                                        bool isForegroundTrackingEnabled, bool isBackgroundTrackingEnabled,
                                        bool isBackgroundTrackingPauseAllowed);

    const bool _isBackgroundTrackingEnabled;
    const bool _isForegroundTrackingEnabled;
    const bool _isBackgroundTrackingPauseAllowed;
    const int32_t _activityType;
    const int32_t _accuracyModeInForeground;
    const int32_t _accuracyModeInBackground;
    const double _distanceFilter;
};
