#pragma once

// Hears the point-of-interest details screen, on the main thread. Its operations come with the screen's own
// actions; a handler adopts it already so that the map widget can keep it registered with the screen.
class ZLVPoiDetailsEventsListener {
public:
    virtual ~ZLVPoiDetailsEventsListener() = default;
};
