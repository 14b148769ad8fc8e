/*
 * Turns raw beacon readings into located ones and passes them, with service states, satellite
 * fixes and region events, to the listeners. A reading enters through feedBeaconData, joins a
 * time-limited history and is decoded by the current codecs; when several give a plausible place,
 * the lookup codec may be favoured, otherwise the history decides. The two managers notify this
 * class of new settings and codecs. One mutex guards the settings, codecs and history, another the
 * reference to the platform side. Call start once the object is owned by a shared pointer.
 */
#include "engine/input/__ZLVLocationDataSupplier.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVAffineTransform.h"
#include "engine/core/__ZLVGeodesy.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/ZLVBeaconPayload.h"
#include "engine/input/__ZLVBeaconCodecInterface.h"
#include "engine/input/__ZLVBeaconCodecManager.h"
#include "engine/input/__ZLVBeaconData.h"
#include "engine/input/__ZLVGpsLocation.h"
#include "engine/input/__ZLVNativeLocationDataSupplier.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/services/__ZLVGeofenceServiceEvent.h"

namespace {

constexpr int32_t kSupplierCodecSelectionWindowItem = 87;
constexpr int32_t kSupplierFavorLookupCodecItem = 88;

// Does not return null: a missing manager and a manager without a global configuration both give a
// fresh configuration, so callers use the result unchecked.
std::shared_ptr<__ZLVConfiguration> supplierGlobalConfiguration(const __ZLVConfigurationManager* manager) {
    auto configuration = manager ? manager->getGlobalConfiguration() : nullptr;
    return configuration ? configuration : std::make_shared<__ZLVConfiguration>(false);
}

// For a reading that no codec could place: listeners still get the raw reading, with an unset
// location, not enabled and without decoded values.
__ZLVBeaconData supplierUnlocatedBeacon(const __ZLVRawBeaconData& rawData) {
    return __ZLVBeaconData(rawData, __ZLVLocation(), false, {});
}

} // namespace

// The buildings looked up during one operation: each identifier is asked of the site-building manager
// at most once, found or not.
class __ZLVLocationDataSupplier::BuildingLookup {
public:
    // Keeps a plain pointer, so the manager must outlive the lookup. Each lookup is a local of one
    // operation, during which the caller's shared pointer holds the manager.
    explicit BuildingLookup(const std::shared_ptr<__ZLVSiteBuildingManager>& manager)
        : _manager(manager.get()) {}

    bool hasManager() const { return _manager != nullptr; }

    // Call only when hasManager is true, since the manager is used unchecked. The result is null
    // for an unknown building and otherwise stays valid as long as this lookup, whose map shares
    // ownership.
    const __ZLVBuilding* find(int32_t buildingIdentifier) {
        // A new identifier gets a null entry first. If the manager finds nothing the null stays,
        // so scoring 100 readings of one unknown building asks once, not 100 times.
        auto [position, inserted] = _buildings.try_emplace(buildingIdentifier);
        if (inserted) {
            position->second = _manager->getBuilding(buildingIdentifier);
        }
        return position->second.get();
    }

private:
    const __ZLVSiteBuildingManager* _manager;
    std::unordered_map<int32_t, std::shared_ptr<__ZLVBuilding>> _buildings;
};

__ZLVLocationDataSupplier::__ZLVLocationDataSupplier(
    std::shared_ptr<__ZLVConfigurationManager> configurationManager,
    std::shared_ptr<__ZLVSiteBuildingManager> siteBuildingManager,
    std::shared_ptr<__ZLVBeaconCodecManager> beaconCodecManager)
    : _configurationManager(std::move(configurationManager)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _beaconCodecManager(std::move(beaconCodecManager)),
      _configuration(supplierGlobalConfiguration(_configurationManager.get())),
      _window(
          _configuration->getPositionManagerConfiguration()->getDuration(kSupplierCodecSelectionWindowItem)) {
}

// ---- Life cycle -----------------------------------------------------------------------------------

void __ZLVLocationDataSupplier::start() {
    // shared_from_this needs an owning shared pointer and throws std::bad_weak_ptr without one,
    // which is why registration cannot happen in the constructor.
    auto self = std::static_pointer_cast<__ZLVLocationDataSupplier>(shared_from_this());
    if (_configurationManager) {
        _configurationManager->addListener(std::shared_ptr<__ZLVConfigurationManagerListener>(self), nullptr);
    }
    if (_beaconCodecManager) {
        _beaconCodecManager->addListener(std::shared_ptr<__ZLVBeaconCodecManagerListener>(self), nullptr);
    }
    // Both handlers are called by hand after registering. Changes made earlier are picked up here
    // and later ones arrive as notifications; loading first and registering second would leave a
    // gap in which a change is missed.
    onConfigurationManagerChangedConfiguration();
    onBeaconCodecManagerUpdatedCodecs();
    // The platform side starts last, so that its first readings already meet the loaded codecs and
    // settings.
    if (auto native = nativeSupplier()) {
        native->start();
    }
    ZLV_LOG_VERBOSE("LocationDataSupplier initialized");
}

void __ZLVLocationDataSupplier::stop() {
    // This also needs a living shared owner, so stop must be called before the last reference goes
    // and cannot be left to the destructor. Codecs and history are kept.
    auto self = std::static_pointer_cast<__ZLVLocationDataSupplier>(shared_from_this());
    if (_configurationManager) {
        _configurationManager->removeListener(std::shared_ptr<__ZLVConfigurationManagerListener>(self));
    }
    if (_beaconCodecManager) {
        _beaconCodecManager->removeListener(std::shared_ptr<__ZLVBeaconCodecManagerListener>(self));
    }
    if (auto native = nativeSupplier()) {
        native->stop();
    }
    ZLV_LOG_VERBOSE("LocationDataSupplier stopped");
}

// ---- The platform side ----------------------------------------------------------------------------

void __ZLVLocationDataSupplier::setNativeSupplier(
    const std::weak_ptr<__ZLVNativeLocationDataSupplier>& nativeSupplier) {
    // A mutex of its own lets the platform side be set or queried while a reading is being decoded
    // under _mutex.
    std::lock_guard lock(_nativeMutex);
    _nativeSupplier = nativeSupplier;
}

// Null when no platform side was set or it has since been destroyed. The returned shared pointer
// keeps it alive for the caller's use, after the mutex has been released.
std::shared_ptr<__ZLVNativeLocationDataSupplier> __ZLVLocationDataSupplier::nativeSupplier() const {
    std::lock_guard lock(_nativeMutex);
    return _nativeSupplier.lock();
}

bool __ZLVLocationDataSupplier::isSimulating() const {
    auto native = nativeSupplier();
    return native && native->isSimulating();
}

__ZLVPositioningServiceState __ZLVLocationDataSupplier::getServiceState() const {
    auto native = nativeSupplier();
    return native ? native->getServiceState() : __ZLVPositioningServiceState::Unknown;
}

void __ZLVLocationDataSupplier::registerToGeofenceEvents(
    const std::vector<__ZLVGeofenceServiceEvent>& events) {
    // The events are not remembered: without a platform side at this moment the request has no
    // effect, and it is not repeated when one is set later.
    if (auto native = nativeSupplier()) {
        native->registerToGeofenceEvents(events);
    }
}

void __ZLVLocationDataSupplier::refresh() {
    if (auto native = nativeSupplier()) {
        native->refresh();
    }
}

// ---- Notifications from the managers --------------------------------------------------------------

void __ZLVLocationDataSupplier::onConfigurationManagerChangedConfiguration() {
    auto configuration = supplierGlobalConfiguration(_configurationManager.get());
    std::lock_guard lock(_mutex);
    // Taken from the old configuration, so _configuration must not be replaced until the
    // comparison is done.
    const double before =
        _configuration->getPositionManagerConfiguration()->getFloat(kSupplierCodecSelectionWindowItem);
    const auto section = configuration->getPositionManagerConfiguration();
    // A NaN on either side counts as a change.
    if (!(section->getFloat(kSupplierCodecSelectionWindowItem) == before)) {
        _window = section->getDuration(kSupplierCodecSelectionWindowItem);
        // A shorter window takes effect at once: going from 10 s to 4 s with the newest reading at
        // 20 s drops everything up to 16 s. A longer one cannot bring back what was dropped.
        pruneHistory();
    }
    _configuration = std::move(configuration);
}

void __ZLVLocationDataSupplier::onBeaconCodecManagerUpdatedCodecs() {
    std::lock_guard lock(_mutex);
    if (_beaconCodecManager) {
        // The list is replaced whole while the history stays. As the history holds raw readings,
        // not decoded ones, new codecs can be scored on readings that came before them.
        _codecs = _beaconCodecManager->getCodecs();
    }
}

// ---- Beacon readings ------------------------------------------------------------------------------

void __ZLVLocationDataSupplier::feedBeaconData(const __ZLVRawBeaconData& rawData) {
    // An invalid reading is neither published nor remembered, so it cannot influence the choice of
    // codec.
    if (!rawData.isValid()) {
        return;
    }
    std::lock_guard lock(_mutex);
    // Recorded even when there are no codecs or just one, so that the history is already there
    // when several codecs have to be compared.
    _codecSelectionHistory.emplace_back(rawData, rawData.getTimestamp());
    pruneHistory();

    // Shared by all decoding, checking and scoring of this reading, so the codecs do not repeat
    // each other's building lookups.
    BuildingLookup buildings(_siteBuildingManager);
    if (_codecs.empty()) {
        advertiseBeaconData(supplierUnlocatedBeacon(rawData));
        return;
    }
    if (_codecs.size() == 1) {
        // With a single codec there is nothing to choose, so its result goes out without the
        // plausibility check, even if the building or level is unknown.
        advertiseBeaconData(decodeWith(*_codecs.front(), rawData, buildings));
        return;
    }

    // The two lists run in parallel: entry i of the results is the decode by codec i of the
    // matched ones. The selections below rely on this.
    Codecs matchedCodecs;
    std::vector<__ZLVBeaconData> matchedResults;
    for (const auto& codec : _codecs) {
        __ZLVBeaconData result = decodeWith(*codec, rawData, buildings);
        if (isUsableWith(result, buildings)) {
            matchedCodecs.push_back(codec);
            matchedResults.push_back(std::move(result));
        }
    }
    if (matchedCodecs.empty()) {
        // Several codecs but no plausible place: the reading goes out unlocated rather than with a
        // place that failed the check.
        advertiseBeaconData(supplierUnlocatedBeacon(rawData));
        return;
    }
    if (matchedCodecs.size() == 1) {
        advertiseBeaconData(matchedResults.front());
        return;
    }
    if (_configuration->getPositionManagerConfiguration()->getBoolean(kSupplierFavorLookupCodecItem)) {
        for (size_t i = 0; i < matchedCodecs.size(); ++i) {
            // The first matched lookup codec in codec order wins. If none matched, control falls
            // through to the history.
            if (matchedCodecs[i]->getSerializedType() == __ZLVSerializedType::JsonBeaconCodec) {
                ZLV_LOG_INFO("Beacon data matches multiple codecs including lookup, will use lookup");
                advertiseBeaconData(matchedResults[i]);
                return;
            }
        }
    }
    ZLV_LOG_INFO("Beacon data matches multiple codecs, will select the best codec via beacon data history");
    // The times served to prune the history; scoring counts readings without weighing their age.
    std::vector<__ZLVRawBeaconData> readings;
    readings.reserve(_codecSelectionHistory.size());
    for (const auto& [reading, time] : _codecSelectionHistory) {
        readings.push_back(reading);
    }
    // The reading itself is the newest entry of the history, already found plausible for every matched
    // codec; and the chosen codec's decode of it is the matched result.
    const bool lastIsPlausible = !readings.empty();
    const size_t best = selectCodecIndex(matchedCodecs, readings, buildings, lastIsPlausible);
    advertiseBeaconData(matchedResults[best]);
}

// The caller must hold _mutex, as both callers do.
void __ZLVLocationDataSupplier::pruneHistory() {
    if (_codecSelectionHistory.empty()) {
        return;
    }
    // Age is measured from the last reading's timestamp, not from the clock, so a pause in
    // readings removes nothing until the next one arrives.
    const __ZLVTime::TimePoint newest = _codecSelectionHistory.back().second;
    // With a window of 10 s and the newest at 100 s, an entry at 90 s goes and one at 90.5 s
    // stays. A zero window removes the newest as well, hence the emptiness test in the loop and
    // the one before scoring.
    while (!_codecSelectionHistory.empty() && _codecSelectionHistory.front().second <= newest - _window) {
        _codecSelectionHistory.pop_front();
    }
}

// ---- Publication ----------------------------------------------------------------------------------

void __ZLVLocationDataSupplier::advertiseBeaconData(const __ZLVBeaconData& beaconData) {
    // Captured by value, so the callback does not depend on the caller's object; the three methods
    // below do the same.
    advertiseToAllListeners([beaconData](const std::shared_ptr<__ZLVLocationDataListener>& listener) {
        listener->onLocationDataSupplierReceivedBeaconData(beaconData);
    });
}

void __ZLVLocationDataSupplier::advertiseServiceState(__ZLVPositioningServiceState state) {
    advertiseToAllListeners([state](const std::shared_ptr<__ZLVLocationDataListener>& listener) {
        listener->onLocationDataSupplierChangedServiceState(state);
    });
}

void __ZLVLocationDataSupplier::advertiseGpsLocation(const __ZLVGpsLocation& location) {
    advertiseToAllListeners([location](const std::shared_ptr<__ZLVLocationDataListener>& listener) {
        listener->onLocationDataSupplierReceivedGpsLocation(location);
    });
}

void __ZLVLocationDataSupplier::advertiseGeofenceEvent(const __ZLVGeofenceServiceEvent& event) {
    advertiseToAllListeners([event](const std::shared_ptr<__ZLVLocationDataListener>& listener) {
        listener->onLocationDataSupplierReceivedGeofenceEvent(event);
    });
}

// ---- Decoding -------------------------------------------------------------------------------------

__ZLVBeaconData
__ZLVLocationDataSupplier::decode(const std::shared_ptr<__ZLVBeaconCodecInterface>& codec,
                                  const __ZLVRawBeaconData& rawData,
                                  const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager) {
    // A null codec gives the same unlocated result as a reading that nobody could decode.
    if (!codec) {
        return supplierUnlocatedBeacon(rawData);
    }
    BuildingLookup buildings(siteBuildingManager);
    return decodeWith(*codec, rawData, buildings);
}

std::shared_ptr<__ZLVBeaconCodecInterface> __ZLVLocationDataSupplier::selectCodecFromRawData(
    Codecs codecs, const std::vector<__ZLVRawBeaconData>& readings,
    const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager) {
    if (codecs.empty()) {
        return nullptr;
    }
    BuildingLookup buildings(siteBuildingManager);
    // Nothing is known yet about the last reading, so all of them are decoded. With no readings
    // every score is 0 and the first codec is returned.
    return codecs[selectCodecIndex(codecs, readings, buildings, false)];
}

bool __ZLVLocationDataSupplier::isBeaconDataUsable(
    const __ZLVBeaconData& beaconData, const std::shared_ptr<__ZLVSiteBuildingManager>& siteBuildingManager) {
    BuildingLookup buildings(siteBuildingManager);
    return isUsableWith(beaconData, buildings);
}

__ZLVBeaconData __ZLVLocationDataSupplier::decodeWith(const __ZLVBeaconCodecInterface& codec,
                                                      const __ZLVRawBeaconData& rawData,
                                                      BuildingLookup& buildings) {
    auto values = codec.decode(ZLV::makeBeaconKey(rawData.getMajor(), rawData.getMinor(), rawData.getUuid()));
    // Decoding carries on after the message: all values then read as unset and the result holds
    // the raw reading without a place.
    if (values.empty()) {
        ZLV_LOG_VERBOSE("Failed to decode beacon %s", rawData.toString().c_str());
    }
    // Every name is looked up by find-or-insert: a name the codec did not give reads as null (unset).
    const double x = values["x"].getReal();
    const double y = values["y"].getReal();
    double lat = values["lat"].getReal();
    double lon = values["lon"].getReal();
    const auto level = static_cast<int32_t>(values["level"].getInteger());
    const auto buildingId = static_cast<int32_t>(values["facility"].getInteger());
    auto siteId = static_cast<int32_t>(values["venue"].getInteger());
    // Anything but 1 counts as disabled, a missing value included.
    const bool isEnabled = values["isEnabled"].getInteger() == 1;

    const bool isPlaceMissing = lat == ZLV::kUnsetReal || lon == ZLV::kUnsetReal || siteId == ZLV::kUnset;
    // The building is consulted only to fill gaps: a codec that gives latitude, longitude and site
    // costs no lookup here.
    if (buildingId != ZLV::kUnset && buildings.hasManager() && isPlaceMissing) {
        if (const __ZLVBuilding* building = buildings.find(buildingId)) {
            // A site given by the codec is kept; the building's is used just when there is none.
            if (siteId == ZLV::kUnset) {
                if (auto site = building->getSite()) {
                    siteId = site->getInternalIdentifier();
                }
            }
            // If one coordinate is missing, both are replaced, so latitude and longitude come from
            // the same source.
            const bool isPointMissing = lat == ZLV::kUnsetReal || lon == ZLV::kUnsetReal;
            if (x != ZLV::kUnsetReal && y != ZLV::kUnsetReal && isPointMissing) {
                const auto outline = building->getGeometry().getOuter();
                // The frame needs the fourth outline point; with fewer points the place stays as
                // the codec left it.
                if (outline.size() >= 4) {
                    // The outline's frame: (0, 0) at its first point, (1, 0) at its fourth, (0, 1) at its
                    // second.
                    const __ZLVGeoPoint& origin = outline[0];
                    const __ZLVPoint e3 = ZLV::geoToLocal(origin, outline[3]);
                    const __ZLVPoint e1 = ZLV::geoToLocal(origin, outline[1]);
                    // Maps (x, y) to x times e3 plus y times e1. With e3 = (40, 0) and e1 = (0,
                    // 20) metres, (0.25, 0.5) becomes (10, 10). Values outside 0 to 1 are not
                    // clamped and land beyond the corners.
                    const auto transform = __ZLVGeometricAlgorithms::calculateAffineTransform(
                        __ZLVPoint(0, 0), __ZLVPoint(1, 0), __ZLVPoint(0, 1), __ZLVPoint(0, 0), e3, e1);
                    const __ZLVGeoPoint point = ZLV::localToGeo(origin, transform.apply(__ZLVPoint(x, y)));
                    lat = point.getLat();
                    lon = point.getLon();
                }
            }
        }
    }
    // The map is moved last, after all reads from it. It also carries the names looked up above
    // that the codec did not give, as null values.
    return __ZLVBeaconData(rawData, __ZLVLocation(__ZLVGeoPoint(lat, lon), level, siteId, buildingId),
                           isEnabled, std::move(values));
}

bool __ZLVLocationDataSupplier::isUsableWith(const __ZLVBeaconData& beaconData, BuildingLookup& buildings) {
    // An unusable result stays unusable whatever its building: no lookup for it.
    if (!beaconData.isValid()) {
        return false;
    }
    // Without a manager neither building nor level can be checked, so a valid reading is enough.
    if (!buildings.hasManager()) {
        return true;
    }
    const __ZLVLocation location = beaconData.getLocation();
    const __ZLVBuilding* building = buildings.find(location.getBuildingId());
    if (!building) {
        return false;
    }
    const auto levels = building->getLevels();
    // The place is plausible if the building has a level with the decoded index. Null levels are
    // skipped, and a building without levels fails.
    return std::any_of(levels.begin(), levels.end(), [&](const std::shared_ptr<__ZLVLevel>& level) {
        return level && level->getIndex() == location.getLevelIndex();
    });
}

// Scores each codec by the number of readings it places plausibly and returns the index of the
// best. The codec list must not be empty, since callers index it with the result.
size_t __ZLVLocationDataSupplier::selectCodecIndex(const Codecs& codecs,
                                                   const std::vector<__ZLVRawBeaconData>& readings,
                                                   BuildingLookup& buildings, bool lastIsPlausible) {
    size_t best = 0;
    int max = 0;
    // lastIsPlausible requires at least one reading, or the subtraction would wrap round. With 50
    // readings, 49 are decoded per codec and the last is credited through the starting score of 1.
    const size_t decoded = lastIsPlausible ? readings.size() - 1 : readings.size();
    for (size_t i = 0; i < codecs.size(); ++i) {
        int score = lastIsPlausible ? 1 : 0;
        for (size_t r = 0; r < decoded; ++r) {
            if (codecs[i] && isUsableWith(decodeWith(*codecs[i], readings[r], buildings), buildings)) {
                ++score;
            }
        }
        // Strictly greater, so a tie keeps the earlier codec: scores 3, 5, 5 give index 1.
        if (score > max) {
            best = i;
            max = score;
        }
        ZLV_LOG_VERBOSE("Codec score: %d/%d (max=%d)", score, static_cast<int>(readings.size()), max);
    }
    return best;
}
