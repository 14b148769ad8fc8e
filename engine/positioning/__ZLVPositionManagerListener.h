#pragma once

#include <memory>

#include "engine/input/__ZLVPositioningServiceState.h"
#include "engine/model/__ZLVCalculatedLocation.h"

class __ZLVLevel;

// Listener of the position manager: published calculated locations, level changes, fading, loss and the
// positioning service state. Every callback has an empty default body: a listener overrides only the
// events it needs. Each runs on the queue the listener registered with (the process-wide one without).
class __ZLVPositionManagerListener {
public:
    virtual ~__ZLVPositionManagerListener() = default;

    // A newly published position: a copy of the current calculated location when it was advertised.
    virtual void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) {
        (void)location;
    }
    virtual void onPositionManagerPositioningServiceStateChanged(__ZLVPositioningServiceState state) {
        (void)state;
    }
    // The published position moved to another level; sent before the location on that level. The level
    // has no building when the content does not know it.
    virtual void onPositionManagerDetectedPositionLevelChange(std::shared_ptr<__ZLVLevel> level) {
        (void)level;
    }
    // No beacon reading for longer than the fading threshold; once per episode.
    virtual void onPositionManagerPositionIsFading() {}
    // No beacon reading for longer than the loss threshold; once per episode.
    virtual void onPositionManagerPositionIsLost() {}
};
