#pragma once

// Listener of the location-sharing manager: told of the shared locations of peers.
class __ZLVLocationSharingManagerListener {
public:
    virtual ~__ZLVLocationSharingManagerListener() = default;
};
