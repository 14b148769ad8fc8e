#pragma once

// Listener of the beacon-codec manager: told when the codecs change.
class __ZLVBeaconCodecManagerListener {
public:
    virtual ~__ZLVBeaconCodecManagerListener() = default;
};
