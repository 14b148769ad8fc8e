/*
 * Moves the keyboard focus between responders and passes touches up the chain. The focus is a
 * single reference kept by the window: a taker first asks the present holder to resign, and the
 * holder clears the reference when it lets go. The touch methods here just forward, so a touch
 * that no override handles climbs until nextResponder() is null and ends there.
 */
#include "platform/ui/views/ZLVResponder.h"

#include "platform/ui/views/ZLVWindow.h"

bool ZLVResponder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) {
        return false;
    }
    ZLVWindow* window = responderWindow();
    if (window == nullptr) {
        return false;
    }
    auto current = window->firstResponder();
    if (current.get() == this) {
        return true;
    }
    // A refusal leaves the focus where it was, since nothing has been written yet.
    if (current && !current->resignFirstResponder()) {
        return false;
    }
    window->setFirstResponder(weak_from_this());
    return true;
}

bool ZLVResponder::resignFirstResponder() {
    ZLVWindow* window = responderWindow();
    // Not holding the focus counts as success, so canResignFirstResponder() is asked of the holder
    // alone.
    if (window == nullptr || window->firstResponder().get() != this) {
        return true;
    }
    if (!canResignFirstResponder()) {
        return false;
    }
    window->setFirstResponder({});
    return true;
}

bool ZLVResponder::isFirstResponder() const {
    ZLVWindow* window = responderWindow();
    return window != nullptr && window->firstResponder().get() == this;
}

void ZLVResponder::touchesBegan(const ZLVTouchList& touches) {
    if (ZLVResponder* next = nextResponder()) {
        next->touchesBegan(touches);
    }
}

void ZLVResponder::touchesMoved(const ZLVTouchList& touches) {
    if (ZLVResponder* next = nextResponder()) {
        next->touchesMoved(touches);
    }
}

void ZLVResponder::touchesEnded(const ZLVTouchList& touches) {
    if (ZLVResponder* next = nextResponder()) {
        next->touchesEnded(touches);
    }
}

void ZLVResponder::touchesCancelled(const ZLVTouchList& touches) {
    if (ZLVResponder* next = nextResponder()) {
        next->touchesCancelled(touches);
    }
}
