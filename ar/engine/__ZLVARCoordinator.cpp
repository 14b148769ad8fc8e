/*
 * Aligns the AR floor plane with the site by feeding AR positions and calculated locations to a
 * particle filter. addZelvorLocation and addARPosition just queue samples under _mutex;
 * processData, run by the timer queue, takes the latest of each, updates the filter and publishes
 * the transform in both directions. The corrected position and heading come from applying that
 * transform to the last processed sample, and are unset while isInitialized is false.
 */
#include "ar/engine/__ZLVARCoordinator.h"

#include <cmath>
#include <utility>

#include "ar/engine/__ZLVARParticleFilter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTimerDispatchQueue.h"
#include "engine/model/__ZLVBspTree.h"

namespace {

// Appends, or replaces the last sample once the list is full (keeping the first).
template <typename Sample> void arCoordinatorAppendPending(std::vector<Sample>& pending, Sample&& sample) {
    // The first sample is kept because processData measures the initialization span from front to
    // back. With a limit of 3, samples at 0, 1, 2 and then 3 s leave 0, 1 and 3, so the span still
    // grows.
    if (pending.size() < __ZLVARCoordinator::kMaximumPendingSamples) {
        pending.push_back(std::forward<Sample>(sample));
    } else {
        pending.back() = std::forward<Sample>(sample);
    }
}

} // namespace

__ZLVARCoordinator::__ZLVARCoordinator(__ZLVConfiguration::Section configuration, BspTrees levelWallTrees,
                                       __ZLVRandom random)
    : _configuration(std::move(configuration)), _levelWallTrees(std::move(levelWallTrees)),
      _random(std::move(random)), _headingSpread(ZLV::kUnsetReal), _arOffset(0.0, 0.0) {
    if (_levelWallTrees.empty()) {
        ZLV_LOG_WARNING("BSP trees is empty, obstacle awareness won't work");
    }
    // Created last: its job calls processData, which uses the members initialized above.
    _timerQueue = std::make_unique<__ZLVTimerDispatchQueue>(
        "ARCoordinatorQueue",
        _configuration->getDuration(_configuration->getKey("calculationPeriodInSeconds", true)), true,
        [this] { processData(); });
}

__ZLVARCoordinator::__ZLVARCoordinator(__ZLVConfiguration::Section configuration, BspTrees levelWallTrees)
    : __ZLVARCoordinator(std::move(configuration), std::move(levelWallTrees), __ZLVRandom()) {}

__ZLVARCoordinator::~__ZLVARCoordinator() {
    _timerQueue->stop();
}

void __ZLVARCoordinator::addZelvorLocation(const __ZLVInternalCalculatedLocation& location,
                                           double timestamp) {
    std::lock_guard lock(_mutex);
    arCoordinatorAppendPending(_pendingLocations, LocationSample{location, timestamp});
}

void __ZLVARCoordinator::addARPosition(double floorX, double floorY, double yaw, double timestamp) {
    std::lock_guard lock(_mutex);
    arCoordinatorAppendPending(_pendingArSamples, ARSample{{floorX, floorY}, yaw, timestamp});
}

__ZLVPoint __ZLVARCoordinator::getCorrectedZelvorPosition() {
    std::lock_guard lock(_mutex);
    if (!isInitialized()) {
        ZLV_LOG_VERBOSE("AR filter is not yet initialized, will return invalid corrected position");
        return {ZLV::kUnsetReal, ZLV::kUnsetReal};
    }
    // The point is the raw AR one; _arToSiteTransform already contains the offset, so adding it
    // here would count it twice.
    return _arToSiteTransform.apply(_lastProcessedSample->point);
}

double __ZLVARCoordinator::getCorrectedZelvorHeading() {
    std::lock_guard lock(_mutex);
    if (!isInitialized()) {
        ZLV_LOG_VERBOSE("AR filter is not yet initialized, will return invalid corrected heading");
        return ZLV::kUnsetReal;
    }
    return _arToSiteTransform.transformAngle(_lastProcessedSample->yaw);
}

double __ZLVARCoordinator::getHeadingSpread() {
    std::lock_guard lock(_mutex);
    if (!isInitialized()) {
        ZLV_LOG_VERBOSE("AR filter is not yet initialized, will return invalid heading spread");
        return ZLV::kUnsetReal;
    }
    return _headingSpread;
}

__ZLVAffineTransform __ZLVARCoordinator::getTransform() {
    std::lock_guard lock(_mutex);
    // No initialization check here: before the first complete round the caller gets the member's
    // initial value.
    return _siteToArTransform;
}

void __ZLVARCoordinator::processData() {
    // The lock is held to take the samples and again to publish, but not while the filter runs, so
    // adding samples and reading results need not wait for it. The filter itself is thus
    // unguarded, and processData must not run on two threads at once.
    std::unique_lock lock(_mutex);
    if (_pendingArSamples.empty() || _pendingLocations.empty()) {
        return;
    }
    if (!_particleFilter) {
        const double span = _pendingArSamples.back().timestamp - _pendingArSamples.front().timestamp;
        // Waiting leaves the lists uncleared, so the span can grow from round to round: with a
        // delay of 2 s, a span of 1.5 s waits and one of exactly 2 s goes on.
        if (_configuration->getFloat("initializationDelayInSeconds") > span) {
            ZLV_LOG_VERBOSE("AR filter initialization delay: %f", span);
            return;
        }
    }

    // Only the latest sample of each kind counts.
    const LocationSample location = _pendingLocations.back();
    const ARSample sample = _pendingArSamples.back();
    double dt = 0.0;
    if (!_lastProcessedSample) {
        // The first corrected point is (0, 0).
        _arOffset = -sample.point;
    } else {
        dt = sample.timestamp - _lastProcessedSample->timestamp;
        // Written as a negation so that NaN is caught as well. The round goes on with dt = 0 and
        // skips the division below.
        if (!(dt > 0.0)) {
            ZLV_LOG_WARNING("AR current timestamp is earlier than or equal to the previous timestamp!");
            dt = 0.0;
        } else {
            const double speed = sample.point.distanceTo(_lastProcessedSample->point) / dt;
            const double threshold = _configuration->getFloat("jumpCorrectionSpeedThreshold");
            if (speed > threshold) {
                // A tracking jump: the corrected point stays where the previous one was.
                ZLV_LOG_WARNING("AR jump correction: speed (%f m/s) exceeds threshold (%f m/s)", speed,
                                threshold);
                // Example: the last raw point (1, 1) with offset (-1, -1) was corrected to (0, 0).
                // A jump to (6, 1) changes the offset to (-6, -1), and the corrected point is
                // again (0, 0).
                _arOffset = _arOffset - (sample.point - _lastProcessedSample->point);
            }
        }
    }
    const __ZLVPoint offset = _arOffset;
    const __ZLVPoint corrected = sample.point + offset;
    _pendingArSamples.clear();
    _pendingLocations.clear();
    lock.unlock();

    if (_particleFilter) {
        _particleFilter->applyMotion(corrected.getX(), corrected.getY(), dt);
        const __ZLVInternalPosition& position = location.location.position;
        _particleFilter->applyMeasurement(position.getLevelIndex(), position.getX(), position.getY());
    } else {
        createParticleFilter(location, sample);
    }

    const auto average = _particleFilter->getAverageParticle();
    const __ZLVTransform2D& transform = average->getTransform();
    ZLV_LOG_INFO("AR filter transform <x: %f, y: %f, rot: %f, scale: %f>", transform.getTranslation().getX(),
                 transform.getTranslation().getY(), transform.getRotation(), transform.getScale());
    // Raw camera point q -> average transform of (q + offset).
    __ZLVAffineTransform arToSite = transform.toAffineTransform();
    arToSite.translate(offset.getX(), offset.getY());
    const __ZLVAffineTransform siteToAr = arToSite.inverted();
    const double headingSpread = _particleFilter->getHeadingSpread();

    lock.lock();
    // Published together under one lock, so a getter cannot combine this round's transform with
    // the previous round's sample.
    _arToSiteTransform = arToSite;
    _siteToArTransform = siteToAr;
    _headingSpread = headingSpread;
    _lastProcessedSample = sample;
}

void __ZLVARCoordinator::createParticleFilter(const LocationSample& location, const ARSample& sample) {
    const __ZLVInternalCalculatedLocation& l = location.location;
    const bool trustHeading =
        l.getHeadingAccuracyClass() == 1 || _configuration->getBoolean("shouldUseLowAccuracyHeadingForInit");
    // A heading of 1.5 and a yaw of 0.5 give 1.0. Without a trusted and set heading the result is
    // kUnsetReal, since a difference taken with the unset marker would pass for a real angle. The
    // difference is not wrapped: 3.0 and -3.0 give 6.0.
    const double rotationOffset =
        trustHeading && l.getHeading() != ZLV::kUnsetReal ? l.getHeading() - sample.yaw : ZLV::kUnsetReal;
    ZLV_LOG_INFO("AR filter init with zlv ori: %f, AR ori: %f", l.getHeading(), sample.yaw);
    _particleFilter = std::make_shared<__ZLVARParticleFilter>(
        _configuration, _levelWallTrees, _random, l.position.getX(), l.position.getY(), rotationOffset);
}
