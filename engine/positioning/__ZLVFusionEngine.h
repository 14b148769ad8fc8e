#pragma once

#include "engine/core/__ZLVRandom.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/positioning/__ZLVFusionPosition.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

class __ZLVBarometerData;
class __ZLVBspTree;
class __ZLVConfiguration;
class __ZLVFusionEngineListener;
class __ZLVFusionParticleFilter;
class __ZLVInertialData;
class __ZLVInertialNavigator;
class __ZLVInternalPortalNode;
class __ZLVPortalActivityDetector;
class __ZLVRawPosition;
class __ZLVTimerDispatchQueue;

// Fuses the inertial navigator's dead-reckoning track with the raw positions
// (beacon or satellite) into fused positions in the site's local frame (metres
// east and north of the site reference point), with level, heading and
// accuracies.
//
// A particle filter estimates the transform from the navigator's frame onto the
// site frame. The engine makes it on the first tick that finds the navigator
// ready and a raw position pending, corrects it every
// fusionEngineCorrectionPeriod (predict with the navigator, then update with
// the newest pending raw position or, without one, by walls only), and every
// fusionEngineOutputPeriod maps the navigator's current point through the
// filter's average transform, smooths it and reports it: between corrections
// the output follows the dead-reckoning track. The smoothing blends the new
// point with the last output moved by the walk since then, so it damps the
// filter's corrections without trailing a walker. When portal detection is
// enabled, a portal activity detector made with the filter feeds it portal
// usage from barometer samples and raw positions.
//
// A young filter is drawn anew around each raw position instead of being
// weighted by it, until requiredDurationBeforeInitialRawPosition has passed
// since it was made. The raw engine waits that long after its first reading
// before its first position, which so rests on those first readings alone,
// and each later one rests on the same readings and more (they weigh in for
// measurementHistoryTimespan): in that time a raw position supersedes the one
// before rather than adding to it. Weighting by both would count the first
// readings twice and hold the cloud near the least informed position, with no
// walk yet to link them.
//
// Queue: everything runs on the engine's timer queue "FusionEngineQueue" (a
// tick every fusionEngineProcessPeriod while started). reset, start, stop and
// restart wait until they have run there; updates and feeds post copies and
// return at once; feeds are ignored while not started. The listener is called
// on that queue. The one datum shared across threads is the last reset time,
// under _resetMutex: a result stamped before it is stale.
//
// Periods: the output and correction ratios are the periods divided by the
// process period, rounded; a ratio below 1 is raised to 1 and a process period
// that is not above 0 becomes the catalogue's 0.1 s, each with a warning.
class __ZLVFusionEngine {
public:
    using BspTrees = std::map<int32_t, std::shared_ptr<__ZLVBspTree>>;
    using PortalNodes = std::unordered_map<__ZLVUuid, std::shared_ptr<__ZLVInternalPortalNode>>;

    // `listener` must outlive the engine (or its queue, see stopQueue). Each
    // particle filter the engine makes starts from a copy of `random`.
    __ZLVFusionEngine(std::shared_ptr<__ZLVConfiguration> configuration, __ZLVFusionEngineListener* listener,
                      const __ZLVRandom& random);
    __ZLVFusionEngine(std::shared_ptr<__ZLVConfiguration> configuration, __ZLVFusionEngineListener* listener);
    ~__ZLVFusionEngine();

    __ZLVFusionEngine(const __ZLVFusionEngine&) = delete;
    __ZLVFusionEngine& operator=(const __ZLVFusionEngine&) = delete;

    void reset();
    void start();
    void stop();
    void restart();

    void updateConfiguration(std::shared_ptr<__ZLVConfiguration> configuration);
    void updateBspTrees(const BspTrees& bspTrees);
    void updatePortalNodes(const PortalNodes& portalNodes);
    void feedBarometerData(const __ZLVBarometerData& data);
    void feedSensorData(const __ZLVInertialData& data);
    void feedRawPosition(const __ZLVRawPosition& position);

    __ZLVTime::TimePoint getLastResetTime() const;
    // Ends the queue's thread for good; the engine does nothing afterwards.
    void stopQueue();

private:
    void processMeasurements(__ZLVTime::TimePoint now);
    // Whether the filter was made less than requiredDurationBeforeInitialRawPosition before `now`.
    bool isFilterYoung(__ZLVTime::TimePoint now) const;
    void calculateFusionPosition();
    void resetOnQueue();
    void computeRatios();

    // Touched only on the queue, apart from construction.
    std::shared_ptr<__ZLVConfiguration> _configuration;
    __ZLVFusionEngineListener* _listener;
    __ZLVRandom _random;
    bool _running = false;
    mutable std::mutex _resetMutex; // guards _lastResetTime only
    __ZLVTime::TimePoint _lastResetTime{};
    std::shared_ptr<__ZLVFusionParticleFilter> _particleFilter;
    std::shared_ptr<__ZLVInertialNavigator> _inertialNavigator;
    std::shared_ptr<__ZLVPortalActivityDetector> _portalDetector;
    PortalNodes _portalNodes;
    BspTrees _bspTrees;
    int _tickCount = 0;
    int _outputRatio = 1;
    int _correctionRatio = 10;
    double _processPeriod = 0.1; // seconds, as the timer runs
    __ZLVFusionPosition _lastFusionPosition;
    __ZLVPoint _lastOutputNavigatorPoint; // the navigator's point at the last output
    double _accuracy;
    int32_t _level;
    __ZLVTime::TimePoint _lastCorrectionTime{};
    __ZLVTime::TimePoint _filterStartTime{}; // when the filter was made
    std::shared_ptr<__ZLVRawPosition> _pendingRawPosition;
    std::shared_ptr<__ZLVTimerDispatchQueue> _queue;
};
