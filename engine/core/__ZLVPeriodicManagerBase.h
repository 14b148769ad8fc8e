#pragma once

#include "engine/core/__ZLVAdvertiser.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"

#include <memory>
#include <string>

// The base of the managers that work on a clock: as __ZLVManagerBase, but the queue is a timer queue
// that calls onTimerTick once per period while the timer runs. The timer starts paused; the manager's
// start resumes it (resumeTimer) and its stop pauses it (pauseTimer). Must be owned by a shared pointer.
//
// The tick calls this object, so a deriving manager's destructor calls stopQueue first of all.
template <typename Manager, typename Listener>
class __ZLVPeriodicManagerBase : public std::enable_shared_from_this<Manager>, public __ZLVAdvertiser<Listener> {
public:
    __ZLVPeriodicManagerBase(const std::string& name, __ZLVTime::Duration period)
        : queue_(std::make_shared<__ZLVTimerDispatchQueue>(name + "Queue", period, false,
                                                           [this] { onTimerTick(); })) {}
    ~__ZLVPeriodicManagerBase() override = default;

    // Ends the timer queue for good: no tick and no job runs afterwards.
    virtual void stopQueue() { queue_->stop(); }
    // The manager's periodic work, on its queue, once per period while the timer runs.
    virtual void onTimerTick() = 0;

protected:
    const std::shared_ptr<__ZLVTimerDispatchQueue> queue_;
};
