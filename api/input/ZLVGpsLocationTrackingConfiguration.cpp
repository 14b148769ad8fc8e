/*
 * Folds several clients' GPS requests into one and translates a request's activity type and
 * accuracy modes into platform values. A merge starts from neutral values and passes each request
 * through pairwise helpers, one field at a time, so the result can combine fields from different
 * clients. Small constant tables decide both the winners of a merge and the platform values.
 * Numbers are not checked when a request is built; the range check comes at translation, where an
 * unknown number gives a default and a warning.
 */
#include "api/input/ZLVGpsLocationTrackingConfiguration.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "api/ZLVApplicationInfoHelper.h"
#include "api/ZLVLogger.h"
#include "api/ZLVPositioningTypes.h"
#include "platform/device/ZLVDevice.h"
#include "platform/location/ZLVLocationManager.h"

namespace {

using GpsManager = ZLVLocationManager;

// Which activity type wins a merge: the first of this order that either side holds.
constexpr std::array<int32_t, 5> kGpsActivityPriority = {
    ZLVActivityTypeFitness, ZLVActivityTypeAutomotiveNavigation, ZLVActivityTypeOtherNavigation,
    ZLVActivityTypeOther, ZLVActivityTypeAirborne};

// Which accuracy mode wins a merge: the most accurate first, significant changes only last.
constexpr std::array<int32_t, 7> kGpsAccuracyPriority = {
    ZLVGpsAccuracyModeBestForNavigation,     ZLVGpsAccuracyModeBest,      ZLVGpsAccuracyModeNearestTenMeters,
    ZLVGpsAccuracyModeHundredMeters,         ZLVGpsAccuracyModeKilometer, ZLVGpsAccuracyModeThreeKilometers,
    ZLVGpsAccuracyModeSignificantChangesOnly};

// The platform's desired accuracy for each mode, indexed by mode.
constexpr std::array<double, 8> kGpsAccuracyOfMode = {
    GpsManager::kLocationAccuracyThreeKilometers,   // 0 not set
    GpsManager::kLocationAccuracyBestForNavigation, // 1
    GpsManager::kLocationAccuracyBest,              // 2
    GpsManager::kLocationAccuracyNearestTenMeters,  // 3
    GpsManager::kLocationAccuracyHundredMeters,     // 4
    GpsManager::kLocationAccuracyKilometer,         // 5
    GpsManager::kLocationAccuracyThreeKilometers,   // 6
    GpsManager::kLocationAccuracyThreeKilometers,   // 7 significant changes only
};

// The platform's activity type for each type, indexed by type.
constexpr std::array<int64_t, 6> kGpsPlatformActivityOfType = {
    GpsManager::activityTypeFitness,              // 0 not set
    GpsManager::activityTypeOther,                // 1
    GpsManager::activityTypeAutomotiveNavigation, // 2
    GpsManager::activityTypeFitness,              // 3
    GpsManager::activityTypeOtherNavigation,      // 4
    GpsManager::activityTypeAirborne,             // 5, from kGpsAirborneSinceVersion on
};
constexpr const char* kGpsAirborneSinceVersion = "12.0";

// The first value of `order` that is `first` or `second`; 0 when neither is in it.
template <size_t N>
int32_t gpsFirstInOrder(const std::array<int32_t, N>& order, int32_t first, int32_t second) {
    // Position in the table decides, not the size of the number: for activity types 5 and 1 the
    // walk over 3, 2, 4, 1, 5 meets 1 first and returns it.
    for (const int32_t value : order) {
        if (value == first || value == second) {
            return value;
        }
    }
    // A value outside the table loses to one inside it, and two outside values give 0. Merging 0
    // with 9 yields 0, so out-of-range types and modes do not survive the merge loop.
    return 0;
}

} // namespace

ZLVGpsLocationTrackingConfiguration::ZLVGpsLocationTrackingConfiguration(
    int32_t activityType, double distanceFilter, int32_t accuracyModeInForeground,
    int32_t accuracyModeInBackground, bool isForegroundTrackingEnabled, bool isBackgroundTrackingEnabled,
    bool isBackgroundTrackingPauseAllowed)
    : _isBackgroundTrackingEnabled(isBackgroundTrackingEnabled),
      _isForegroundTrackingEnabled(isForegroundTrackingEnabled),
      _isBackgroundTrackingPauseAllowed(isBackgroundTrackingPauseAllowed), _activityType(activityType),
      _accuracyModeInForeground(accuracyModeInForeground),
      _accuracyModeInBackground(accuracyModeInBackground), _distanceFilter(distanceFilter) {}

std::shared_ptr<ZLVGpsLocationTrackingConfiguration>
ZLVGpsLocationTrackingConfiguration::initWithActivityType(int32_t activityType, double distanceFilter,
                                                          int32_t accuracyModeInForeground,
                                                          int32_t accuracyModeInBackground,
                                                          bool isForegroundTrackingEnabled,
                                                          bool isBackgroundTrackingEnabled,
                                                          bool isBackgroundTrackingPauseAllowed) {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<ZLVGpsLocationTrackingConfiguration>(new ZLVGpsLocationTrackingConfiguration(
        activityType, distanceFilter, accuracyModeInForeground, accuracyModeInBackground,
        isForegroundTrackingEnabled, isBackgroundTrackingEnabled, isBackgroundTrackingPauseAllowed));
}

std::shared_ptr<ZLVGpsLocationTrackingConfiguration> ZLVGpsLocationTrackingConfiguration::mergeConfigurations(
    const std::vector<std::shared_ptr<ZLVGpsLocationTrackingConfiguration>>& configurations) {
    if (configurations.empty()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Empty gps location scan configurations to be merged.");
        return nullptr;
    }
    // The size counts null entries too: a list holding just one null pointer returns null here,
    // while a null beside one real request goes through the loop and yields a new object.
    if (configurations.size() == 1) {
        ZLV_PUBLIC_LOG_VERBOSE("%@", "Only 1 gps location scan configuration to merge.");
        return configurations.front();
    }
    // Each start value is neutral for its helper: the unknown type and modes are in no priority
    // table, false is neutral for the or, true for the and. Starting pauseAllowed at false would
    // fix the result whatever the clients ask.
    int32_t activityType = ZLVActivityTypeUnknown;
    // Filters of 50 and 10 metres fold as min(1000000, 50) = 50, then min(50, 10) = 10.
    double distanceFilter = kMergeDistanceFilterCeiling;
    int32_t foregroundMode = ZLVGpsAccuracyModeUnknown;
    int32_t backgroundMode = ZLVGpsAccuracyModeUnknown;
    bool foreground = false;
    bool background = false;
    bool pauseAllowed = true;
    for (const auto& configuration : configurations) {
        // If every entry is null, the start values come back as a configuration with both tracking
        // switches off, not as null.
        if (!configuration) {
            continue;
        }
        activityType = highestBetweenActivityType(activityType, configuration->activityType());
        distanceFilter = lowestBetweenDistanceFilter(distanceFilter, configuration->distanceFilter());
        // The mode takes part even when the same request has foreground tracking off, because
        // modes and switches are merged independently.
        foregroundMode =
            highestBetweenAccuracyMode(foregroundMode, configuration->accuracyModeInForeground());
        backgroundMode =
            highestBetweenAccuracyMode(backgroundMode, configuration->accuracyModeInBackground());
        foreground =
            highestBetweenTrackInBackground(foreground, configuration->isForegroundTrackingEnabled());
        background =
            highestBetweenTrackInBackground(background, configuration->isBackgroundTrackingEnabled());
        // One client that forbids pausing forbids it for the merged request.
        pauseAllowed =
            highestBetweenBackgroundPause(pauseAllowed, configuration->isBackgroundTrackingPauseAllowed());
    }
    return initWithActivityType(activityType, distanceFilter, foregroundMode, backgroundMode, foreground,
                                background, pauseAllowed);
}

int32_t ZLVGpsLocationTrackingConfiguration::highestBetweenActivityType(int32_t first, int32_t second) {
    return gpsFirstInOrder(kGpsActivityPriority, first, second);
}

double ZLVGpsLocationTrackingConfiguration::lowestBetweenDistanceFilter(double first, double second) {
    // Tested before the minimum so that the marker wins whatever the other number is; std::min
    // alone would let a value below −1 beat it. The pair −1 and 25 gives −1, the pair 10 and 25
    // gives 10.
    if (first == ZLVLocationManager::kDistanceFilterNone ||
        second == ZLVLocationManager::kDistanceFilterNone) {
        return ZLVLocationManager::kDistanceFilterNone;
    }
    return std::min(first, second);
}

int32_t ZLVGpsLocationTrackingConfiguration::highestBetweenAccuracyMode(int32_t first, int32_t second) {
    return gpsFirstInOrder(kGpsAccuracyPriority, first, second);
}

double ZLVGpsLocationTrackingConfiguration::getCLLocationAccuracy(int32_t mode) {
    // Modes 0 to 7 pass. The sign is tested before the cast, so the unsigned index is formed from
    // non-negative numbers only.
    if (mode < 0 || static_cast<size_t>(mode) >= kGpsAccuracyOfMode.size()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "[CLCoordinator getDesiredLocationAccuracy] triggered default case.");
        return ZLVLocationManager::kLocationAccuracyThreeKilometers;
    }
    // Modes 0, 6 and 7 share one result, so a caller that must recognise significant changes only
    // has to ask the isSignificantUpdatesOnly methods.
    return kGpsAccuracyOfMode[static_cast<size_t>(mode)];
}

int64_t ZLVGpsLocationTrackingConfiguration::getCLActivityType() const {
    if (_activityType < 0 || static_cast<size_t>(_activityType) >= kGpsPlatformActivityOfType.size()) {
        ZLV_PUBLIC_LOG_WARNING("%@", "[CLCoordinator getActivityType] triggered default case.");
        return ZLVLocationManager::activityTypeFitness;
    }
    // Must precede the table lookup, which returns the airborne value for type 5 on every system
    // version. A negative comparison means an older system: 11.4 falls back to fitness, 12.0
    // itself does not.
    if (_activityType == ZLVActivityTypeAirborne &&
        ZLVApplicationInfoHelper::compareVersions(ZLVDevice::shared().systemVersion(),
                                                  kGpsAirborneSinceVersion) < 0) {
        ZLV_PUBLIC_LOG_WARNING(
            "%@", "Airborne Activity Type is supported after iOS 12.0. Setting to Default value.");
        return ZLVLocationManager::activityTypeFitness;
    }
    return kGpsPlatformActivityOfType[static_cast<size_t>(_activityType)];
}

bool ZLVGpsLocationTrackingConfiguration::isSignificantUpdatesOnlyInForeground() const {
    return _accuracyModeInForeground == ZLVGpsAccuracyModeSignificantChangesOnly;
}

bool ZLVGpsLocationTrackingConfiguration::isSignificantUpdatesOnlyInBackground() const {
    return _accuracyModeInBackground == ZLVGpsAccuracyModeSignificantChangesOnly;
}

std::string ZLVGpsLocationTrackingConfiguration::description() const {
    std::ostringstream text;
    // The switches print as 1 or 0 and the type and modes as raw numbers, foreground mode first.
    // The stream's default precision of six digits shows the merge ceiling as 1e+06.
    text << "ZLVGpsLocationTrackingConfiguration: foreground (" << _isForegroundTrackingEnabled
         << ") | background (" << _isBackgroundTrackingEnabled << ") | pause allowed ("
         << _isBackgroundTrackingPauseAllowed << ") | activity type (" << _activityType
         << ") | accuracy modes (" << _accuracyModeInForeground << ", " << _accuracyModeInBackground
         << ") | distance filter (" << _distanceFilter << ")";
    return text.str();
}
