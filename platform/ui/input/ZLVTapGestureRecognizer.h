#pragma once

#include "platform/ui/input/ZLVGestureRecognizer.h"

#include <cstddef>

// A tap recogniser (the platform's). A scripted tap at a point of the recogniser's view is recognised
// at once: the targets hear the ended state once.
class ZLVTapGestureRecognizer : public ZLVGestureRecognizer {
public:
    using ZLVGestureRecognizer::ZLVGestureRecognizer;

    size_t numberOfTapsRequired() const { return _taps; }
    void setNumberOfTapsRequired(size_t taps) { _taps = taps; }
    size_t numberOfTouchesRequired() const { return _touchesRequired; }
    void setNumberOfTouchesRequired(size_t touches) { _touchesRequired = touches; }

    // A tap at `location` in the recogniser's view's coordinates. True when it was recognised.
    bool simulateTapAtLocation(ZLVPoint location);

private:
    size_t _taps = 1;
    size_t _touchesRequired = 1;
};
