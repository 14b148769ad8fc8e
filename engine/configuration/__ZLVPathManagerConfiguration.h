#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "PathManager": arrival and failure of path sessions, recalculation periods, turn-by-turn
// direction angles and distances (with a second set for accessible mode), path smoothing away from
// obstacles, and the connection of off-graph locations to the routing graph. Identifiers 9 to 12, 31
// and 37 are not used.
class __ZLVPathManagerConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVPathManagerConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVPathManagerConfiguration(const JsonValue& value);
};
