/*
 * Turns reachability changes into a yes or no for the engine's coordinator. A start pushes the
 * current availability and then observes; each notification runs the same read and push again, so
 * the value comes from the monitor and not from the notification. Two monitor references are kept:
 * one that is read and may be replaced, and one whose notifier was started. Registration copies
 * the first into the second and unregistering clears it, so the stop reaches the same monitor as
 * the start.
 */
#include "api/managers/ZLVNetworkCoordinator.h"

#include <utility>

#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "platform/network/ZLVReachability.h"
#include "platform/notifications/ZLVNotificationCenter.h"

std::shared_ptr<ZLVNetworkCoordinator> ZLVNetworkCoordinator::initWithMultiplatformCoordinator(
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator) {
    if (!coordinator) {
        return nullptr;
    }
    // The constructor is private and std::make_shared could not call it, hence the plain new.
    // Shared ownership begins here, which weak_from_this() in the registration depends on.
    return std::shared_ptr<ZLVNetworkCoordinator>(new ZLVNetworkCoordinator(std::move(coordinator)));
}

ZLVNetworkCoordinator::ZLVNetworkCoordinator(std::shared_ptr<__ZLVNetworkCoordinator> coordinator)
    : _coordinator(std::move(coordinator)), _networkReachability(std::make_shared<ZLVReachability>()) {}

ZLVNetworkCoordinator::~ZLVNetworkCoordinator() {
    // The registration is keyed by this object's address, so it has to go before the memory can be
    // reused. The weak references have already expired here: a callback running now finds nothing
    // to lock.
    unregisterForInternetAvailabilityNotifictaions();
}

void ZLVNetworkCoordinator::start() {
    // Pushed before observing, so the engine has a value even when no change ever follows.
    updateMultiplatformCoordinator(isInternetAvailable());
    registerForInternetAvailabilityNotifications();
}

void ZLVNetworkCoordinator::stop() {
    unregisterForInternetAvailabilityNotifictaions();
}

void ZLVNetworkCoordinator::registerForInternetAvailabilityNotifications() {
    // A start after a registration that was never undone (a start without stop, a restart after a failed
    // library start) must not observe twice: every change would be reported twice.
    unregisterForInternetAvailabilityNotifictaions();
    if (!_networkReachability) {
        return;
    }
    // Kept apart from _networkReachability, which the setter may swap while this monitor's
    // notifier is running.
    _observedReachability = _networkReachability;
    ZLVNotificationCenter::defaultCenter().addObserver(this, ZLVReachability::kChangedNotification,
                                                       _observedReachability.get(),
                                                       [weak = weak_from_this()](const ZLVNotification&) {
                                                           // Locking keeps the object alive until the handler
                                                           // returns. A strong capture would let the stored
                                                           // callback hold the object, and the destructor that
                                                           // removes the registration would not run.
                                                           if (const auto self = weak.lock()) {
                                                               self->handleNetworkReachabilityNotification();
                                                           }
                                                       });
    _observedReachability->startNotifier();
}

void ZLVNetworkCoordinator::unregisterForInternetAvailabilityNotifictaions() {
    ZLVNotificationCenter::defaultCenter().removeObserver(this);
    // Empty before the first registration and after an unregistration, so a stop followed by
    // destruction stops the notifier once.
    if (_observedReachability) {
        _observedReachability->stopNotifier();
        _observedReachability.reset();
    }
}

void ZLVNetworkCoordinator::handleNetworkReachabilityNotification() {
    updateMultiplatformCoordinator(isInternetAvailable());
}

bool ZLVNetworkCoordinator::isInternetAvailable() const {
    // The setter accepts an empty pointer; without a monitor the answer is offline.
    if (!_networkReachability) {
        return false;
    }
    const auto status = _networkReachability->currentStatus();
    return status == ZLVReachability::reachableViaMobile || status == ZLVReachability::reachableViaWiFi;
}

void ZLVNetworkCoordinator::updateMultiplatformCoordinator(bool isInternetAvailable) {
    _coordinator->setHasInternet(isInternetAvailable);
}

void ZLVNetworkCoordinator::setNetworkReachability(std::shared_ptr<ZLVReachability> networkReachability) {
    _networkReachability = std::move(networkReachability);
}

std::string ZLVNetworkCoordinator::getNetworkStatusDescription() {
    switch (ZLVReachability().currentStatus()) {
    case ZLVReachability::notReachable:
        return "Not Reachable";
    case ZLVReachability::reachableViaMobile:
        return "Mobile";
    case ZLVReachability::reachableViaWiFi:
        return "WiFi";
    }
    // Reached for a status outside the three cases, since the switch has no default.
    return "Unknown Network";
}
