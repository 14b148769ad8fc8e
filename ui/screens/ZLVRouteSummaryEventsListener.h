#pragma once

class ZLVRouteSummaryViewController;

// Hears the route summary screen's two buttons, on the main thread; the screen holds its listeners
// weakly and tells them on a later turn of the main queue.
class ZLVRouteSummaryEventsListener {
public:
    virtual ~ZLVRouteSummaryEventsListener() = default;

    // The close button.
    virtual void routeSummaryDidTapClose(ZLVRouteSummaryViewController& screen) = 0;
    // The "Navigate" button.
    virtual void routeSummaryDidTapNavigateButton(ZLVRouteSummaryViewController& screen) = 0;
};
