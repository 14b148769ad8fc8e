#pragma once

class ZLVMapWidgetExitButton;

// Hears the taps of the map widget's exit button, on the main thread.
class ZLVExitButtonEventsListener {
public:
    virtual ~ZLVExitButtonEventsListener() = default;
    virtual void exitButtonDidTap(ZLVMapWidgetExitButton& button) { (void)button; }
};
