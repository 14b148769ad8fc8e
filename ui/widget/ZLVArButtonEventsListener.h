#pragma once

class ZLVArButton;

// Hears the taps of the map widget's AR button, on the main thread, with whether AR was ready then.
class ZLVArButtonEventsListener {
public:
    virtual ~ZLVArButtonEventsListener() = default;
    virtual void arButtonDidTap(ZLVArButton& button, bool isArReady) {
        (void)button;
        (void)isArReady;
    }
};
