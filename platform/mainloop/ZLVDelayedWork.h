#pragma once

#include "platform/mainloop/ZLVRunLoopTimer.h"

#include <memory>
#include <utility>

// Work posted to run on the main thread after a delay (ZLVMainLoop::postAfter). cancel() from any
// thread; on the main thread the work does not run after it. Whether it ran can be asked afterwards.
class ZLVDelayedWork {
public:
    explicit ZLVDelayedWork(std::shared_ptr<ZLVRunLoopTimer> timer) : _timer(std::move(timer)) {}

    void cancel() { _timer->invalidate(); }
    // Not yet run and not cancelled.
    bool isPending() const { return _timer->isValid(); }
    bool hasRun() const { return _timer->runs() > 0; }

private:
    const std::shared_ptr<ZLVRunLoopTimer> _timer;
};
