#include "platform/location/ZLVLocationManager.h"

#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/replay/ZLVPacedReplay.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// How far the playing ranging replay got: batches handed to the main loop since it started.
struct LocationRangingFeed {
    std::mutex mutex; // guards `handed`
    std::condition_variable changed;
    size_t handed = 0;
};

// The system's side, shared by every manager.
struct LocationSystem {
    std::mutex mutex; // guards every field
    int32_t status = ZLVLocationManager::notDetermined;
    bool servicesEnabled = true;
    std::optional<int32_t> whenInUseAnswer = ZLVLocationManager::authorizedWhenInUse;
    std::optional<int32_t> alwaysAnswer = ZLVLocationManager::authorizedAlways;
    bool upgradePromptShown = false;
    ZLVLocationManager::SystemCalls calls;
    std::vector<std::weak_ptr<ZLVLocationManager>> managers;
    std::unordered_set<ZLVRegion> monitored;
    std::unordered_set<ZLVRegion> ranged;
    std::map<std::string, int32_t> regionStates;
    std::shared_ptr<const std::vector<ZLVRangingBatch>> batches;
    // Present while a beacon region is ranged and there is something to play. Its thread never takes
    // `mutex`: it only posts to the main loop and counts in `feed`, so stopping it under `mutex` is safe;
    // it is still stopped outside, as the one who stops may be the main thread.
    std::unique_ptr<ZLVPacedReplay> replay;
    std::shared_ptr<LocationRangingFeed> feed;
};

LocationSystem& locationSystem() {
    static LocationSystem instance;
    return instance;
}

// Runs `task` on the main loop's thread, posted; at once when no loop is installed.
void locationPostToMain(std::function<void()> task) {
    if (auto loop = ZLVMainLoop::installed()) {
        loop->post(std::move(task));
    } else {
        task();
    }
}

// Stores `status`; the live managers to tell when it changed, else none. System mutex held by caller.
std::vector<std::shared_ptr<ZLVLocationManager>> locationStoreStatusLocked(LocationSystem& system,
                                                                           int32_t status) {
    std::vector<std::shared_ptr<ZLVLocationManager>> toTell;
    if (system.status == status) {
        return toTell;
    }
    system.status = status;
    for (const auto& weak : system.managers) {
        if (auto manager = weak.lock()) {
            toTell.push_back(std::move(manager));
        }
    }
    return toTell;
}

// The live managers. System mutex held by caller.
std::vector<std::shared_ptr<ZLVLocationManager>> locationLiveManagersLocked(const LocationSystem& system) {
    std::vector<std::shared_ptr<ZLVLocationManager>> live;
    for (const auto& weak : system.managers) {
        if (auto manager = weak.lock()) {
            live.push_back(std::move(manager));
        }
    }
    return live;
}

// Tells every manager with a delegate about batch `index` of `batches`, one call per ranged beacon
// region with that region's beacons. On the main thread.
void locationDeliverRangingBatch(const std::shared_ptr<const std::vector<ZLVRangingBatch>>& batches,
                                 size_t index) {
    std::vector<std::shared_ptr<ZLVLocationManager>> managers;
    std::vector<ZLVBeaconRegion> regions;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        managers = locationLiveManagersLocked(system);
        for (const ZLVRegion& region : system.ranged) {
            if (const auto* beaconRegion = region.beacon()) {
                regions.push_back(*beaconRegion);
            }
        }
    }
    const ZLVRangingBatch& batch = (*batches)[index];
    for (const ZLVBeaconRegion& region : regions) {
        std::vector<ZLVBeacon> heard;
        for (const ZLVBeacon& beacon : batch.beacons) {
            if (beacon.proximityUUID == region.proximityUUID) {
                heard.push_back(beacon);
            }
        }
        for (const auto& manager : managers) {
            if (const auto delegate = manager->delegate()) {
                delegate->locationManagerDidRangeBeacons(*manager, heard, region);
            }
        }
    }
}

// Starts the ranging replay when a beacon region is ranged and there is something to play, with the
// main loop's pacer. System mutex held by caller.
void locationStartRangingReplayLocked(LocationSystem& system) {
    if (system.replay || system.ranged.empty() || !system.batches || system.batches->empty()) {
        return;
    }
    const auto loop = ZLVMainLoop::installed();
    if (!loop) {
        return;
    }
    std::vector<double> times;
    for (const ZLVRangingBatch& batch : *system.batches) {
        times.push_back(batch.seconds);
    }
    auto feed = std::make_shared<LocationRangingFeed>();
    system.feed = feed;
    system.replay = std::make_unique<ZLVPacedReplay>(
        std::move(times),
        [batches = system.batches, feed](size_t index) {
            // Only posts: the replay's thread touches neither the system's mutex nor any manager.
            if (const auto mainLoop = ZLVMainLoop::installed()) {
                mainLoop->post([batches, index] { locationDeliverRangingBatch(batches, index); });
            }
            {
                std::lock_guard feedLock(feed->mutex);
                ++feed->handed;
            }
            feed->changed.notify_all();
        },
        loop->makeReplayPacer());
    ++system.calls.rangingReplaysStarted;
    system.replay->start();
}

// The replay to stop once no beacon region is ranged any more, taken out of the system. System mutex
// held by caller.
std::unique_ptr<ZLVPacedReplay> locationTakeIdleRangingReplayLocked(LocationSystem& system) {
    if (!system.replay || !system.ranged.empty()) {
        return nullptr;
    }
    ++system.calls.rangingReplaysStopped;
    return std::move(system.replay);
}

// Numbers as the journal writes them: "5", "-1", "1e+06".
std::string locationNumberText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

std::shared_ptr<ZLVLocationManager> ZLVLocationManager::create() {
    std::shared_ptr<ZLVLocationManager> manager(new ZLVLocationManager());
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    ++system.calls.managersCreated;
    std::erase_if(system.managers, [](const auto& weak) { return weak.expired(); });
    system.managers.push_back(manager);
    return manager;
}

ZLVLocationManager::~ZLVLocationManager() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    std::erase_if(system.managers, [](const auto& weak) { return weak.expired(); });
}

void ZLVLocationManager::setDelegate(std::weak_ptr<ZLVLocationManagerDelegate> delegate) {
    std::lock_guard lock(_mutex);
    _delegate = std::move(delegate);
    ++_calls.delegateSets;
}

std::shared_ptr<ZLVLocationManagerDelegate> ZLVLocationManager::delegate() const {
    std::lock_guard lock(_mutex);
    return _delegate.lock();
}

void ZLVLocationManager::requestWhenInUseAuthorization() {
    {
        std::lock_guard lock(_mutex);
        ++_calls.whenInUseRequests;
    }
    request(RequestKind::whenInUse);
}

void ZLVLocationManager::requestAlwaysAuthorization() {
    {
        std::lock_guard lock(_mutex);
        ++_calls.alwaysRequests;
    }
    request(RequestKind::always);
}

ZLVLocationManager::Calls ZLVLocationManager::calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

void ZLVLocationManager::request(RequestKind kind) {
    std::optional<int32_t> answer;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        bool prompts = system.status == notDetermined;
        if (kind == RequestKind::always && system.status == authorizedWhenInUse &&
            !system.upgradePromptShown) {
            prompts = true;
            system.upgradePromptShown = true;
        }
        if (!prompts) {
            return;
        }
        ++system.calls.promptsShown;
        answer = kind == RequestKind::always ? system.alwaysAnswer : system.whenInUseAnswer;
    }
    if (!answer) {
        return; // the prompt stays open
    }
    // The user's answer comes back later, on the main thread, and reaches every manager from there.
    locationPostToMain([status = *answer] {
        std::vector<std::shared_ptr<ZLVLocationManager>> toTell;
        {
            auto& system = locationSystem();
            std::lock_guard lock(system.mutex);
            toTell = locationStoreStatusLocked(system, status);
        }
        for (const auto& manager : toTell) {
            manager->deliverAuthorizationChange(status);
        }
    });
}

void ZLVLocationManager::postAuthorizationChange(int32_t status) {
    locationPostToMain([weak = weak_from_this(), status] {
        if (const auto manager = weak.lock()) {
            manager->deliverAuthorizationChange(status);
        }
    });
}

void ZLVLocationManager::deliverAuthorizationChange(int32_t status) {
    const auto delegate = this->delegate();
    if (!delegate) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        ++_calls.authorizationCallbacks;
    }
    delegate->locationManagerDidChangeAuthorizationStatus(*this, status);
}

int32_t ZLVLocationManager::authorizationStatus() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    ++system.calls.authorizationStatusReads;
    return system.status;
}

bool ZLVLocationManager::locationServicesEnabled() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    ++system.calls.locationServicesReads;
    return system.servicesEnabled;
}

void ZLVLocationManager::setAuthorizationStatus(int32_t status) {
    std::vector<std::shared_ptr<ZLVLocationManager>> toTell;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        toTell = locationStoreStatusLocked(system, status);
    }
    for (const auto& manager : toTell) {
        manager->postAuthorizationChange(status);
    }
}

void ZLVLocationManager::setLocationServicesEnabled(bool enabled) {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    system.servicesEnabled = enabled;
}

void ZLVLocationManager::setRequestAnswer(RequestKind kind, std::optional<int32_t> answer) {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    (kind == RequestKind::always ? system.alwaysAnswer : system.whenInUseAnswer) = answer;
}

ZLVLocationManager::SystemCalls ZLVLocationManager::systemCalls() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    return system.calls;
}

void ZLVLocationManager::resetSystem() {
    std::unique_ptr<ZLVPacedReplay> replay;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        system.status = notDetermined;
        system.servicesEnabled = true;
        system.whenInUseAnswer = authorizedWhenInUse;
        system.alwaysAnswer = authorizedAlways;
        system.upgradePromptShown = false;
        system.monitored.clear();
        system.ranged.clear();
        system.regionStates.clear();
        system.batches.reset();
        replay = std::move(system.replay);
        system.feed.reset();
        system.calls = {};
    }
    if (replay) {
        replay->stop();
    }
}

void ZLVLocationManager::record(size_t Calls::*counter, std::string entry) {
    std::lock_guard lock(_mutex);
    if (counter) {
        ++(_calls.*counter);
    }
    _journal.push_back(std::move(entry));
}

void ZLVLocationManager::postToDelegate(
    std::function<void(ZLVLocationManager&, ZLVLocationManagerDelegate&)> call) {
    locationPostToMain([weak = weak_from_this(), call = std::move(call)] {
        if (const auto manager = weak.lock()) {
            if (const auto delegate = manager->delegate()) {
                call(*manager, *delegate);
            }
        }
    });
}

void ZLVLocationManager::setDistanceFilter(double metres) {
    record(nullptr, "setDistanceFilter " + locationNumberText(metres));
    std::lock_guard lock(_mutex);
    _distanceFilter = metres;
}

double ZLVLocationManager::distanceFilter() const {
    std::lock_guard lock(_mutex);
    return _distanceFilter;
}

void ZLVLocationManager::setDesiredAccuracy(double metres) {
    record(nullptr, "setDesiredAccuracy " + locationNumberText(metres));
    std::lock_guard lock(_mutex);
    _desiredAccuracy = metres;
}

double ZLVLocationManager::desiredAccuracy() const {
    std::lock_guard lock(_mutex);
    return _desiredAccuracy;
}

void ZLVLocationManager::setActivityType(int64_t type) {
    record(nullptr, "setActivityType " + std::to_string(type));
    std::lock_guard lock(_mutex);
    _activityType = type;
}

int64_t ZLVLocationManager::activityType() const {
    std::lock_guard lock(_mutex);
    return _activityType;
}

void ZLVLocationManager::setAllowsBackgroundLocationUpdates(bool allows) {
    record(nullptr, std::string("setAllowsBackgroundLocationUpdates ") + (allows ? "1" : "0"));
    std::lock_guard lock(_mutex);
    _allowsBackgroundLocationUpdates = allows;
}

bool ZLVLocationManager::allowsBackgroundLocationUpdates() const {
    std::lock_guard lock(_mutex);
    return _allowsBackgroundLocationUpdates;
}

void ZLVLocationManager::setPausesLocationUpdatesAutomatically(bool pauses) {
    record(nullptr, std::string("setPausesLocationUpdatesAutomatically ") + (pauses ? "1" : "0"));
    std::lock_guard lock(_mutex);
    _pausesLocationUpdatesAutomatically = pauses;
}

bool ZLVLocationManager::pausesLocationUpdatesAutomatically() const {
    std::lock_guard lock(_mutex);
    return _pausesLocationUpdatesAutomatically;
}

void ZLVLocationManager::startUpdatingLocation() {
    record(&Calls::startUpdatingLocation, "startUpdatingLocation");
    std::lock_guard lock(_mutex);
    _updatingLocation = true;
}

void ZLVLocationManager::stopUpdatingLocation() {
    record(&Calls::stopUpdatingLocation, "stopUpdatingLocation");
    std::lock_guard lock(_mutex);
    _updatingLocation = false;
}

void ZLVLocationManager::startMonitoringSignificantLocationChanges() {
    record(&Calls::startSignificantChanges, "startMonitoringSignificantLocationChanges");
    std::lock_guard lock(_mutex);
    _monitoringSignificantChanges = true;
}

void ZLVLocationManager::stopMonitoringSignificantLocationChanges() {
    record(&Calls::stopSignificantChanges, "stopMonitoringSignificantLocationChanges");
    std::lock_guard lock(_mutex);
    _monitoringSignificantChanges = false;
}

void ZLVLocationManager::startUpdatingHeading() {
    record(&Calls::startUpdatingHeading, "startUpdatingHeading");
    std::lock_guard lock(_mutex);
    _updatingHeading = true;
}

void ZLVLocationManager::stopUpdatingHeading() {
    record(&Calls::stopUpdatingHeading, "stopUpdatingHeading");
    std::lock_guard lock(_mutex);
    _updatingHeading = false;
}

bool ZLVLocationManager::isUpdatingLocation() const {
    std::lock_guard lock(_mutex);
    return _updatingLocation;
}

bool ZLVLocationManager::isMonitoringSignificantLocationChanges() const {
    std::lock_guard lock(_mutex);
    return _monitoringSignificantChanges;
}

bool ZLVLocationManager::isUpdatingHeading() const {
    std::lock_guard lock(_mutex);
    return _updatingHeading;
}

void ZLVLocationManager::startMonitoringForRegion(const ZLVRegion& region) {
    record(&Calls::startMonitoring, "startMonitoringForRegion " + region.identifier());
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        system.monitored.erase(region);
        system.monitored.insert(region);
    }
    postToDelegate([region](ZLVLocationManager& manager, ZLVLocationManagerDelegate& delegate) {
        delegate.locationManagerDidStartMonitoringForRegion(manager, region);
    });
}

void ZLVLocationManager::stopMonitoringForRegion(const ZLVRegion& region) {
    record(&Calls::stopMonitoring, "stopMonitoringForRegion " + region.identifier());
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    system.monitored.erase(region);
}

void ZLVLocationManager::requestStateForRegion(const ZLVRegion& region) {
    record(&Calls::stateRequests, "requestStateForRegion " + region.identifier());
    int32_t state = regionStateUnknown;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        if (const auto found = system.regionStates.find(region.identifier());
            found != system.regionStates.end()) {
            state = found->second;
        }
    }
    postToDelegate([region, state](ZLVLocationManager& manager, ZLVLocationManagerDelegate& delegate) {
        delegate.locationManagerDidDetermineState(manager, state, region);
    });
}

void ZLVLocationManager::startRangingBeaconsInRegion(const ZLVBeaconRegion& region) {
    record(&Calls::startRanging, "startRangingBeaconsInRegion " + region.identifier);
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    system.ranged.erase(ZLVRegion(region));
    system.ranged.insert(ZLVRegion(region));
    locationStartRangingReplayLocked(system);
}

void ZLVLocationManager::stopRangingBeaconsInRegion(const ZLVBeaconRegion& region) {
    record(&Calls::stopRanging, "stopRangingBeaconsInRegion " + region.identifier);
    std::unique_ptr<ZLVPacedReplay> idle;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        system.ranged.erase(ZLVRegion(region));
        idle = locationTakeIdleRangingReplayLocked(system);
    }
    if (idle) {
        idle->stop();
    }
}

std::unordered_set<ZLVRegion> ZLVLocationManager::monitoredRegions() const {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    return system.monitored;
}

std::unordered_set<ZLVRegion> ZLVLocationManager::rangedRegions() const {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    return system.ranged;
}

std::vector<std::string> ZLVLocationManager::journal() const {
    std::lock_guard lock(_mutex);
    return _journal;
}

void ZLVLocationManager::reportLocations(const std::vector<ZLVLocationFix>& locations) {
    if (!isUpdatingLocation() && !isMonitoringSignificantLocationChanges()) {
        return;
    }
    postToDelegate([locations](ZLVLocationManager& manager, ZLVLocationManagerDelegate& delegate) {
        delegate.locationManagerDidUpdateLocations(manager, locations);
    });
}

void ZLVLocationManager::reportHeading(const ZLVHeading& heading) {
    if (!isUpdatingHeading()) {
        return;
    }
    postToDelegate([heading](ZLVLocationManager& manager, ZLVLocationManagerDelegate& delegate) {
        delegate.locationManagerDidUpdateHeading(manager, heading);
    });
}

void ZLVLocationManager::reportRangedBeacons(const std::vector<ZLVBeacon>& beacons,
                                             const ZLVBeaconRegion& region) {
    postToDelegate([beacons, region](ZLVLocationManager& manager, ZLVLocationManagerDelegate& delegate) {
        delegate.locationManagerDidRangeBeacons(manager, beacons, region);
    });
}

void ZLVLocationManager::setRegionState(const std::string& identifier, int32_t state) {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    system.regionStates[identifier] = state;
}

namespace {

// Tells every live manager's delegate, each on the main thread.
void locationReportToAll(const std::function<void(ZLVLocationManager&)>& report) {
    std::vector<std::shared_ptr<ZLVLocationManager>> managers;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        managers = locationLiveManagersLocked(system);
    }
    for (const auto& manager : managers) {
        report(*manager);
    }
}

} // namespace

void ZLVLocationManager::reportRegionEntry(const ZLVRegion& region) {
    locationReportToAll([&region](ZLVLocationManager& target) {
        target.postToDelegate([region](ZLVLocationManager& manager, ZLVLocationManagerDelegate& delegate) {
            delegate.locationManagerDidEnterRegion(manager, region);
        });
    });
}

void ZLVLocationManager::reportRegionExit(const ZLVRegion& region) {
    locationReportToAll([&region](ZLVLocationManager& target) {
        target.postToDelegate([region](ZLVLocationManager& manager, ZLVLocationManagerDelegate& delegate) {
            delegate.locationManagerDidExitRegion(manager, region);
        });
    });
}

void ZLVLocationManager::reportRegionState(const ZLVRegion& region, int32_t state) {
    locationReportToAll([&region, state](ZLVLocationManager& target) {
        target.postToDelegate(
            [region, state](ZLVLocationManager& manager, ZLVLocationManagerDelegate& delegate) {
                delegate.locationManagerDidDetermineState(manager, state, region);
            });
    });
}

void ZLVLocationManager::setRangingBatches(std::vector<ZLVRangingBatch> batches) {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    system.batches = std::make_shared<const std::vector<ZLVRangingBatch>>(std::move(batches));
}

bool ZLVLocationManager::isRangingReplayRunning() {
    auto& system = locationSystem();
    std::lock_guard lock(system.mutex);
    return system.replay != nullptr && system.replay->isRunning();
}

bool ZLVLocationManager::waitForRangingBatches(size_t count, std::chrono::milliseconds timeout) {
    std::shared_ptr<LocationRangingFeed> feed;
    {
        auto& system = locationSystem();
        std::lock_guard lock(system.mutex);
        feed = system.feed;
    }
    if (!feed) {
        return false;
    }
    std::unique_lock feedLock(feed->mutex);
    return feed->changed.wait_for(feedLock, timeout, [&] { return feed->handed >= count; });
}
