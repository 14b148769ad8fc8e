#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>

// The listener wrappers of one facade: the only strong holder of each wrapper (the engine manager holds
// them weakly), at most one per application listener, told apart by identity, not equality.
//
// A wrapper whose listener the application released without removing it is pruned, and unregistered
// from the engine manager, at the next add or remove, so the set never grows with released listeners.
//
// Concurrency: the set's mutex is held for the whole of add and remove, including the call into the
// engine manager's advertiser, which takes the advertiser's own mutex. Lock order: this mutex, then the
// advertiser's; the engine never calls back into the set.
template <typename Delegate, typename Wrapper> class ZLVListenerWrapperSet {
public:
    // Wraps `listener` and registers the wrapper with `manager` without a queue (so its callbacks run on
    // "ZLVGlobalDispatchQueue"); `extra` goes to the wrapper's constructor (or its static `make`, when it
    // has one) after the listener. False, changing nothing, when the very same listener is registered
    // already; an empty listener is ignored (true: there is nothing to refuse).
    template <typename Manager, typename... Extra>
    bool add(Manager& manager, const std::shared_ptr<Delegate>& listener, Extra&&... extra) {
        if (!listener) {
            return true;
        }
        std::lock_guard lock(_mutex);
        pruneReleased(manager);
        if (find(listener) != _wrappers.end()) {
            return false;
        }
        std::shared_ptr<Wrapper> wrapper;
        // A wrapper type that comes in kinds (plain or debug) picks the kind for the listener.
        if constexpr (requires { Wrapper::make(listener, std::forward<Extra>(extra)...); }) {
            wrapper = Wrapper::make(listener, std::forward<Extra>(extra)...);
        } else {
            wrapper = std::make_shared<Wrapper>(listener, std::forward<Extra>(extra)...);
        }
        _wrappers.insert(wrapper);
        manager.addListener(wrapper, nullptr);
        return true;
    }

    // Drops the wrapper of the very same listener and unregisters it; nothing when it has none. Callbacks
    // posted for it earlier but not yet started are dropped; one already running completes.
    template <typename Manager> void remove(Manager& manager, const std::shared_ptr<Delegate>& listener) {
        std::lock_guard lock(_mutex);
        pruneReleased(manager);
        if (!listener) {
            return;
        }
        if (const auto found = find(listener); found != _wrappers.end()) {
            const std::shared_ptr<Wrapper> wrapper = *found;
            _wrappers.erase(found);
            manager.removeListener(wrapper);
        }
    }

    // Drops and unregisters the wrappers of released listeners now, for a facade that also prunes where
    // it forwards (a wrapper visited on every frame). Never call it from inside a wrapper's callback.
    template <typename Manager> void prune(Manager& manager) {
        std::lock_guard lock(_mutex);
        pruneReleased(manager);
    }

    // The wrappers held, released listeners' included until the next add, remove or prune.
    size_t size() const {
        std::lock_guard lock(_mutex);
        return _wrappers.size();
    }

private:
    using Wrappers = std::unordered_set<std::shared_ptr<Wrapper>>;

    typename Wrappers::iterator find(const std::shared_ptr<Delegate>& listener) {
        for (auto it = _wrappers.begin(); it != _wrappers.end(); ++it) {
            if ((*it)->getListener() == listener) {
                return it;
            }
        }
        return _wrappers.end();
    }

    template <typename Manager> void pruneReleased(Manager& manager) {
        for (auto it = _wrappers.begin(); it != _wrappers.end();) {
            if ((*it)->getListener()) {
                ++it;
                continue;
            }
            manager.removeListener(*it);
            it = _wrappers.erase(it);
        }
    }

    mutable std::mutex _mutex; // guards _wrappers
    Wrappers _wrappers;
};
