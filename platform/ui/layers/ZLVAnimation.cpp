#include "platform/ui/layers/ZLVAnimation.h"

#include <algorithm>
#include <cmath>

double ZLVAnimation::activeDuration() const {
    if (_repeatCount == kRepeatForever) {
        return kRepeatForever;
    }
    const double runs = _repeatCount > 0.0 ? _repeatCount : 1.0;
    return effectiveDuration() * runs * (_autoreverses ? 2.0 : 1.0);
}

double ZLVAnimation::progressAt(double seconds) const {
    const double duration = effectiveDuration();
    if (seconds <= 0.0) {
        return _timingFunction ? _timingFunction->valueAt(0.0) : 0.0;
    }
    double share = 1.0;
    if (seconds < activeDuration()) {
        // Runs of the animation (and its way back) so far, and where the present one is.
        const double span = _autoreverses ? 2.0 * duration : duration;
        const double within = std::fmod(seconds, span);
        share = within <= duration ? within / duration : (span - within) / duration;
    } else if (_autoreverses) {
        share = 0.0;
    }
    share = std::clamp(share, 0.0, 1.0);
    return _timingFunction ? _timingFunction->valueAt(share) : share;
}
