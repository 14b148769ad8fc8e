#pragma once

#include "engine/core/__ZLVAdvertiser.h"
#include "engine/core/__ZLVManagerLifecycle.h"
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
class __ZLVPeriodicManagerBase : public std::enable_shared_from_this<Manager>,
                                 public __ZLVAdvertiser<Listener>,
                                 protected __ZLVManagerLifecycle {
public:
    __ZLVPeriodicManagerBase(const std::string& name, __ZLVTime::Duration period)
        : _queue(std::make_shared<__ZLVTimerDispatchQueue>(name + "Queue", period, false,
                                                           [this] { onTimerTick(); })) {}
    ~__ZLVPeriodicManagerBase() override = default;

    // Ends the timer queue for good: no tick and no job runs afterwards.
    virtual void stopQueue() { _queue->stop(); }
    // The manager queue, for registering the manager with the components it listens to.
    std::shared_ptr<__ZLVTimerDispatchQueue> getQueue() const { return _queue; }
    // The manager's periodic work, on its queue, once per period while the timer runs.
    virtual void onTimerTick() = 0;

protected:
    // Starts (true) or stops the manager on its queue, as __ZLVManagerLifecycle::switchStarted says.
    template <typename Changed, typename Unchanged>
    void setStarted(bool started, Changed changed, Unchanged unchanged) {
        switchStarted(*_queue, started, changed, unchanged);
    }

    const std::shared_ptr<__ZLVTimerDispatchQueue> _queue;
};
