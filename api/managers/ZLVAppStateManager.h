#pragma once

#include <memory>

#include "api/ZLVAppStateManagerDelegate.h"
#include "api/managers/ZLVAppStateManagerInterface.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/__ZLVAppStateManagerListenerWrapper.h"

class __ZLVAppStateManager;

// Feeds the engine's app-state manager with the application's life-cycle events and lets delegates learn
// the state the engine derives from them. From its creation until its end it observes the four
// life-cycle notifications on the default notification centre (ZLVApplicationNotifications), whether or
// not the library runs; its creation itself reports "did become active", so the state is foreground as
// soon as the engine has handled it.
//
// Each handler only posts the event to the engine manager's queue and returns; getApplicationState
// waits for that queue. Delegates are held weakly, each through one wrapper (ZLVListenerWrapperSet), and
// hear of each change once, on "ZLVGlobalDispatchQueue". Always held in a shared pointer: the observers
// hold the facade weakly, so a notification posted while it ends reaches nothing.
class ZLVAppStateManager : public ZLVAppStateManagerInterface,
                           public std::enable_shared_from_this<ZLVAppStateManager> {
public:
    // A facade over `cpp`, observing; empty for an empty manager.
    static std::shared_ptr<ZLVAppStateManager> initWithCpp(std::shared_ptr<__ZLVAppStateManager> cpp);
    // Stops observing.
    ~ZLVAppStateManager() override;
    ZLVAppStateManager(const ZLVAppStateManager&) = delete;
    ZLVAppStateManager& operator=(const ZLVAppStateManager&) = delete;

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener) override;
    // The engine's state, converted.
    ZLVAppState getApplicationState() const override;

    // Observes the four notifications (again: a second call replaces the first registrations, it never
    // adds to them), or none.
    void registerToAppStateNotifications();
    void unregisterFromAppStateNotifications();

    // The observers' targets: each reports its event to the engine.
    void handleAppDidBecomeActive();
    void handleAppDidEnterBackground();
    void handleAppWillResignActive();
    void handleAppWillEnterForeground();

private:
    explicit ZLVAppStateManager(std::shared_ptr<__ZLVAppStateManager> cpp);

    const std::shared_ptr<__ZLVAppStateManager> _cpp;
    ZLVListenerWrapperSet<ZLVAppStateManagerDelegate, __ZLVAppStateManagerListenerWrapper> _listenerWrappers;
};
