#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One notification: its name and the object that sent it (compared by address; may be null).
struct ZLVNotification {
    std::string name;
    const void* sender = nullptr;
};

// The platform's notification centre: observers register for a notification name and, optionally, one
// sender; a post calls every matching observer synchronously on the posting thread, in the order they
// registered. Observers are keyed by an address of the caller's choosing (usually the observing object),
// so one call removes all of an observer's registrations.
//
// Any thread may add, remove and post. Observers run outside the centre's lock: they may add, remove
// and post themselves. An observer removed while a post is under way is not called by it afterwards,
// and one added during a post first hears the next one.
class ZLVNotificationCenter {
public:
    using Handler = std::function<void(const ZLVNotification& notification)>;

    // The process-wide centre.
    static ZLVNotificationCenter& defaultCenter();

    // `handler` hears posts named `name` from `sender`, or from any sender when `sender` is null.
    void addObserver(const void* observer, const std::string& name, const void* sender, Handler handler);
    // Removes every registration of `observer`, for every name; an unknown observer is ignored.
    void removeObserver(const void* observer);
    void post(const std::string& name, const void* sender = nullptr);

    // Registrations of `name` (with any sender), for tests and checks.
    size_t observerCount(const std::string& name) const;
    // Posts of `name` since the centre was made.
    size_t postCount(const std::string& name) const;

private:
    struct Registration {
        const void* observer;
        std::string name;
        const void* sender;
        Handler handler;
        // Cleared on removal, so that a post holding a copy skips it.
        std::shared_ptr<std::atomic<bool>> active;
    };

    mutable std::mutex _mutex; // guards both fields; never held while an observer runs
    std::vector<Registration> _registrations;
    std::map<std::string, size_t> _posts;
};
