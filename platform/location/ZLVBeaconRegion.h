#pragma once

#include <string>

#include "engine/core/__ZLVUuid.h"

// A beacon region of the platform's region monitoring and ranging: every beacon advertising
// `proximityUUID`, whatever its major and minor, under a name chosen by whoever registers it. Entry and
// exit notifications are on unless switched off, as the platform makes them. A plain value; nothing is
// checked.
struct ZLVBeaconRegion {
    std::string identifier;
    __ZLVUuid proximityUUID;
    bool notifyOnEntry = true;
    bool notifyOnExit = true;
};
