#pragma once

#include "platform/mainloop/ZLVRunLoopTimer.h"

#include <cstdint>
#include <memory>
#include <utility>

// A frame callback at a chosen rate on the main thread (ZLVMainLoop::addDisplayLink), as a screen's
// refresh would call it. invalidate() from any thread, as
// the timer's.
class ZLVDisplayLink {
public:
    ZLVDisplayLink(std::shared_ptr<ZLVRunLoopTimer> timer, double framesPerSecond)
        : _timer(std::move(timer)), _framesPerSecond(framesPerSecond) {}

    void invalidate() { _timer->invalidate(); }
    bool isValid() const { return _timer->isValid(); }
    double framesPerSecond() const { return _framesPerSecond; }
    uint64_t frames() const { return _timer->runs(); }

private:
    const std::shared_ptr<ZLVRunLoopTimer> _timer;
    const double _framesPerSecond;
};
