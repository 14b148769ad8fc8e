#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/__ZLVAffineTransform.h"
#include "engine/core/__ZLVRandom.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/positioning/__ZLVInternalCalculatedLocation.h"

class __ZLVARParticleFilter;
class __ZLVBspTree;
class __ZLVTimerDispatchQueue;

// Aligns the floor plane of the augmented-reality session with the site's planar frame (metres about
// the site centre) from calculated locations and camera poses, and answers corrected positions and
// headings and the site-to-camera transform.
//
// The feeds only queue samples. Once per "calculationPeriodInSeconds" (read at construction) the
// coordinator's own queue "ARCoordinatorQueue" runs one cycle on the latest sample of each kind: the
// first cycle, once the camera samples span "initializationDelayInSeconds", creates the particle filter
// around the calculated location; later cycles move and weigh its particles. A camera step faster than
// "jumpCorrectionSpeedThreshold" (m/s) is taken as a tracking jump and cancelled by an offset added to
// every camera point. The transform always maps the raw camera floor points given to addARPosition.
//
// Threads: feeds and reads may come from any thread. `_mutex` guards every member except the particle
// filter, which only the cycle touches, outside the lock, so that its work never blocks a feed or a read.
//
// The feeds and reads are virtual so that tests can stand in for the estimate.
class __ZLVARCoordinator {
public:
    using BspTrees = std::unordered_map<int, std::shared_ptr<__ZLVBspTree>>;

    // `configuration` is the "AugmentingReality" section. An empty `levelWallTrees` turns the wall
    // penalty off (with a warning). The cycle's timer starts at once; its first tick comes one period
    // later, and a period of 0 or less never ticks.
    __ZLVARCoordinator(__ZLVConfiguration::Section configuration, BspTrees levelWallTrees,
                       __ZLVRandom random);
    // Seeds its random source from the system's random device.
    __ZLVARCoordinator(__ZLVConfiguration::Section configuration, BspTrees levelWallTrees);
    // Stops the timer, waiting for a cycle in progress.
    virtual ~__ZLVARCoordinator();

    __ZLVARCoordinator(const __ZLVARCoordinator&) = delete;
    __ZLVARCoordinator& operator=(const __ZLVARCoordinator&) = delete;

    // `timestamp` in seconds since 1970.
    virtual void addZelvorLocation(const __ZLVInternalCalculatedLocation& location, double timestamp);
    // Floor point (metres) and pitch-compensated yaw (radians) of a camera pose; `timestamp` in seconds
    // since 1970.
    virtual void addARPosition(double floorX, double floorY, double yaw, double timestamp);

    // Unset (ZLV::kUnsetReal) until the estimate exists. The position in site metres, the heading in
    // radians counter-clockwise from east, the spread in radians.
    virtual __ZLVPoint getCorrectedZelvorPosition();
    virtual double getCorrectedZelvorHeading();
    virtual double getHeadingSpread();
    // Site frame to camera floor plane; the identity until the estimate exists.
    virtual __ZLVAffineTransform getTransform();

    // One cycle. The timer calls it; with a period of 0 a test drives the cycles by calling it directly
    // (never from two threads at once).
    void processData();

    // Pending samples kept while a cycle cannot run. Beyond it the newest sample replaces the last one,
    // so the first camera sample (the start of the span the initialisation waits for) and the newest of
    // each kind are kept.
    static constexpr size_t kMaximumPendingSamples = 1024;

private:
    struct ARSample {
        __ZLVPoint point; // raw camera floor point, metres
        double yaw;       // radians
        double timestamp; // seconds since 1970
    };
    struct LocationSample {
        __ZLVInternalCalculatedLocation location;
        double timestamp; // seconds since 1970
    };

    // Call under `_mutex`.
    bool isInitialized() const { return _lastProcessedSample.has_value(); }
    // The particle filter's first cycle.
    void createParticleFilter(const LocationSample& location, const ARSample& sample);

    std::shared_ptr<__ZLVARParticleFilter> _particleFilter;
    __ZLVConfiguration::Section _configuration;
    BspTrees _levelWallTrees;
    __ZLVRandom _random;
    __ZLVAffineTransform _arToSiteTransform;
    __ZLVAffineTransform _siteToArTransform;
    double _headingSpread;
    __ZLVPoint _arOffset;
    std::vector<ARSample> _pendingArSamples;
    std::vector<LocationSample> _pendingLocations;
    std::optional<ARSample> _lastProcessedSample;
    std::mutex _mutex;
    // Last, so that it stops before the members its cycles use go.
    std::unique_ptr<__ZLVTimerDispatchQueue> _timerQueue;
};
