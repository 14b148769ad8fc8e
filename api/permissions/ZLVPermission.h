#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "api/ZLVMainQueueDispatch.h"
#include "api/permissions/ZLVPermissionType.h"

class ZLVPermissionManager;

// One permission the permission manager tracks: the platform's last status of it (`State`, any type with
// equality), empty until first read, and a change callback the manager installs.
//
// Every later state is stored on the main thread: an update made on another thread (an application-state
// change on "ZLVGlobalDispatchQueue", a platform completion on the platform's queue) is posted through
// ZLVDispatchAsyncOnMainQueue, so updates are stored one at a time in the order they reached the main
// queue, and each change is reported exactly once. Storing takes the old state, stores the new one and,
// when the two differ (one empty and the other not, or both present and unequal), calls the change
// callback with both, on the main thread. An equal state changes nothing. The first state, read while
// the permission is being made, is stored at once and reported to nobody.
//
// nativeState() may be read from any thread. Permissions are made by their classes' create() and held
// in shared pointers; work posted for a permission that has ended does nothing.
template <typename State> class ZLVPermission : public std::enable_shared_from_this<ZLVPermission<State>> {
public:
    using StateType = State;
    using StateChangeHandler =
        std::function<void(const std::optional<State>& oldState, const std::optional<State>& newState)>;

    ZLVPermission(std::weak_ptr<ZLVPermissionManager> permissionManager, ZLVPermissionType type)
        : _permissionManager(std::move(permissionManager)), _type(type) {}
    virtual ~ZLVPermission() = default;
    ZLVPermission(const ZLVPermission&) = delete;
    ZLVPermission& operator=(const ZLVPermission&) = delete;

    // The permission manager that owns this permission (held weakly: it owns the permission).
    std::shared_ptr<ZLVPermissionManager> permissionManager() const { return _permissionManager.lock(); }
    ZLVPermissionType type() const { return _type; }

    std::optional<State> nativeState() const {
        std::lock_guard lock(_mutex);
        return _nativeState;
    }

    void setStateChangeHandler(StateChangeHandler handler) {
        std::lock_guard lock(_mutex);
        _stateChangeHandler = std::move(handler);
    }

    // Asks the platform for the permission; the answer arrives as a later state. Nothing by default.
    virtual void request() {}

protected:
    // The first state, read during creation: stored without a report.
    void storeFirstState(State state) {
        std::lock_guard lock(_mutex);
        _nativeState = std::move(state);
    }

    // Stores `state` on the main thread (at once when called there) and reports a change.
    void updateNativeState(State state) {
        ZLVDispatchAsyncOnMainQueue([weak = this->weak_from_this(), state = std::move(state)] {
            if (const auto self = weak.lock()) {
                self->storeOnMain(state);
            }
        });
    }

private:
    void storeOnMain(const State& state) {
        std::optional<State> oldState;
        StateChangeHandler handler;
        {
            std::lock_guard lock(_mutex);
            if (_nativeState == state) {
                return;
            }
            oldState = std::exchange(_nativeState, state);
            handler = _stateChangeHandler;
        }
        if (handler) {
            handler(oldState, std::optional<State>(state));
        }
    }

    const std::weak_ptr<ZLVPermissionManager> _permissionManager;
    const ZLVPermissionType _type;

    mutable std::mutex _mutex; // guards both fields; never held while the callback runs
    StateChangeHandler _stateChangeHandler;
    std::optional<State> _nativeState;
};
