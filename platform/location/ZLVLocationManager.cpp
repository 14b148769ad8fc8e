#include "platform/location/ZLVLocationManager.h"

#include "platform/mainloop/ZLVMainLoop.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The system's side, shared by every manager.
struct LocationSystem {
    std::mutex mutex; // guards every field
    int32_t status = ZLVLocationManager::notDetermined;
    bool servicesEnabled = true;
    std::optional<int32_t> whenInUseAnswer = ZLVLocationManager::authorizedWhenInUse;
    std::optional<int32_t> alwaysAnswer = ZLVLocationManager::authorizedAlways;
    bool upgradePromptShown = false;
    ZLVLocationManager::SystemCalls calls;
    std::vector<std::weak_ptr<ZLVLocationManager>> managers;
};

LocationSystem& locationSystem() {
    static LocationSystem instance;
    return instance;
}

// Runs `task` on the main loop's thread, posted; at once when no loop is installed.
void locationPostToMain(std::function<void()> task) {
    if (auto loop = ZLVMainLoop::installed()) {
        loop->post(std::move(task));
    } else {
        task();
    }
}

// Stores `status`; the live managers to tell when it changed, else none. System mutex held by caller.
std::vector<std::shared_ptr<ZLVLocationManager>> locationStoreStatusLocked(LocationSystem& system,
                                                                           int32_t status) {
    std::vector<std::shared_ptr<ZLVLocationManager>> toTell;
    if (system.status == status) {
        return toTell;
    }
    system.status = status;
    for (const auto& weak : system.managers) {
        if (auto manager = weak.lock()) {
            toTell.push_back(std::move(manager));
        }
    }
    return toTell;
}

} // namespace

std::shared_ptr<ZLVLocationManager> ZLVLocationManager::create() {
    std::shared_ptr<ZLVLocationManager> manager(new ZLVLocationManager());
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    ++system.calls.managersCreated;
    std::erase_if(system.managers, [](const auto& weak) { return weak.expired(); });
    system.managers.push_back(manager);
    return manager;
}

ZLVLocationManager::~ZLVLocationManager() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    std::erase_if(system.managers, [](const auto& weak) { return weak.expired(); });
}

void ZLVLocationManager::setDelegate(std::weak_ptr<ZLVLocationManagerDelegate> delegate) {
    std::lock_guard lock(_mutex);
    _delegate = std::move(delegate);
    ++_calls.delegateSets;
}

std::shared_ptr<ZLVLocationManagerDelegate> ZLVLocationManager::delegate() const {
    std::lock_guard lock(_mutex);
    return _delegate.lock();
}

void ZLVLocationManager::requestWhenInUseAuthorization() {
    {
        std::lock_guard lock(_mutex);
        ++_calls.whenInUseRequests;
    }
    request(RequestKind::whenInUse);
}

void ZLVLocationManager::requestAlwaysAuthorization() {
    {
        std::lock_guard lock(_mutex);
        ++_calls.alwaysRequests;
    }
    request(RequestKind::always);
}

ZLVLocationManager::Calls ZLVLocationManager::calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

void ZLVLocationManager::request(RequestKind kind) {
    std::optional<int32_t> answer;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        bool prompts = system.status == notDetermined;
        if (kind == RequestKind::always && system.status == authorizedWhenInUse &&
            !system.upgradePromptShown) {
            prompts = true;
            system.upgradePromptShown = true;
        }
        if (!prompts) {
            return;
        }
        ++system.calls.promptsShown;
        answer = kind == RequestKind::always ? system.alwaysAnswer : system.whenInUseAnswer;
    }
    if (!answer) {
        return; // the prompt stays open
    }
    // The user's answer comes back later, on the main thread, and reaches every manager from there.
    locationPostToMain([status = *answer] {
        std::vector<std::shared_ptr<ZLVLocationManager>> toTell;
        {
            auto& system = locationSystem();
            std::lock_guard lock(system.mutex);
            toTell = locationStoreStatusLocked(system, status);
        }
        for (const auto& manager : toTell) {
            manager->deliverAuthorizationChange(status);
        }
    });
}

void ZLVLocationManager::postAuthorizationChange(int32_t status) {
    locationPostToMain([weak = weak_from_this(), status] {
        if (const auto manager = weak.lock()) {
            manager->deliverAuthorizationChange(status);
        }
    });
}

void ZLVLocationManager::deliverAuthorizationChange(int32_t status) {
    const auto delegate = this->delegate();
    if (!delegate) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        ++_calls.authorizationCallbacks;
    }
    delegate->locationManagerDidChangeAuthorizationStatus(*this, status);
}

int32_t ZLVLocationManager::authorizationStatus() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    ++system.calls.authorizationStatusReads;
    return system.status;
}

bool ZLVLocationManager::locationServicesEnabled() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    ++system.calls.locationServicesReads;
    return system.servicesEnabled;
}

void ZLVLocationManager::setAuthorizationStatus(int32_t status) {
    std::vector<std::shared_ptr<ZLVLocationManager>> toTell;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        toTell = locationStoreStatusLocked(system, status);
    }
    for (const auto& manager : toTell) {
        manager->postAuthorizationChange(status);
    }
}

void ZLVLocationManager::setLocationServicesEnabled(bool enabled) {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    system.servicesEnabled = enabled;
}

void ZLVLocationManager::setRequestAnswer(RequestKind kind, std::optional<int32_t> answer) {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    (kind == RequestKind::always ? system.alwaysAnswer : system.whenInUseAnswer) = answer;
}

ZLVLocationManager::SystemCalls ZLVLocationManager::systemCalls() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    return system.calls;
}

void ZLVLocationManager::resetSystem() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    system.status = notDetermined;
    system.servicesEnabled = true;
    system.whenInUseAnswer = authorizedWhenInUse;
    system.alwaysAnswer = authorizedAlways;
    system.upgradePromptShown = false;
    system.calls = {};
}
