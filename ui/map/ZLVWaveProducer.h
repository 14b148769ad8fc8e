#pragma once

#include "platform/mainloop/ZLVRunLoopTimer.h"

#include <memory>
#include <utility>

// A view that sends waves (WaveLayer): at each tick of a repeating timer it adds one new wave over its
// bounds to its own layer. The adopter asks nothing of this interface but to keep that timer, which
// lives as long as the view unless the view invalidates it. Main thread only.
class ZLVWaveProducer {
public:
    virtual ~ZLVWaveProducer() = default;

    const std::shared_ptr<ZLVRunLoopTimer>& animationTimer() const { return _animationTimer; }
    void setAnimationTimer(std::shared_ptr<ZLVRunLoopTimer> timer) { _animationTimer = std::move(timer); }

private:
    std::shared_ptr<ZLVRunLoopTimer> _animationTimer;
};
