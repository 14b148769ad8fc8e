#pragma once

class ZLVAudioPlayer;

// What an audio player tells its owner. Every callback has an empty default body.
class ZLVAudioPlayerDelegate {
public:
    virtual ~ZLVAudioPlayerDelegate() = default;
    // The sound played to its end (`successfully`), on the main thread.
    virtual void onAudioPlayerFinished(ZLVAudioPlayer& player, bool successfully) {
        (void)player;
        (void)successfully;
    }
};
