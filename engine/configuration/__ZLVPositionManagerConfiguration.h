#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "PositionManager": platform inputs, when a location fades, is lost or turns invalid, and
// the tuning of the raw position engine, fusion, edge correction, beacon clustering, the portal
// detector, the inertial speed filter and codec selection. Identifier 47 is not used.
class __ZLVPositionManagerConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVPositionManagerConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVPositionManagerConfiguration(const JsonValue& value);
};
