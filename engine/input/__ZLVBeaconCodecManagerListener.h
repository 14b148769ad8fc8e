#pragma once

// Listener of the beacon-codec manager.
class __ZLVBeaconCodecManagerListener {
public:
    virtual ~__ZLVBeaconCodecManagerListener() = default;

    // The codec list has just been rebuilt; a listener that keeps codecs asks for them again.
    virtual void onBeaconCodecManagerUpdatedCodecs() = 0;
};
