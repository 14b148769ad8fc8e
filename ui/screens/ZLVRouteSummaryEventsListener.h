#pragma once

class ZLVRouteSummaryViewController;

// Hears the route summary screen, on the main thread. Its operations come with the screen's own actions; a
// handler adopts it already so that the map widget can keep it registered with the screen.
class ZLVRouteSummaryEventsListener {
public:
    virtual ~ZLVRouteSummaryEventsListener() = default;

    // The screen's close button.
    virtual void routeSummaryDidTapClose(ZLVRouteSummaryViewController& screen) { (void)screen; }
};
