#include "tools/walk-simulator/SampleWalk.h"

#include "api/Zelvor.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVCoreMotionWrapper.h"
#include "api/input/ZLVSensorDataSupplier.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVDispatchQueue.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "platform/location/ZLVLocationManager.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/motion/ZLVAltimeter.h"
#include "platform/motion/ZLVMotionManager.h"
#include "tools/walk-simulator/ProgramClock.h"
#include "tools/walk-simulator/WalkMotionFeed.h"
#include "tools/walk-simulator/WalkRangingBatches.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>

namespace walk_simulator {

namespace {

// How long (real time) start() waits for the ranging to restart.
constexpr std::chrono::seconds kSampleWalkRangingRestart{10};

// The library's objects a walk plays into; empty `wrapper` when the library does not run.
struct SampleWalkRoad {
    std::shared_ptr<ZLVMainLoop> loop;
    std::shared_ptr<ZLVCoreMotionWrapper> wrapper;
    std::shared_ptr<__ZLVDispatchQueue> positionQueue;
};

SampleWalkRoad sampleWalkRoad() {
    SampleWalkRoad road;
    const auto zelvor = Zelvor::shared();
    road.loop = ZLVMainLoop::installed();
    if (!road.loop || zelvor->state() != ZelvorStateRunning) {
        return road;
    }
    // The walk drives the motion wrapper that the library's own supplier listens to; an application that
    // stood in a supplier of its own would have none to drive.
    const auto sensors = std::dynamic_pointer_cast<ZLVSensorDataSupplier>(zelvor->sensorDataSupplier());
    const auto& engine = zelvor->cpp();
    const auto positionManager = engine ? engine->getPositionManager() : nullptr;
    road.positionQueue = positionManager ? positionManager->getQueue() : nullptr;
    if (sensors && road.positionQueue) {
        road.wrapper = sensors->coreMotionWrapper();
    }
    return road;
}

// The walker's route as the walk simulator follows it: each point in the mall's planar frame; a point
// next to one on another level is a portal, a lift when either end says so.
std::vector<RouteNode> sampleWalkNodes(const Mall& mall, const std::vector<MallPoint>& route) {
    std::vector<RouteNode> nodes;
    for (size_t i = 0; i < route.size(); ++i) {
        const MallPoint& point = route[i];
        const bool changesBefore = i > 0 && route[i - 1].level != point.level;
        const bool changesAfter = i + 1 < route.size() && route[i + 1].level != point.level;
        const bool lift =
            point.lift || (changesBefore && route[i - 1].lift) || (changesAfter && route[i + 1].lift);
        nodes.push_back(
            {__ZLVConversionHelper::toInternalCoordinates(__ZLVGeoPoint(point.latitude, point.longitude),
                                                          mall.reference()),
             point.level, changesBefore || changesAfter, lift ? PortalKind::Lift : PortalKind::Stairs});
    }
    return nodes;
}

} // namespace

// The walk, its feeds and its timeline. `_mutex` guards the timeline; start and stop are serialised by
// `_controlMutex`, which is taken first.
class SampleWalk::Play {
public:
    Play(ProgramClock& clock, std::unique_ptr<Mall> mall, Walk walk)
        : _clock(clock), _mall(std::move(mall)), _walk(std::move(walk)),
          _batches(platformRangingBatches(_walk)), _motion(motionFeedOf(_walk)),
          _altitude(altitudeFeedOf(_walk)), _ranging(ZLVLocationManager::create()) {
        std::unordered_set<__ZLVUuid> uuids;
        for (const auto& beacon : _mall->beacons()) {
            uuids.insert(beacon.uuid);
        }
        for (const auto& uuid : uuids) {
            _regions.push_back({ZLVCoreLocationCoordinator::beaconRegionIdentifier(uuid), uuid});
        }
        for (size_t i = 0; i + 1 < _walk.path.size(); ++i) {
            _length += _walk.path[i].distanceTo(_walk.path[i + 1]);
        }
    }

    ~Play() { stop(); }

    double duration() const { return _walk.seconds; }
    double length() const { return _length; }
    size_t levelChanges() const { return _walk.levelChanges.size(); }

    bool start() {
        std::lock_guard control(_controlMutex);
        if (isStarted()) {
            return true;
        }
        const SampleWalkRoad road = sampleWalkRoad();
        if (!road.wrapper) {
            return false;
        }
        // Both stand-ins restart at one moment of the installed clock: the walk's second 0.
        _clock.pause();
        ZLVLocationManager::setRangingBatches(_batches);
        ZLVMotionManager::setDeviceMotionFeed(_motion);
        ZLVAltimeter::setAltitudeFeed(_altitude);
        if (ZLVLocationManager::authorizationStatus() == ZLVLocationManager::notDetermined) {
            ZLVLocationManager::setAuthorizationStatus(ZLVLocationManager::authorizedWhenInUse);
        }
        for (const ZLVBeaconRegion& region : _regions) {
            ZLVLocationManager::setRegionState(region.identifier, ZLVLocationManager::regionStateInside);
        }
        if (!restartRanging(road, true)) {
            ZLVLocationManager::setRangingBatches({});
            ZLVMotionManager::setDeviceMotionFeed({});
            ZLVAltimeter::setAltitudeFeed({});
            _clock.resume();
            return false;
        }
        road.wrapper->stop();
        road.wrapper->start();
        {
            std::lock_guard lock(_mutex);
            _started = true;
            _stopped = false;
            _startMonotonic = _clock.monotonicSeconds();
            _startWall = _clock.wallSeconds();
        }
        _clock.setKeepUp([loop = road.loop, wrapper = road.wrapper, queue = road.positionQueue] {
            loop->runSync([] {});
            wrapper->drainQueue();
            queue->dispatchSync([] {});
            __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        });
        _clock.resume();
        return true;
    }

    void stop() {
        std::lock_guard control(_controlMutex);
        {
            std::lock_guard lock(_mutex);
            if (!_started || _stopped) {
                return;
            }
        }
        _clock.pause();
        _clock.setKeepUp({});
        {
            std::lock_guard lock(_mutex);
            _stopped = true;
            _stopMonotonic = _clock.monotonicSeconds();
        }
        _changed.notify_all();
        ZLVLocationManager::setRangingBatches({});
        ZLVMotionManager::setDeviceMotionFeed({});
        ZLVAltimeter::setAltitudeFeed({});
        const SampleWalkRoad road = sampleWalkRoad();
        if (road.wrapper) {
            restartRanging(road, false);
            road.wrapper->stop();
            road.wrapper->start();
        }
        _clock.resume();
    }

    bool isStarted() const {
        std::lock_guard lock(_mutex);
        return _started && !_stopped;
    }

    double elapsed() const {
        std::lock_guard lock(_mutex);
        return elapsedLocked();
    }

    bool isFinished() const {
        std::lock_guard lock(_mutex);
        return _started && elapsedLocked() >= _walk.seconds;
    }

    bool waitUntilFinished(std::chrono::milliseconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::unique_lock lock(_mutex);
        for (;;) {
            if (_started && elapsedLocked() >= _walk.seconds) {
                return true;
            }
            if (_stopped || std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            // The walk's time is the installed clock's, which signals nothing: looked at every 5 ms.
            _changed.wait_for(lock, std::chrono::milliseconds(5));
        }
    }

    double secondsAt(double wallSeconds) const {
        std::lock_guard lock(_mutex);
        return wallSeconds - _startWall;
    }

    double metresWalkedAt(double seconds) const {
        return _walk.distanceAt(std::clamp(seconds, 0.0, _walk.seconds));
    }

    MallPoint truePointAt(double seconds) const {
        const double t = std::clamp(seconds, 0.0, _walk.seconds);
        const __ZLVGeoPoint point =
            __ZLVConversionHelper::toExternalCoordinates(_walk.positionAt(t), _mall->reference());
        return {point.getLat(), point.getLon(), _walk.levelAt(t), false};
    }

    SampleWalk::PlanarPoint planarPointAt(double seconds) const {
        const double t = std::clamp(seconds, 0.0, _walk.seconds);
        const __ZLVPoint point = _walk.positionAt(t);
        return {point.getX(), point.getY(), _walk.heightAt(t)};
    }

private:
    // Plays the batches set from their first one. A mall region the library ranges already is ranged
    // anew (the ranging and monitoring belong to the application, so any manager may). With `enter`, the
    // phone enters the mall's other regions, the library starts ranging them, and this waits until the
    // replay began (false after kSampleWalkRangingRestart). With no batches set, the ranging stays silent.
    bool restartRanging(const SampleWalkRoad& road, bool enter) {
        const size_t before = ZLVLocationManager::systemCalls().rangingReplaysStarted;
        const auto ranged = _ranging->rangedRegions();
        bool entered = false;
        for (const ZLVBeaconRegion& region : _regions) {
            if (ranged.contains(ZLVRegion(region))) {
                _ranging->stopRangingBeaconsInRegion(region);
                _ranging->startRangingBeaconsInRegion(region);
            } else if (enter) {
                ZLVLocationManager::reportRegionEntry(ZLVRegion(region));
                entered = true;
            }
        }
        if (!entered || _batches.empty()) {
            return true;
        }
        const auto deadline = std::chrono::steady_clock::now() + kSampleWalkRangingRestart;
        while (ZLVLocationManager::systemCalls().rangingReplaysStarted == before) {
            // The entry reaches the library on the main thread, which then starts the ranging: each
            // round runs before this empty task.
            if (std::chrono::steady_clock::now() >= deadline || !road.loop->runSync([] {})) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    }

    double elapsedLocked() const {
        if (!_started) {
            return 0.0;
        }
        const double now = _stopped ? _stopMonotonic : _clock.monotonicSeconds();
        return std::clamp(now - _startMonotonic, 0.0, _walk.seconds);
    }

    ProgramClock& _clock;
    const std::unique_ptr<Mall> _mall; // the walk's readings point at its beacons
    const Walk _walk;
    const std::vector<ZLVRangingBatch> _batches;
    const ZLVMotionFeed<ZLVDeviceMotion> _motion;
    const ZLVMotionFeed<ZLVAltitudeData> _altitude;
    // A location manager of the walk's own, to restart the ranging of the mall's beacon regions.
    const std::shared_ptr<ZLVLocationManager> _ranging;
    std::vector<ZLVBeaconRegion> _regions;
    double _length = 0.0; // metres along the walk's path

    std::mutex _controlMutex;
    mutable std::mutex _mutex; // guards the fields below
    mutable std::condition_variable _changed;
    bool _started = false;
    bool _stopped = false;
    double _startMonotonic = 0.0; // seconds of the installed clock at the walk's second 0
    double _startWall = 0.0;
    double _stopMonotonic = 0.0;
};

std::unique_ptr<SampleWalk> SampleWalk::alongRoute(ProgramClock& clock, const std::vector<MallPoint>& route,
                                                   uint32_t seed, const std::string& contentFolder,
                                                   std::string& reason) {
    if (route.size() < 2) {
        reason = "a route needs at least two points";
        return nullptr;
    }
    std::unique_ptr<Mall> mall;
    try {
        mall = std::make_unique<Mall>(contentFolder);
    } catch (const std::exception& error) {
        reason = std::string("the sample mall cannot be read: ") + error.what();
        return nullptr;
    }
    const std::vector<RouteNode> nodes = sampleWalkNodes(*mall, route);
    double length = 0.0;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        length += nodes[i].point.distanceTo(nodes[i + 1].point);
    }
    if (length <= 0.0) {
        reason = "the route has no length";
        return nullptr;
    }
    Walk walk = mall->routeWalk(seed, nodes);
    return std::unique_ptr<SampleWalk>(
        new SampleWalk(std::make_unique<Play>(clock, std::move(mall), std::move(walk))));
}

SampleWalk::SampleWalk(std::unique_ptr<Play> play) : _play(std::move(play)) {}

SampleWalk::~SampleWalk() = default;

double SampleWalk::durationSeconds() const {
    return _play->duration();
}

double SampleWalk::lengthMetres() const {
    return _play->length();
}

size_t SampleWalk::levelChanges() const {
    return _play->levelChanges();
}

bool SampleWalk::start() {
    return _play->start();
}

void SampleWalk::stop() {
    _play->stop();
}

bool SampleWalk::isStarted() const {
    return _play->isStarted();
}

bool SampleWalk::isFinished() const {
    return _play->isFinished();
}

bool SampleWalk::waitUntilFinished(std::chrono::milliseconds timeout) const {
    return _play->waitUntilFinished(timeout);
}

double SampleWalk::elapsedSeconds() const {
    return _play->elapsed();
}

double SampleWalk::secondsAt(double wallSeconds) const {
    return _play->secondsAt(wallSeconds);
}

MallPoint SampleWalk::truePoint() const {
    return _play->truePointAt(_play->elapsed());
}

MallPoint SampleWalk::truePointAt(double seconds) const {
    return _play->truePointAt(seconds);
}

double SampleWalk::metresWalkedAt(double seconds) const {
    return _play->metresWalkedAt(seconds);
}

SampleWalk::PlanarPoint SampleWalk::planarPointAt(double seconds) const {
    return _play->planarPointAt(seconds);
}

} // namespace walk_simulator
