#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/configuration/__ZLVConfigurationManagerListener.h"
#include "engine/core/__ZLVPeriodicManagerBase.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/poi/__ZLVPoiManagerListener.h"
#include "engine/positioning/__ZLVPositionManagerListener.h"
#include "engine/routing/__ZLVPathManagerListener.h"
#include "engine/routing/__ZLVPathSessionListener.h"
#include "engine/services/__ZLVAnalyticsData.h"
#include "engine/services/__ZLVAnalyticsManagerListener.h"
#include "engine/services/__ZLVAppStateManagerListener.h"
#include "engine/services/__ZLVGeofenceManagerListener.h"

class __ZLVAppStateManager;
class __ZLVConfigurationManager;
class __ZLVDataManager;
class __ZLVDataStorage;
class __ZLVGeofence;
class __ZLVGeofenceManager;
class __ZLVNonVersionedRequests;
class __ZLVPathManager;
class __ZLVPoiContainer;
class __ZLVPoiManager;
class __ZLVPositionManager;

// Records the searches and navigations of a usage session and uploads them, uploads the device's saved
// positions and the geofence entries and exits. Three jobs on one queue and one timer:
// - usage analytics (section "AnalyticsManager", "isEnabled"): one __ZLVAnalyticsData record in memory,
//   stored after every accepted recording operation, uploaded and deleted at start and at stop;
// - positions (section "LocationSharing"): each calculated location is saved while an upload switch is
//   on, and the saved ones are uploaded every "positionUploadIntervalInSeconds" in the foreground or
//   "positionUploadIntervalBackgroundInSeconds" otherwise;
// - geofence events (section "Geofence"): each entry and exit, and at start an entry for every geofence
//   the device is already inside, as the global and level switches allow.
//
// Concurrency: every field is touched only on the manager queue ("AnalyticsManagerQueue"): start, stop,
// flushCache and update run there synchronously (at once when already there), the tick runs there and
// every notification arrives there because the manager registers with each source giving that queue.
// No lock of its own.
class __ZLVAnalyticsManager
    : public __ZLVPeriodicManagerBase<__ZLVAnalyticsManager, __ZLVAnalyticsManagerListener>,
      public __ZLVPositionManagerListener,
      public __ZLVAppStateManagerListener,
      public __ZLVConfigurationManagerListener,
      public __ZLVGeofenceManagerListener,
      public __ZLVPathManagerListener,
      public __ZLVPathSessionListener,
      public __ZLVPoiManagerListener {
public:
    __ZLVAnalyticsManager(std::shared_ptr<__ZLVDataManager> dataManager,
                          std::shared_ptr<__ZLVDataStorage> dataStorage,
                          std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                          std::shared_ptr<__ZLVAppStateManager> appStateManager,
                          std::shared_ptr<__ZLVPathManager> pathManager,
                          std::shared_ptr<__ZLVPoiManager> poiManager,
                          std::shared_ptr<__ZLVGeofenceManager> geofenceManager,
                          std::shared_ptr<__ZLVPositionManager> positionManager);
    ~__ZLVAnalyticsManager() override;

    // Start uploads what an earlier run left stored, registers with the geofence, configuration,
    // app-state, path, POI and position managers and resumes the timer; stop unregisters, uploads what is
    // stored and pauses the timer. A second start or a stop while stopped changes nothing.
    void start();
    void stop();

    // Uploads the saved positions, then the stored record, which is deleted; clears the counters and the
    // searches of the record in memory. Returns the stored record (empty when there was none).
    __ZLVAnalyticsData flushCache();
    // The gate of every recording operation: runs `operation` only while started and enabled, then
    // stores the whole record.
    void update(const std::function<void()>& operation);

    // Search tracking: a search gives its result, the nil identifier and the query; a pick gives no
    // result, the picked identifier and "<last>".
    void updateSearchedPoi(const std::shared_ptr<__ZLVPoiContainer>& container,
                           const __ZLVUuid& poiIdentifier, const std::string& searchInput);
    // Navigation tracking, by the destination point of interest's identifier. The path listener
    // operations call them for sessions whose destination is a point of interest.
    void onNavigationStarted(const __ZLVUuid& poiIdentifier);
    void onNavigationArrived(const __ZLVUuid& poiIdentifier);
    void onNavigationAborted(const __ZLVUuid& poiIdentifier);

    void onTimerTick() override;

    void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) override;
    void onAppStateManagerChangedState(__ZLVAppState appState, __ZLVPerformanceMode performanceMode) override;
    void onConfigurationManagerChangedConfiguration() override;
    void onGeofenceManagerGeofenceEvent(const __ZLVGeofenceEvent& event) override;
    void onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__ZLVPoiContainer> container, __ZLVUuid fid,
                                        std::string text) override;
    // Navigations to points of interest: the manager listens to each such session (never unregistering)
    // and records its start, arrival and abort; sessions to other destinations are ignored.
    void onPathManagerStartedPathSession(std::shared_ptr<__ZLVPathSession> session) override;
    void onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession> session,
                                   __ZLVPathSessionState state) override;

protected:
    // The request set the uploads go through: the data manager's; null (nothing uploaded) without one.
    // Virtual so that tests can reach a loopback backend without a whole data manager.
    virtual const __ZLVNonVersionedRequests* getNonVersionedRequests() const;

private:
    // Expect the manager queue.
    void registerWithSources(bool add);
    // Timer period from the application state; the foreground also uploads at once, when `started`.
    void applyAppState(bool started);
    void uploadSavedLocations();
    bool isGeofenceUploadAllowed(const __ZLVGeofence& geofence) const;
    void trackSearch(const std::shared_ptr<__ZLVPoiContainer>& container, const __ZLVUuid& poiIdentifier,
                     const std::string& searchInput);
    __ZLVCalculatedLocation currentLocation() const;

    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    std::shared_ptr<__ZLVConfigurationManager> _configurationManager;
    std::shared_ptr<__ZLVAppStateManager> _appStateManager;
    std::shared_ptr<__ZLVPathManager> _pathManager;
    std::shared_ptr<__ZLVPoiManager> _poiManager;
    std::shared_ptr<__ZLVGeofenceManager> _geofenceManager;
    std::shared_ptr<__ZLVPositionManager> _positionManager;

    __ZLVAnalyticsData _analyticsData;
    // The text of the open search entry (the last one, which later keystrokes overwrite); empty when
    // no search is open.
    std::string _lastSearchInput;
    // The text in force at the last pick, or the longer text kept when the user began erasing; taken
    // by every navigation started while it holds.
    std::string _committedSearchInput;
    // The navigation being followed; nil destination when none. Not uploaded by itself: its entry is
    // in the record's navigation list.
    __ZLVAnalyticsPathFindingData _currentNavigation;
    // The epoch at first, so the first upload is never held back.
    __ZLVTime::TimePoint _lastPositionUploadTime{};
};
