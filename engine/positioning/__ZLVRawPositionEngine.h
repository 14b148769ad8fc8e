#pragma once

#include "engine/core/__ZLVTime.h"
#include "engine/input/__ZLVBeaconCollection.h"
#include "engine/input/__ZLVBeaconIdentity.h"
#include "engine/input/__ZLVKalmanFilter.h"
#include "engine/input/__ZLVRawPosition.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygon.h"
#include "engine/positioning/__ZLVInternalBeaconData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class __ZLVBarometerData;
class __ZLVBspTree;
class __ZLVConfigurationSection;
class __ZLVRawPositionEngineListener;
class __ZLVTimerDispatchQueue;

// Turns the beacon readings of the last few seconds into one beacon-only position per period, in the
// site's planar frame (x metres east, y metres north of the site's reference point): the level first
// (a one-dimensional Kalman filter over a height, level index x typicalLevelHeight metres, predicted by
// the barometer and corrected by the probability-weighted mean level of the readings, changed only past
// a hysteresis and only with evidence of a move between levels, see below), then the weighted centroid of the
// chosen beacons of that level, w = recency weight / distance^2, with the weighted root-mean-square spread of
// the beacons as its accuracy and the step from the previous position cut to maxWalkingSpeed x period.
//
// Levels: readings cross floors (through an atrium, a stairwell, thin slabs), so they alone never move
// a decided level. For the first kRawEngineLevelPlacementSeconds after the first decision the level is
// the one whose evidence (recency weight / distance^levelBeaconDistanceExponent of its readings), summed
// over the ticks so far, is the largest: a walk is placed on its level by the evidence of its first
// seconds, where a few seconds of the own floor's beacons close by outweigh many of a far one heard
// through an atrium. Afterwards a change also needs evidence that the phone
// went between levels: with a barometer, an altitude change of half a level height since the level was
// set; without one, a raw position within portalRegionRadiusInMeters of a stair, lift or escalator of
// the current level in the last kRawEngineLevelPortalEvidenceSeconds; in a building without portals,
// none (the readings decide, as they must). After kRawEngineLevelPortalEvidenceSeconds without a reading
// the phone may have gone anywhere: the next readings place the level afresh.
//
// Optionally (isBeaconClusteringEnabled) the chosen beacons are the heaviest group whose visibility
// polygons (a 20-gon of beaconClusterRadius metres cut by the level's obstacles) share an area, and
// (isEdgeCorrectionEnabled) each beacon's point is first pulled towards the obstacles around it. Both
// keep per-beacon results until the next reset or obstacle update.
//
// Configuration: the "PositionManager" section, read at every use, except measurementHistoryTimespan
// (the beacon collection's window), read once at construction. A typicalLevelHeight that is not above 0
// is replaced by the catalogue's 3 m, with a warning.
//
// Stable order: the candidates of a tick are taken in ascending beacon identity (major, minor, UUID),
// and levels in ascending index, so every tie that the rules leave to "the first" (the most probable
// level, the placed level, equal beacon weights, the first of equally heavy clusters) goes to the
// smallest identity or level index, whatever the hash maps hold.
//
// Queue: everything runs on the engine's timer queue "RawPositionEngineQueue" (a tick every
// rawPositionEngineCalculationPeriod while started). start, stop, reset and updateConfiguration wait
// until they have run there; feeds and geometry updates post copies and return at once; feeds are
// ignored while not started. The listener is called on that queue. The one datum shared across threads
// is the last reset time, under _resetMutex: a result stamped before it is stale.
class __ZLVRawPositionEngine {
public:
    using LevelPolygons = std::unordered_map<int, __ZLVMultiPolygon>;
    using LevelBspTrees = std::unordered_map<int, std::shared_ptr<__ZLVBspTree>>;
    using Beacons = std::vector<__ZLVInternalBeaconData>;
    // Level index -> the points (planar frame) of the building's stairs, lifts and escalators.
    using PortalPositions = std::unordered_map<int, std::vector<__ZLVPoint>>;

    // `configuration`: the "PositionManager" section (the catalogue's defaults when empty). `listener` must
    // outlive the engine (or its queue, see stopQueue); it may be null.
    __ZLVRawPositionEngine(std::shared_ptr<__ZLVConfigurationSection> configuration,
                           __ZLVRawPositionEngineListener* listener);
    ~__ZLVRawPositionEngine();

    __ZLVRawPositionEngine(const __ZLVRawPositionEngine&) = delete;
    __ZLVRawPositionEngine& operator=(const __ZLVRawPositionEngine&) = delete;

    void start();
    // Pauses the timer, then resets.
    void stop();
    // Forgets readings, level, position and per-beacon caches; keeps the started flag, the configuration
    // and the obstacle geometry.
    void reset();
    // Replaces the section, resets, and sets the timer period to the new rawPositionEngineCalculationPeriod.
    void updateConfiguration(std::shared_ptr<__ZLVConfigurationSection> configuration);

    void feedBeaconData(const __ZLVInternalBeaconData& beacon);
    // Keeps the relative altitude (metres) as the latest one unless it is unset.
    void onAltitudeChanged(const __ZLVBarometerData& data);
    // Per level index, the union of the building's obstacles, and a BSP tree of the same obstacles, in
    // the planar frame. Each empties both per-beacon caches.
    void updatePolygons(const LevelPolygons& polygons);
    void updateBspTrees(const LevelBspTrees& trees);
    // The portals of the current building; they survive resets.
    void updatePortalPositions(const PortalPositions& portals);

    // Any thread. 0 before the first reset.
    __ZLVTime::TimePoint getLastResetTime() const;
    // Ends the queue's thread for good; the engine does nothing afterwards.
    void stopQueue();

    // ---- The tick and its steps. They run on the engine's queue; a test or a benchmark may call them
    // from its own thread while no job or tick can run (the timer paused, or a frozen test clock).

    // One tick at `now` (wall clock): nothing is reported before requiredMeasurementsForPositionReporting
    // readings and requiredDurationBeforeInitialRawPosition seconds since the first one's time stamp (both
    // counted from the last reset); then the readings are aged, the level and the position computed, and
    // the listener told the position and the chosen beacons.
    void process(__ZLVTime::TimePoint now);

    void calculateLevel();
    // Level index -> probability: a polynomial softmax (exponent levelPolynomialSoftmaxExponent) of the
    // per-level sums of recency weight / distance^levelBeaconDistanceExponent.
    std::unordered_map<int32_t, double> calculateLevelProbabilities() const;
    // Level index -> the per-level sums of recency weight / distance^levelBeaconDistanceExponent.
    std::unordered_map<int32_t, double> calculateLevelEvidence() const;
    // The softmax above, of evidence already summed.
    std::unordered_map<int32_t, double>
    levelProbabilitiesFromEvidence(std::unordered_map<int32_t, double> scores) const;

    void calculatePosition();
    // The readings on the current level that describe the surroundings best (none while the level is
    // undecided). With clustering: the heaviest cluster, whole. Automatic (numberOfNearestBeaconsToUse
    // unset): sorted by ascending w, each of the last maximumNumberOfNearestBeaconsToUse candidates starts
    // a cut of itself and all heavier ones, scored w x (size of the cut) / (total w); the best cut wins,
    // the smaller one on equal scores, lightest first (a maximum of 0 or less: every candidate).
    // Otherwise that many of the heaviest, heaviest first (a negative number: none).
    Beacons chooseBeacons();
    // recency weight / distance^2.
    static double getBeaconWeight(const __ZLVInternalBeaconData& beacon);
    // At the beacon's own point (never edge-shifted), accuracy distance + age x typicalWalkingSpeed.
    __ZLVRawPosition calculateSingleBeaconPosition(const __ZLVInternalBeaconData& beacon) const;
    double calculateSingleBeaconAccuracy(const __ZLVInternalBeaconData& beacon) const; // metres
    // The weighted centroid with its accuracy; unset when the weights sum to 0 or less.
    __ZLVRawPosition calculateWeightedCentroid(const Beacons& beacons);
    // sqrt(sum w |p - centroid|^2 / sum w), metres; unset without beacons or weight.
    double calculateAccuracy(const Beacons& beacons, const __ZLVPoint& centroid);
    // Cuts the step from the last raw position to maxWalkingSpeed x rawPositionEngineCalculationPeriod.
    void limitSpeed(__ZLVRawPosition& position) const;

    // In an obstacle of the current level (false when the level has no tree).
    bool isPointInsideObstacle(const __ZLVPoint& point) const;
    // The part of a 20-gon of `radius` metres about the beacon that it can see past the obstacles of the
    // current level (every piece, inside and outside the obstacles, when the beacon stands in one).
    // Cached per beacon: the radius of the first call holds until the cache is emptied.
    const __ZLVMultiPolygon& getVisibilityPolygon(const __ZLVInternalBeaconData& beacon, double radius);
    // One cluster per polygon of every candidate's visibility polygon, in candidate order: the candidates
    // whose visibility polygon overlaps that region.
    std::vector<Beacons> clusterBeacons(const Beacons& candidates);
    // The heaviest cluster by the sum of w; on equal sums the first; empty clusters skipped.
    Beacons selectHeaviestCluster(const std::vector<Beacons>& clusters) const;
    // The beacon's point pulled by up to pullDistanceForEdgeCorrection metres towards the obstacles within
    // obstacleSearchRadiusForEdgeCorrection metres. Cached per beacon.
    __ZLVPoint getEdgeShiftedPosition(const __ZLVInternalBeaconData& beacon);

    int32_t getCurrentLevel() const { return _currentLevel; } // ZLV::kUnset while undecided
    double getFloatLevel() const { return _floatLevel; }      // level units; ZLV::kUnsetReal while undecided
    const __ZLVRawPosition& getLastRawPosition() const { return _lastRawPosition; }
    const Beacons& getChosenBeacons() const { return _chosenBeacons; }

private:
    void resetOnQueue();
    void resetLevelFilter();
    void clearBeaconCaches();
    double levelHeight(); // metres, above 0
    bool isPlacingLevel() const;
    // Whether the phone may have gone to another level since the current one was set (see the class).
    bool hasLevelChangeEvidence();
    // Notes the tick's time when its raw position lies near a portal of its level.
    void notePortalProximity();
    // The beacon's point as the centroid and the accuracy take it.
    __ZLVPoint contributedPoint(const __ZLVInternalBeaconData& beacon, bool edgeCorrection);

    // Touched only on the queue, apart from construction.
    std::shared_ptr<__ZLVConfigurationSection> _configuration;
    __ZLVRawPositionEngineListener* _listener;
    bool _started = false;
    mutable std::mutex _resetMutex; // guards _lastResetTime only
    __ZLVTime::TimePoint _lastResetTime{};

    __ZLVRawPosition _lastRawPosition;
    __ZLVBeaconCollection _beacons;
    Beacons _chosenBeacons;
    int64_t _measurementCount = 0;
    __ZLVTime::TimePoint _tickTime{};
    __ZLVTime::TimePoint _firstReadingTime{}; // 0: no reading since the last reset

    // Level state.
    int32_t _currentLevel;
    double _floatLevel;                          // level units
    __ZLVKalmanFilter _levelFilter;              // state: height in metres
    double _latestAltitude;                      // metres
    double _altitudeAtLastLevelUpdate;           // metres
    __ZLVTime::TimePoint _lastLevelUpdateTime{}; // 0: none since the last reset
    bool _levelHeightWarned = false;             // the fallback height is reported once per configuration
    __ZLVTime::TimePoint _placementStartTime{};  // 0: no placement since the last reset or long silence
    __ZLVTime::TimePoint _lastReadingTime{};     // the newest reading's time stamp
    std::map<int32_t, double> _placementScores;  // level -> summed evidence while placing
    double _altitudeAtLevelChange;               // metres; unset without a barometer
    __ZLVTime::TimePoint _lastNearPortalTime{};  // 0: not near a portal of the current level
    PortalPositions _portalPoints;               // survives resets

    // Obstacle geometry of the current building; survives resets.
    LevelPolygons _levelPolygons;
    LevelBspTrees _levelBspTrees;
    // Emptied by resets and obstacle updates (clearBeaconCaches).
    std::unordered_map<__ZLVBeaconIdentity, __ZLVMultiPolygon> _visibilityCache;
    std::unordered_map<__ZLVBeaconIdentity, __ZLVPoint> _edgeShiftCache;
    // Which regions (polygons of the owner's visibility polygon) share an area with the member's
    // visibility polygon: clipping runs once per pair of beacons whose polygons' boxes meet, not per tick.
    struct BeaconPair {
        __ZLVBeaconIdentity owner;
        __ZLVBeaconIdentity member;
        bool operator==(const BeaconPair&) const = default;
    };
    struct BeaconPairHash {
        size_t operator()(const BeaconPair& pair) const noexcept {
            return static_cast<size_t>(pair.owner.hash() * 0x9e3779b97f4a7c15ull ^ pair.member.hash());
        }
    };
    std::unordered_map<BeaconPair, std::vector<bool>, BeaconPairHash> _overlapCache;

    std::shared_ptr<__ZLVTimerDispatchQueue> _queue;
};
