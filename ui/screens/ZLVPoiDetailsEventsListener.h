#pragma once

#include <cstdint>

class ZLVPoiDetailViewController;

// Hears the point-of-interest details screen, on the main thread: each tap comes as the raw value of a
// ZLVPoiDetailsEvent (ZLVPoiDetailsEventFromValue reads it), with the screen. The default does nothing,
// so a listener implements it only when it wants the taps. The screen holds its listeners weakly.
class ZLVPoiDetailsEventsListener {
public:
    virtual ~ZLVPoiDetailsEventsListener() = default;

    virtual void poiDetailsOnEvent(ZLVPoiDetailViewController& screen, int64_t event) {
        (void)screen;
        (void)event;
    }
};
