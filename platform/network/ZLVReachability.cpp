#include "platform/network/ZLVReachability.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/notifications/ZLVNotificationCenter.h"

#include <algorithm>
#include <mutex>
#include <vector>

// A monitor's state, shared with the notifications on their way to the main thread.
struct ZLVReachability::Shared {
    const ZLVReachability* monitor = nullptr; // the sender of its notifications
    std::shared_ptr<ZLVMainLoop> loop;
    ZLVNotificationCenter* center = nullptr;

    std::mutex mutex; // guards the two fields below
    bool notifying = false;
    Calls calls;
};

namespace {

// The process-wide status and the monitors whose notifier runs.
struct Network {
    std::mutex mutex; // guards both fields
    ZLVReachability::Status status = ZLVReachability::reachableViaWiFi;
    std::vector<std::weak_ptr<ZLVReachability::Shared>> started;
};

Network& network() {
    static Network instance;
    return instance;
}

} // namespace

ZLVReachability::ZLVReachability(std::shared_ptr<ZLVMainLoop> loop, ZLVNotificationCenter* center)
    : _shared(std::make_shared<Shared>()) {
    _shared->monitor = this;
    _shared->loop = std::move(loop);
    _shared->center = center ? center : &ZLVNotificationCenter::defaultCenter();
}

ZLVReachability::~ZLVReachability() {
    stopNotifier();
}

ZLVReachability::Status ZLVReachability::currentStatus() const {
    {
        std::lock_guard lock(_shared->mutex);
        ++_shared->calls.statusReads;
    }
    return status();
}

void ZLVReachability::startNotifier() {
    {
        std::lock_guard lock(_shared->mutex);
        ++_shared->calls.notifierStarts;
        if (_shared->notifying) {
            return;
        }
        _shared->notifying = true;
    }
    auto& state = network();
    std::lock_guard lock(state.mutex);
    state.started.push_back(_shared);
}

void ZLVReachability::stopNotifier() {
    {
        std::lock_guard lock(_shared->mutex);
        ++_shared->calls.notifierStops;
        _shared->notifying = false;
    }
    auto& state = network();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.started, [this](const std::weak_ptr<Shared>& started) {
        auto shared = started.lock();
        return !shared || shared == _shared;
    });
}

bool ZLVReachability::isNotifying() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->notifying;
}

ZLVReachability::Calls ZLVReachability::calls() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->calls;
}

ZLVReachability::Status ZLVReachability::status() {
    auto& state = network();
    std::lock_guard lock(state.mutex);
    return state.status;
}

void ZLVReachability::setStatus(int32_t status) {
    if (status < notReachable || status > reachableViaWiFi) {
        ZLV_LOG_WARNING("Unknown reachability status %d, taken as not reachable", status);
        status = notReachable;
    }
    std::vector<std::shared_ptr<Shared>> toNotify;
    {
        auto& state = network();
        std::lock_guard lock(state.mutex);
        if (state.status == static_cast<Status>(status)) {
            return;
        }
        state.status = static_cast<Status>(status);
        for (const auto& started : state.started) {
            if (auto shared = started.lock()) {
                toNotify.push_back(std::move(shared));
            }
        }
    }
    for (const auto& shared : toNotify) {
        // Held weakly on the way: a monitor that ends (or stops) meanwhile posts nothing.
        auto deliver = [weak = std::weak_ptr<Shared>(shared)] {
            auto monitor = weak.lock();
            if (!monitor) {
                return;
            }
            {
                std::lock_guard lock(monitor->mutex);
                if (!monitor->notifying) {
                    return;
                }
                ++monitor->calls.notificationsPosted;
            }
            monitor->center->post(kChangedNotification, monitor->monitor);
        };
        auto loop = shared->loop ? shared->loop : ZLVMainLoop::installed();
        if (loop) {
            loop->post(std::move(deliver));
        } else {
            deliver();
        }
    }
}
