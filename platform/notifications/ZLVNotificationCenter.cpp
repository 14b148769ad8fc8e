/*
 * Matches posts against a flat list of registrations under one mutex, copies the matches out and
 * calls them once the lock is released. Each copy shares an atomic flag with the stored
 * registration, which is how a removal reaches a post already under way.
 */
#include "platform/notifications/ZLVNotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <utility>

ZLVNotificationCenter& ZLVNotificationCenter::defaultCenter() {
    static ZLVNotificationCenter center;
    return center;
}

void ZLVNotificationCenter::addObserver(const void* observer, const std::string& name, const void* sender,
                                        Handler handler) {
    std::lock_guard lock(_mutex);
    // Nothing is merged: an observer added twice for one name is called twice per post.
    _registrations.push_back(
        {observer, name, sender, std::move(handler), std::make_shared<std::atomic<bool>>(true)});
}

void ZLVNotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(_mutex);
    std::erase_if(_registrations, [observer](const Registration& registration) {
        if (registration.observer != observer) {
            return false;
        }
        // Cleared before the entry goes, since copies held by a running post outlive the erase.
        registration.active->store(false);
        return true;
    });
}

void ZLVNotificationCenter::post(const std::string& name, const void* sender) {
    std::vector<Registration> matching;
    {
        std::lock_guard lock(_mutex);
        // Counted once per post, even when no observer matches.
        ++_posts[name];
        for (const auto& registration : _registrations) {
            // A registration for one sender does not match a post whose sender is null; one with a
            // null sender matches both.
            if (registration.name == name &&
                (registration.sender == nullptr || registration.sender == sender)) {
                matching.push_back(registration);
            }
        }
    }
    const ZLVNotification notification{name, sender};
    for (const auto& registration : matching) {
        if (registration.active->load()) {
            registration.handler(notification);
        }
    }
}

size_t ZLVNotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count_if(_registrations.begin(), _registrations.end(),
                                             [&](const Registration& r) { return r.name == name; }));
}

size_t ZLVNotificationCenter::postCount(const std::string& name) const {
    std::lock_guard lock(_mutex);
    const auto found = _posts.find(name);
    return found == _posts.end() ? 0 : found->second;
}
