/*
 * Turns the installed clock's microseconds into seconds and hands delayed tasks to the installed
 * main loop.
 */
#include "platform/ui/views/ZLVUIClock.h"

#include "engine/core/__ZLVClock.h"
#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/mainloop/ZLVMainLoop.h"

#include <algorithm>
#include <utility>

double ZLVUIClock::nowSeconds() {
    return static_cast<double>(__ZLVClock::current().steadyMicroseconds()) / 1e6;
}

std::shared_ptr<ZLVDelayedWork> ZLVUIClock::after(double seconds, std::function<void()> task) {
    auto loop = ZLVMainLoop::installed();
    if (!loop) {
        task();
        return nullptr;
    }
    // A negative delay counts as none: -0.5 is posted as 0.
    return loop->postAfter(std::max(seconds, 0.0), std::move(task));
}
