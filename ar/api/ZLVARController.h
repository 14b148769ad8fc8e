#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "api/managers/ZLVListenerWrapperSet.h"
#include "ar/api/ZLVARControllerDelegate.h"
#include "ar/api/ZLVARControllerInterface.h"
#include "ar/api/__ZLVARControllerListenerWrapper.h"
#include "platform/ar/ZLVReplayARSession.h"

class __ZLVARController;

// The application's side of augmented-reality navigation, over the engine's AR controller. The entry
// object makes one, with the engine root's controller, on systems from version 11.0 on; applications
// reach it through the entry object.
//
// It owns the platform's world-tracking session (ZLVReplayARSession, whose delegate it is), starts it
// with tracking reset and pauses it, and turns every frame into an engine camera pose for the engine
// controller, which relays it to the position manager (only normally tracked poses reach the AR
// coordinator) and to the delegates. It says whether AR is supported and ready, and holds the AR
// screen's configuration.
//
// Threads: the session and its frames, start and stop belong to the main thread. Delegates may be added
// and removed from any thread (ZLVListenerWrapperSet); wrappers of delegates the application released
// without removing them are pruned at each add, remove and frame, so a frame never visits them. The
// session and the configuration may be replaced from any thread (one mutex guards both references).
class ZLVARController : public ZLVARControllerInterface, public ZLVARSessionDelegate {
public:
    // A controller over `cpp`; empty for an empty engine controller. Not started; the default AR screen
    // configuration; a session of its own (no frames until the application gives one that has them).
    static std::shared_ptr<ZLVARController> initWithCpp(std::shared_ptr<__ZLVARController> cpp);
    ZLVARController(const ZLVARController&) = delete;
    ZLVARController& operator=(const ZLVARController&) = delete;

    // The engine controller this one forwards to.
    const std::shared_ptr<__ZLVARController>& cpp() const { return _cpp; }

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info).
    void addListener(const std::shared_ptr<ZLVARControllerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVARControllerDelegate>& listener) override;

    // Runs the session with world tracking (no plane detection) and tracking reset, so every start
    // begins a fresh AR space, and announces Started. While started, only warns.
    void start() override;
    // Pauses the session and announces Stopped, also when it was stopped already.
    void stop() override;
    bool isStarted() const { return _isStarted.load(); }

    bool isARReady() const override;
    // Exactly when the device's AR support state is "supported" (14).
    bool isARSupported() const override;

    // A replaced session does not get this controller as its delegate unless the application sets it.
    std::shared_ptr<ZLVReplayARSession> arSession() const override;
    void setArSession(std::shared_ptr<ZLVReplayARSession> session) override;
    std::shared_ptr<ZLVARUserInterfaceConfiguration> userInterfaceConfiguration() const override;
    void
    setUserInterfaceConfiguration(std::shared_ptr<ZLVARUserInterfaceConfiguration> configuration) override;

    // From the session, on the main thread: the frame as an engine pose, stamped with the wall-clock time
    // now (the frame's own timestamp is not used).
    void onARSessionFrame(const ZLVARSessionFrame& frame) override;

private:
    explicit ZLVARController(std::shared_ptr<__ZLVARController> cpp);

    const std::shared_ptr<__ZLVARController> _cpp;
    ZLVListenerWrapperSet<ZLVARControllerDelegate, __ZLVARControllerListenerWrapper> _listenerWrappers;
    std::atomic<bool> _isStarted{false};

    mutable std::mutex _propertiesMutex; // guards _arSession and _userInterfaceConfiguration
    std::shared_ptr<ZLVReplayARSession> _arSession;
    std::shared_ptr<ZLVARUserInterfaceConfiguration> _userInterfaceConfiguration;
};
