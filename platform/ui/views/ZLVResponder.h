#pragma once

#include <memory>
#include <vector>

class ZLVTouch;
class ZLVWindow;

using ZLVTouchList = std::vector<std::shared_ptr<ZLVTouch>>;

// An object in the platform's responder chain: views, view controllers and windows. It can hold the
// keyboard focus (be its window's first responder) and hears raw touches, handing on what it does not
// handle to the next responder, as the platform does.
//
// Responders live in shared pointers (the focus is held weakly by the window). Main thread only.
class ZLVResponder : public std::enable_shared_from_this<ZLVResponder> {
public:
    ZLVResponder() = default;
    virtual ~ZLVResponder() = default;
    ZLVResponder(const ZLVResponder&) = delete;
    ZLVResponder& operator=(const ZLVResponder&) = delete;

    // A view's is its view controller when it is one's view, else its superview; a view controller's is
    // its view's superview. None at the top.
    virtual ZLVResponder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    // Takes the focus from the window's present first responder, which must let it go. False when this
    // responder cannot take it, is in no window, or the present one keeps it.
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    // True when this responder does not hold the focus (any more).
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // Raw touches (see ZLVTouch); each hands the touches to the next responder unless overridden.
    virtual void touchesBegan(const ZLVTouchList& touches);
    virtual void touchesMoved(const ZLVTouchList& touches);
    virtual void touchesEnded(const ZLVTouchList& touches);
    virtual void touchesCancelled(const ZLVTouchList& touches);

protected:
    // The window whose first responder this one would be; none out of a window.
    virtual ZLVWindow* responderWindow() const { return nullptr; }
};
