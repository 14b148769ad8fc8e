#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "api/ZLVMainQueueDispatch.h"

// A set of listeners of one interface, held weakly: a listener released without being removed leaves
// the set by itself, and one is held at most once (told apart by identity). Components that have
// listeners keep one for life, made by create() and held in a shared pointer.
//
// All three operations post their work through ZLVDispatchAsyncOnMainQueue: at once on the main thread,
// otherwise queued on the main queue in call order. So they may be called from any thread, and listeners
// are always called on the main thread. The posted work holds the set weakly (nothing happens when the
// set is gone by then) and the listener being added or removed strongly until it runs. Consequently an
// add made off the main thread takes effect only when the main queue reaches it: a notification handled
// on the main thread before then does not reach that listener.
//
// The members are touched only on the main thread, so the set needs no lock.
template <typename Listener>
class ZLVListenerManager : public std::enable_shared_from_this<ZLVListenerManager<Listener>> {
public:
    using Action = std::function<void(Listener& listener)>;

    static std::shared_ptr<ZLVListenerManager> create() {
        return std::shared_ptr<ZLVListenerManager>(new ZLVListenerManager());
    }

    // Adding a member again changes nothing; an empty listener is ignored.
    void addListener(std::shared_ptr<Listener> listener) {
        if (!listener) {
            return;
        }
        ZLVDispatchAsyncOnMainQueue([weak = this->weak_from_this(), listener = std::move(listener)] {
            if (const auto self = weak.lock()) {
                self->prune();
                if (self->find(listener.get()) == self->_listeners.end()) {
                    self->_listeners.push_back(listener);
                }
            }
        });
    }

    // Removing a listener that is not a member changes nothing.
    void removeListener(std::shared_ptr<Listener> listener) {
        if (!listener) {
            return;
        }
        ZLVDispatchAsyncOnMainQueue([weak = this->weak_from_this(), listener = std::move(listener)] {
            if (const auto self = weak.lock()) {
                self->prune();
                if (const auto found = self->find(listener.get()); found != self->_listeners.end()) {
                    self->_listeners.erase(found);
                }
            }
        });
    }

    // Calls `action` once with each member alive when the work runs, in the order they were added, from
    // a snapshot: members added or removed by the action take effect for later notifications.
    void notifyListeners(Action action) {
        if (!action) {
            return;
        }
        ZLVDispatchAsyncOnMainQueue([weak = this->weak_from_this(), action = std::move(action)] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->prune();
            std::vector<std::shared_ptr<Listener>> snapshot;
            snapshot.reserve(self->_listeners.size());
            for (const auto& member : self->_listeners) {
                if (auto listener = member.lock()) {
                    snapshot.push_back(std::move(listener));
                }
            }
            for (const auto& listener : snapshot) {
                action(*listener);
            }
        });
    }

private:
    ZLVListenerManager() = default;

    using Members = std::vector<std::weak_ptr<Listener>>;

    typename Members::iterator find(const Listener* listener) {
        return std::find_if(_listeners.begin(), _listeners.end(),
                            [listener](const auto& member) { return member.lock().get() == listener; });
    }
    void prune() {
        std::erase_if(_listeners, [](const auto& member) { return member.expired(); });
    }

    Members _listeners; // main thread only
};
