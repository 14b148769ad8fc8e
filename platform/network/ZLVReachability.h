#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ZLVMainLoop;
class ZLVNotificationCenter;

// A network reachability monitor for the general Internet route. Nothing is probed: the status is one
// process-wide setting that a program or test sets (setStatus), 2 (Wi-Fi) until then, and every monitor
// reads it. While a monitor's notifier is started, each change of the status posts
// kChangedNotification on the main loop's thread, on the notification centre, with that monitor as the
// sender; the change is posted (never run inside setStatus), so in test mode it arrives when the loop
// is pumped. Without a main loop the notification is posted on the thread that set the status.
//
// Safe from any thread. A monitor that ends stops its notifier; a notification already on its way to
// the main thread is then dropped.
class ZLVReachability {
public:
    static constexpr const char* kChangedNotification = "ZLVReachabilityChangedNotification";

    enum Status : int32_t { notReachable = 0, reachableViaMobile = 1, reachableViaWiFi = 2 };

    // What a monitor was asked, for tests to assert on.
    struct Calls {
        size_t statusReads = 0;
        size_t notifierStarts = 0;
        size_t notifierStops = 0;
        size_t notificationsPosted = 0;
    };

    // `loop`: where change notifications are posted (by default the installed loop, looked up at each
    // change); `center`: where (by default the process-wide one).
    explicit ZLVReachability(std::shared_ptr<ZLVMainLoop> loop = nullptr,
                             ZLVNotificationCenter* center = nullptr);
    ~ZLVReachability();
    ZLVReachability(const ZLVReachability&) = delete;
    ZLVReachability& operator=(const ZLVReachability&) = delete;

    // The status now: 0, 1 or 2.
    Status currentStatus() const;
    // Starting twice or stopping a stopped notifier changes nothing.
    void startNotifier();
    void stopNotifier();
    bool isNotifying() const;
    Calls calls() const;

    // Sets the process-wide status. A value outside 0 to 2 means the status cannot be determined and is
    // taken as 0 (with a warning). A change notifies every started monitor; the same value again does not.
    static void setStatus(int32_t status);
    static Status status();

    // A monitor's state, shared with its notifications on their way (defined in the source file).
    struct Shared;

private:
    const std::shared_ptr<Shared> _shared;
};
