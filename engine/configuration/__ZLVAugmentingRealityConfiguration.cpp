#include "engine/configuration/__ZLVAugmentingRealityConfiguration.h"

__ZLVAugmentingRealityConfiguration::__ZLVAugmentingRealityConfiguration(bool isMutable)
    : __ZLVConfigurationSection("AugmentingReality", isMutable) {
    // One line per item, in registration order: identifier, key, description, isPublic, default, tags.
    // The items after the first tune the particle filter of the AR coordinator; "InSeconds" keys are in
    // seconds.
    // clang-format off
    addBoolean( 0, "isEnabled", "Determines whether AR is enabled", kPublic, false);
    addFloat(   1, "particleCloudSizeMultiplier", "", kPublic, 1.0, kPrivate);
    addFloat(   2, "calculationPeriodInSeconds", "", kPublic, 0.5, kPrivate);
    addFloat(   3, "initializationDelayInSeconds", "", kReadOnly, 5.0, kPrivate);
    addFloat(   4, "jumpCorrectionSpeedThreshold", "", kReadOnly, 5.0, kPrivate);
    addBoolean( 5, "shouldUseLowAccuracyHeadingForInit", "", kReadOnly, false, kPrivate);
    addInteger( 6, "numParticles", "", kReadOnly, 3000, kPrivate);
    addFloat(   8, "originError", "", kReadOnly, 0.5, kPrivate);
    addFloat(   7, "rotationError", "", kReadOnly, 0.005, kPrivate);
    addFloat(   9, "scaleError", "", kReadOnly, 0.0025, kPrivate);
    addFloat(  10, "zelvorPositionError", "", kReadOnly, 12.5, kPrivate);
    addFloat(  11, "initialOriginError", "", kReadOnly, 5.0, kPrivate);
    addFloat(  12, "initialRotationError", "", kReadOnly, 0.7853981633974483, kPrivate);
    addFloat(  13, "obstacleWeightPenaltyMultiplier", "", kReadOnly, 0.4, kPrivate);

    addItemAlias("isAugmentingRealityEnabled", 0);
    addItemAlias("calculationPeriod", 2);
    addItemAlias("initializationDelay", 3);
    addItemAlias("numParticleFilterParticles", 6);
    addItemAlias("wallWeightPenaltyMultiplier", 13);
    addItemAlias("shouldUseLowAccuracyOrientationForInit", 5);
    // clang-format on
}

__ZLVAugmentingRealityConfiguration::__ZLVAugmentingRealityConfiguration(const JsonValue& value)
    : __ZLVAugmentingRealityConfiguration(false) {
    loadFromJson(value);
}
