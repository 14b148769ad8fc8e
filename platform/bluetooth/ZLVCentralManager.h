#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class ZLVCentralManager;
class __ZLVDispatchQueue;

// What a Bluetooth central manager tells its delegate.
class ZLVCentralManagerDelegate {
public:
    virtual ~ZLVCentralManagerDelegate() = default;
    // The manager's state (or the application's Bluetooth authorisation) may have changed: read them from
    // `central`. First soon after creation, then after every change.
    virtual void centralManagerDidUpdateState(ZLVCentralManager& central) = 0;
};

// A stand-in for the platform's Bluetooth central manager, which Linux lacks. Nothing is scanned: the
// system's side (the adapter state, the application's Bluetooth authorisation, what the user answers to
// the prompt) is one process-wide setting that a program or test sets, and every manager reads it.
//
// Creating a manager is what makes the system ask the user: when the authorisation is notDetermined at
// creation, the prompt is shown and its chosen answer (setPromptAnswer; allowedAlways by default) becomes
// the authorisation at once. A manager's state is the adapter state, except unauthorized (3) while the
// authorisation is restricted or denied, as the platform reports it.
//
// The platform offers the authorisation of a manager from system version 13.0 and the class-level one
// (readable without a manager) from 13.1; the stand-in answers both on any version and counts the reads,
// so tests can check that a caller asks only where the platform would answer.
//
// Delegate calls: one soon after creation, then one after each change of the adapter state or of the
// authorisation, each posted to the manager's queue: the one given at creation, else the installed main
// loop (in test mode they arrive when the loop is pumped); without either, run at once on the thread
// that made the change (creation's first call included). The delegate is held weakly and may be
// replaced; a manager that ends hears nothing more. Every call is recorded for tests. Safe from any thread.
class ZLVCentralManager : public std::enable_shared_from_this<ZLVCentralManager> {
public:
    // The platform's manager states.
    enum State : int64_t {
        unknown = 0,
        resetting = 1,
        unsupported = 2,
        unauthorized = 3,
        poweredOff = 4,
        poweredOn = 5,
    };

    // The platform's Bluetooth authorisation values.
    enum Authorization : int64_t {
        notDetermined = 0,
        restricted = 1,
        denied = 2,
        allowedAlways = 3,
    };

    // The creation options the platform reads.
    struct Options {
        bool showPowerAlert = true; // the system offers to turn Bluetooth on when it is off
    };

    // What one manager was asked.
    struct Calls {
        size_t stateReads = 0;
        size_t authorizationReads = 0;
        size_t stateUpdates = 0; // delegate calls made
    };

    // What the process-wide side was asked.
    struct SystemCalls {
        size_t managersCreated = 0;
        size_t promptsShown = 0;
        size_t classAuthorizationReads = 0;
    };

    // `queue`: where delegate calls run (none: the main loop).
    static std::shared_ptr<ZLVCentralManager> create(std::weak_ptr<ZLVCentralManagerDelegate> delegate,
                                                     std::shared_ptr<__ZLVDispatchQueue> queue,
                                                     Options options);
    ~ZLVCentralManager();
    ZLVCentralManager(const ZLVCentralManager&) = delete;
    ZLVCentralManager& operator=(const ZLVCentralManager&) = delete;

    int64_t state() const;
    int64_t authorization() const;
    Options options() const { return _options; }
    std::shared_ptr<ZLVCentralManagerDelegate> delegate() const;
    // Replaces the delegate (none: nobody hears); later calls, those already posted included, go to the
    // new one.
    void setDelegate(std::weak_ptr<ZLVCentralManagerDelegate> delegate);
    Calls calls() const;

    // The class-level authorisation.
    static int64_t classAuthorization();

    // The system's side, set by a program or test. Any value is taken as it is; a change reaches every
    // manager's delegate.
    static void setAdapterState(int64_t state);
    static void setAuthorization(int64_t authorization);
    // What the user answers to the prompt; no answer leaves the authorisation notDetermined.
    static void setPromptAnswer(std::optional<int64_t> answer);
    static SystemCalls systemCalls();
    // Back to the first state: adapter poweredOn, authorisation notDetermined, prompt answered
    // allowedAlways, system calls cleared. Managers alive stay registered.
    static void resetSystem();

private:
    ZLVCentralManager(std::weak_ptr<ZLVCentralManagerDelegate> delegate,
                      std::shared_ptr<__ZLVDispatchQueue> queue, Options options);

    // Posts one delegate call to the manager's queue.
    void postStateUpdate();

    const std::shared_ptr<__ZLVDispatchQueue> _queue;
    const Options _options;

    mutable std::mutex _mutex; // guards _delegate and _calls; never held while the delegate runs
    std::weak_ptr<ZLVCentralManagerDelegate> _delegate;
    mutable Calls _calls;
};
