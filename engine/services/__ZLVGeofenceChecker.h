#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/services/__ZLVGeofenceEvent.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"
#include "engine/services/__ZLVGeofenceStateData.h"

class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVGeofence;
class __ZLVConfigurationSection;
class __ZLVTimerDispatchQueue;

// Turns positions, the platform's region crossings and periodic rechecks into geofence entries and
// exits, and chooses the regions the platform should monitor.
//
// Loaded set: every global geofence and the level geofences of one site, read from the data storage and
// walked in identifier order. Each geofence's entry state is kept per identifier across reloads, so a
// reload never repeats an entry; a level geofence left behind by a change of site, or one that a content
// update removed, reports its Exit. Nothing is stored: after a restart every geofence starts not entered.
//
// Observation sources: positions evaluate level geofences, and global ones only when global geofencing
// does not rely on the platform alone (the native-only flag of the platform, "iOS" or any other); the
// platform's crossings evaluate global geofences. A recheck replays the latest position or the latest
// crossings at the tick's time, so that an entry or exit held back by the suppression period is reported
// once the period has passed, without a new observation. Rechecks never ask for a content refresh.
//
// Regions to monitor: the N global geofences (N from the "Geofence" section; radius above 0) nearest to
// the assumed position, sorted by identifier; chosen again only after the assumed position moved at least
// the significant-change threshold, or when global geofencing is switched on or off, and handed over only
// when the list changed.
//
// Times are whole seconds since the epoch (signed 64-bit); distances metres.
//
// Concurrency: ONE THREAD. Everything that reads or changes the loaded set, the states, the assumed
// position, the crossings and the registered regions runs on the timer queue "geofenceChecker": the tick,
// the three listener events (the manager registers the checker with this queue), and the operations
// marked "on the queue", which hand their body to dispatchSync (inline when already on the queue). No
// lock is taken. The callbacks run on this thread in the middle of the checker's work: they must not wait
// for a thread that waits for the checker. The callback setters are called before the checker is started.
class __ZLVGeofenceChecker : public __ZLVDataManagerListener,
                             public __ZLVPositionManagerListener,
                             public __ZLVConfigurationManagerListener {
public:
    using GeofenceList = std::vector<std::shared_ptr<__ZLVGeofence>>;
    using RegionList = std::vector<__ZLVGeofenceServiceEvent>;

    // Reads the "Geofence" section of the global configuration and starts the recheck timer with its
    // period "geofenceRecheckingPeriodInSeconds" (the catalogue's 60 s when that is not a positive,
    // finite number).
    __ZLVGeofenceChecker(std::shared_ptr<__ZLVDataStorage> dataStorage,
                         std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                         std::weak_ptr<__ZLVDataManager> dataManager);
    ~__ZLVGeofenceChecker() override;

    void setOnGeofenceEvent(std::function<void(const __ZLVGeofenceEvent&)> callback);
    void setOnGeofencesToRegister(std::function<void(const RegionList&)> callback);
    void setOnInsideGeofencesChanged(std::function<void()> callback);

    std::shared_ptr<__ZLVTimerDispatchQueue> getQueue() const { return _timerQueue; }
    // Ends the queue for good: jobs and ticks after it never run.
    void stop();
    // On the queue. Stops or restarts the recheck ticks for good (the manager's stop and start): while
    // stopped, neither a position nor a crossing restarts them. Jobs still run.
    void pauseRechecks();
    void resumeRechecks();

    // On the queue. Loads the global geofences and those of `siteId` (ZLV::kUnset: none) and restores
    // their states. `time`: seconds since the epoch of the Exit events a reload causes; 0 for now.
    void loadGeofences(int32_t siteId, int64_t time);
    // On the queue. One computed position; refused when its accuracy is unset or not better than
    // "locationWorstAccuracyAccepted".
    void checkLocation(const __ZLVCalculatedLocation& location);
    // On the queue. One platform crossing (`isRecheck`: replayed by the tick, not stored again).
    void checkGeofenceServiceEvent(const __ZLVGeofenceServiceEvent& event, bool isRecheck);
    // On the queue. The entered geofences of the loaded set, in identifier order.
    GeofenceList getInsideGeofences();
    // Fresh records from the data storage (zero states), on the caller's thread.
    GeofenceList getGlobalGeofences() const;
    GeofenceList getLevelGeofences(int32_t siteId) const;
    // On the queue. The regions to monitor for the location: identifier and enclosing circle of each
    // chosen global geofence (type Enter and timestamp 0 in every entry), in identifier order.
    RegionList getGeofencesToRegister(const __ZLVCalculatedLocation& location);
    // The tick: replays the latest observation at `time` (seconds since the epoch; 0 for now).
    void recheckLatestEvents(int64_t time);

    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;
    void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) override;
    void onConfigurationManagerChangedConfiguration() override;

private:
    // The bodies of the operations above, on the queue's thread.
    void loadGeofencesOnQueue(int32_t siteId, int64_t time);
    void checkLocationOnQueue(const __ZLVCalculatedLocation& location, bool isRecheck);
    void checkGeofenceServiceEventOnQueue(const __ZLVGeofenceServiceEvent& event, bool isRecheck);
    GeofenceList insideGeofences() const;
    RegionList geofencesToRegister(const __ZLVCalculatedLocation& location) const;

    // Reports the events, keeps the geofence's state and announces a changed entered set.
    void handleTriggeredGeofenceEvents(const std::shared_ptr<__ZLVGeofence>& geofence,
                                       const std::vector<__ZLVGeofenceEvent>& events);
    // Gives an entered geofence a zero state and reports its Exit at `time`.
    void exitGeofence(const std::shared_ptr<__ZLVGeofence>& geofence, int64_t time);
    void setAssumedCurrentLocation(const __ZLVCalculatedLocation& location, bool recheckFromLocation);
    void updateRegisteredGeofences();
    void notifyInsideGeofencesIfChanged();
    // The global content refresh (never for a recheck).
    void requestGlobalContentRefresh();
    bool isGlobalGeofencingNativeOnly() const;
    std::shared_ptr<__ZLVConfigurationSection> readConfiguration() const;

    const std::shared_ptr<__ZLVDataStorage> _dataStorage;
    const std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    const std::weak_ptr<__ZLVDataManager> _dataManager;

    // Everything below belongs to the queue's thread.
    std::map<__ZLVUuid, std::shared_ptr<__ZLVGeofence>> _geofences;
    // The last known state of every geofence ever evaluated or reset; never emptied.
    std::unordered_map<__ZLVUuid, __ZLVGeofenceStateData> _geofenceStates;
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
    __ZLVCalculatedLocation _assumedCurrentLocation;
    std::function<void(const __ZLVGeofenceEvent&)> _onGeofenceEvent = [](const __ZLVGeofenceEvent&) {};
    std::function<void(const RegionList&)> _onGeofencesToRegister = [](const RegionList&) {};
    std::function<void()> _onInsideGeofencesChanged = [] {};
    GeofenceList _insideGeofences;
    std::shared_ptr<__ZLVTimerDispatchQueue> _timerQueue;
    __ZLVCalculatedLocation _registrationLocation;
    std::unordered_map<__ZLVUuid, __ZLVGeofenceServiceEvent> _latestServiceEvents;
    RegionList _registeredGeofences;
    bool _recheckFromLocation = false;
    // Cleared by pauseRechecks: the timer then stays paused whatever the checks do.
    bool _rechecksEnabled = true;
    int32_t _lastLoadedSiteId;
};
