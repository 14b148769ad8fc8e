#include "engine/services/__ZLVGeofenceChecker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVDeviceInformation.h"
#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"
#include "engine/model/__ZLVSite.h"
#include "engine/services/__ZLVGeofence.h"

namespace {

// The catalogue's recheck period, used when the configured one is not a positive, finite number.
constexpr double kGeofenceCheckerDefaultPeriodSeconds = 60.0;
// The platform whose own items of the section apply; every other name takes the Android items.
const char* const kGeofenceCheckerIosPlatform = "iOS";

int64_t geofenceCheckerNowSeconds() {
    return static_cast<int64_t>(__ZLVTime::nowInSeconds());
}

// The period to run the timer with, or nothing (with a warning) when `seconds` cannot be one.
bool geofenceCheckerPeriodIsUsable(double seconds) {
    if (std::isfinite(seconds) && seconds > 0) {
        return true;
    }
    ZLV_LOG_WARNING("Ignoring geofence rechecking period %f, it must be a positive number of seconds",
                    seconds);
    return false;
}

} // namespace

__ZLVGeofenceChecker::__ZLVGeofenceChecker(std::shared_ptr<__ZLVDataStorage> dataStorage,
                                           std::shared_ptr<__ZLVConfigurationManager> configurationManager,
                                           std::weak_ptr<__ZLVDataManager> dataManager)
    : _dataStorage(std::move(dataStorage)), _configurationManager(std::move(configurationManager)),
      _dataManager(std::move(dataManager)), _lastLoadedSiteId(ZLV::kUnset) {
    _configuration = readConfiguration();
    double period = _configuration->getFloat("geofenceRecheckingPeriodInSeconds");
    if (!geofenceCheckerPeriodIsUsable(period)) {
        period = kGeofenceCheckerDefaultPeriodSeconds;
    }
    // The destructor stops the queue before anything the tick reads goes.
    _timerQueue = std::make_shared<__ZLVTimerDispatchQueue>("geofenceChecker", __ZLVTime::toDuration(period),
                                                            true, [this] { recheckLatestEvents(0); });
}

__ZLVGeofenceChecker::~__ZLVGeofenceChecker() {
    // No tick or job may run while the checker is taken apart.
    _timerQueue->stop();
}

void __ZLVGeofenceChecker::setOnGeofenceEvent(std::function<void(const __ZLVGeofenceEvent&)> callback) {
    _onGeofenceEvent = std::move(callback);
}

void __ZLVGeofenceChecker::setOnGeofencesToRegister(std::function<void(const RegionList&)> callback) {
    _onGeofencesToRegister = std::move(callback);
}

void __ZLVGeofenceChecker::setOnInsideGeofencesChanged(std::function<void()> callback) {
    _onInsideGeofencesChanged = std::move(callback);
}

void __ZLVGeofenceChecker::stop() {
    _timerQueue->stop();
}

void __ZLVGeofenceChecker::pauseRechecks() {
    _timerQueue->dispatchSync([this] {
        _rechecksEnabled = false;
        _timerQueue->pauseTimer();
    });
}

void __ZLVGeofenceChecker::resumeRechecks() {
    _timerQueue->dispatchSync([this] {
        _rechecksEnabled = true;
        _timerQueue->resumeTimer();
    });
}

std::shared_ptr<__ZLVConfigurationSection> __ZLVGeofenceChecker::readConfiguration() const {
    return _configurationManager->getGlobalConfiguration()->getGeofenceManagerConfiguration();
}

bool __ZLVGeofenceChecker::isGlobalGeofencingNativeOnly() const {
    return ZLV::getPlatformName() == kGeofenceCheckerIosPlatform
               ? _configuration->getBoolean("isGlobalGeofencingNativeOnlyIos")
               : _configuration->getBoolean("isGlobalGeofencingNativeOnlyAndroid");
}

// Loading

void __ZLVGeofenceChecker::loadGeofences(int32_t siteId, int64_t time) {
    _timerQueue->dispatchSync([&] { loadGeofencesOnQueue(siteId, time); });
}

void __ZLVGeofenceChecker::loadGeofencesOnQueue(int32_t siteId, int64_t time) {
    if (_configurationManager) {
        _configuration = readConfiguration();
    }
    if (time == 0) {
        time = geofenceCheckerNowSeconds();
    }
    ZLV_LOG_VERBOSE("Loading geofences from storage for site=%d, lastLoadedSiteId=%d", siteId,
                    _lastLoadedSiteId);
    GeofenceList loaded = _dataStorage->getGeofences(ZLV::kUnset);

    if (siteId != _lastLoadedSiteId) {
        ZLV_LOG_VERBOSE("Switching site geofences from %d", _lastLoadedSiteId);
        for (const auto& [identifier, geofence] : _geofences) {
            if (geofence->getType() == __ZLVGeofence::kLevelGeofence && geofence->isInside() &&
                geofence->getLocation().getSiteId() != siteId) {
                ZLV_LOG_VERBOSE("Switching site geofences, exiting %s", geofence->toString().c_str());
                exitGeofence(geofence, time);
            }
        }
    }
    if (siteId != ZLV::kUnset) {
        const GeofenceList site = _dataStorage->getGeofences(siteId);
        loaded.insert(loaded.end(), site.begin(), site.end());
    }

    std::map<__ZLVUuid, std::shared_ptr<__ZLVGeofence>> geofences;
    for (const auto& geofence : loaded) {
        if (geofence) {
            geofences[geofence->getFid()] = geofence;
        }
    }
    // A geofence that the new content no longer has cannot be left any more: it is left now.
    for (const auto& [identifier, geofence] : _geofences) {
        if (geofence->isInside() && geofences.find(identifier) == geofences.end()) {
            ZLV_LOG_VERBOSE("Geofence is no longer in the content, exiting %s", geofence->toString().c_str());
            exitGeofence(geofence, time);
        }
    }

    _geofences = std::move(geofences);
    for (const auto& [identifier, geofence] : _geofences) {
        const auto stored = _geofenceStates.find(identifier);
        geofence->setState(stored != _geofenceStates.end() ? stored->second : __ZLVGeofenceStateData());
    }
    ZLV_LOG_VERBOSE("Loaded %d geofences from storage", static_cast<int>(_geofences.size()));
    _lastLoadedSiteId = siteId;
    notifyInsideGeofencesIfChanged();
}

void __ZLVGeofenceChecker::exitGeofence(const std::shared_ptr<__ZLVGeofence>& geofence, int64_t time) {
    _geofenceStates[geofence->getFid()] = __ZLVGeofenceStateData();
    geofence->setState(__ZLVGeofenceStateData());
    handleTriggeredGeofenceEvents(geofence,
                                  {__ZLVGeofenceEvent(geofence, __ZLVGeofenceEventType::Exit, time)});
}

// Positions

void __ZLVGeofenceChecker::checkLocation(const __ZLVCalculatedLocation& location) {
    _timerQueue->dispatchSync([&] { checkLocationOnQueue(location, false); });
}

void __ZLVGeofenceChecker::checkLocationOnQueue(const __ZLVCalculatedLocation& location, bool isRecheck) {
    const double accuracy = location.getAccuracy();
    if (accuracy == ZLV::kUnsetReal) {
        ZLV_LOG_WARNING("Ignoring location with invalid accuracy");
        return;
    }
    const double worstAccepted = _configuration->getFloat("locationWorstAccuracyAccepted");
    if (accuracy >= worstAccepted) {
        ZLV_LOG_WARNING("Ignoring location due to bad accuracy - %lf meters vs %lf required", accuracy,
                        worstAccepted);
        return;
    }
    const auto time = static_cast<int64_t>(__ZLVTime::toSeconds(location.getTimestamp()));
    if (location.getSiteId() != _lastLoadedSiteId) {
        loadGeofencesOnQueue(location.getSiteId(), time);
    }
    const bool nativeOnly = isGlobalGeofencingNativeOnly();
    setAssumedCurrentLocation(location, !nativeOnly);

    const bool globalEnabled = _configuration->getBoolean("isGlobalGeofencingEnabled");
    const bool levelEnabled = _configuration->getBoolean("isLevelGeofencingEnabled");
    // A callback may reach back into the checker; the walk goes over a copy of the set.
    GeofenceList geofences;
    geofences.reserve(_geofences.size());
    for (const auto& [identifier, geofence] : _geofences) {
        geofences.push_back(geofence);
    }
    for (const auto& geofence : geofences) {
        if (geofence->getType() == __ZLVGeofence::kGlobalGeofence ? !globalEnabled || nativeOnly
                                                                  : !levelEnabled) {
            continue;
        }
        if (!geofence->isLocationGoodEnough(_assumedCurrentLocation, accuracy)) {
            ZLV_LOG_VERBOSE("Location is not good enough for %s", geofence->getTitle().c_str());
            continue;
        }
        const std::vector<__ZLVGeofenceEvent> events =
            geofence->evaluateLocation(_assumedCurrentLocation, time, *_configuration);
        _geofenceStates[geofence->getFid()] = geofence->getState();
        handleTriggeredGeofenceEvents(geofence, events);
    }
    if (!isRecheck) {
        requestGlobalContentRefresh();
    }
    // The next tick comes one full period after this check.
    _timerQueue->pauseTimer();
    if (_rechecksEnabled) {
        _timerQueue->resumeTimer();
    }
}

void __ZLVGeofenceChecker::requestGlobalContentRefresh() {
    if (auto dataManager = _dataManager.lock()) {
        dataManager->loadDataForSite(ZLV::kUnset, true);
    }
}

void __ZLVGeofenceChecker::onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) {
    _timerQueue->dispatchSync([&] {
        if (!_configuration->getBoolean("isGlobalGeofencingEnabled") &&
            !_configuration->getBoolean("isLevelGeofencingEnabled")) {
            ZLV_LOG_VERBOSE("Indoor and outdoor geofencing is not enabled, skipping checking location");
            return;
        }
        if (!location.isGeoValid()) {
            ZLV_LOG_VERBOSE("Location has invalid geo-coordinates, will ignore");
            return;
        }
        checkLocationOnQueue(location, false);
    });
}

// Platform crossings

void __ZLVGeofenceChecker::checkGeofenceServiceEvent(const __ZLVGeofenceServiceEvent& event, bool isRecheck) {
    _timerQueue->dispatchSync([&] { checkGeofenceServiceEventOnQueue(event, isRecheck); });
}

void __ZLVGeofenceChecker::checkGeofenceServiceEventOnQueue(const __ZLVGeofenceServiceEvent& event,
                                                            bool isRecheck) {
    const auto found = _geofences.find(event.identifier);
    if (found == _geofences.end()) {
        ZLV_LOG_WARNING("Failed to find geofence with id %s", event.identifier.toString().c_str());
        return;
    }
    const std::shared_ptr<__ZLVGeofence> geofence = found->second;
    if (_rechecksEnabled && _timerQueue->isTimerPaused()) {
        _timerQueue->resumeTimer();
    }
    const int64_t time = event.timestamp;
    const __ZLVGeoCircle circle = geofence->getGeoCircle();
    ZLV_LOG_VERBOSE("Geofencing checking service event %s, type=%s, lat=%lf, lon=%lf time=%s",
                    event.identifier.toString().c_str(),
                    event.type == __ZLVGeofenceEventType::Enter ? "Enter" : "Exit",
                    circle.getCenter().getLat(), circle.getCenter().getLon(),
                    ZLV::timeToString(static_cast<double>(time)).c_str());
    if (!isRecheck) {
        _latestServiceEvents[event.identifier] = event;
        requestGlobalContentRefresh();
    }
    const std::vector<__ZLVGeofenceEvent> events =
        geofence->evaluateServiceEvent(event, time, *_configuration);
    _geofenceStates[geofence->getFid()] = geofence->getState();
    handleTriggeredGeofenceEvents(geofence, events);
    if (event.type == __ZLVGeofenceEventType::Enter) {
        setAssumedCurrentLocation(__ZLVCalculatedLocation(circle.getCenter()), false);
    }
}

// Rechecks

void __ZLVGeofenceChecker::recheckLatestEvents(int64_t time) {
    _timerQueue->dispatchSync([&] {
        if (time == 0) {
            time = geofenceCheckerNowSeconds();
        }
        if (!_configuration->getBoolean("isGlobalGeofencingEnabled") &&
            !_configuration->getBoolean("isLevelGeofencingEnabled")) {
            ZLV_LOG_VERBOSE("Indoor and outdoor geofencing is not enabled, skipping re-checking location");
            return;
        }
        if (_recheckFromLocation) {
            if (_assumedCurrentLocation.isGeoValid()) {
                __ZLVCalculatedLocation location = _assumedCurrentLocation;
                location.setTimestamp(__ZLVTime::toTimePoint(static_cast<double>(time)));
                checkLocationOnQueue(location, true);
            }
            return;
        }
        // A crossing handled below may change the map; the walk goes over a copy.
        const auto latest = _latestServiceEvents;
        for (const auto& [identifier, event] : latest) {
            ZLV_LOG_VERBOSE("Rechecking: Geofencing checking service event %s, type=%d, time=%s",
                            identifier.toString().c_str(), static_cast<int>(event.type),
                            ZLV::timeToString(static_cast<double>(event.timestamp)).c_str());
            __ZLVGeofenceServiceEvent replay = event;
            replay.timestamp = time;
            checkGeofenceServiceEventOnQueue(replay, true);
        }
    });
}

// Assumed location and regions

void __ZLVGeofenceChecker::setAssumedCurrentLocation(const __ZLVCalculatedLocation& location,
                                                     bool recheckFromLocation) {
    _recheckFromLocation = recheckFromLocation;
    if (location == _assumedCurrentLocation) {
        return;
    }
    _assumedCurrentLocation = location;
    if (_registrationLocation.distanceTo(_assumedCurrentLocation) <
        _configuration->getFloat("significantGPSChangeThresholdInMeters")) {
        return;
    }
    if (recheckFromLocation) {
        _latestServiceEvents.clear();
    }
    _registrationLocation = _assumedCurrentLocation;
    updateRegisteredGeofences();
}

void __ZLVGeofenceChecker::updateRegisteredGeofences() {
    RegionList regions;
    if (_configuration->getBoolean("isGlobalGeofencingEnabled")) {
        regions = geofencesToRegister(_assumedCurrentLocation);
    }
    if (regions == _registeredGeofences) {
        return;
    }
    _registeredGeofences = regions;
    _onGeofencesToRegister(_registeredGeofences);
}

__ZLVGeofenceChecker::RegionList
__ZLVGeofenceChecker::getGeofencesToRegister(const __ZLVCalculatedLocation& location) {
    RegionList regions;
    _timerQueue->dispatchSync([&] { regions = geofencesToRegister(location); });
    return regions;
}

__ZLVGeofenceChecker::RegionList
__ZLVGeofenceChecker::geofencesToRegister(const __ZLVCalculatedLocation& location) const {
    const double maxDistance = _configuration->getFloat("geofencesToRegisterMaxDistanceInMeters");
    const int64_t configuredCount = ZLV::getPlatformName() == kGeofenceCheckerIosPlatform
                                        ? _configuration->getInteger("geofencesToRegisterMaxCountIos")
                                        : _configuration->getInteger("geofencesToRegisterMaxCountAndroid");
    const size_t count = configuredCount > 0 ? static_cast<size_t>(configuredCount) : 0;
    ZLV_LOG_VERBOSE("Getting up to %d geofences for lat=%lf lon=%lf", static_cast<int>(configuredCount),
                    location.getGeoPoint().getLat(), location.getGeoPoint().getLon());

    const auto region = [](const std::shared_ptr<__ZLVGeofence>& geofence, const __ZLVGeoCircle& circle) {
        __ZLVGeofenceServiceEvent entry;
        entry.identifier = geofence->getFid();
        entry.geoCircle = circle;
        return entry;
    };
    RegionList regions;
    if (!location.isGeoValid()) {
        ZLV_LOG_VERBOSE("No location is set, will get first N (config set limit) locations");
        for (const auto& [identifier, geofence] : _geofences) {
            if (regions.size() >= count) {
                break;
            }
            const __ZLVGeoCircle circle = geofence->getGeoCircle();
            if (geofence->getType() == __ZLVGeofence::kGlobalGeofence && circle.getRadius() > 0) {
                regions.push_back(region(geofence, circle));
            }
        }
        return regions;
    }

    struct Candidate {
        double distance;
        __ZLVGeofenceServiceEvent region;
    };
    std::vector<Candidate> candidates;
    for (const auto& [identifier, geofence] : _geofences) {
        if (geofence->getType() != __ZLVGeofence::kGlobalGeofence) {
            continue;
        }
        const __ZLVGeoCircle circle = geofence->getGeoCircle();
        if (!(circle.getRadius() > 0)) {
            continue;
        }
        const double distance = location.distanceTo(__ZLVLocation(circle.getCenter()));
        if (distance <= std::max(3 * circle.getRadius(), maxDistance)) {
            candidates.push_back({distance, region(geofence, circle)});
        }
    }
    if (candidates.size() > count) {
        std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count),
                         candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        candidates.resize(count);
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.region.identifier < b.region.identifier;
        });
    }
    regions.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        regions.push_back(candidate.region);
    }
    return regions;
}

// Events and the entered set

void __ZLVGeofenceChecker::handleTriggeredGeofenceEvents(const std::shared_ptr<__ZLVGeofence>& geofence,
                                                         const std::vector<__ZLVGeofenceEvent>& events) {
    for (const __ZLVGeofenceEvent& event : events) {
        ZLV_LOG_VERBOSE("Geofence Event: %s", event.toString().c_str());
        _onGeofenceEvent(event);
    }
    _geofenceStates[geofence->getFid()] = geofence->getState();
    // Whether a geofence is entered changes only with an event (every reset reports one, and a reload
    // announces its own changes), so without events the entered set is the one last announced: skipping
    // the comparison keeps a position check linear in the number of geofences.
    if (!events.empty()) {
        notifyInsideGeofencesIfChanged();
    }
}

__ZLVGeofenceChecker::GeofenceList __ZLVGeofenceChecker::getInsideGeofences() {
    GeofenceList inside;
    _timerQueue->dispatchSync([&] { inside = insideGeofences(); });
    return inside;
}

__ZLVGeofenceChecker::GeofenceList __ZLVGeofenceChecker::insideGeofences() const {
    GeofenceList inside;
    for (const auto& [identifier, geofence] : _geofences) {
        if (geofence->isInside()) {
            inside.push_back(geofence);
        }
    }
    return inside;
}

void __ZLVGeofenceChecker::notifyInsideGeofencesIfChanged() {
    GeofenceList inside = insideGeofences();
    // Both lists are in identifier order: insideGeofences walks the loaded set in that order.
    const bool same =
        inside.size() == _insideGeofences.size() &&
        std::equal(inside.begin(), inside.end(), _insideGeofences.begin(), [](const auto& a, const auto& b) {
            return a->getSerializedType() == b->getSerializedType() &&
                   ZLV::serializedTypeIsEqual(a->getSerializedType(), a.get(), b.get());
        });
    if (same) {
        return;
    }
    _insideGeofences = std::move(inside);
    _onInsideGeofencesChanged();
}

// Stored geofences

__ZLVGeofenceChecker::GeofenceList __ZLVGeofenceChecker::getGlobalGeofences() const {
    return _dataStorage->getGeofences(ZLV::kUnset);
}

__ZLVGeofenceChecker::GeofenceList __ZLVGeofenceChecker::getLevelGeofences(int32_t siteId) const {
    return _dataStorage->getGeofences(siteId);
}

// Sources

void __ZLVGeofenceChecker::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType, bool dataFromOnline, bool isSuccessful,
    const std::vector<std::string>& errorMessages) {
    (void)site;
    (void)dataFromOnline;
    (void)errorMessages;
    if (dataType != __ZLVDataType::Geofence || !isSuccessful) {
        return;
    }
    _timerQueue->dispatchSync([&] {
        loadGeofencesOnQueue(_assumedCurrentLocation.getSiteId(), 0);
        if (_assumedCurrentLocation.isGeoValid()) {
            checkLocationOnQueue(_assumedCurrentLocation, false);
        }
    });
}

void __ZLVGeofenceChecker::onConfigurationManagerChangedConfiguration() {
    _timerQueue->dispatchSync([&] {
        std::shared_ptr<__ZLVConfigurationSection> section = readConfiguration();
        const double period = section->getFloat("geofenceRecheckingPeriodInSeconds");
        if (geofenceCheckerPeriodIsUsable(period)) {
            _timerQueue->setTimerPeriod(__ZLVTime::toDuration(period));
        }
        const bool wasGlobalEnabled = _configuration->getBoolean("isGlobalGeofencingEnabled");
        _configuration = std::move(section);
        if (wasGlobalEnabled != _configuration->getBoolean("isGlobalGeofencingEnabled")) {
            updateRegisteredGeofences();
        }
    });
}
