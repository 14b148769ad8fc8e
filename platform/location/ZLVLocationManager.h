#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class ZLVLocationManager;

// What a location manager tells its delegate. Every operation has an empty default body, so a delegate
// implements only what it wants to hear; the platform's further events join here the same way.
class ZLVLocationManagerDelegate {
public:
    virtual ~ZLVLocationManagerDelegate() = default;
    // The application's location authorisation changed to `status` (a ZLVLocationManager::
    // AuthorizationStatus value, or whatever the system set). Called on the main thread.
    virtual void locationManagerDidChangeAuthorizationStatus(ZLVLocationManager& manager, int32_t status) {
        (void)manager;
        (void)status;
    }
};

// A stand-in for the platform's location manager, which Linux lacks. Nothing is measured: the system's
// side (the application's authorisation status, the location-services switch, what the user answers
// to a prompt) is one process-wide setting that a program or test sets, and every manager reads it.
//
// Authorisation: the status starts notDetermined with location services on. setAuthorizationStatus
// plays a change in the system settings: when the status differs, every live manager with a delegate
// hears locationManagerDidChangeAuthorizationStatus. A request (requestWhenInUseAuthorization,
// requestAlwaysAuthorization) shows the system's prompt only when the platform would:
// - when in use: while the status is notDetermined;
// - always: while the status is notDetermined, or once per process while it is authorizedWhenInUse
//   (the platform's one upgrade prompt).
// The prompt's answer is the one chosen for that kind of request (setRequestAnswer; by default what was
// asked for) and arrives later, never inside the request: it is posted to the installed main loop, which
// stores it and tells the delegates then, like any change. A request that shows no prompt changes
// nothing.
//
// Delegate calls run on the installed main loop's thread, posted (in test mode they arrive when the loop
// is pumped); without a main loop, changes and answers are stored and told at once on the calling
// thread. The delegate is held
// weakly: one that is gone is skipped. Managers are made through create() and held in shared pointers;
// a manager that ends hears nothing more, also of changes already on their way.
//
// Every call is recorded (calls(), systemCalls()) for tests to assert on. Safe from any thread.
class ZLVLocationManager : public std::enable_shared_from_this<ZLVLocationManager> {
public:
    // The platform's location authorisation status values.
    enum AuthorizationStatus : int32_t {
        notDetermined = 0,
        restricted = 1,
        denied = 2,
        authorizedAlways = 3,
        authorizedWhenInUse = 4,
    };

    enum class RequestKind { whenInUse, always };

    // What one manager was asked.
    struct Calls {
        size_t delegateSets = 0;
        size_t whenInUseRequests = 0;
        size_t alwaysRequests = 0;
        size_t authorizationCallbacks = 0; // delegate calls made
    };

    // What the process-wide side was asked.
    struct SystemCalls {
        size_t authorizationStatusReads = 0;
        size_t locationServicesReads = 0;
        size_t managersCreated = 0;
        size_t promptsShown = 0;
    };

    static std::shared_ptr<ZLVLocationManager> create();
    ~ZLVLocationManager();
    ZLVLocationManager(const ZLVLocationManager&) = delete;
    ZLVLocationManager& operator=(const ZLVLocationManager&) = delete;

    void setDelegate(std::weak_ptr<ZLVLocationManagerDelegate> delegate);
    std::shared_ptr<ZLVLocationManagerDelegate> delegate() const;

    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    Calls calls() const;

    // The class-level reads: the application's status now, and the system-wide switch.
    static int32_t authorizationStatus();
    static bool locationServicesEnabled();

    // The system's side, set by a program or test.
    // Any value is taken as it is (the platform may grow new ones); a change reaches the delegates.
    static void setAuthorizationStatus(int32_t status);
    // Changes no status and calls no delegate: an application learns it when it reads it again.
    static void setLocationServicesEnabled(bool enabled);
    // What the user answers to the prompt of `kind`; no answer leaves the prompt open (nothing arrives).
    static void setRequestAnswer(RequestKind kind, std::optional<int32_t> answer);
    static SystemCalls systemCalls();
    // Back to the first state: notDetermined, services on, answers as asked, no upgrade prompt shown,
    // system calls cleared. Managers alive stay registered.
    static void resetSystem();

private:
    ZLVLocationManager() = default;

    // Shows the prompt of `kind` if the platform would, and posts its answer.
    void request(RequestKind kind);
    // Tells the delegate about `status` on the main thread (posted).
    void postAuthorizationChange(int32_t status);
    // Tells the delegate about `status` now, on the calling thread.
    void deliverAuthorizationChange(int32_t status);

    mutable std::mutex _mutex; // guards both fields; never held while the delegate runs
    std::weak_ptr<ZLVLocationManagerDelegate> _delegate;
    Calls _calls;
};
