/*
 * Turns notifications from the other managers into an analytics record, saved positions and
 * geofence posts, and sends them to the backend. Searches and navigations pass through update,
 * which checks the switches, changes the record in memory and stores a copy; flushCache later
 * uploads that stored copy, not the one in memory. Positions take a separate path: they go to
 * storage as they arrive and leave it on the timer, on a return to the foreground or at a flush.
 * Geofence events are posted at once and never stored. Start must flush before it begins a new
 * session, because a flush also empties the record in memory.
 */
#include "engine/services/__ZLVAnalyticsManager.h"

#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiManager.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVPathManager.h"
#include "engine/routing/__ZLVPathSession.h"
#include "engine/services/__ZLVAppStateManager.h"
#include "engine/services/__ZLVGeofence.h"
#include "engine/services/__ZLVGeofenceEvent.h"
#include "engine/services/__ZLVGeofenceManager.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace {

// What a pick from a result list sends instead of its text: the open search's text.
constexpr const char* kAnalyticsLastSearchInput = "<last>";

// A period in seconds from configuration as a timer period; nothing (with a warning) for one that is not
// positive and finite, or too long for the clock.
std::optional<__ZLVTime::Duration> analyticsPeriodFromSeconds(double seconds, const char* key) {
    // The bound itself is accepted. For example 300 becomes a period, while 0, -5, NaN and 2e9 are
    // refused and the caller keeps the period it had.
    constexpr double kAnalyticsLongestPeriodSeconds = 1e9; // about 31 years
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > kAnalyticsLongestPeriodSeconds) {
        ZLV_LOG_WARNING("Refusing timer period %s = %f", key, seconds);
        return std::nullopt;
    }
    return __ZLVTime::toDuration(seconds);
}

} // namespace

__ZLVAnalyticsManager::__ZLVAnalyticsManager(std::shared_ptr<__ZLVDataManager> dataManager,
                                             std::shared_ptr<__ZLVDataStorage> dataStorage,
                                             std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                             std::shared_ptr<__ZLVAppStateManager> appStateManager,
                                             std::shared_ptr<__ZLVPathManager> pathManager,
                                             std::shared_ptr<__ZLVPoiManager> poiManager,
                                             std::shared_ptr<__ZLVGeofenceManager> geofenceManager,
                                             std::shared_ptr<__ZLVPositionManager> positionManager)
    : __ZLVPeriodicManagerBase("AnalyticsManager", std::chrono::seconds(300)),
      _dataManager(std::move(dataManager)), _dataStorage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)), _appStateManager(std::move(appStateManager)),
      _pathManager(std::move(pathManager)), _poiManager(std::move(poiManager)),
      _geofenceManager(std::move(geofenceManager)), _positionManager(std::move(positionManager)) {}

// The queue is stopped in the body because the fields its work uses are destroyed only after the
// body ends.
__ZLVAnalyticsManager::~__ZLVAnalyticsManager() {
    stopQueue();
}

// The pointer is borrowed from the data manager, which this object keeps alive through
// _dataManager; it is not to be deleted or kept beyond this manager's life. Callers check it for
// null at each use.
const __ZLVNonVersionedRequests* __ZLVAnalyticsManager::getNonVersionedRequests() const {
    return _dataManager ? &_dataManager->getNonVersionedRequests() : nullptr;
}

void __ZLVAnalyticsManager::start() {
    setStarted(
        true,
        [this] {
            // The flag is already set; what follows runs as before it was, apart from the last step.
            flushCache();
            // Registration comes after the flush, so the record left by the previous run is
            // already gone from storage before new notifications can add to it.
            registerWithSources(true);
            // These geofences were entered before this manager was listening, so their entries are
            // posted here. The same switches apply as for live events.
            if (_geofenceManager) {
                const auto* requests = getNonVersionedRequests();
                for (const auto& geofence : _geofenceManager->getInsideGeofences()) {
                    if (geofence && requests && isGeofenceUploadAllowed(*geofence)) {
                        requests->postGeofenceUpdate(geofence->getFid().toString(),
                                                     __ZLVGeofenceEventType::Enter);
                    }
                }
            }
            // With false, the foreground case does nothing: the flush above has just tried the
            // saved positions and the timer keeps its period. In the background the configured
            // background period is set before the timer resumes.
            applyAppState(false);
            // Integer division drops the milliseconds: 1999 ms gives 1 s. The value has to be set
            // after the flush, which may replace the record. It is stored only with the next
            // accepted recording operation, so a session in which nothing is recorded leaves
            // nothing to upload.
            const int64_t nowSeconds = __ZLVTime::nowInMilliseconds() / 1000;
            _analyticsData.setData("sessionStartTimestamp", static_cast<double>(nowSeconds));
            _queue->resumeTimer();
            ZLV_LOG_VERBOSE("AnalyticsManager initialized");
        },
        [] { ZLV_LOG_WARNING("Analytics manager already started, skipping start"); });
}

void __ZLVAnalyticsManager::stop() {
    setStarted(
        false,
        [this] {
            // Sources are detached before the last flush, so they queue no further work for a
            // stopped manager. Path sessions are not among these sources and stay attached; what
            // they still report ends at the check in update.
            registerWithSources(false);
            flushCache();
            _queue->pauseTimer();
            ZLV_LOG_VERBOSE("AnalyticsManager stopped");
        },
        [] { ZLV_LOG_VERBOSE("Not started, skipping stop"); });
}

// Needs the manager to be owned by a shared_ptr, since shared_from_this fails otherwise; it can
// therefore not be called from the constructor or the destructor.
void __ZLVAnalyticsManager::registerWithSources(bool add) {
    auto self = shared_from_this();
    auto queue = std::static_pointer_cast<__ZLVDispatchQueue>(_queue);
    // The manager has several listener bases, so each call below names the one its source expects.
    // Adding and removing go through the same cast and so hand over the same pointer. A source
    // that was not supplied is skipped.
    const auto apply = [&](auto& source, auto listener) {
        if (!source) {
            return;
        }
        if (add) {
            source->addListener(listener, queue);
        } else {
            source->removeListener(listener);
        }
    };
    apply(_geofenceManager, std::static_pointer_cast<__ZLVGeofenceManagerListener>(self));
    apply(_configurationManager, std::static_pointer_cast<__ZLVConfigurationManagerListener>(self));
    apply(_appStateManager, std::static_pointer_cast<__ZLVAppStateManagerListener>(self));
    apply(_pathManager, std::static_pointer_cast<__ZLVPathManagerListener>(self));
    apply(_poiManager, std::static_pointer_cast<__ZLVPoiManagerListener>(self));
    apply(_positionManager, std::static_pointer_cast<__ZLVPositionManagerListener>(self));
}

// The lambda may capture locals by reference because dispatchSync returns only after it has run.
// Positions go first and do not depend on a stored record: with none, they are still uploaded, the
// record in memory stays as it is and an empty record is returned.
__ZLVAnalyticsData __ZLVAnalyticsManager::flushCache() {
    __ZLVAnalyticsData result;
    _queue->dispatchSync([&] {
        uploadSavedLocations();
        const auto stored = _dataStorage ? _dataStorage->getAnalytics() : nullptr;
        if (!stored) {
            ZLV_LOG_VERBOSE("No statistics in storage.. skipping flushing");
            return;
        }
        result = *stored;
        // Without a request set the upload is skipped, yet the stored record is still deleted
        // below and returned to the caller.
        if (const auto* requests = getNonVersionedRequests()) {
            // A record that cannot be written is skipped there; the others still go. Whatever else
            // fails, the flush goes on: it must never keep the manager from starting or stopping.
            try {
                requests->postAnalytics(result);
            } catch (const std::exception& error) {
                ZLV_LOG_WARNING("Analytics upload failed: %s", error.what());
            }
        }
        // Deleted after the attempt in any case: a record that cannot be sent would block every flush.
        _dataStorage->setAnalytics(nullptr);
        // The navigations went with this upload: keeping them would send them again at every flush. The
        // navigation being followed stays and is recorded afresh when it ends.
        _analyticsData = __ZLVAnalyticsData();
    });
    return result;
}

// The switches are read at each call, so a configuration change takes effect with the next
// operation. A refused operation is dropped, not postponed. The operation must finish its changes
// to the record before it returns, because the copy is taken directly afterwards.
void __ZLVAnalyticsManager::update(const std::function<void()>& operation) {
    _queue->dispatchSync([&] {
        if (!_isStarted) {
            ZLV_LOG_WARNING("Analytics manager is stopped, disregarding incoming data.");
            return;
        }
        const auto configuration =
            _configurationManager ? _configurationManager->getGlobalConfiguration() : nullptr;
        const auto section = configuration ? configuration->getAnalyticsConfiguration() : nullptr;
        if (!section || !section->getBoolean("isEnabled")) {
            ZLV_LOG_VERBOSE("Analytics manager is disabled, disregarding incoming data.");
            return;
        }
        operation();
        if (_dataStorage) {
            // Storage gets its own copy, so later changes in memory do not reach it until the next
            // accepted operation. Without this step flushCache would find nothing to upload.
            _dataStorage->setAnalytics(std::make_shared<__ZLVAnalyticsData>(_analyticsData));
        }
    });
}

// Without a position manager the entries carry a default-constructed location.
__ZLVCalculatedLocation __ZLVAnalyticsManager::currentLocation() const {
    return _positionManager ? _positionManager->getCurrentCalculatedLocation() : __ZLVCalculatedLocation();
}

void __ZLVAnalyticsManager::updateSearchedPoi(const std::shared_ptr<__ZLVPoiContainer>& container,
                                              const __ZLVUuid& poiIdentifier,
                                              const std::string& searchInput) {
    update([&] { trackSearch(container, poiIdentifier, searchInput); });
}

// Compares the new text with the open search to decide between overwriting the last entry and
// adding one. Typing "ca" then "caf" leaves one entry, "caf". Erasing to "ca" commits "caf" and
// adds an entry under that text; erasing on to "c" adds nothing, since the committed "caf" begins
// with "c". A pick then closes the search. Runs inside update, which stores the result.
void __ZLVAnalyticsManager::trackSearch(const std::shared_ptr<__ZLVPoiContainer>& container,
                                        const __ZLVUuid& poiIdentifier, const std::string& searchInput) {
    // A copy is needed because _lastSearchInput is cleared below while the text is still in use. A
    // "<last>" pick with no search open resolves to an empty text and is dropped.
    const std::string input = searchInput == kAnalyticsLastSearchInput ? _lastSearchInput : searchInput;
    if (input.empty()) {
        ZLV_LOG_VERBOSE("No search input provided. Invalid analytics, disregarding.");
        return;
    }
    // A search arrives with the nil identifier and a pick without a container: neither counts here.
    const bool successful = container && !container->getPoiGroupList().empty() && poiIdentifier.isValid();
    ZLV_LOG_VERBOSE("Poi search for %s successful=%d", input.c_str(), successful ? 1 : 0);
    const __ZLVCalculatedLocation location = currentLocation();
    // The identifiers of all groups are flattened into one list in group order. A point of
    // interest listed in two groups appears twice.
    std::vector<__ZLVUuid> results;
    if (container) {
        for (const auto& group : container->getPoiGroupList()) {
            if (!group) {
                continue;
            }
            for (const auto& poi : group->getPois()) {
                if (poi) {
                    results.push_back(poi->getFid());
                }
            }
        }
    }
    // A text shorter than the prefix does not match, so an empty committed text matches no input
    // here. Lengths are counted in bytes, not in characters.
    const auto beginsWith = [](const std::string& text, const std::string& prefix) {
        return text.compare(0, prefix.size(), prefix) == 0;
    };

    // No search is open, so this text opens one and becomes what the following inputs are compared
    // with.
    if (_lastSearchInput.empty()) {
        ZLV_LOG_VERBOSE("New search analytics.");
        _lastSearchInput = input;
        _analyticsData.addPoiSearchData(input, successful, location, results);
    } else if (poiIdentifier.isValid()) {
        // Only a lookup that came from the open search's result (its own text) closes it as a pick.
        if (input == _lastSearchInput) {
            ZLV_LOG_VERBOSE("User selected a poi from list.");
            _committedSearchInput = _lastSearchInput;
            // The entry of the open search is replaced by a successful one whose only result is
            // the picked identifier. The committed text set above is what later navigations carry.
            _analyticsData.updateLatestPoiSearchData(input, true, location, {poiIdentifier});
        }
        // A pick closes the open search even when its text differs; in that case the entry stays
        // as last recorded. The next text starts a new entry.
        _lastSearchInput.clear();
    } else if (input.size() >= _lastSearchInput.size()) {
        // Equal length is included, so repeating the same query refreshes its entry instead of
        // adding another.
        if (beginsWith(input, _lastSearchInput)) {
            ZLV_LOG_VERBOSE("Same Search");
            _analyticsData.updateLatestPoiSearchData(input, successful, location, results);
            _lastSearchInput = input;
        } else {
            ZLV_LOG_VERBOSE(
                "User is typing different search, create a new entry. This happens on first chars");
            _lastSearchInput.clear();
            // With the open text cleared, the nested call takes the new-search branch, so the
            // recursion goes one level deep.
            trackSearch(container, poiIdentifier, input);
        }
    } else if (beginsWith(_lastSearchInput, input)) {
        ZLV_LOG_VERBOSE("User is erasing chars");
        // Adds an entry only when the committed text does not already cover the shorter one, so a
        // run of deletions yields one entry rather than one per character.
        if (!beginsWith(_committedSearchInput, input)) {
            _committedSearchInput = _lastSearchInput;
            _analyticsData.addPoiSearchData(_committedSearchInput, successful, location, results);
        }
        // The shorter text becomes the open one, so typing on from it overwrites the last entry:
        // after erasing "caf" to "ca", typing "car" replaces that entry with "car".
        _lastSearchInput = input;
    } else {
        ZLV_LOG_VERBOSE("User is typing different search, create a new entry. This happens on first chars");
        _lastSearchInput.clear();
        trackSearch(container, poiIdentifier, input);
        _lastSearchInput = input;
    }
}

namespace {

// The destination of a session when it is a point of interest; empty otherwise.
std::shared_ptr<__ZLVPoi> analyticsDestinationPoi(const std::shared_ptr<__ZLVPathSession>& session) {
    // The cast gives null for a missing destination as well as for one of another type, so callers
    // need a single check.
    return session ? std::dynamic_pointer_cast<__ZLVPoi>(session->getDestination()) : nullptr;
}

} // namespace

void __ZLVAnalyticsManager::onPathManagerStartedPathSession(std::shared_ptr<__ZLVPathSession> session) {
    const auto poi = analyticsDestinationPoi(session);
    if (!poi) {
        return;
    }
    // Passing the manager queue makes the session report there, as the fields require. The
    // listener is added even while analytics is disabled, because update decides at each event.
    session->addListener(std::static_pointer_cast<__ZLVPathSessionListener>(shared_from_this()), _queue);
    onNavigationStarted(poi->getFid());
}

void __ZLVAnalyticsManager::onPathSessionUpdatedState(std::shared_ptr<__ZLVPathSession> session,
                                                      __ZLVPathSessionState state) {
    const auto poi = analyticsDestinationPoi(session);
    if (!poi) {
        return;
    }
    // Other states pass without a record; the entry made at the start already stands for a
    // navigation under way.
    if (state == __ZLVPathSessionState::Arrived) {
        onNavigationArrived(poi->getFid());
    } else if (state == __ZLVPathSessionState::Aborted) {
        onNavigationAborted(poi->getFid());
    }
}

void __ZLVAnalyticsManager::onNavigationStarted(const __ZLVUuid& poiIdentifier) {
    update([&] {
        ZLV_LOG_INFO("Analytics navigation started to %s", poiIdentifier.toString().c_str());
        // The committed search text is not consumed, so a second navigation started without a new
        // search carries the same text.
        _currentNavigation =
            __ZLVAnalyticsPathFindingData(poiIdentifier, false, currentLocation(), _committedSearchInput);
        // The entry is added at the start as incomplete, so a navigation whose end is never
        // reported still appears in the record.
        _analyticsData.addPathFindingData(_currentNavigation);
    });
}

void __ZLVAnalyticsManager::onNavigationArrived(const __ZLVUuid& poiIdentifier) {
    update([&] {
        ZLV_LOG_INFO("Analytics navigation arrived at %s", poiIdentifier.toString().c_str());
        // Ignores an arrival at a destination that is not being followed, such as one from an
        // earlier session, since sessions are listened to without unregistering.
        if (!_currentNavigation.getPoiIdentifier().isValid() ||
            _currentNavigation.getPoiIdentifier() != poiIdentifier) {
            return;
        }
        _currentNavigation.setLocation(currentLocation());
        _currentNavigation.setIsComplete(true);
        _currentNavigation.updateDuration();
        // While a navigation is followed, its entry is the last in the list, so replacing the
        // latest one hits the right entry. After a flush the list is empty and the same call adds
        // it anew.
        _analyticsData.updateLatestPathFindingData(_currentNavigation);
        _currentNavigation = __ZLVAnalyticsPathFindingData();
    });
}

void __ZLVAnalyticsManager::onNavigationAborted(const __ZLVUuid& poiIdentifier) {
    update([&] {
        ZLV_LOG_INFO("Analytics navigation aborted for %s", poiIdentifier.toString().c_str());
        if (_currentNavigation.getPoiIdentifier().isValid() &&
            _currentNavigation.getPoiIdentifier() == poiIdentifier) {
            // Location and duration are brought up to the moment of the abort, while the entry
            // stays marked as incomplete.
            _currentNavigation.setLocation(currentLocation());
            _currentNavigation.updateDuration();
            _analyticsData.updateLatestPathFindingData(_currentNavigation);
        }
        _currentNavigation = __ZLVAnalyticsPathFindingData();
    });
}

void __ZLVAnalyticsManager::onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__ZLVPoiContainer> container,
                                                           __ZLVUuid fid, std::string text) {
    updateSearchedPoi(container, fid, text);
}

// Does not pass through update, so the analytics switch "isEnabled" has no influence on positions;
// only the location-sharing switches decide.
void __ZLVAnalyticsManager::onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) {
    const auto configuration =
        _configurationManager ? _configurationManager->getGlobalConfiguration() : nullptr;
    const auto section = configuration ? configuration->getLocationSharingConfiguration() : nullptr;
    if (!section || !_dataStorage) {
        return;
    }
    const bool onSite = section->getBoolean("shouldUploadLocationDataOnSite");
    const bool offSite = section->getBoolean("shouldUploadLocationDataOffSite");
    // A geographic position is needed in any case. With only the on-site switch on, the location
    // must also be valid in itself; with the off-site switch on, that second condition falls away.
    if (!(onSite || offSite) || !location.isGeoValid() || (!offSite && !location.isValid())) {
        return;
    }
    // The key is in whole seconds, so locations at 12.3 s and 12.9 s are both handed to storage
    // under 12.
    const double seconds = std::trunc(__ZLVTime::toSeconds(location.getTimestamp()));
    _dataStorage->addSavedLocation(static_cast<int64_t>(seconds), location);
}

void __ZLVAnalyticsManager::uploadSavedLocations() {
    if (!_dataStorage) {
        return;
    }
    const auto locations = _dataStorage->getSavedLocations();
    // Returns without moving the upload time, so positions saved after an idle stretch can go at
    // the next tick.
    if (locations.empty()) {
        return;
    }
    const auto* requests = getNonVersionedRequests();
    // Saved positions are cleared only after a non-zero result. With zero, or without a request
    // set, they stay and are offered again at the next upload.
    if (requests && requests->postSavedLocations(locations) != 0) {
        _dataStorage->clearSavedLocations();
    }
    // Also when nothing went: the next periodic attempt waits a full interval.
    _lastPositionUploadTime = __ZLVTime::now();
}

// The tick only offers an occasion to upload; the elapsed time decides. With an interval of 60 s,
// a tick after 45 s does nothing and one after 60 s uploads. The timer period sets how finely this
// is checked: ticking every 300 s, the same interval gives an upload every 300 s.
void __ZLVAnalyticsManager::onTimerTick() {
    const auto configuration =
        _configurationManager ? _configurationManager->getGlobalConfiguration() : nullptr;
    const auto section = configuration ? configuration->getLocationSharingConfiguration() : nullptr;
    if (!section || !(section->getBoolean("shouldUploadLocationDataOnSite") ||
                      section->getBoolean("shouldUploadLocationDataOffSite"))) {
        return;
    }
    const double elapsed = __ZLVTime::secondsSince(_lastPositionUploadTime);
    // Without an application-state manager the background interval applies.
    const bool foreground = _appStateManager && _appStateManager->getAppState() == __ZLVAppState::Foreground;
    const double interval = section->getFloat(foreground ? "positionUploadIntervalInSeconds"
                                                         : "positionUploadIntervalBackgroundInSeconds");
    if (interval > elapsed) {
        return;
    }
    uploadSavedLocations();
}

// Called at start and again on each application-state or configuration change. A state that
// selects no key leaves the timer alone and uploads nothing.
void __ZLVAnalyticsManager::applyAppState(bool started) {
    if (!_appStateManager) {
        return;
    }
    const auto configuration =
        _configurationManager ? _configurationManager->getGlobalConfiguration() : nullptr;
    const auto section = configuration ? configuration->getLocationSharingConfiguration() : nullptr;
    const auto state = _appStateManager->getAppState();
    const char* key = nullptr;
    if (state == __ZLVAppState::Foreground && started) {
        key = "positionUploadIntervalInSeconds";
    } else if (state == __ZLVAppState::Background) {
        key = "positionUploadIntervalBackgroundInSeconds";
    }
    if (key == nullptr) {
        return;
    }
    if (section) {
        // A refused period leaves the timer as it was, and the upload below still takes place.
        if (const auto period = analyticsPeriodFromSeconds(section->getFloat(key), key)) {
            _queue->setTimerPeriod(*period);
        }
    }
    // Reached in the foreground only when started, since otherwise no key was chosen. It does not
    // depend on the section, so positions already saved go out even without a location-sharing
    // configuration.
    if (state == __ZLVAppState::Foreground) {
        uploadSavedLocations();
    }
}

// The reported state is ignored and read again from its manager, so a notification that waited on
// the queue acts on the current state.
void __ZLVAnalyticsManager::onAppStateManagerChangedState(__ZLVAppState, __ZLVPerformanceMode) {
    applyAppState(_isStarted);
}

// The period may have changed, so it is applied again; in the foreground this also uploads the
// saved positions at once.
void __ZLVAnalyticsManager::onConfigurationManagerChangedConfiguration() {
    applyAppState(_isStarted);
}

// Uploading needs an explicit switch: without a configuration section, or for a type other than
// global and level, the answer is no.
bool __ZLVAnalyticsManager::isGeofenceUploadAllowed(const __ZLVGeofence& geofence) const {
    const auto configuration =
        _configurationManager ? _configurationManager->getGlobalConfiguration() : nullptr;
    const auto section = configuration ? configuration->getGeofenceManagerConfiguration() : nullptr;
    if (!section) {
        return false;
    }
    switch (geofence.getType()) {
    case __ZLVGeofence::kGlobalGeofence:
        return section->getBoolean("shouldUploadGlobalGeofenceStateUpdates");
    case __ZLVGeofence::kLevelGeofence:
        return section->getBoolean("shouldUploadLevelGeofenceStateUpdates");
    default:
        return false;
    }
}

// Posted directly, without the record or the "isEnabled" switch. An event without a geofence is
// ignored.
void __ZLVAnalyticsManager::onGeofenceManagerGeofenceEvent(const __ZLVGeofenceEvent& event) {
    const auto geofence = event.getGeofence();
    const auto* requests = getNonVersionedRequests();
    if (geofence && requests && isGeofenceUploadAllowed(*geofence)) {
        requests->postGeofenceUpdate(geofence->getFid().toString(), event.getType());
    }
}
