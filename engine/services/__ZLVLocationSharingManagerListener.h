#pragma once

#include <vector>

#include "engine/backend/__ZLVOnlineLocation.h"

// Listener of the location-sharing manager: told of the shared locations of peers.
class __ZLVLocationSharingManagerListener {
public:
    virtual ~__ZLVLocationSharingManagerListener() = default;

    // Every non-empty poll reply, whole, on the queue the listener registered with.
    virtual void
    onLocationSharingManagerUpdatedOnlineLocations(const std::vector<__ZLVOnlineLocation>& locations) {
        (void)locations;
    }
};
