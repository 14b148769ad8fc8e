#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/location/ZLVBeacon.h"
#include "platform/location/ZLVBeaconRegion.h"
#include "platform/location/ZLVHeading.h"
#include "platform/location/ZLVLocationFix.h"
#include "platform/location/ZLVRangingBatch.h"
#include "platform/location/ZLVRegion.h"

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
    // New fixes, oldest first.
    virtual void locationManagerDidUpdateLocations(ZLVLocationManager& manager,
                                                   const std::vector<ZLVLocationFix>& locations) {
        (void)manager;
        (void)locations;
    }
    virtual void locationManagerDidUpdateHeading(ZLVLocationManager& manager, const ZLVHeading& heading) {
        (void)manager;
        (void)heading;
    }
    // One round of ranging `region`: the beacons of its UUID heard, possibly none.
    virtual void locationManagerDidRangeBeacons(ZLVLocationManager& manager,
                                                const std::vector<ZLVBeacon>& beacons,
                                                const ZLVBeaconRegion& region) {
        (void)manager;
        (void)beacons;
        (void)region;
    }
    // `state` is a ZLVLocationManager::RegionState value.
    virtual void locationManagerDidDetermineState(ZLVLocationManager& manager, int32_t state,
                                                  const ZLVRegion& region) {
        (void)manager;
        (void)state;
        (void)region;
    }
    virtual void locationManagerDidEnterRegion(ZLVLocationManager& manager, const ZLVRegion& region) {
        (void)manager;
        (void)region;
    }
    virtual void locationManagerDidExitRegion(ZLVLocationManager& manager, const ZLVRegion& region) {
        (void)manager;
        (void)region;
    }
    virtual void locationManagerDidStartMonitoringForRegion(ZLVLocationManager& manager,
                                                            const ZLVRegion& region) {
        (void)manager;
        (void)region;
    }
};

// A stand-in for the platform's location manager, which Linux lacks. Nothing is measured: the system's
// side (the application's authorisation status, the location-services switch, what the user answers
// to a prompt, the regions the application monitors and ranges, the state of each region, the beacons
// ranging hears) is process-wide, set by a program or test, and every manager reads it.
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
// Updates: location updates, significant-change monitoring and heading updates are switches of each
// manager; its settings (distance filter, desired accuracy, activity type, the two background switches)
// are stored as given. A program or test plays the platform's readings with reportLocations and
// reportHeading: they reach the managers whose updates of that kind are on.
//
// Regions: as on the platform, the monitored and the ranged regions belong to the application, not to
// one manager: every manager sees, starts and stops the same two sets, whose members are told apart by
// kind and identifier (ZLVRegion). Starting to monitor a region tells that manager's delegate
// locationManagerDidStartMonitoringForRegion; requestStateForRegion answers it with
// locationManagerDidDetermineState and the state set for that identifier (setRegionState; unknown
// until set). reportRegionEntry, reportRegionExit and reportRegionState play a crossing or a state that
// the system determined; they reach every manager with a delegate, as the platform's region events do.
//
// Ranging: while at least one beacon region is ranged, the batches set with setRangingBatches play
// through a ZLVPacedReplay paced by the installed main loop's pacer (so on a ManualClock in tests),
// from the first batch when ranging starts; stopping the last ranged region stops the replay. Each batch
// reaches, on the main thread, every manager with a delegate as one locationManagerDidRangeBeacons per
// ranged region, with the batch's beacons of that region's UUID (possibly none). Without an installed
// main loop or without batches, nothing is played. reportRangedBeacons plays one round by hand.
//
// Delegate calls run on the installed main loop's thread, posted (in test mode they arrive when the loop
// is pumped); without a main loop, changes and answers are stored and told at once on the calling
// thread. The delegate is held
// weakly: one that is gone is skipped. Managers are made through create() and held in shared pointers;
// a manager that ends hears nothing more, also of changes already on their way.
//
// Every call is recorded (calls(), journal(), systemCalls()) for tests to assert on. Safe from any
// thread.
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

    // The platform's region states.
    enum RegionState : int32_t {
        regionStateUnknown = 0,
        regionStateInside = 1,
        regionStateOutside = 2,
    };

    // The platform's activity types.
    enum ActivityType : int64_t {
        activityTypeOther = 1,
        activityTypeAutomotiveNavigation = 2,
        activityTypeFitness = 3,
        activityTypeOtherNavigation = 4,
        activityTypeAirborne = 5,
    };

    // The platform's desired-accuracy values, in metres; the two "best" ones are markers below zero.
    static constexpr double kLocationAccuracyBestForNavigation = -2;
    static constexpr double kLocationAccuracyBest = -1;
    static constexpr double kLocationAccuracyNearestTenMeters = 10;
    static constexpr double kLocationAccuracyHundredMeters = 100;
    static constexpr double kLocationAccuracyKilometer = 1000;
    static constexpr double kLocationAccuracyThreeKilometers = 3000;
    // The distance filter that lets every update through.
    static constexpr double kDistanceFilterNone = -1;

    enum class RequestKind { whenInUse, always };

    // What one manager was asked.
    struct Calls {
        size_t delegateSets = 0;
        size_t whenInUseRequests = 0;
        size_t alwaysRequests = 0;
        size_t authorizationCallbacks = 0; // delegate calls made
        size_t startUpdatingLocation = 0;
        size_t stopUpdatingLocation = 0;
        size_t startSignificantChanges = 0;
        size_t stopSignificantChanges = 0;
        size_t startUpdatingHeading = 0;
        size_t stopUpdatingHeading = 0;
        size_t startMonitoring = 0;
        size_t stopMonitoring = 0;
        size_t stateRequests = 0;
        size_t startRanging = 0;
        size_t stopRanging = 0;
    };

    // What the process-wide side was asked.
    struct SystemCalls {
        size_t authorizationStatusReads = 0;
        size_t locationServicesReads = 0;
        size_t managersCreated = 0;
        size_t promptsShown = 0;
        size_t rangingReplaysStarted = 0;
        size_t rangingReplaysStopped = 0;
    };

    static std::shared_ptr<ZLVLocationManager> create();
    ~ZLVLocationManager();
    ZLVLocationManager(const ZLVLocationManager&) = delete;
    ZLVLocationManager& operator=(const ZLVLocationManager&) = delete;

    void setDelegate(std::weak_ptr<ZLVLocationManagerDelegate> delegate);
    std::shared_ptr<ZLVLocationManagerDelegate> delegate() const;

    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();

    // Settings, stored as given. Defaults as the platform's: no filter, best accuracy, other, background
    // updates off, automatic pauses on.
    void setDistanceFilter(double metres);
    double distanceFilter() const;
    void setDesiredAccuracy(double metres);
    double desiredAccuracy() const;
    void setActivityType(int64_t type);
    int64_t activityType() const;
    void setAllowsBackgroundLocationUpdates(bool allows);
    bool allowsBackgroundLocationUpdates() const;
    void setPausesLocationUpdatesAutomatically(bool pauses);
    bool pausesLocationUpdatesAutomatically() const;

    void startUpdatingLocation();
    void stopUpdatingLocation();
    void startMonitoringSignificantLocationChanges();
    void stopMonitoringSignificantLocationChanges();
    void startUpdatingHeading();
    void stopUpdatingHeading();
    bool isUpdatingLocation() const;
    bool isMonitoringSignificantLocationChanges() const;
    bool isUpdatingHeading() const;

    // A region already monitored (same kind and identifier) is replaced by the new one.
    void startMonitoringForRegion(const ZLVRegion& region);
    void stopMonitoringForRegion(const ZLVRegion& region);
    void requestStateForRegion(const ZLVRegion& region);
    void startRangingBeaconsInRegion(const ZLVBeaconRegion& region);
    void stopRangingBeaconsInRegion(const ZLVBeaconRegion& region);
    // The application's monitored and ranged regions, whichever manager started them.
    std::unordered_set<ZLVRegion> monitoredRegions() const;
    std::unordered_set<ZLVRegion> rangedRegions() const;

    Calls calls() const;
    // Every call that changes what the platform does, in order: "startUpdatingLocation",
    // "startMonitoringForRegion <identifier>", "setDistanceFilter 5", ...
    std::vector<std::string> journal() const;

    // The platform's readings, played by a program or test; posted to the main thread like the
    // platform's own. Fixes reach managers that update locations or monitor significant changes;
    // headings, managers that update the heading.
    void reportLocations(const std::vector<ZLVLocationFix>& locations);
    void reportHeading(const ZLVHeading& heading);
    // One round of ranging `region` heard `beacons`, told to this manager's delegate.
    void reportRangedBeacons(const std::vector<ZLVBeacon>& beacons, const ZLVBeaconRegion& region);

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
    // The state requestStateForRegion answers for regions named `identifier` (a RegionState value).
    static void setRegionState(const std::string& identifier, int32_t state);
    // The region crossings and states the system determined, told to every manager with a delegate.
    static void reportRegionEntry(const ZLVRegion& region);
    static void reportRegionExit(const ZLVRegion& region);
    static void reportRegionState(const ZLVRegion& region, int32_t state);
    // What ranging hears from the next time it starts: the batches, in time order (THE TIMES MUST NOT
    // DECREASE). A replay already playing keeps its batches.
    static void setRangingBatches(std::vector<ZLVRangingBatch> batches);
    // Whether a ranging replay plays now, and how many of its batches it handed to the main loop.
    static bool isRangingReplayRunning();
    // Waits until the playing replay has handed `count` batches to the main loop since it started (true),
    // or `timeout` passes (false): lets a test know a batch is queued before it pumps the loop.
    static bool waitForRangingBatches(size_t count, std::chrono::milliseconds timeout);
    static SystemCalls systemCalls();
    // Back to the first state: notDetermined, services on, answers as asked, no upgrade prompt shown, no
    // region monitored or ranged (the replay stopped), region states unknown, no batches, system calls
    // cleared. Managers alive stay registered.
    static void resetSystem();

private:
    ZLVLocationManager() = default;

    // Shows the prompt of `kind` if the platform would, and posts its answer.
    void request(RequestKind kind);
    // Tells the delegate about `status` on the main thread (posted).
    void postAuthorizationChange(int32_t status);
    // Tells the delegate about `status` now, on the calling thread.
    void deliverAuthorizationChange(int32_t status);
    // Counts and journals one call.
    void record(size_t Calls::*counter, std::string entry);
    // Runs `call` with this manager's delegate on the main thread (posted), if both are still there.
    void postToDelegate(std::function<void(ZLVLocationManager&, ZLVLocationManagerDelegate&)> call);

    mutable std::mutex _mutex; // guards every field below; never held while the delegate runs
    std::weak_ptr<ZLVLocationManagerDelegate> _delegate;
    Calls _calls;
    std::vector<std::string> _journal;
    double _distanceFilter = kDistanceFilterNone;
    double _desiredAccuracy = kLocationAccuracyBest;
    int64_t _activityType = activityTypeOther;
    bool _allowsBackgroundLocationUpdates = false;
    bool _pausesLocationUpdatesAutomatically = true;
    bool _updatingLocation = false;
    bool _monitoringSignificantChanges = false;
    bool _updatingHeading = false;
};
