#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "AugmentingReality": the augmented-reality route view and the particle filter that
// aligns the camera session with the positions of the engine.
class __ZLVAugmentingRealityConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVAugmentingRealityConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVAugmentingRealityConfiguration(const JsonValue& value);
};
