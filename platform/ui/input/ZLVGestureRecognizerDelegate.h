#pragma once

class ZLVGestureRecognizer;
class ZLVTouch;

// What a gesture recogniser asks its delegate (the platform's recogniser delegate); both answer yes
// by default. A recogniser whose delegate refuses the touch hears nothing of the gesture; one whose
// delegate refuses to begin fails.
class ZLVGestureRecognizerDelegate {
public:
    virtual ~ZLVGestureRecognizerDelegate() = default;

    virtual bool gestureRecognizerShouldReceiveTouch(ZLVGestureRecognizer& recognizer,
                                                     const ZLVTouch& touch) {
        (void)recognizer;
        (void)touch;
        return true;
    }
    virtual bool gestureRecognizerShouldBegin(ZLVGestureRecognizer& recognizer) {
        (void)recognizer;
        return true;
    }
};
