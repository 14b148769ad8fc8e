#pragma once

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVRandom.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/positioning/__ZLVFusionParticle.h"
#include "engine/positioning/__ZLVFusionParticleErrors.h"
#include "engine/positioning/__ZLVPortalDetectorListener.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class __ZLVBspTree;
class __ZLVConfiguration;
class __ZLVConfigurationSection;

// Estimates how the inertial navigator's dead-reckoning frame lies in the site's local frame (metres,
// x east, y north). Each particle is one similarity transform from the navigator's frame into the site
// frame: its rotation corrects the navigator's heading offset, its scale the step length, its
// translation places the track on the map.
//
// Per correction the owner calls `predict` (the particles follow the navigator, with noise in proportion
// to the time step), then `update` with a raw position or `updateWithoutMeasurement`. Weights carry over
// from update to update: each multiplies them by the distance to the raw position (a Student-t kernel of
// fusionDistanceDegreesOfFreedom whose core is the normal density of sigma fusionDistanceSigma, or that
// normal density when the degrees are 0 or less: a reading 8 dB off moves its beacon by a factor of two,
// so one far fix must not drag the cloud), by fusionObstacleWeightMultiplier when the particle's last move
// crossed a wall of the level's BSP tree and, while the portal activity detector reports portal use, by
// fusionPortalWeightMultiplier when no listed portal is within portalRegionRadiusInMeters in plain
// sight. When the effective sample size 1 / sum(w^2) falls below N / 2 the filter resamples N particles,
// and after an update with a raw position injects I fresh ones around it. The average particle summarises
// the cloud: the mean position, the circular mean heading, the mean scale, the weighted mean distance to
// the mean position (the spread, metres; also the accuracy unless raw positions lie outside, below) and the
// circular standard deviation of the headings (heading accuracy, radians, never NaN).
//
// The cloud must not claim a place the evidence has left: a raw position farther from the predicted mean
// than the cloud's spread plus fusionOutsideCloudDistanceSigmas x sigma is outside the cloud, and while
// raw positions are outside, the accuracy is at least half the distance to the latest (a gap in the
// positions does not end the run). The particles injected at every resampling around the raw position
// are what lets the cloud follow them there.
//
// When the motion source references the navigator's frame to north, the owner sets a rotation prior:
// the rotation that frame implies and its spread. An update then also weights each particle by how far
// its rotation lies beyond that spread (a normal density of the excess), so the cloud keeps to the
// heading the phone knows while beacons and walls choose within it; no prior, no such weight.
//
// Between raw positions the dead-reckoning error grows with the distance walked: every correction
// without a raw position adds, on top of the prediction noise, translation noise of
// kFusionUncorrectedDriftRatio x the distance walked x the square root of the number of corrections since
// the last raw position, so the cloud's spread (and the accuracy derived from it) grows about in
// proportion to the distance walked unseen.
//
// Settings come from the position-manager section: the counts and noise spreads at construction, the
// weighting factors at every update. N is at least 1 and I at least 0 (others are clamped, with a
// warning). Once the particle lists have reached their final size a correction allocates nothing.
//
// Every call, the detector's listener calls included, comes from the fusion engine's queue; no lock.
// Random draws come from the filter's own copy of the random source, so a seeded source gives the same
// cloud every time.
class __ZLVFusionParticleFilter : public __ZLVPortalDetectorListener {
public:
    using BspTrees = std::map<int32_t, std::shared_ptr<__ZLVBspTree>>;

    // N particles around `rawPoint` (site frame) that map `navigatorPoint` onto it, up to the initial
    // translation noise. `heading` (radians, site frame) is the heading to start from; ZLV::kUnsetReal
    // spreads the rotations uniformly over the circle. `navigatorHeading` is the navigator's own.
    // `headingSpread` (radians) is how far `heading` may be off; unset, the initial rotation error.
    __ZLVFusionParticleFilter(std::shared_ptr<__ZLVConfiguration> configuration, const BspTrees& bspTrees,
                              const __ZLVPoint& rawPoint, const __ZLVPoint& navigatorPoint,
                              const __ZLVRandom& random, double heading, double navigatorHeading,
                              double headingSpread = ZLV::kUnsetReal);
    ~__ZLVFusionParticleFilter() override;

    __ZLVFusionParticleFilter(const __ZLVFusionParticleFilter&) = delete;
    __ZLVFusionParticleFilter& operator=(const __ZLVFusionParticleFilter&) = delete;

    // Draws the cloud anew as the constructor does, around `rawPoint` mapping `navigatorPoint` onto it;
    // the weights and the runs of corrections start over.
    void reseed(const __ZLVPoint& rawPoint, const __ZLVPoint& navigatorPoint, double heading,
                double navigatorHeading, double headingSpread = ZLV::kUnsetReal);
    // Moves every particle with the navigator to (navigatorX, navigatorY) and navigatorHeading; `dt`
    // seconds since the last prediction scale the noise (0: no noise).
    void predict(double navigatorX, double navigatorY, double navigatorHeading, double dt);
    // Weights by one raw position (site frame, metres) on `level`, resamples with injection when needed,
    // recalculates the average.
    void update(int32_t level, double x, double y);
    // Weights by walls only (on the level of the last raw position), resamples without injection when
    // needed, recalculates the average.
    void updateWithoutMeasurement();
    void updateBspTrees(const BspTrees& bspTrees) { _bspTrees = bspTrees; }
    // The rotation (radians, navigator frame onto site frame) that the frame's reference implies, and
    // how far it may be off (radians, above 0); weights every later update.
    void setRotationPrior(double rotation, double spread);
    void clearRotationPrior();

    __ZLVFusionParticle getAverageParticle() const { return _averageParticle; }
    // Weighted mean distance of the particles from their mean position (metres), raised to half the
    // distance to the latest raw position while raw positions lie outside the cloud.
    double getAccuracy() const { return _accuracy; }
    // Circular standard deviation of the particle headings (radians), 0 to infinity.
    double getHeadingAccuracy() const { return _headingAccuracy; }

    const std::vector<__ZLVFusionParticle>& getParticles() const { return _particles; }
    // 1 / sum of the squared weights, truncated.
    int getEffectiveSampleSize() const;
    bool isPortalActive() const { return _portalActive; }
    const std::vector<__ZLVInternalPosition>& getNearbyPortals() const { return _nearbyPortals; }

    void onPortalUsageStarted() override { _portalActive = true; }
    void onPortalUsageEnded() override { _portalActive = false; }
    void onNearbyPortalsUpdated(const std::vector<__ZLVInternalPosition>& portals) override {
        _nearbyPortals = portals;
    }

private:
    // Appends n particles around `centre` with `errors`, the given heading (ZLV::kUnsetReal: any) and
    // scale centre, each with the weight 1 / n.
    void generateParticles(int n, const __ZLVPoint& centre, const __ZLVFusionParticleErrors& errors,
                           double heading, double scaleCentre);
    // The constructor's cloud: N particles around `rawPoint`.
    void seed(const __ZLVPoint& rawPoint, double heading, double headingSpread);
    void normalizeWeights();
    void resample(double x, double y);
    void resampleWithoutInjection();
    // Copies `count` particles drawn by weight into _resampled, each with `weight`.
    void drawParticles(double weight, int count);
    void calculateAverageParticle();
    const __ZLVBspTree* treeForLevel(int32_t level) const;
    // The weight factor of the rotation prior for a particle (1 within the spread or without a prior).
    double rotationPriorFactor(const __ZLVFusionParticle& particle) const;
    static bool isLineBlocked(const __ZLVBspTree* tree, const __ZLVPoint& from, const __ZLVPoint& to);

    std::shared_ptr<__ZLVConfiguration> _configuration;
    std::shared_ptr<__ZLVConfigurationSection> _section;
    // Item identifiers of the settings read at every update.
    int32_t _distanceSigmaItem;
    int32_t _distanceDegreesOfFreedomItem;
    int32_t _outsideDistanceItem;
    int32_t _obstacleMultiplierItem;
    int32_t _portalRadiusItem;
    int32_t _portalMultiplierItem;

    int _particleCount;
    int _injectedCount;
    __ZLVFusionParticleErrors _initialErrors;
    __ZLVFusionParticleErrors _predictionErrors;
    __ZLVFusionParticleErrors _injectionErrors;
    BspTrees _bspTrees;
    __ZLVRandom _random;
    std::vector<__ZLVFusionParticle> _particles;
    // The list resampling fills, swapped with _particles; and the running weight sums it draws from.
    std::vector<__ZLVFusionParticle> _resampled;
    std::vector<double> _cumulativeWeights;
    int32_t _level;
    __ZLVPoint _navigatorPoint;
    double _navigatorHeading;
    double _priorRotation = ZLV::kUnsetReal;
    double _priorSpread = ZLV::kUnsetReal;
    int _correctionsWithoutMeasurement = 0;
    // Consecutive raw positions outside the cloud, and the latest of them.
    int _outsideCount = 0;
    __ZLVPoint _lastOutsidePoint;
    bool _portalActive = false;
    std::vector<__ZLVInternalPosition> _nearbyPortals;
    __ZLVFusionParticle _averageParticle;
    double _spread = 0.0; // weighted mean distance of the particles from their mean
    double _accuracy = 0.0;
    double _headingAccuracy = 0.0;
};
