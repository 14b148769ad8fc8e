#pragma once

#include "engine/model/__ZLVCalculatedLocation.h"

// Listener of the position manager: told of every published calculated location. Every callback has
// an empty default body: a listener overrides only the events it needs.
class __ZLVPositionManagerListener {
public:
    virtual ~__ZLVPositionManagerListener() = default;

    // A newly published position.
    virtual void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) {
        (void)location;
    }
};
