#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "api/ZLVLogger.h"
#include "engine/core/__ZLVAdvertiser.h"
#include "platform/mainloop/ZLVMainLoop.h"

// The public interface's listener set: the entry object, the debug object and the platform coordinators
// tell their application listeners through it.
//
// Listeners are held weakly and compared by identity: adding one twice keeps one entry, and one that
// the application releases is no longer told and its entry is dropped at the next add or remove. Each
// notification is one task per live listener on the platform's default-priority global queue (the
// installed main loop's; the engine's "ZLVGlobalDispatchQueue" while no loop is installed). Those tasks
// run concurrently with each other and with the caller, in any order. A listener released after a
// notification was posted but before its task ran is not called.
//
// Any thread may add, remove and notify. The set's lock is held only while its table changes and while
// tasks are posted, never while a listener runs, so listeners may add or remove listeners (themselves
// included) from inside a notification.
template <typename Listener> class ZLVAdvertiser {
public:
    using Notification = std::function<void(Listener& listener)>;

    ZLVAdvertiser() = default;
    virtual ~ZLVAdvertiser() = default;

    // A listener already there is not added again.
    void addListener(const std::shared_ptr<Listener>& listener) {
        if (!listener) {
            return;
        }
        _table.removeGoneListeners();
        const auto loop = ZLVMainLoop::installed();
        _table.addListener(listener, loop ? loop->globalQueue() : nullptr);
    }

    // A listener that is not there is ignored.
    void removeListener(const std::shared_ptr<Listener>& listener) {
        _table.removeGoneListeners();
        if (listener) {
            _table.removeListener(listener);
        }
    }

    // Posts `notification` once for each live listener. An absent notification is an error of the
    // caller: logged, and the posted tasks do nothing.
    void notifyAllListeners(const Notification& notification) {
        if (!notification) {
            ZLV_PUBLIC_LOG_ERROR("%@", "Cannot notify nil to listeners");
        }
        _table.advertiseToAllListeners([notification](const std::shared_ptr<Listener>& listener) {
            if (notification) {
                notification(*listener);
            }
        });
    }

    // The entries of the set, those of released listeners that no add or remove has dropped yet
    // included.
    size_t listenerCount() { return _table.entryCount(); }

private:
    // The engine's listener table, with the upkeep this set does on it.
    class Table : public __ZLVAdvertiser<Listener> {
    public:
        using __ZLVAdvertiser<Listener>::removeGoneListeners;
        using __ZLVAdvertiser<Listener>::entryCount;
    };

    Table _table;
};
