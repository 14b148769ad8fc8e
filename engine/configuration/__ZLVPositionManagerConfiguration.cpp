/*
 * Fills a configuration section with the values that steer positioning: beacon and GPS input,
 * timeouts, raw positioning, level detection, the particle-based fusion and portal detection. Each
 * item gets a default, a writability flag and optional tags, all kept in the maps of the base
 * class, which answers lookups and carries out merges. Aliases are attached after the items they
 * point to. The JSON constructor reuses this registration and then overlays the document, so
 * members it does not mention keep their defaults.
 */
#include "engine/configuration/__ZLVPositionManagerConfiguration.h"
#include "engine/core/ZLVUnset.h"

// Identifiers are what the typed maps are keyed by, and they do not follow the order of the lines:
// 89 to 96 stand beside related items. 47 is not used. A new item needs a number that no other
// line has, since an identifier belongs to exactly one typed map.
__ZLVPositionManagerConfiguration::__ZLVPositionManagerConfiguration(bool isMutable)
    : __ZLVConfigurationSection("PositionManager", isMutable) {
    // Built here, not as globals: a section may be made on a library thread while the program exits.
    const Tags kGpsAccuracyModeWithHeader{"ENUM - iOS: ZLVGpsAccuracyMode",
                                          "INCLUDE - iOS: <ZelvorKit/ZLVPositioningTypes.h>"};
    // The base class keeps tag lists by value, so these local lists may end with the constructor.
    // The list with the INCLUDE text is given to the foreground accuracy item and this shorter one
    // to the background item, so both name the same enumeration.
    const Tags kGpsAccuracyMode{"ENUM - iOS: ZLVGpsAccuracyMode"};
    const Tags kActivityType{"ENUM - iOS: ZLVActivityType"};
    // One line per item, in registration order: identifier, key, description, isPublic, default, tags.
    // clang-format off
    addBoolean( 0, "isCoreBluetoothEnabled", "Whether CoreBluetooth is used for beacon input", kPublic, false);
    addBoolean( 1, "isCoreLocationEnabled", "Whether CoreLocation is used for beacon input", kPublic, true);
    // The silence limits build on each other: with the defaults, 12 seconds without beacons and
    // GPS make the location fade, and 30 seconds make it lost. Keep this one below the next, or
    // the location would be lost before it fades.
    addFloat(   2, "thresholdForFadingPositionInSeconds", "Silence of beacons and GPS after which the location fades (in seconds)", kPublic, 5.0);
    addFloat(   3, "thresholdForLosingPositionInSeconds", "Silence of beacons and GPS after which the location is lost (in seconds)", kPublic, 30.0);
    addFloat(   4, "thresholdForInvalidatingPosition", "Time since the last valid location after which an invalid location is reported (in seconds)", kPublic, 5.0);
    // Covers beacon based positioning only; GPS in the background has its own switch two lines
    // below, so turning on background operation for both inputs takes two items.
    addBoolean( 5, "isBackgroundPositioningEnabled", "Whether beacon based positioning runs while the app is in the background", kPublic, false);
    addBoolean( 6, "isGpsTrackingEnabledInForeground", "Whether GPS is used while the app is in the foreground", kPublic, true);
    addBoolean( 7, "isGpsTrackingEnabledInBackground", "Whether GPS is used while the app is in the background", kPublic, false);
    addBoolean(89, "shouldRestartBleWhenCorrupted", "Whether Bluetooth LE is restarted automatically when the Bluetooth stack gets corrupted", kPublic, false);
    addBoolean( 8, "isFusionEnabled", "Whether sensor fusion is used for better location accuracy", kPublic, true);
    // The default is ZLV::kUnsetReal, not 0, so that a map aligned with true north (offset 0) can
    // be told from a map whose offset was not configured. Test for the unset value before using it
    // in arithmetic.
    addFloat(  90, "headingOffset", "Heading offset of the map relative to true north (in degrees); the unset value means not set", kPublic, ZLV::kUnsetReal);
    addInteger(91, "beaconPowerLevel", "Configured Bluetooth beacon transmission power level (between 1-9)", kPublic, 4);
    // Longer than the 30 seconds after which the location is lost: by default the location is
    // reported lost well before beacon positioning stops at 60 seconds, and GPS positioning stops
    // later still, at 120.
    addFloat(   9, "beaconSilenceTimeInSeconds", "Beacon silence after which positioning stops (in seconds)", kPublic, 60.0);
    addFloat(  10, "gpsSilenceTimeInSeconds", "GPS silence after which positioning stops (in seconds)", kPublic, 120.0);
    // Equals 50 samples per second. Read-only but without the private tag, so it is not held back
    // from the public listings although the setters that check the flag refuse it.
    addFloat(  11, "sensorSamplingPeriodInSeconds", "Sensor sampling period (in seconds)", kReadOnly, 0.02);
    // The enumeration is stored as a plain integer, and the tag text names the type it belongs to.
    // Changing the numbering of that enumeration would change the meaning of this default and of
    // configured values.
    addInteger(12, "gpsAccuracyModeInForeground", "Preferred GPS accuracy while the app is in the foreground", kPublic, 2, kGpsAccuracyModeWithHeader);
    addInteger(13, "gpsAccuracyModeInBackground", "Preferred GPS accuracy while the app is in the background", kPublic, 4, kGpsAccuracyMode);
    addInteger(14, "activityType", "Activity type given to the location services", kPublic, 2, kActivityType);
    // Typical and fastest intervals go in pairs for each app state: 3 and 1 seconds in the
    // foreground, 6 and 2 in the background. Keep the fastest interval no longer than the typical
    // one.
    addFloat(  15, "gpsUpdateIntervalInSecondsInForeground", "Typical GPS update interval while the app is in the foreground (in seconds)", kPublic, 3.0);
    addFloat(  16, "gpsUpdateIntervalInSecondsInBackground", "Typical GPS update interval while the app is in the background (in seconds)", kPublic, 6.0);
    addFloat(  17, "gpsFastestUpdateIntervalInSecondsInForeground", "Fastest GPS update interval while the app is in the foreground (in seconds)", kPublic, 1.0);
    addFloat(  18, "gpsFastestUpdateIntervalInSecondsInBackground", "Fastest GPS update interval while the app is in the background (in seconds)", kPublic, 2.0);
    addFloat(  19, "gpsDistanceFilter", "(iOS only) Distance to be covered before triggering a GPS update", kReadOnly, -1.0);
    addBoolean(20, "shouldAllowLandscapeDeviceOrientations", "Whether to allow and consider landscape orientations for heading calculation. Disabling this will assume portrait orientation always.", kPublic, false);
    // getInteger gives ZLV::kUnset both for this default and for a missing item. The level index
    // below has the ordinary default 0, which is an index in its own right and has a meaning only
    // once a building is set here.
    addInteger(21, "outdoorBuildingInternalIdentifier", "Internal identifier of the building that outdoor locations are assigned to; the unset value means none", kReadOnly, ZLV::kUnset);
    addInteger(22, "outdoorLevelIndex", "Index of the level that outdoor locations are assigned to when they are assigned to a building", kReadOnly, 0);
    addFloat(  23, "beaconSilenceTimerPeriodInSeconds", "PositionManager checks execution period", kReadOnly, 1.0, kPrivate);
    // Stricter than the limit for raw positioning below: a beacon reading with an accuracy of 15
    // metres is kept from fusion but still reaches raw positioning, and one of 25 metres reaches
    // neither.
    addFloat(  24, "beaconAccuracyThresholdForFusion", "Beacon readings with a worse accuracy are not passed to fusion (in meters)", kReadOnly, 10.0, kPrivate);
    addFloat(  25, "beaconAccuracyThresholdForRawPositioning", "Beacon readings with a worse accuracy are not passed to raw positioning (in meters)", kReadOnly, 20.0, kPrivate);
    addBoolean(26, "shouldResetFusionOnLevelChange", "Whether fusion is reset on a level change", kReadOnly, false, kPrivate);
    addFloat(  27, "gpsAccuracyThresholdForFusion", "GPS readings with a higher accuracy value are not fed into fusion (in meters)", kReadOnly, 30.0, kPrivate);
    addFloat(  28, "indoorOutdoorWarmupDuration", "Initial warm-up during which no indoor or outdoor decision is made (in seconds)", kReadOnly, 5.0, kPrivate);
    addFloat(  29, "beaconCoverageWindowDuration", "Sliding window of the beacon measurements used to estimate beacon coverage (in seconds)", kReadOnly, 10.0, kPrivate);
    addFloat(  30, "highBeaconCoverageThreshold", "Beacon coverage threshold above which the coverage is deemed to be high. Lower values make it harder to transition to outdoor mode.", kReadOnly, 0.9, kPrivate);
    // Must stay negative for the term to shrink with distance: with -0.1 a beacon at 10 metres
    // contributes e^-1, about 0.37, and one at 20 metres e^-2, about 0.14.
    addFloat(  31, "beaconCoverageDistanceExponent", "Exponent for the beacon coverage distance contribution term: e^(exponent * beacon_distance). Lower values tend to produce lower coverage values.", kReadOnly, -0.1, kPrivate);
    addFloat(  92, "internalCoordinatesProjectionExtent", "Radius of the circle, centered on a site's center point, representing the extent of the projected coordinate system belonging to a site. Coordinates outside this circle are considered to be out of the site and are not converted to internal coordinates for usage in positioning.", kReadOnly, 20000.0, kPrivate);
    addFloat(  32, "rawPositionEngineCalculationPeriod", "Period of the raw position engine (in seconds)", kReadOnly, 1.0, kPrivate);
    // This count and the duration below are separate conditions, and the later one decides: ten
    // measurements gathered within 1 second still wait until 2 seconds have passed.
    addInteger(33, "requiredMeasurementsForPositionReporting", "Number of measurements before a raw position is advertised", kReadOnly, 10, kPrivate);
    addFloat(  34, "requiredDurationBeforeInitialRawPosition", "Time before which no raw position is advertised (in seconds)", kReadOnly, 2.0, kPrivate);
    addFloat(  35, "measurementHistoryTimespan", "Age at which the weight of a beacon measurement has fallen to 0 (in seconds)", kReadOnly, 8.0, kPrivate);
    addInteger(36, "numberOfNearestBeaconsToUse", "Number of beacons used in raw position calculation; the unset value means not set", kReadOnly, ZLV::kUnset, kPrivate);
    addInteger(37, "maximumNumberOfNearestBeaconsToUse", "Maximum number of beacons used in raw position calculation in auto mode.", kReadOnly, 5, kPrivate);
    // A limit for filtering, whereas the next item is the speed assumed for extrapolation. Both
    // are in metres per second, unlike the item named typicalWalkingSpeed in the PathManager
    // section, which is in metres per minute.
    addFloat(  38, "maxWalkingSpeed", "Largest walking speed, used to filter the raw position (in meters per second)", kReadOnly, 3.0, kPrivate);
    addFloat(  39, "typicalWalkingSpeed", "Typical walking speed, used to extrapolate raw position estimates (in meters per second)", kReadOnly, 1.0, kPrivate);
    addFloat(  40, "rawPositionAccuracyMultiplier", "Factor applied to the raw position accuracy", kReadOnly, 1.0, kPrivate);
    addFloat(  41, "typicalLevelHeight", "Typical floor-to-floor height of the levels of a building (in meters)", kReadOnly, 3.0, kPrivate);
    addFloat(  42, "levelChangeGraceThreshold", "Difference of probability needed to change level", kReadOnly, 0.8, kPrivate);
    // With exponent 2 and equal freshness, a beacon at 2 metres weighs 1/4 and one at 4 metres
    // 1/16, so halving the distance makes the weight four times as large.
    addFloat(  43, "levelBeaconDistanceExponent", "Distance exponent for beacon weights for level change: weight = freshness / distance^exponent", kReadOnly, 2.0, kPrivate);
    addFloat(  44, "levelPolynomialSoftmaxExponent", "Exponent of the polynomial softmax applied to the level probabilities", kReadOnly, 3.0, kPrivate);
    addFloat(  45, "levelBeaconCoverageCorrectionThreshold", "Beacon coverage below which the beacon level correction is not applied", kReadOnly, 0.1, kPrivate);
    addFloat(  46, "levelMeasurementNoiseSigma", "Beacon measurement noise of the level Kalman filter", kReadOnly, 1.0, kPrivate);
    // With both defaults, an observed altitude change of 3 metres gives 0.1 + 0.1 * 3 = 0.4 metres
    // of process noise. The fixed 0.5 used without a barometer matches a change of 4 metres.
    addFloat(  93, "barometerNoiseSigmaBase", "Base of the process noise of the level Kalman filter with barometer (in meters). Total process noise is computed as `base + multiplier * altitudeDifference`.", kReadOnly, 0.1, kPrivate);
    addFloat(  94, "barometerNoiseSigmaMultiplier", "Multiplier of the process noise of the level Kalman filter with barometer, per unit of observed altitude change. Total process noise is computed as `base + multiplier * altitudeDifference`.", kReadOnly, 0.1, kPrivate);
    addFloat(  48, "noBarometerNoiseSigma", "Process noise of the level Kalman filter without barometer", kReadOnly, 0.5, kPrivate);
    addBoolean(49, "isBeaconClusteringEnabled", "Whether beacon clustering is enabled", kReadOnly, false, kPrivate);
    addFloat(  50, "beaconClusterRadius", "Radius of a beacon cluster in meters. It is important to set this value in case beacon clustering is enabled, since the default value might result in bad positioning performance", kReadOnly, 15.0, kPrivate);
    addBoolean(51, "isEdgeCorrectionEnabled", "Whether edge correction is enabled", kReadOnly, false, kPrivate);
    addFloat(  52, "obstacleSearchRadiusForEdgeCorrection", "Radius around the raw position in which nearby obstacles are looked for (in meters)", kReadOnly, 10.0, kPrivate);
    addFloat(  53, "pullDistanceForEdgeCorrection", "Distance by which the raw position is pulled towards the nearby obstacles (in meters)", kReadOnly, 3.0, kPrivate);
    addFloat(  54, "inertialSpeedNoiseSigma", "Process noise of the Kalman filter of the inertial speed", kReadOnly, 0.1, kPrivate);
    addFloat(  55, "inertialMeasurementNoiseSigma", "Measurement noise of the Kalman filter of the inertial speed", kReadOnly, 1.0, kPrivate);
    addFloat(  56, "inertialNavigatorCorrectionPeriod", "Correction period of the Kalman filter of the inertial speed (in seconds)", kReadOnly, 0.2, kPrivate);
    addFloat(  57, "stepDistanceCoefficient", "Factor applied to the step length of the step detector", kReadOnly, 1.0, kPrivate);
    // Processing and output run ten times a second, but raw positions correct the result once a
    // second, so about ten processing periods pass between two corrections.
    addFloat(  58, "fusionEngineProcessPeriod", "Period of the processing of measurements by the fusion engine (in seconds)", kReadOnly, 0.1, kPrivate);
    addFloat(  59, "fusionEngineOutputPeriod", "Period of the calculated position output of the fusion engine (in seconds)", kReadOnly, 0.1, kPrivate);
    addFloat(  60, "fusionEngineCorrectionPeriod", "Period of the correction of the fusion engine by raw positions (in seconds)", kReadOnly, 1.0, kPrivate);
    addInteger(61, "fusionNumberOfParticles", "Number of fusion particles created at the start", kReadOnly, 3000, kPrivate);
    addFloat(  62, "fusionDistanceSigma", "Gaussian sigma of the penalty for the distance to the raw position (in meters)", kReadOnly, 10.0, kPrivate);
    // In the usual one-dimensional form, a raw position 40 metres away with sigma 10 keeps a
    // weight of (1 + 16/3)^-2, about 0.025 of the peak, where the normal density leaves e^-8,
    // about 0.0003. One far-off raw position therefore rules out far fewer particles.
    addFloat(  95, "fusionDistanceDegreesOfFreedom", "Degrees of freedom of the Student-t weight for the distance to the raw position, of scale fusionDistanceSigma: a reading scattered by about 8 dB puts a beacon twice as near or as far, so raw positions have heavier tails than a normal density; 0 or less gives the normal density", kReadOnly, 3.0, kPrivate);
    // Scales with fusionDistanceSigma: by default the limit lies 2 * 10 = 20 metres beyond the
    // cloud's spread, and raising that sigma moves it outwards as well.
    addFloat(  96, "fusionOutsideCloudDistanceSigmas", "Distance beyond the cloud's spread, in units of fusionDistanceSigma, from which a raw position counts as outside the cloud and the fusion accuracy reaches at least halfway to it: readings scattered by about 8 dB rarely put a raw position two sigmas from where the walker is", kReadOnly, 2.0, kPrivate);
    addFloat(  63, "fusionObstacleWeightMultiplier", "Weight factor of particles that intersect obstacles", kReadOnly, 0.1, kPrivate);
    addFloat(  64, "fusionPortalWeightMultiplier", "Weight factor of particles outside the portal region", kReadOnly, 0.1, kPrivate);
    addFloat(  65, "fusionInitialTranslationError", "Initial position error of a particle (in meters)", kReadOnly, 5.0, kPrivate);
    addFloat(  66, "fusionInitialScaleError", "Initial error of the speed multiplier of a particle", kReadOnly, 0.005, kPrivate);
    addFloat(  67, "fusionTranslationPredictionError", "Process noise of the position of a particle (in meters)", kReadOnly, 0.5, kPrivate);
    addFloat(  68, "fusionRotationPredictionError", "Process noise of the rotation of a particle (in radians)", kReadOnly, 0.01, kPrivate);
    addFloat(  69, "fusionScalePredictionError", "Process noise of the speed multiplier of a particle", kReadOnly, 0.0025, kPrivate);
    // One per cent of the 3000 particles created at the start. The two counts are independent
    // items, so changing one shifts this ratio. The three errors that follow apply to injected
    // particles and are separate from the initial errors above.
    addInteger(70, "fusionNumberOfInjectedParticles", "Number of particles injected to prevent particle deprivation", kReadOnly, 30, kPrivate);
    addFloat(  71, "fusionInjectedParticleTranslationError", "Position error of an injected particle (in meters)", kReadOnly, 5.0, kPrivate);
    addFloat(  72, "fusionInjectedParticleRotationError", "Rotation error of an injected particle (in radians)", kReadOnly, 0.2, kPrivate);
    addFloat(  73, "fusionInjectedParticleScaleError", "Speed multiplier error of an injected particle", kReadOnly, 0.01, kPrivate);
    addFloat(  74, "fusionHeadingAccuracyThresholdForConvergence", "Heading accuracy threshold of the initial convergence (in radians)", kReadOnly, 0.5, kPrivate);
    // The flag and the tag act independently. From here to isPortalDetectionEnabled, and again for
    // minimumVerticalSpeedInPortal, items are kPublic with the private tag: setters that check the
    // read-only flag accept them, yet they stay out of the public listings.
    addFloat(  75, "fusionSmoothingCoefficient", "Exponential filter coefficient (0 to 1) smoothing the position after convergence", kPublic, 0.1, kPrivate);
    addFloat(  76, "fusionICSmoothingCoefficient", "Exponential filter coefficient (0 to 1) smoothing the position during the initial convergence", kPublic, 0.1, kPrivate);
    addFloat(  77, "fusionAccuracySmoothingCoefficient", "Exponential filter coefficient (0 to 1) smoothing the fusion accuracy", kPublic, 0.05, kPrivate);
    addFloat(  78, "fusionICInitialAccuracy", "Accuracy value at the start of the initial convergence (in meters)", kPublic, 20.0, kPrivate);
    addFloat(  79, "fusionICMinimumAccuracy", "Smallest accuracy value during the initial convergence (in meters)", kPublic, 10.0, kPrivate);
    addFloat(  80, "fusionICAccuracyMultiplier", "Factor applied to the accuracy during the initial convergence", kPublic, 1.0, kPrivate);
    addBoolean(81, "isPortalDetectionEnabled", "Whether portal detection is enabled", kPublic, true, kPrivate);
    // Smaller than the portal region radius below: a portal is detected within 5 metres, while its
    // region reaches 10 metres.
    addFloat(  82, "portalDistanceThresholdInMeters", "Largest distance to a portal for its detection (in meters)", kReadOnly, 5.0, kPrivate);
    addFloat(  83, "portalRegionRadiusInMeters", "Radius of a portal region (in meters)", kReadOnly, 10.0, kPrivate);
    // For a level height of 3 metres, 0.15 metres per second means a climb of 20 seconds; a slower
    // lift or ramp stays below the limit.
    addFloat(  84, "minimumVerticalSpeedInPortal", "Smallest vertical speed that counts as using a portal (in meters per second)", kPublic, 0.15, kPrivate);
    addFloat(  85, "altitudeMeasNoiseSigma", "Altitude measurement noise of the Kalman filter of portal detection (in meters)", kReadOnly, 0.4, kPrivate);
    addFloat(  86, "verticalSpeedNoiseSigma", "Vertical speed process noise of the Kalman filter of portal detection (in meters per second)", kReadOnly, 0.05, kPrivate);
    addFloat(  87, "codecSelectionWindowDuration", "Span of the beacon measurement history used to select a codec (in seconds)", kReadOnly, 20.0, kPrivate);
    addBoolean(88, "shouldFavorLookupCodec", "Whether the lookup codec is favoured when several codecs match", kReadOnly, true, kPrivate);

    addItemAlias("shouldEnablePositioningInBackground", 5);
    // This key and the next set the foreground switch alone. A document with
    // "isGpsTrackingEnabled": true leaves isGpsTrackingEnabledInBackground at its default, false.
    addItemAlias("isGpsTrackingEnabled", 6);
    addItemAlias("isGpsEnabled", 6);
    addItemAlias("wallSearchRadiusForEdgeCorrection", 52);
    addItemAlias("fusionWallWeightMultiplier", 63);
    // Sets the base of the noise formula and leaves the multiplier as it is: a value of 0.3 with
    // an altitude change of 2 metres gives 0.3 + 0.1 * 2 = 0.5.
    addItemAlias("barometerNoiseSigma", 93);
    addItemAlias("outdoorFacilityInternalIdentifier", 21);
    // clang-format on
}

// The delegated constructor registers all items and aliases before the body runs; without that,
// the document's keys would match nothing. The result refuses run-time setters because false is
// passed on.
__ZLVPositionManagerConfiguration::__ZLVPositionManagerConfiguration(const JsonValue& value)
    : __ZLVPositionManagerConfiguration(false) {
    // Overlays the document on the defaults, including items registered as kReadOnly, since
    // loading does not look at that flag. A member that does not fit its item is logged and
    // skipped, so the other members still take effect.
    loadFromJson(value);
}
