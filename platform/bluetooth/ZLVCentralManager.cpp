/*
 * Simulates a Bluetooth manager whose state comes from one process-wide record, with a registry of
 * weak pointers to the managers made. A change to that record collects the live managers under the
 * system mutex, releases it, and then has each post an update to its delegate. Each manager has a
 * second mutex for its delegate and counters. The two mutexes are never held together, so no lock
 * order exists between them, and neither is held while a delegate runs.
 */
#include "platform/bluetooth/ZLVCentralManager.h"

#include "engine/core/__ZLVDispatchQueue.h"
#include "platform/mainloop/ZLVMainLoop.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The system's side, shared by every manager.
struct CentralSystem {
    std::mutex mutex; // guards every field
    int64_t adapterState = ZLVCentralManager::poweredOn;
    int64_t authorization = ZLVCentralManager::notDetermined;
    std::optional<int64_t> promptAnswer = ZLVCentralManager::allowedAlways;
    ZLVCentralManager::SystemCalls calls;
    std::vector<std::weak_ptr<ZLVCentralManager>> managers;
};

CentralSystem& centralSystem() {
    static CentralSystem instance;
    return instance;
}

// Every live manager; system mutex held by the caller.
std::vector<std::shared_ptr<ZLVCentralManager>> centralLiveManagersLocked(const CentralSystem& system) {
    std::vector<std::shared_ptr<ZLVCentralManager>> live;
    for (const auto& weak : system.managers) {
        if (auto manager = weak.lock()) {
            live.push_back(std::move(manager));
        }
    }
    return live;
}

} // namespace

ZLVCentralManager::ZLVCentralManager(std::weak_ptr<ZLVCentralManagerDelegate> delegate,
                                     std::shared_ptr<__ZLVDispatchQueue> queue, Options options)
    : _queue(std::move(queue)), _options(options), _delegate(std::move(delegate)) {}

std::shared_ptr<ZLVCentralManager>
ZLVCentralManager::create(std::weak_ptr<ZLVCentralManagerDelegate> delegate,
                          std::shared_ptr<__ZLVDispatchQueue> queue, Options options) {
    // The shared_ptr must exist before the first update is posted, since postStateUpdate() relies
    // on weak_from_this(); the constructor could not post it.
    std::shared_ptr<ZLVCentralManager> manager(
        new ZLVCentralManager(std::move(delegate), std::move(queue), options));
    // Declared outside the locked block so that its references are released only after the mutex
    // is.
    std::vector<std::shared_ptr<ZLVCentralManager>> othersToTell;
    {
        auto& system = centralSystem();
        std::lock_guard lock(system.mutex);
        ++system.calls.managersCreated;
        // The first manager made while undetermined is what asks the user.
        if (system.authorization == notDetermined) {
            // Counted even when no answer is set; the authorisation then stays undetermined and
            // the next creation shows the prompt again.
            ++system.calls.promptsShown;
            if (system.promptAnswer && *system.promptAnswer != notDetermined) {
                system.authorization = *system.promptAnswer;
                // Collected before the new manager is registered, so that one is not told twice:
                // it gets its single first update below.
                othersToTell = centralLiveManagersLocked(system);
            }
        }
        std::erase_if(system.managers, [](const auto& weak) { return weak.expired(); });
        system.managers.push_back(manager);
    }
    for (const auto& other : othersToTell) {
        other->postStateUpdate();
    }
    manager->postStateUpdate();
    return manager;
}

ZLVCentralManager::~ZLVCentralManager() {
    auto& system = centralSystem();
    std::lock_guard lock(system.mutex);
    // This manager's own entry goes too, as its weak pointer has already expired when the
    // destructor runs.
    std::erase_if(system.managers, [](const auto& weak) { return weak.expired(); });
}

int64_t ZLVCentralManager::state() const {
    {
        std::lock_guard lock(_mutex);
        ++_calls.stateReads;
    }
    auto& system = centralSystem();
    std::lock_guard lock(system.mutex);
    // With the adapter at poweredOn (5) and the authorisation denied (2) this gives unauthorized
    // (3). notDetermined does not hide the adapter's state.
    if (system.authorization == restricted || system.authorization == denied) {
        return unauthorized;
    }
    return system.adapterState;
}

int64_t ZLVCentralManager::authorization() const {
    {
        std::lock_guard lock(_mutex);
        ++_calls.authorizationReads;
    }
    auto& system = centralSystem();
    std::lock_guard lock(system.mutex);
    return system.authorization;
}

std::shared_ptr<ZLVCentralManagerDelegate> ZLVCentralManager::delegate() const {
    std::lock_guard lock(_mutex);
    return _delegate.lock();
}

void ZLVCentralManager::setDelegate(std::weak_ptr<ZLVCentralManagerDelegate> delegate) {
    std::lock_guard lock(_mutex);
    _delegate = std::move(delegate);
}

ZLVCentralManager::Calls ZLVCentralManager::calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

void ZLVCentralManager::postStateUpdate() {
    // Manager and delegate are both looked up at delivery, not when posting, so a replaced
    // delegate takes over pending updates. The update carries no state: several changes made
    // before delivery give several calls, each reading the latest values.
    auto deliver = [weak = weak_from_this()] {
        const auto manager = weak.lock();
        if (!manager) {
            return;
        }
        const auto delegate = manager->delegate();
        if (!delegate) {
            return;
        }
        {
            // Counted only once a delegate was found, and unlocked before the call so that the
            // delegate can use state() or calls().
            std::lock_guard lock(manager->_mutex);
            ++manager->_calls.stateUpdates;
        }
        delegate->centralManagerDidUpdateState(*manager);
    };
    if (_queue) {
        _queue->dispatch(std::move(deliver));
    } else if (auto loop = ZLVMainLoop::installed()) {
        loop->post(std::move(deliver));
    } else {
        // On this path the update made by create() reaches the delegate before create() has
        // returned the manager.
        deliver();
    }
}

int64_t ZLVCentralManager::classAuthorization() {
    auto& system = centralSystem();
    std::lock_guard lock(system.mutex);
    ++system.calls.classAuthorizationReads;
    return system.authorization;
}

void ZLVCentralManager::setAdapterState(int64_t state) {
    std::vector<std::shared_ptr<ZLVCentralManager>> toTell;
    {
        auto& system = centralSystem();
        std::lock_guard lock(system.mutex);
        // Setting the same value again tells nobody. A real change is posted even while the
        // authorisation is denied, when state() reads unauthorized before and after.
        if (system.adapterState == state) {
            return;
        }
        system.adapterState = state;
        toTell = centralLiveManagersLocked(system);
    }
    for (const auto& manager : toTell) {
        manager->postStateUpdate();
    }
}

void ZLVCentralManager::setAuthorization(int64_t authorization) {
    std::vector<std::shared_ptr<ZLVCentralManager>> toTell;
    {
        auto& system = centralSystem();
        std::lock_guard lock(system.mutex);
        if (system.authorization == authorization) {
            return;
        }
        system.authorization = authorization;
        toTell = centralLiveManagersLocked(system);
    }
    for (const auto& manager : toTell) {
        manager->postStateUpdate();
    }
}

// Takes effect at the next creation that shows the prompt; a prompt already shown is not answered
// by it.
void ZLVCentralManager::setPromptAnswer(std::optional<int64_t> answer) {
    auto& system = centralSystem();
    std::lock_guard lock(system.mutex);
    system.promptAnswer = answer;
}

ZLVCentralManager::SystemCalls ZLVCentralManager::systemCalls() {
    auto& system = centralSystem();
    std::lock_guard lock(system.mutex);
    return system.calls;
}

// Posts no updates, so live managers see the restored values only when they next read them.
void ZLVCentralManager::resetSystem() {
    auto& system = centralSystem();
    std::lock_guard lock(system.mutex);
    system.adapterState = poweredOn;
    system.authorization = notDetermined;
    system.promptAnswer = allowedAlways;
    system.calls = {};
}
