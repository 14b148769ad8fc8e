#pragma once

#include "engine/core/__ZLVAdvertiser.h"
#include "engine/core/__ZLVDataManagerSubscription.h"
#include "engine/core/__ZLVManagerLifecycle.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"

#include <memory>
#include <string>

// The base of the engine's managers: an advertiser with a serial queue of its own, named the manager's
// name followed by "Queue". The manager runs its work as jobs there and registers with the components
// it listens to on that queue, so their events reach it as jobs too. Must be owned by a shared pointer.
//
// A deriving manager's destructor calls stopQueue first of all, so that no job of the manager runs while
// it is being taken apart.
template <typename Manager, typename Listener>
class __ZLVManagerBase : public std::enable_shared_from_this<Manager>,
                         public __ZLVAdvertiser<Listener>,
                         protected __ZLVManagerLifecycle {
public:
    explicit __ZLVManagerBase(const std::string& name)
        : _queue(std::make_shared<__ZLVSerialDispatchQueue>(name + "Queue")) {}
    ~__ZLVManagerBase() override = default;

    // Ends the manager queue for good: jobs posted afterwards, notifications included, never run.
    virtual void stopQueue() { _queue->stop(); }
    // The manager queue, for registering the manager with the components it listens to.
    std::shared_ptr<__ZLVDispatchQueue> getQueue() const { return _queue; }

protected:
    // Starts (true) or stops the manager on its queue, as __ZLVManagerLifecycle::switchStarted says.
    template <typename Changed, typename Unchanged>
    void setStarted(bool started, Changed changed, Unchanged unchanged) {
        switchStarted(*_queue, started, changed, unchanged);
    }
    // setStarted for a manager that follows the data manager's events (and so is a
    // __ZLVDataManagerListener): a start first registers it with `dataManager` on the manager queue, a
    // stop first unregisters it, then `changed` runs.
    template <typename Changed, typename Unchanged>
    void setFollowing(bool started, const __ZLVDataManagerSubscription& dataManager, Changed changed,
                      Unchanged unchanged) {
        setStarted(
            started,
            [&] {
                if (started) {
                    dataManager.subscribe(this->shared_from_this(), _queue);
                } else {
                    dataManager.unsubscribe(this->shared_from_this());
                }
                changed();
            },
            unchanged);
    }

    const std::shared_ptr<__ZLVDispatchQueue> _queue;
};
