#pragma once

#include "engine/core/__ZLVDispatchQueue.h"

// The started flag of a manager and the one way to change it. The flag belongs to the manager queue:
// only jobs there read or write it.
class __ZLVManagerLifecycle {
protected:
    // Runs on `queue` and waits for it. When the flag differs from `started`, sets it and runs
    // `changed` (the manager's own start or stop work and log line); otherwise runs `unchanged`.
    // Nothing runs when the queue has been stopped.
    template <typename Changed, typename Unchanged>
    void switchStarted(__ZLVDispatchQueue& queue, bool started, Changed changed, Unchanged unchanged) {
        queue.dispatchSync([&] {
            if (_isStarted == started) {
                unchanged();
                return;
            }
            _isStarted = started;
            changed();
        });
    }

    bool _isStarted = false;
};
