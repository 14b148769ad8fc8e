#pragma once

#include "ar/engine/__ZLVARParticle.h"
#include "engine/core/__ZLVRandom.h"

#include <memory>
#include <unordered_map>
#include <vector>

class __ZLVBspTree;
class __ZLVConfigurationSection;

// Estimates the similarity transform that maps the corrected floor plane of the augmented-reality
// session onto the site's planar frame (metres east and north of the site's reference point). Each
// particle is one hypothesis; the filter keeps those that put the user near the calculated locations and
// that do not walk the user through walls.
//
// Per cycle the owner calls `applyMotion` with the latest corrected camera point (noise in proportion to
// the elapsed time), then `applyMeasurement` with the latest calculated location (weights from the
// distance, times a penalty for a step through a wall of that level, then multinomial resampling, the
// drawn particles keeping their weights), and reads `getAverageParticle`.
//
// Settings come from the "AugmentingReality" section and are read again at every use. A "numParticles"
// below 1 counts as 1 (with a warning). When every weight comes out as 0 (or not a number: every particle
// far beyond the likelihood's range, or a zero "zelvorPositionError"), the particles are kept with weight
// 1 and nothing is resampled, so the cloud survives a bad measurement.
//
// No thread of its own and no lock: one caller at a time (the coordinator's cycle). Random draws come
// from the filter's own copy of the random source, so a seeded source gives the same cloud every time.
class __ZLVARParticleFilter {
public:
    using BspTrees = std::unordered_map<int, std::shared_ptr<__ZLVBspTree>>;
    using Particles = std::vector<std::shared_ptr<__ZLVARParticle>>;

    // The initial cloud around the site point (x, y) (metres). `rotationOffset` (radians) is the rotation
    // to start from, or ZLV::kUnsetReal when unknown: the rotations then spread over the whole circle.
    __ZLVARParticleFilter(std::shared_ptr<__ZLVConfigurationSection> configuration, BspTrees levelWallTrees,
                          const __ZLVRandom& random, double x, double y, double rotationOffset);

    __ZLVARParticleFilter(const __ZLVARParticleFilter&) = delete;
    __ZLVARParticleFilter& operator=(const __ZLVARParticleFilter&) = delete;

    // Moves every particle for the corrected camera floor point (x, y) reached `dt` seconds after the
    // previous one (dt = 0: no noise, only the positions move).
    void applyMotion(double x, double y, double dt);
    // Weighs every particle against the calculated position (x, y) (metres) on `levelIndex`, then
    // resamples.
    void applyMeasurement(int levelIndex, double x, double y);
    // A new particle with the weighted mean transform and position (weight 1); sets the heading spread.
    std::shared_ptr<__ZLVARParticle> getAverageParticle();
    // Circular standard deviation (radians) of the rotations at the last `getAverageParticle`, from 0
    // (all agree) upwards; ZLV::kUnsetReal before the first.
    double getHeadingSpread() const { return _headingSpread; }

    const Particles& getParticles() const { return _particles; }

private:
    int particleCount() const;
    double cloudSizeMultiplier() const;

    std::shared_ptr<__ZLVConfigurationSection> _configuration;
    Particles _particles;
    double _headingSpread;
    BspTrees _levelWallTrees;
    __ZLVRandom _random;
    // Kept between resamplings so that their storage is reused.
    Particles _resampled;
    std::vector<double> _runningSums;
};
