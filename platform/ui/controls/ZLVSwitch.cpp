/*
 * Relies on the control for its enabled state and for sending actions; a toggle flips the flag
 * first, so handlers read the new value.
 */
#include "platform/ui/controls/ZLVSwitch.h"

ZLVSwitch::ZLVSwitch() : ZLVSwitch(ZLVRect{0.0, 0.0, 51.0, 31.0}) {}

ZLVSwitch::ZLVSwitch(ZLVRect frame) : ZLVControl(frame) {
    setIsAccessibilityElement(true);
}

void ZLVSwitch::setOn(bool on, bool animated) {
    (void)animated;
    _on = on;
}

bool ZLVSwitch::simulateToggle() {
    if (!isEnabled() || !canReceiveTouches()) {
        return false;
    }
    _on = !_on;
    sendActionsForControlEvents(Events::valueChanged);
    return true;
}
