#pragma once

#include <memory>
#include <string>

class __ZLVNetworkCoordinator;
class ZLVReachability;

// Tells the engine's network coordinator whether the Internet can be reached, which the engine cannot
// observe itself: at start, and at every change the reachability monitor of the general Internet route
// announces on the default notification centre (on the main thread). Without the Internet the engine
// holds its queued packages; with it again they go out. The application does not talk to it; the
// library's entry starts it before the engine and stops it after.
//
// Idle after construction and after stop, observing after start. A second start while observing keeps
// one registration: each change is reported once. After stop the engine keeps the last value it was
// told. Every report waits for a short job on the engine coordinator's queue; the object holds no lock.
// Always held in a shared pointer: the observer holds it weakly.
class ZLVNetworkCoordinator : public std::enable_shared_from_this<ZLVNetworkCoordinator> {
public:
    // Over `coordinator`, with a new monitor; nothing is observed or reported yet. Empty for an empty
    // coordinator.
    static std::shared_ptr<ZLVNetworkCoordinator>
    initWithMultiplatformCoordinator(std::shared_ptr<__ZLVNetworkCoordinator> coordinator);
    // Stops observing.
    ~ZLVNetworkCoordinator();
    ZLVNetworkCoordinator(const ZLVNetworkCoordinator&) = delete;
    ZLVNetworkCoordinator& operator=(const ZLVNetworkCoordinator&) = delete;

    // Reports the availability now, then observes.
    void start();
    // Stops observing; reports nothing.
    void stop();

    // Observes the monitor's change notification and starts its notifier; the registration of an earlier
    // call is replaced, never doubled.
    void registerForInternetAvailabilityNotifications();
    // Removes every observation of this object and stops the monitor's notifier.
    void unregisterForInternetAvailabilityNotifictaions();
    // Reports the availability read afresh, whatever changed (Wi-Fi to mobile reports yes again).
    void handleNetworkReachabilityNotification();

    // The monitor's status now: yes for mobile (1) and Wi-Fi (2).
    bool isInternetAvailable() const;
    // Tells the engine coordinator; waits for its queue.
    void updateMultiplatformCoordinator(bool isInternetAvailable);

    // The monitor. Replacing it while observing leaves the old one observed until the next stop or start.
    std::shared_ptr<ZLVReachability> networkReachability() const { return _networkReachability; }
    void setNetworkReachability(std::shared_ptr<ZLVReachability> networkReachability);

    // The current status of a new monitor: "WiFi", "Mobile", "Not Reachable", or "Unknown Network".
    static std::string getNetworkStatusDescription();

private:
    explicit ZLVNetworkCoordinator(std::shared_ptr<__ZLVNetworkCoordinator> coordinator);

    const std::shared_ptr<__ZLVNetworkCoordinator> _coordinator;
    std::shared_ptr<ZLVReachability> _networkReachability;
    // The monitor whose notifier this object started; stopped by unregistering.
    std::shared_ptr<ZLVReachability> _observedReachability;
};
