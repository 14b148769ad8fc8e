/*
 * Draws a cloud of hypotheses, shifts it with the camera, weighs and redraws it, and condenses it
 * into one mean. The steps share _particles, whose objects a successful resampling replaces, so a
 * particle pointer held from before no longer belongs to the cloud. All noise and draws come from
 * _random in loop order, so reordering loops or draws changes the result for a given seed.
 */
#include "ar/engine/__ZLVARParticleFilter.h"

#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBspTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

__ZLVARParticleFilter::__ZLVARParticleFilter(std::shared_ptr<__ZLVConfigurationSection> configuration,
                                             BspTrees levelWallTrees, const __ZLVRandom& random, double x,
                                             double y, double rotationOffset)
    : _configuration(std::move(configuration)), _headingSpread(ZLV::kUnsetReal),
      _levelWallTrees(std::move(levelWallTrees)), _random(random) {
    const int count = particleCount();
    // The multiplier widens only the origin spread here, while in applyMotion it scales the
    // rotation and scale noise as well.
    const double originSpread = _configuration->getFloat("initialOriginError") * cloudSizeMultiplier();
    const double rotationSpread = _configuration->getFloat("initialRotationError");
    const bool knownRotation = rotationOffset != ZLV::kUnsetReal;
    _particles.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double tx = x + _random.normal() * originSpread;
        const double ty = y + _random.normal() * originSpread;
        // With no known rotation, a uniform draw of 0.75 gives 1.5 pi, which wraps to -pi/2.
        const double rotation = knownRotation
                                    ? ZLV::normalizeAngle(_random.normal() * rotationSpread + rotationOffset)
                                    : ZLV::normalizeAngle(_random.uniform() * ZLV::kTwoPi);
        _particles.push_back(std::make_shared<__ZLVARParticle>(tx, ty, rotation));
    }
}

int __ZLVARParticleFilter::particleCount() const {
    const int64_t count = _configuration->getInteger("numParticles");
    if (count < 1) {
        ZLV_LOG_WARNING("numParticles %lld is below 1, using 1", static_cast<long long>(count));
        return 1;
    }
    // Clamped while still 64 bits wide, since narrowing a larger value first could turn it into an
    // unrelated or negative count.
    return static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

double __ZLVARParticleFilter::cloudSizeMultiplier() const {
    return _configuration->getFloat("particleCloudSizeMultiplier");
}

void __ZLVARParticleFilter::applyMotion(double x, double y, double dt) {
    const double multiplier = cloudSizeMultiplier();
    const double originError = _configuration->getFloat("originError") * multiplier;
    const double rotationError = _configuration->getFloat("rotationError") * multiplier;
    const double scaleError = _configuration->getFloat("scaleError") * multiplier;
    for (const auto& particle : _particles) {
        particle->move(x, y, dt, originError, rotationError, scaleError, _random);
    }
}

void __ZLVARParticleFilter::applyMeasurement(int levelIndex, double x, double y) {
    const double sigma = _configuration->getFloat("zelvorPositionError") * cloudSizeMultiplier();
    const double wallPenalty = _configuration->getFloat("obstacleWeightPenaltyMultiplier");
    const auto tree = _levelWallTrees.find(levelIndex);
    // A level without a tree gives null, which makes updateWeight skip the wall test. The raw
    // pointer stays valid because the map keeps its shared owner.
    const __ZLVBspTree* walls = tree != _levelWallTrees.end() ? tree->second.get() : nullptr;

    double sum = 0.0;
    for (const auto& particle : _particles) {
        particle->updateWeight(x, y, sigma, walls, wallPenalty);
        sum += particle->getWeight();
    }
    // The negated comparison also catches a NaN sum, which a plain test for sum <= 0 would let
    // through to the division below.
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        // Nothing to tell the hypotheses apart by: keep them all, equally likely.
        ZLV_LOG_WARNING("AR PF weights sum to %f, keeping the particles with equal weights", sum);
        for (const auto& particle : _particles) {
            particle->setWeight(1.0);
        }
        return;
    }

    // Multinomial resampling: each draw takes the first particle whose running sum of normalised weights
    // exceeds a uniform number.
    _runningSums.clear();
    double running = 0.0;
    size_t lastLikely = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        const double weight = _particles[i]->getWeight();
        running += weight / sum;
        _runningSums.push_back(running);
        if (weight > 0.0) {
            lastLikely = i;
        }
    }
    // Read again here, so a changed setting grows or shrinks the cloud at the next resampling.
    const int count = particleCount();
    _resampled.clear();
    _resampled.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double u = _random.uniform();
        // Weights 1 and 3 give running sums 0.25 and 1: a draw of 0.1 takes the first particle, a
        // draw of 0.25 the second. The strict comparison also means a particle of weight 0, whose
        // sum equals the one before it, is never taken.
        const auto found = std::upper_bound(_runningSums.begin(), _runningSums.end(), u);
        // Rounding can leave the last running sum just below 1; a draw above it takes the last particle
        // that can be drawn at all.
        const size_t index =
            found != _runningSums.end() ? static_cast<size_t>(found - _runningSums.begin()) : lastLikely;
        // Copied because one particle can be drawn several times; shared pointers would make
        // applyMotion move the same object repeatedly and keep the duplicates from drifting apart.
        _resampled.push_back(std::make_shared<__ZLVARParticle>(*_particles[index]));
    }
    _particles.swap(_resampled);
    _resampled.clear();
}

std::shared_ptr<__ZLVARParticle> __ZLVARParticleFilter::getAverageParticle() {
    double weights = 0.0;
    for (const auto& particle : _particles) {
        weights += particle->getWeight();
    }
    // Weights that cannot be normalised count as equal.
    const bool equal = !(weights > 0.0) || !std::isfinite(weights);
    if (equal) {
        // At least 1, because particleCount never returns less, so the divisions below are
        // defined.
        weights = static_cast<double>(_particles.size());
    }

    double tx = 0.0, ty = 0.0, scale = 0.0, px = 0.0, py = 0.0, c = 0.0, s = 0.0;
    for (const auto& particle : _particles) {
        const double w = equal ? 1.0 : particle->getWeight();
        const __ZLVTransform2D& transform = particle->getTransform();
        tx += w * transform.getTranslation().getX();
        ty += w * transform.getTranslation().getY();
        scale += w * transform.getScale();
        px += w * particle->getPosition().getX();
        py += w * particle->getPosition().getY();
        // Rotations are averaged as unit vectors because they wrap: 3.1 and -3.1 average to about
        // pi, where a plain mean would give 0, the opposite direction.
        c += w * std::cos(transform.getRotation());
        s += w * std::sin(transform.getRotation());
    }
    const double rotation = ZLV::normalizeAngle(std::atan2(s, c));
    // This is the squared length of the mean vector, so the root of its negative logarithm is the
    // circular deviation with no factor of 2. Equal weights at 0 and pi/2 give 0.5, hence a spread
    // of about 0.83.
    const double resultant = (s / weights) * (s / weights) + (c / weights) * (c / weights);
    // Rounding can put the mean resultant length a hair above 1.
    _headingSpread = std::sqrt(std::max(0.0, -std::log(resultant)));
    ZLV_LOG_INFO("AR PF heading spread: %f", _headingSpread);

    return std::make_shared<__ZLVARParticle>(
        __ZLVTransform2D(tx / weights, ty / weights, rotation, scale / weights),
        __ZLVPoint(px / weights, py / weights), 1.0);
}
