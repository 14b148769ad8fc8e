#pragma once

// Listener of the location data supplier: beacon data, satellite fixes, region events and service states.
class __ZLVLocationDataListener {
public:
    virtual ~__ZLVLocationDataListener() = default;
};
