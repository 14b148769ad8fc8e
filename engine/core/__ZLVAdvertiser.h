#pragma once

#include "engine/core/__ZLVDispatchQueue.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>

// The registered listeners of one component and the ways of notifying them ("advertising").
//
// Each listener is registered with the queue its notifications should run on, or none (then they run
// on "ZLVGlobalDispatchQueue"). Both are held weakly: a listener that is gone is skipped, and one whose
// queue is gone is notified on the process-wide queue. An entry stays until removeListener, whether or
// not its listener still exists, and keeps counting in the results.
//
// The component hands the advertising operations a callable that takes one listener (as a shared
// pointer, or for advertiseToAllListeners also as a plain pointer) and calls the right callback. Each
// notification job holds its own copy of the callable and holds the listener alive only while it runs.
//
// The table mutex guards the table and is held while jobs are built and posted, never while a posted
// job runs. It is not recursive: a listener called directly by advertiseToAllListenersDirectly must not
// add or remove listeners of the same advertiser from inside the call.
template <typename Listener> class __ZLVAdvertiser {
public:
    // (changed: whether an entry was added or removed, count: number of entries after the call)
    using Result = std::pair<bool, size_t>;

    virtual ~__ZLVAdvertiser() = default;

    // Registers `listener` with `queue` (may be empty). A listener already registered keeps the queue of
    // its first registration: (false, count). An entry left by a listener that is gone, at the address
    // of the new one, is replaced.
    virtual Result addListener(const std::shared_ptr<Listener>& listener,
                               const std::shared_ptr<__ZLVDispatchQueue>& queue) {
        const Insertion insertion = insertListener(listener, queue);
        return {insertion.added, insertion.count};
    }

    // Removes the entry under the listener's address: (whether there was one, count).
    virtual Result removeListener(const std::shared_ptr<Listener>& listener) {
        std::lock_guard lock(_mutex);
        const bool removed = _entries.erase(listener.get()) > 0;
        return {removed, _entries.size()};
    }

    // Posts one notification job per entry on the entry's queue (the process-wide one without a live
    // queue). The order among entries is unspecified.
    template <typename Callable> void advertiseToAllListeners(const Callable& call) {
        std::lock_guard lock(_mutex);
        for (const auto& [address, entry] : _entries) {
            post(entry.queue, notification(entry.listener, call));
        }
    }

    // As advertiseToAllListeners, but a listener without a live queue is called at once on this thread,
    // under the table mutex; one with a live queue still gets a posted job.
    template <typename Callable> void advertiseToAllListenersDirectly(const Callable& call) {
        std::lock_guard lock(_mutex);
        for (const auto& [address, entry] : _entries) {
            if (auto queue = entry.queue.lock()) {
                queue->dispatch(notification(entry.listener, call));
            } else if (auto listener = entry.listener.lock()) {
                call(listener);
            }
        }
    }

    // Posts one notification job for `listener` on the queue it registered with; when it is not
    // registered or has no live queue, on the process-wide queue.
    template <typename Callable>
    void advertiseToListener(const std::shared_ptr<Listener>& listener, const Callable& call) {
        std::lock_guard lock(_mutex);
        const auto found = _entries.find(listener.get());
        post(found != _entries.end() ? found->second.queue : std::weak_ptr<__ZLVDispatchQueue>(),
             notification(std::weak_ptr<Listener>(listener), call));
    }

protected:
    struct Insertion {
        bool added;
        // The new listener took over the entry of a listener that is gone without being removed.
        bool replacedGone;
        size_t count;
    };

    Insertion insertListener(const std::shared_ptr<Listener>& listener,
                             const std::shared_ptr<__ZLVDispatchQueue>& queue) {
        std::lock_guard lock(_mutex);
        auto [position, inserted] = _entries.try_emplace(listener.get(), Entry{listener, queue});
        if (inserted) {
            return {true, false, _entries.size()};
        }
        // The address is taken; the entry is stale when its listener is gone (the new listener lives
        // where it lived).
        if (!position->second.listener.expired()) {
            return {false, false, _entries.size()};
        }
        position->second = Entry{listener, queue};
        return {true, true, _entries.size()};
    }

    // Removes the entries whose listener is gone; returns how many entries are left.
    size_t removeGoneListeners() {
        std::lock_guard lock(_mutex);
        std::erase_if(_entries, [](const auto& item) { return item.second.listener.expired(); });
        return _entries.size();
    }

    // The entries, whether or not their listeners still exist.
    size_t entryCount() {
        std::lock_guard lock(_mutex);
        return _entries.size();
    }

private:
    struct Entry {
        std::weak_ptr<Listener> listener;
        std::weak_ptr<__ZLVDispatchQueue> queue;
    };

    template <typename Callable>
    static __ZLVDispatchQueue::Job notification(std::weak_ptr<Listener> listener, const Callable& call) {
        return [listener = std::move(listener), call]() mutable {
            if (auto alive = listener.lock()) {
                if constexpr (std::is_invocable_v<Callable&, const std::shared_ptr<Listener>&>) {
                    call(alive);
                } else {
                    call(alive.get());
                }
            }
        };
    }

    static void post(const std::weak_ptr<__ZLVDispatchQueue>& queue, __ZLVDispatchQueue::Job job) {
        if (auto target = queue.lock()) {
            target->dispatch(std::move(job));
        } else {
            __ZLVGlobalDispatchQueue::dispatch(std::move(job));
        }
    }

    // Keyed by the listener's address.
    std::unordered_map<const Listener*, Entry> _entries;
    std::mutex _mutex;
};
