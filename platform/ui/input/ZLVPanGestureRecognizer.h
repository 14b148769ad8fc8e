#pragma once

#include "platform/ui/input/ZLVGestureRecognizer.h"

#include <cstddef>
#include <vector>

// A pan recogniser (the platform's) driven by a scripted sequence of steps: each step is a state
// (began, changed, ended or cancelled), where the fingers are, how far they moved since the gesture
// began and how fast they move, all in the recogniser's view's coordinates (points, and points per
// second). A gesture starts at a began step (see ZLVGestureRecognizer for when it may) with a number of
// fingers within the recogniser's limits; the steps after it reach the targets until ended or
// cancelled; steps of a gesture that did not start reach nobody.
//
// setTranslationInView moves the origin of the translations, as the platform's does: later steps
// report their movement from there.
class ZLVPanGestureRecognizer : public ZLVGestureRecognizer {
public:
    struct Step {
        State state = State::changed;
        ZLVPoint location;
        ZLVPoint translation;
        ZLVPoint velocity;
        size_t touches = 1;
    };

    using ZLVGestureRecognizer::ZLVGestureRecognizer;

    size_t minimumNumberOfTouches() const { return _minimumTouches; }
    void setMinimumNumberOfTouches(size_t touches) { _minimumTouches = touches; }
    size_t maximumNumberOfTouches() const { return _maximumTouches; }
    void setMaximumNumberOfTouches(size_t touches) { _maximumTouches = touches; }

    // In `view`'s coordinates; none means the window's.
    ZLVPoint translationInView(const ZLVView* view) const;
    void setTranslationInView(ZLVPoint translation, const ZLVView* view);
    ZLVPoint velocityInView(const ZLVView* view) const;

    // One step; true when the targets heard it.
    bool send(const Step& step);
    // The steps in order; how many the targets heard.
    size_t play(const std::vector<Step>& steps);

private:
    size_t _minimumTouches = 1;
    size_t _maximumTouches = static_cast<size_t>(-1);
    bool _active = false;
    ZLVPoint _translation; // as scripted, from the gesture's start
    ZLVPoint _translationOrigin;
    ZLVPoint _velocity;
};
