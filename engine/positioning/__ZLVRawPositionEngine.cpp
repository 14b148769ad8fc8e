/*
 * Turns the beacon readings of the recent past into one raw position per timer tick: first the
 * level, then a weighted centre of chosen beacons on that level, then a report to the listener.
 * Readings, altitudes and map data are posted as jobs to the engine's own queue, where the tick
 * also runs, so the working state needs no lock; the last reset time, which has its own mutex, can
 * be read from other threads. The level comes from a one-dimensional Kalman filter over height in
 * metres that combines beacon evidence with altitude changes, and a switch after the first seconds
 * needs further proof. Start, stop, reset and a new configuration run synchronously, and the last
 * three discard the accumulated state. Geometry derived from obstacles is cached per beacon until
 * a reset or new obstacles arrive.
 */
#include "engine/positioning/__ZLVRawPositionEngine.h"

#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/configuration/__ZLVPositionManagerConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "engine/model/__ZLVPolygonHelper.h"
#include "engine/positioning/__ZLVRawPositionEngineListener.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr const char* kRawEngineQueueName = "RawPositionEngineQueue";

// Items of the "PositionManager" section.
constexpr int32_t kRawEngineCalculationPeriodItem = 32;
constexpr int32_t kRawEngineRequiredMeasurementsItem = 33;
constexpr int32_t kRawEngineRequiredDurationItem = 34;
constexpr int32_t kRawEngineHistoryTimespanItem = 35;
constexpr int32_t kRawEngineNearestBeaconsItem = 36;
constexpr int32_t kRawEngineMaximumNearestBeaconsItem = 37;
constexpr int32_t kRawEngineMaxWalkingSpeedItem = 38;
constexpr int32_t kRawEngineTypicalWalkingSpeedItem = 39;
constexpr int32_t kRawEngineLevelHeightItem = 41;
constexpr int32_t kRawEngineLevelGraceItem = 42;
constexpr int32_t kRawEngineLevelDistanceExponentItem = 43;
constexpr int32_t kRawEngineLevelSoftmaxExponentItem = 44;
constexpr int32_t kRawEngineLevelCoverageThresholdItem = 45;
constexpr int32_t kRawEngineLevelMeasurementSigmaItem = 46;
constexpr int32_t kRawEngineNoBarometerSigmaItem = 48;
constexpr int32_t kRawEngineClusteringItem = 49;
constexpr int32_t kRawEngineClusterRadiusItem = 50;
constexpr int32_t kRawEngineEdgeCorrectionItem = 51;
constexpr int32_t kRawEngineEdgeSearchRadiusItem = 52;
constexpr int32_t kRawEngineEdgePullItem = 53;
constexpr int32_t kRawEngineBarometerSigmaBaseItem = 93;
constexpr int32_t kRawEngineBarometerSigmaMultiplierItem = 94;
constexpr int32_t kRawEnginePortalRadiusItem = 83;

// The catalogue's typicalLevelHeight, used when the configured one is not above 0.
constexpr double kRawEngineDefaultLevelHeight = 3.0;
// The level filter's covariance after a reset (metres squared).
constexpr double kRawEngineInitialLevelCovariance = 100.0;
// The fixed distance factor of the level step's coverage gate (per metre).
constexpr double kRawEngineCoverageDistanceFactor = -0.1;
// How long after the first level decision the level follows the readings' accumulated evidence freely:
// nobody changes floors within the first seconds of a walk, while a few readings of another floor can
// still outweigh the own floor's at the very first tick.
constexpr double kRawEngineLevelPlacementSeconds = 10.0;
// The barometer proves a move between levels once the altitude has changed by this share of a level's
// height since the level was set (pressure noise and drift stay well below it).
constexpr double kRawEngineLevelAltitudeEvidenceShare = 0.5;
// How long a stay near a stair, lift or escalator counts as a possible way to another level: about a
// ride plus the time the readings need to tell the new level.
constexpr double kRawEngineLevelPortalEvidenceSeconds = 30.0;
// Visibility polygons approximate circles with this many vertices.
constexpr int kRawEngineCircleVertices = 20;
// Edge correction probes this many directions, each both ways.
constexpr int kRawEngineEdgeDirections = 20;

// A null section is replaced by a default one, so the rest of the engine reads its items without
// testing the pointer.
std::shared_ptr<__ZLVConfigurationSection>
rawEngineConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration) {
    return configuration ? std::move(configuration)
                         : std::make_shared<__ZLVPositionManagerConfiguration>(false);
}

// Times set to `{}` stand for "has not happened yet"; callers test this before they subtract,
// since an age measured from such a time would be meaningless.
bool rawEngineIsSet(const __ZLVTime::TimePoint& time) {
    return __ZLVTime::isValid(time);
}

// Ascending major, minor, UUID.
bool rawEngineIdentityLess(const __ZLVInternalBeaconData& a, const __ZLVInternalBeaconData& b) {
    if (a.getMajor() != b.getMajor()) {
        return a.getMajor() < b.getMajor();
    }
    if (a.getMinor() != b.getMinor()) {
        return a.getMinor() < b.getMinor();
    }
    return a.getUuid() < b.getUuid();
}

// The probabilities as "unordered_map: {\n<level> -> <probability>\n...}", levels ascending.
std::string rawEngineProbabilitiesText(const std::map<int32_t, double>& probabilities) {
    std::ostringstream text;
    text << "unordered_map: {\n";
    for (const auto& [level, probability] : probabilities) {
        text << level << " -> " << probability << "\n";
    }
    text << "}";
    return text.str();
}

// The level whose value is the largest and above 0; on equal values the smallest index; unset when no
// value is above 0.
int32_t rawEngineLargest(const std::map<int32_t, double>& values) {
    // Starting from 0 with a strict comparison gives three results at once: zero values never win,
    // a NaN never wins because it compares false, and of two equal values the one met first, the
    // smaller index, stays. For {1: 0.4, 2: 0.4} the result is 1.
    double best = 0.0;
    int32_t level = ZLV::kUnset;
    for (const auto& [index, value] : values) {
        if (value > best) {
            best = value;
            level = index;
        }
    }
    return level;
}

// Bounding box used to skip costly polygon clipping. It starts inverted, with minima at plus
// infinity and maxima at minus infinity, so the first point sets all four sides and a box without
// points overlaps nothing.
struct RawEngineEnvelope {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void add(const __ZLVPolygon& polygon) {
        for (const __ZLVPoint& point : polygon.getOuter()) {
            minX = std::min(minX, point.getX());
            minY = std::min(minY, point.getY());
            maxX = std::max(maxX, point.getX());
            maxY = std::max(maxY, point.getY());
        }
    }
    // Boxes that do not even touch cannot share an area.
    bool overlaps(const RawEngineEnvelope& other) const {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
};

} // namespace

// The timer queue is made last because its tick captures this object and uses the members set up
// before it. The listener is a plain pointer that is not owned, so it has to outlive the queue's
// work.
__ZLVRawPositionEngine::__ZLVRawPositionEngine(std::shared_ptr<__ZLVConfigurationSection> configuration,
                                               __ZLVRawPositionEngineListener* listener)
    : _configuration(rawEngineConfiguration(std::move(configuration))), _listener(listener),
      _lastRawPosition(__ZLVRawPosition::kBeaconType, __ZLVTime::now()),
      _beacons(_configuration->getFloat(kRawEngineHistoryTimespanItem)), _currentLevel(ZLV::kUnset),
      _floatLevel(ZLV::kUnsetReal), _latestAltitude(ZLV::kUnsetReal),
      _altitudeAtLastLevelUpdate(ZLV::kUnsetReal), _altitudeAtLevelChange(ZLV::kUnsetReal) {
    resetLevelFilter();
    _queue = std::make_shared<__ZLVTimerDispatchQueue>(
        kRawEngineQueueName, __ZLVTime::toDuration(_configuration->getFloat(kRawEngineCalculationPeriodItem)),
        false, [this] { process(__ZLVTime::now()); });
}

__ZLVRawPositionEngine::~__ZLVRawPositionEngine() {
    // The tick and the jobs use this object: the worker must end before the members go.
    _queue->stop();
}

void __ZLVRawPositionEngine::start() {
    _queue->dispatchSync([this] {
        _started = true;
        _queue->resumeTimer();
    });
}

void __ZLVRawPositionEngine::stop() {
    // Clearing the flag on the queue makes readings and altitudes posted later fall through until
    // the next start; those posted earlier have already run and are wiped by the reset. Being
    // synchronous, the call returns with the tick paused.
    _queue->dispatchSync([this] {
        _started = false;
        _queue->pauseTimer();
        resetOnQueue();
    });
}

void __ZLVRawPositionEngine::reset() {
    // Unlike stop, this leaves the started flag and the timer alone, so the engine goes on and
    // collects its required readings and duration from the beginning.
    _queue->dispatchSync([this] { resetOnQueue(); });
}

void __ZLVRawPositionEngine::updateConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration) {
    // Levels, scores and cached polygons were computed with the old settings, and the cache keys
    // do not include the radii, so the reset has to accompany the swap. Clearing the warning flag
    // lets an unusable level height in the new section be logged once again.
    _queue->dispatchSync([this, configuration = rawEngineConfiguration(std::move(configuration))] {
        _configuration = configuration;
        _levelHeightWarned = false;
        resetOnQueue();
        _queue->setTimerPeriod(
            __ZLVTime::toDuration(_configuration->getFloat(kRawEngineCalculationPeriodItem)));
    });
}

void __ZLVRawPositionEngine::feedBeaconData(const __ZLVInternalBeaconData& beacon) {
    _queue->dispatch([this, beacon] {
        // The flag is tested inside the job, not by the caller, because it is touched on the
        // queue.
        if (!_started) {
            return;
        }
        // After a silence long enough to hide a ride between levels, the level is placed afresh.
        if (rawEngineIsSet(_lastReadingTime) && rawEngineIsSet(_placementStartTime) &&
            __ZLVTime::toSeconds(beacon.getTimestamp() - _lastReadingTime) >
                kRawEngineLevelPortalEvidenceSeconds) {
            // Only the start of the placement is cleared; the current level stays in use until the
            // next level calculation opens a new placement window. With readings stamped 100 s and
            // 131 s, the gap of 31 s exceeds 30 s and the level is placed again.
            _placementStartTime = {};
        }
        // Readings may arrive out of order, so this time only moves forward; an older stamp would
        // otherwise make the next gap look longer than it was.
        if (!rawEngineIsSet(_lastReadingTime) || beacon.getTimestamp() > _lastReadingTime) {
            _lastReadingTime = beacon.getTimestamp();
        }
        _beacons.addBeacon(beacon);
        ++_measurementCount;
        if (!rawEngineIsSet(_firstReadingTime)) {
            _firstReadingTime = beacon.getTimestamp();
        }
    });
}

void __ZLVRawPositionEngine::onAltitudeChanged(const __ZLVBarometerData& data) {
    _queue->dispatch([this, altitude = data.getRelativeAltitude()] {
        // Only the newest altitude is kept; the level step works with the difference between
        // ticks, so values in between need no history. The unset marker must not get through, as
        // it would be taken for a real height.
        if (_started && altitude != ZLV::kUnsetReal) {
            _latestAltitude = altitude;
        }
    });
}

void __ZLVRawPositionEngine::updatePolygons(const LevelPolygons& polygons) {
    _queue->dispatch([this, polygons] {
        // Map data is accepted while stopped too and survives a reset, but the visibility regions
        // and overlaps cut from the old obstacles must go with them.
        _levelPolygons = polygons;
        clearBeaconCaches();
    });
}

void __ZLVRawPositionEngine::updatePortalPositions(const PortalPositions& portals) {
    // No cache is cleared here: portals serve only as evidence for a level change and do not enter
    // the cached geometry.
    _queue->dispatch([this, portals] { _portalPoints = portals; });
}

void __ZLVRawPositionEngine::updateBspTrees(const LevelBspTrees& trees) {
    _queue->dispatch([this, trees] {
        _levelBspTrees = trees;
        clearBeaconCaches();
    });
}

__ZLVTime::TimePoint __ZLVRawPositionEngine::getLastResetTime() const {
    std::lock_guard lock(_resetMutex);
    return _lastResetTime;
}

void __ZLVRawPositionEngine::stopQueue() {
    _queue->stop();
}

void __ZLVRawPositionEngine::resetLevelFilter() {
    // The state is a height in metres, not a level index. The control entry of 1 adds a measured
    // altitude change to it one to one, and the large covariance lets the first beacon measurement
    // outweigh the starting state: with a measurement variance of 1, the gain is 100 / 101, about
    // 0.99.
    _levelFilter = __ZLVKalmanFilter(1, 1, 1);
    _levelFilter.getControlMatrix()(0, 0) = 1.0;
    _levelFilter.getErrorCovariance()(0, 0) = kRawEngineInitialLevelCovariance;
}

void __ZLVRawPositionEngine::clearBeaconCaches() {
    // The three caches go together because overlaps are computed from the visibility regions, and
    // a list of overlap flags is indexed by region: kept beside newly cut regions, it could have
    // the wrong length.
    _visibilityCache.clear();
    _edgeShiftCache.clear();
    _overlapCache.clear();
}

// Forgets everything derived from readings and altitudes, while polygons, wall trees, portals and
// the started flag stay. Runs on the queue. A field added for the level or position calculation
// usually belongs here too, or it leaks into the next session.
void __ZLVRawPositionEngine::resetOnQueue() {
    _lastRawPosition = __ZLVRawPosition(__ZLVRawPosition::kBeaconType, __ZLVTime::now());
    _measurementCount = 0;
    _beacons.clear();
    _chosenBeacons.clear();
    clearBeaconCaches();
    _currentLevel = ZLV::kUnset;
    _floatLevel = ZLV::kUnsetReal;
    resetLevelFilter();
    _latestAltitude = ZLV::kUnsetReal;
    _altitudeAtLastLevelUpdate = ZLV::kUnsetReal;
    _lastLevelUpdateTime = {};
    _placementStartTime = {};
    _placementScores.clear();
    _lastReadingTime = {};
    _altitudeAtLevelChange = ZLV::kUnsetReal;
    _lastNearPortalTime = {};
    _tickTime = {};
    _firstReadingTime = {};
    // Taken only for the last field, which getLastResetTime reads from other threads; the fields
    // above belong to the queue.
    std::lock_guard lock(_resetMutex);
    _lastResetTime = __ZLVTime::now();
}

double __ZLVRawPositionEngine::levelHeight() {
    // The height divides the filter state and scales the change threshold, so zero, negative and
    // non-finite values are replaced. The flag keeps the warning from repeating on each tick.
    const double height = _configuration->getFloat(kRawEngineLevelHeightItem);
    if (height > 0.0 && std::isfinite(height)) {
        return height;
    }
    if (!_levelHeightWarned) {
        ZLV_LOG_WARNING("typicalLevelHeight %f is not above 0, using %.1f", height,
                        kRawEngineDefaultLevelHeight);
        _levelHeightWarned = true;
    }
    return kRawEngineDefaultLevelHeight;
}

// ---- The tick

void __ZLVRawPositionEngine::process(__ZLVTime::TimePoint now) {
    // One time for the whole tick: ages, placement, portal evidence and the position's stamp all
    // refer to it.
    _tickTime = now;
    const double elapsed =
        rawEngineIsSet(_firstReadingTime) ? __ZLVTime::toSeconds(now - _firstReadingTime) : 0.0;
    // Both conditions must hold: enough readings since the reset and enough time since the first
    // one. The count never falls between resets, so expired readings do not close this gate again.
    // Without a first reading the elapsed time counts as 0.
    if (_measurementCount < _configuration->getInteger(kRawEngineRequiredMeasurementsItem) ||
        _configuration->getFloat(kRawEngineRequiredDurationItem) > elapsed) {
        return;
    }
    _beacons.updateWeights(now);
    _beacons.removeExpiredBeacons();
    // The order matters: the position uses only beacons of the level just decided, and the portal
    // check uses the position just computed. Portal evidence noted in this tick therefore counts
    // from the next level decision on.
    calculateLevel();
    calculatePosition();
    notePortalProximity();
    // The report is sent even when no beacon was chosen; the position then carries no coordinates
    // and the beacon list is empty.
    if (_listener) {
        _listener->onRawPositionEngineCalculatedPosition(_lastRawPosition);
        _listener->onRawPositionEngineChoseBeacons(_chosenBeacons);
    }
}

// ---- Level

std::unordered_map<int32_t, double> __ZLVRawPositionEngine::calculateLevelEvidence() const {
    const double distanceExponent = _configuration->getFloat(kRawEngineLevelDistanceExponentItem);
    std::unordered_map<int32_t, double> scores;
    for (const auto& beacon : _beacons.getBeacons()) {
        // Each reading adds its weight, reduced by distance, to its level. With an exponent of 2,
        // a reading of weight 1 adds 0.25 at 2 m and 0.0625 at 4 m, so near beacons dominate.
        scores[beacon.getInternalPosition().getLevelIndex()] +=
            beacon.getWeight() / std::pow(beacon.getDistance(), distanceExponent);
    }
    return scores;
}

std::unordered_map<int32_t, double> __ZLVRawPositionEngine::calculateLevelProbabilities() const {
    return levelProbabilitiesFromEvidence(calculateLevelEvidence());
}

std::unordered_map<int32_t, double>
__ZLVRawPositionEngine::levelProbabilitiesFromEvidence(std::unordered_map<int32_t, double> scores) const {
    const double softmaxExponent = _configuration->getFloat(kRawEngineLevelSoftmaxExponentItem);
    double total = 0.0;
    for (auto& [level, score] : scores) {
        // Raising to a power before normalising sharpens the contrast between levels: scores 3 and
        // 1 with an exponent of 2 become 9 and 1, that is probabilities 0.9 and 0.1 instead of
        // 0.75 and 0.25.
        score = std::pow(score, softmaxExponent);
        total += score;
    }
    for (auto& [level, score] : scores) {
        score /= total;
    }
    return scores;
}

void __ZLVRawPositionEngine::calculateLevel() {
    // Without readings the level and the filter stay as they are. The reference altitude is not
    // moved either, so the next successful calculation covers the whole altitude change in
    // between.
    if (_beacons.isEmpty()) {
        return;
    }
    // Ascending level index: ties below go to the smallest index.
    // One pass over the readings serves both the probabilities and, while placing, the summed evidence.
    const std::unordered_map<int32_t, double> evidence = calculateLevelEvidence();
    const std::unordered_map<int32_t, double> unordered = levelProbabilitiesFromEvidence(evidence);
    const std::map<int32_t, double> probabilities(unordered.begin(), unordered.end());
    ZLV_LOG_VERBOSE("Level probabilities: %s", rawEngineProbabilitiesText(probabilities).c_str());

    const int32_t mostProbableLevel = rawEngineLargest(probabilities);
    double expectedLevel = 0.0;
    for (const auto& [level, probability] : probabilities) {
        // A mean over level indices, which may lie between levels: probabilities 0.75 for level 1
        // and 0.25 for level 2 give 1.25. Times a level height of 3 m, the filter is later fed
        // 3.75 m.
        expectedLevel += level * probability;
    }
    // Also reached when the probabilities are NaN, as when all scores are 0 and so is their total.
    // Returning here keeps the NaN mean out of the filter, which could not recover from it without
    // a reset.
    if (mostProbableLevel == ZLV::kUnset) {
        return;
    }

    // The first calculation has no earlier tick to predict from and goes straight to the
    // measurement. Afterwards the prediction comes before the update, so the beacons correct a
    // height that has already been moved by the barometer.
    if (rawEngineIsSet(_lastLevelUpdateTime)) {
        if (_altitudeAtLastLevelUpdate != ZLV::kUnsetReal) {
            // The height follows the measured altitude change, trusted less the larger it is.
            const double change = _latestAltitude - _altitudeAtLastLevelUpdate;
            // With a base of 0.1, a multiplier of 0.5 and a change of 2 m, sigma is 1.1 and the
            // variance 1.21. The newest altitude is set whenever the previous one is, because both
            // are unset only by a reset.
            const double sigma =
                _configuration->getFloat(kRawEngineBarometerSigmaBaseItem) +
                std::abs(change) * _configuration->getFloat(kRawEngineBarometerSigmaMultiplierItem);
            _levelFilter.setProcessNoiseCovariance(__ZLVMatrix(1, 1, sigma * sigma));
            _levelFilter.predict(__ZLVMatrix(1, 1, change));
        } else {
            // Without an altitude at the previous update the predicted height stays put and only
            // its uncertainty grows, which lets the beacon measurement pull it along.
            const double sigma = _configuration->getFloat(kRawEngineNoBarometerSigmaItem);
            _levelFilter.setProcessNoiseCovariance(__ZLVMatrix(1, 1, sigma * sigma));
            _levelFilter.predict();
        }
    }

    // Far beacons say little about the level: below the coverage threshold only the barometer counts.
    const double threshold = _configuration->getFloat(kRawEngineLevelCoverageThresholdItem);
    bool applyBeacons = true;
    if (threshold > 0.0) {
        double coverage = 0.0;
        for (const auto& beacon : _beacons.getBeacons()) {
            // A reading of weight 1 adds about 0.37 at 10 m and 0.14 at 20 m. A threshold of 0 or
            // below switches the gate off and the beacons always count.
            coverage +=
                std::exp(kRawEngineCoverageDistanceFactor * beacon.getDistance()) * beacon.getWeight();
        }
        applyBeacons = coverage > threshold;
    }
    const double height = levelHeight();
    if (applyBeacons) {
        const double sigma = _configuration->getFloat(kRawEngineLevelMeasurementSigmaItem);
        _levelFilter.setMeasurementNoiseCovariance(__ZLVMatrix(1, 1, sigma * sigma));
        _levelFilter.update(__ZLVMatrix(1, 1, expectedLevel * height));
    }

    _floatLevel = _levelFilter.getState()(0, 0) / height;
    ZLV_LOG_VERBOSE("Float level: %f", _floatLevel);
    // Recorded even if the measurement was skipped or the float level is rejected below, because
    // the altitude change up to now is already in the filter; counting it again in the next tick
    // would double it.
    _lastLevelUpdateTime = _tickTime;
    _altitudeAtLastLevelUpdate = _latestAltitude;

    // A float level beyond any level index (a diverged filter) decides nothing.
    if (!(std::abs(_floatLevel) < static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        // The comparison is negated so that a NaN ends here as well, before the cast to an
        // integer, which is undefined for such values.
        return;
    }
    const auto candidate = static_cast<int32_t>(std::round(_floatLevel));
    if (_currentLevel == ZLV::kUnset || !rawEngineIsSet(_placementStartTime) || isPlacingLevel()) {
        // Placement: the level with the most evidence over the first seconds, whatever the way there.
        if (!rawEngineIsSet(_placementStartTime)) {
            // Opens a placement window. Old scores must go, or evidence from before a long silence
            // would vote on the new level.
            _placementStartTime = _tickTime;
            _placementScores.clear();
        }
        // Evidence adds up: a tick of many strong readings outweighs one of a few faint ones.
        for (const auto& [level, score] : evidence) {
            _placementScores[level] += score;
        }
        const int32_t placed = rawEngineLargest(_placementScores);
        if (placed != ZLV::kUnset && placed != _currentLevel) {
            ZLV_LOG_VERBOSE("Changing level (%d -> %d)", _currentLevel, placed);
            _currentLevel = placed;
            // The altitude of the switch is the zero point for later evidence, so it moves
            // together with the level.
            _altitudeAtLevelChange = _latestAltitude;
        }
        // While placing, neither the grace distance nor the barometer or portals are consulted;
        // the filter has been updated above and is warm when the window closes.
        return;
    }
    const double grace = _configuration->getFloat(kRawEngineLevelGraceItem);
    // All conditions must agree: the filtered and the momentary level are the same, readings of it
    // exist, and the filter has passed the grace distance. On level 1 with a grace of 0.6, a float
    // level of 1.55 rounds to 2 but changes nothing, while 1.65 may. The evidence check stands
    // last because it can set the reference altitude.
    if (candidate != _currentLevel && probabilities.count(candidate) != 0 &&
        std::abs(_floatLevel - _currentLevel) > grace && mostProbableLevel == candidate &&
        hasLevelChangeEvidence()) {
        ZLV_LOG_VERBOSE("Changing level (%d -> %d)", _currentLevel, candidate);
        _currentLevel = candidate;
        _altitudeAtLevelChange = _latestAltitude;
        // Portal evidence is used up by the change; another one without a barometer needs a new
        // stay near a portal.
        _lastNearPortalTime = {};
    }
}

bool __ZLVRawPositionEngine::isPlacingLevel() const {
    // The window is open at its start and closed at exactly 10 s, when the stricter rules take
    // over.
    return rawEngineIsSet(_placementStartTime) &&
           __ZLVTime::toSeconds(_tickTime - _placementStartTime) < kRawEngineLevelPlacementSeconds;
}

bool __ZLVRawPositionEngine::hasLevelChangeEvidence() {
    if (_latestAltitude != ZLV::kUnsetReal) {
        // A barometer tells a ride between levels from an atrium's crosstalk by itself.
        if (_altitudeAtLevelChange == ZLV::kUnsetReal) {
            // The level was set before any altitude was known. Taking the present altitude as
            // reference makes this call return false, and later calls measure the move from here.
            _altitudeAtLevelChange = _latestAltitude;
        }
        // With a level height of 3 m, the altitude must differ by at least 1.5 m, up or down, from
        // the one at the last change. Once an altitude is known, portals are not consulted.
        return std::abs(_latestAltitude - _altitudeAtLevelChange) >=
               kRawEngineLevelAltitudeEvidenceShare * levelHeight();
    }
    if (_portalPoints.empty()) {
        // A building without a routing graph offers no other evidence than the readings.
        return true;
    }
    return rawEngineIsSet(_lastNearPortalTime) &&
           __ZLVTime::toSeconds(_tickTime - _lastNearPortalTime) <= kRawEngineLevelPortalEvidenceSeconds;
}

void __ZLVRawPositionEngine::notePortalProximity() {
    // A position without coordinates leaves an earlier portal time in force until it ages out.
    if (!_lastRawPosition.isValid()) {
        return;
    }
    const auto portals = _portalPoints.find(_lastRawPosition.getLevel());
    if (portals == _portalPoints.end()) {
        return;
    }
    const double radius = _configuration->getFloat(kRawEnginePortalRadiusItem);
    const __ZLVPoint position(_lastRawPosition.getX(), _lastRawPosition.getY());
    for (const __ZLVPoint& portal : portals->second) {
        if (position.distanceTo(portal) <= radius) {
            _lastNearPortalTime = _tickTime;
            return;
        }
    }
}

// ---- Position

double __ZLVRawPositionEngine::getBeaconWeight(const __ZLVInternalBeaconData& beacon) {
    // Falls with the square of the distance: readings of weight 1 at 1 m and 2 m count 1 and 0.25.
    // The choice of beacons, the centroid and the accuracy all use this value.
    return beacon.getWeight() / (beacon.getDistance() * beacon.getDistance());
}

void __ZLVRawPositionEngine::calculatePosition() {
    _chosenBeacons = chooseBeacons();
    // Starts without coordinates and stays so if no beacon is chosen. It still replaces the last
    // position below, so the first position after such a gap is not held back by the speed limit.
    __ZLVRawPosition position(__ZLVRawPosition::kBeaconType, _tickTime);
    if (_chosenBeacons.size() == 1) {
        position = calculateSingleBeaconPosition(_chosenBeacons.front());
    } else if (_chosenBeacons.size() > 1) {
        position = calculateWeightedCentroid(_chosenBeacons);
    }
    // A jump is limited only between two located positions on the same level; after a level change
    // the new place is taken at once.
    if (_lastRawPosition.isValid() && position.isValid() &&
        _lastRawPosition.getLevel() == position.getLevel()) {
        limitSpeed(position);
    }
    _lastRawPosition = position;
}

__ZLVRawPositionEngine::Beacons __ZLVRawPositionEngine::chooseBeacons() {
    if (_currentLevel == ZLV::kUnset) {
        return {};
    }
    Beacons candidates = _beacons.getBeaconsOnLevel(_currentLevel);
    if (candidates.empty()) {
        return {};
    }
    // A fixed order makes the later stable sorts and the choice between equally heavy clusters
    // independent of how the history stores its beacons.
    std::sort(candidates.begin(), candidates.end(), rawEngineIdentityLess);

    // Clustering takes precedence: the settings for the number of beacons below are then not read.
    if (_configuration->getBoolean(kRawEngineClusteringItem)) {
        return selectHeaviestCluster(clusterBeacons(candidates));
    }

    const int64_t fixedCount = _configuration->getInteger(kRawEngineNearestBeaconsItem);
    if (fixedCount == ZLV::kUnset) {
        // Automatic: the cut of the heaviest beacons whose share of the total weight, times their
        // number, is the largest.
        std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
            return getBeaconWeight(a) < getBeaconWeight(b);
        });
        double total = 0.0;
        for (const auto& beacon : candidates) {
            total += getBeaconWeight(beacon);
        }
        const int64_t maximum = _configuration->getInteger(kRawEngineMaximumNearestBeaconsItem);
        const size_t count = candidates.size();
        if (maximum <= 0) {
            return candidates;
        }
        // Candidates are sorted lightest first, so the search starts at the heaviest `maximum` of
        // them; the inner minimum keeps the unsigned subtraction from wrapping when there are
        // fewer.
        const size_t first = count - std::min(count, static_cast<size_t>(maximum));
        size_t best = first;
        double bestScore = -std::numeric_limits<double>::infinity();
        for (size_t i = first; i < count; ++i) {
            // The lightest beacon of the cut sets the score. Weights 1, 1, 8 score 0.3, 0.2 and
            // 0.8, so only the heaviest stays; weights 4, 5, 6 score 0.8, 0.67 and 0.4, so all
            // three stay.
            const double score = getBeaconWeight(candidates[i]) * static_cast<double>(count - i) / total;
            // On equal scores the later, smaller cut wins.
            if (score >= bestScore) {
                bestScore = score;
                best = i;
            }
        }
        return Beacons(candidates.begin() + static_cast<std::ptrdiff_t>(best), candidates.end());
    }

    // A fixed number: the heaviest, heaviest first. A negative number chooses none.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return getBeaconWeight(a) > getBeaconWeight(b); });
    // The clamp to 0 comes before the cast, since a negative number would turn into a huge
    // unsigned one and keep all candidates.
    const size_t keep = std::min(candidates.size(), static_cast<size_t>(std::max<int64_t>(fixedCount, 0)));
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(keep), candidates.end());
    return candidates;
}

double __ZLVRawPositionEngine::calculateSingleBeaconAccuracy(const __ZLVInternalBeaconData& beacon) const {
    const double age = __ZLVTime::toSeconds(_tickTime - beacon.getTimestamp());
    // The user may have walked since the reading: 4 m measured 2 s ago at a typical speed of 1 m/s
    // gives 6 m.
    return beacon.getDistance() + age * _configuration->getFloat(kRawEngineTypicalWalkingSpeedItem);
}

__ZLVRawPosition
__ZLVRawPositionEngine::calculateSingleBeaconPosition(const __ZLVInternalBeaconData& beacon) const {
    const __ZLVInternalPosition& point = beacon.getInternalPosition();
    return __ZLVRawPosition(__ZLVRawPosition::kBeaconType, _currentLevel, _tickTime, point.getX(),
                            point.getY(), calculateSingleBeaconAccuracy(beacon));
}

__ZLVPoint __ZLVRawPositionEngine::contributedPoint(const __ZLVInternalBeaconData& beacon,
                                                    bool edgeCorrection) {
    // Centroid and accuracy both take their points from here, so the spread is measured around the
    // same points that made the centre.
    return edgeCorrection ? getEdgeShiftedPosition(beacon) : beacon.getInternalPosition().getPoint();
}

__ZLVRawPosition __ZLVRawPositionEngine::calculateWeightedCentroid(const Beacons& beacons) {
    const bool edgeCorrection = _configuration->getBoolean(kRawEngineEdgeCorrectionItem);
    double totalWeight = 0.0;
    double x = 0.0;
    double y = 0.0;
    for (const auto& beacon : beacons) {
        const double weight = getBeaconWeight(beacon);
        const __ZLVPoint point = contributedPoint(beacon, edgeCorrection);
        totalWeight += weight;
        // Two readings of weight 1, at 1 m from a beacon at x = 0 and at 2 m from one at x = 10,
        // weigh 1 and 0.25, so the centre lies at 2.5 / 1.25 = 2, near the closer beacon.
        x += weight * point.getX();
        y += weight * point.getY();
    }
    // Negated so that a NaN total also yields a position without coordinates instead of a division
    // by it.
    if (!(totalWeight > 0.0)) {
        return __ZLVRawPosition(__ZLVRawPosition::kBeaconType, _tickTime);
    }
    const __ZLVPoint centroid(x / totalWeight, y / totalWeight);
    return __ZLVRawPosition(__ZLVRawPosition::kBeaconType, _currentLevel, _tickTime, centroid.getX(),
                            centroid.getY(), calculateAccuracy(beacons, centroid));
}

double __ZLVRawPositionEngine::calculateAccuracy(const Beacons& beacons, const __ZLVPoint& centroid) {
    const bool edgeCorrection = _configuration->getBoolean(kRawEngineEdgeCorrectionItem);
    double totalWeight = 0.0;
    double spread = 0.0;
    for (const auto& beacon : beacons) {
        const double weight = getBeaconWeight(beacon);
        const double distance = contributedPoint(beacon, edgeCorrection).distanceTo(centroid);
        totalWeight += weight;
        spread += weight * distance * distance;
    }
    if (beacons.empty() || totalWeight == 0.0) {
        return ZLV::kUnsetReal;
    }
    // Weighted root mean square distance of the beacons from the centre. With weights 1 and 0.25
    // at distances 2 and 8: (4 + 16) / 1.25 = 16, so the accuracy is 4 m.
    return std::sqrt(spread / totalWeight);
}

void __ZLVRawPositionEngine::limitSpeed(__ZLVRawPosition& position) const {
    const double dx = position.getX() - _lastRawPosition.getX();
    const double dy = position.getY() - _lastRawPosition.getY();
    const double speed =
        std::sqrt(dx * dx + dy * dy) / _configuration->getFloat(kRawEngineCalculationPeriodItem);
    // Dividing the step by the excess keeps its direction and cuts its length to what the maximum
    // speed allows in one period. With a period of 1 s and a maximum of 2 m/s, a step of 6 m has a
    // factor of 3 and becomes 2 m. The accuracy is left as computed.
    const double factor = speed / _configuration->getFloat(kRawEngineMaxWalkingSpeedItem);
    if (factor > 1.0) {
        position.setX(_lastRawPosition.getX() + dx / factor);
        position.setY(_lastRawPosition.getY() + dy / factor);
    }
}

// ---- Obstacles

bool __ZLVRawPositionEngine::isPointInsideObstacle(const __ZLVPoint& point) const {
    // A level without a wall tree counts as free space, so edge correction leaves its beacons
    // where they are.
    const auto tree = _levelBspTrees.find(_currentLevel);
    return tree != _levelBspTrees.end() && tree->second && tree->second->isPointInside(point);
}

const __ZLVMultiPolygon& __ZLVRawPositionEngine::getVisibilityPolygon(const __ZLVInternalBeaconData& beacon,
                                                                      double radius) {
    const __ZLVBeaconIdentity identity = beacon.getIdentity();
    // The key is the beacon alone, without radius or level. That holds because candidates are
    // taken from the current level, and a configuration change clears the cache through the reset.
    if (const auto cached = _visibilityCache.find(identity); cached != _visibilityCache.end()) {
        return cached->second;
    }
    const __ZLVPoint center = beacon.getInternalPosition().getPoint();
    std::vector<__ZLVPoint> ring;
    ring.reserve(kRawEngineCircleVertices);
    for (int i = 0; i < kRawEngineCircleVertices; ++i) {
        // Steps of 18 degrees. The sides of the 20-sided ring come as near as about 0.988 of the
        // radius to the centre, so the region is slightly smaller than the true circle.
        const double angle = i * ZLV::kPi / (kRawEngineCircleVertices / 2);
        ring.emplace_back(center.getX() + radius * std::cos(angle), center.getY() - radius * std::sin(angle));
    }
    const __ZLVMultiPolygon circle{__ZLVPolygon(ring)};
    // Only obstacles whose box meets the circle's can cut it; a clip takes time with every wall it is
    // given, near or far.
    RawEngineEnvelope circleEnvelope;
    circleEnvelope.add(circle.front());
    __ZLVMultiPolygon levelObstacles;
    if (const auto obstacles = _levelPolygons.find(_currentLevel); obstacles != _levelPolygons.end()) {
        for (const __ZLVPolygon& obstacle : obstacles->second) {
            RawEngineEnvelope envelope;
            envelope.add(obstacle);
            if (envelope.overlaps(circleEnvelope)) {
                levelObstacles.push_back(obstacle);
            }
        }
    }
    const bool insideObstacle = isPointInsideObstacle(center);

    __ZLVMultiPolygon visible;
    for (const __ZLVPolygon& piece : __ZLVPolygonHelper::getDifference(circle, levelObstacles)) {
        // What a wall hides from the beacon is not its surroundings, unless it stands in an obstacle
        // (a beacon mapped onto a wall): then nothing tells which side it serves.
        if (insideObstacle || __ZLVGeometricAlgorithms::isPointInPlanarPolygon(center, piece.getOuter())) {
            visible.push_back(piece);
        }
    }
    if (insideObstacle) {
        // Differences and intersections together cover the whole circle again, but as separate
        // pieces, and each piece later forms its own cluster.
        for (const __ZLVPolygon& piece : __ZLVPolygonHelper::getIntersection(circle, levelObstacles)) {
            visible.push_back(piece);
        }
    }
    return _visibilityCache.emplace(identity, std::move(visible)).first->second;
}

std::vector<__ZLVRawPositionEngine::Beacons>
__ZLVRawPositionEngine::clusterBeacons(const Beacons& candidates) {
    const double radius = _configuration->getFloat(kRawEngineClusterRadiusItem);
    std::vector<const __ZLVMultiPolygon*> polygons;
    std::vector<RawEngineEnvelope> envelopes;
    polygons.reserve(candidates.size());
    envelopes.reserve(candidates.size());
    for (const auto& beacon : candidates) {
        // Keeps a pointer into the visibility cache while further beacons are added to it, so the
        // cache must be a container that does not move its elements on insertion, and nothing may
        // clear it during clustering. The same holds for the overlap pointers below.
        polygons.push_back(&getVisibilityPolygon(beacon, radius));
        RawEngineEnvelope envelope;
        for (const __ZLVPolygon& polygon : *polygons.back()) {
            envelope.add(polygon);
        }
        envelopes.push_back(envelope);
    }

    // overlaps[owner][member]: per region of the owner, whether the member's polygon shares an area with
    // it; null when the two boxes do not even meet.
    std::vector<std::vector<const std::vector<bool>*>> overlaps(candidates.size());
    for (size_t owner = 0; owner < candidates.size(); ++owner) {
        overlaps[owner].resize(candidates.size(), nullptr);
        for (size_t member = 0; member < candidates.size(); ++member) {
            if (!envelopes[owner].overlaps(envelopes[member])) {
                continue;
            }
            // The pair is ordered: the flags belong to the owner's regions, so A with B and B with
            // A are separate entries.
            const BeaconPair pair{candidates[owner].getIdentity(), candidates[member].getIdentity()};
            auto cached = _overlapCache.find(pair);
            if (cached == _overlapCache.end()) {
                std::vector<bool> regions;
                regions.reserve(polygons[owner]->size());
                for (const __ZLVPolygon& region : *polygons[owner]) {
                    RawEngineEnvelope regionEnvelope;
                    regionEnvelope.add(region);
                    regions.push_back(
                        regionEnvelope.overlaps(envelopes[member]) &&
                        !__ZLVPolygonHelper::getIntersection({region}, *polygons[member]).empty());
                }
                cached = _overlapCache.emplace(pair, std::move(regions)).first;
            }
            overlaps[owner][member] = &cached->second;
        }
    }

    std::vector<Beacons> clusters;
    // Each region of each beacon proposes a cluster of all beacons whose visible area reaches into
    // it. If A overlaps B and B overlaps C, with one region each, the proposals are {A, B}, {A, B,
    // C} and {B, C}; the heaviest is chosen afterwards.
    for (size_t owner = 0; owner < candidates.size(); ++owner) {
        for (size_t region = 0; region < polygons[owner]->size(); ++region) {
            Beacons cluster;
            for (size_t member = 0; member < candidates.size(); ++member) {
                if (overlaps[owner][member] && (*overlaps[owner][member])[region]) {
                    cluster.push_back(candidates[member]);
                }
            }
            clusters.push_back(std::move(cluster));
        }
    }
    return clusters;
}

__ZLVRawPositionEngine::Beacons
__ZLVRawPositionEngine::selectHeaviestCluster(const std::vector<Beacons>& clusters) const {
    const Beacons* best = nullptr;
    double bestWeight = -1.0;
    for (const Beacons& cluster : clusters) {
        if (cluster.empty()) {
            continue;
        }
        double weight = 0.0;
        for (const auto& beacon : cluster) {
            weight += getBeaconWeight(beacon);
        }
        // Strictly greater, so of equally heavy clusters the first one stays, which follows the
        // identity order of the candidates.
        if (weight > bestWeight) {
            bestWeight = weight;
            best = &cluster;
        }
    }
    return best ? *best : Beacons();
}

__ZLVPoint __ZLVRawPositionEngine::getEdgeShiftedPosition(const __ZLVInternalBeaconData& beacon) {
    const __ZLVBeaconIdentity identity = beacon.getIdentity();
    if (const auto cached = _edgeShiftCache.find(identity); cached != _edgeShiftCache.end()) {
        return cached->second;
    }
    const double radius = _configuration->getFloat(kRawEngineEdgeSearchRadiusItem);
    // Keeping the pull at least 0.1 below the radius keeps the divisor of q above 0.
    const double pull = std::min(radius - 0.1, _configuration->getFloat(kRawEngineEdgePullItem));
    // A probe inside an obstacle weighs q, one outside 1: each counted direction then adds a vector of
    // length `pull` towards its inside probe.
    const double q = (radius + pull) / (radius - pull);
    const __ZLVPoint origin = beacon.getInternalPosition().getPoint();
    __ZLVPoint sum;
    int counted = 0;
    for (int k = 0; k < kRawEngineEdgeDirections; ++k) {
        // The angles cover half a turn only, because each direction is probed on both sides of the
        // beacon.
        const double angle = k * ZLV::kPi / kRawEngineEdgeDirections;
        const __ZLVPoint u(radius * std::cos(angle), radius * std::sin(angle));
        const bool firstInside = isPointInsideObstacle(origin + u);
        const bool secondInside = isPointInsideObstacle(origin - u);
        // Directions with both probes inside or both outside say nothing about where the wall lies
        // and are left out of the mean.
        if (firstInside != secondInside) {
            const double f1 = firstInside ? q : 1.0;
            const double f2 = secondInside ? q : 1.0;
            sum = sum + u * ((f1 - f2) / (f1 + f2));
            ++counted;
        }
    }
    // A mean over the counted directions, so the shift never exceeds the pull. At a long straight
    // wall the vectors fan out over half a turn and average to about 0.64 of it; without a counted
    // direction the beacon stays in place.
    const __ZLVPoint shifted = counted > 0 ? origin + sum / counted : origin;
    _edgeShiftCache.emplace(identity, shifted);
    ZLV_LOG_VERBOSE("Beacon position shifted [(x: %f, y: %f) -> (x: %f, y: %f)]", origin.getX(),
                    origin.getY(), shifted.getX(), shifted.getY());
    return shifted;
}
