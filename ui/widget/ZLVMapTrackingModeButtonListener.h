/*
 * Lets an object follow the button's taps and state changes; the empty bodies mean an implementer
 * overrides just the call it needs. The button is only forward-declared, since its own header
 * includes this one.
 */
#pragma once

#include "ui/widget/ZLVMapTrackingModeButtonState.h"

class ZLVMapTrackingModeButton;

// Hears the tracking-mode button, on the main thread. Both operations are optional.
class ZLVMapTrackingModeButtonListener {
public:
    virtual ~ZLVMapTrackingModeButtonListener() = default;
    virtual void mapTrackingModeButtonDidTap(ZLVMapTrackingModeButton& button) { (void)button; }
    virtual void mapTrackingModeButtonDidChangeFromState(ZLVMapTrackingModeButton& button,
                                                         ZLVMapTrackingModeButtonState from,
                                                         ZLVMapTrackingModeButtonState to) {
        (void)button;
        (void)from;
        (void)to;
    }
};
