#include "engine/positioning/__ZLVFusionParticleFilter.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVLine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Added to every weight so that the sum and the draw by weight stay positive even when every particle
// is far from the measurement or blocked.
constexpr double kParticleFilterWeightFloor = 1e-9;

// How fast dead reckoning drifts from the true track, as a share of the distance walked: a step length
// off by 5-10 % and a heading off by about 10 degrees (0.17 rad) put the track some 20 % of its length
// away from where the walker is.
constexpr double kFusionUncorrectedDriftRatio = 0.2;

std::shared_ptr<__ZLVConfigurationSection>
particleFilterSection(const std::shared_ptr<__ZLVConfiguration>& configuration) {
    return configuration->getPositionManagerConfiguration();
}

// The weight for a particle `d` metres from a raw position: a two-dimensional Student-t kernel with
// `dof` degrees of freedom whose core matches the normal density of sigma (scale sigma x sqrt((dof + 2) /
// dof)), scaled like that density so the weight floor keeps its place; `dof` 0 or less gives the normal
// density itself. A reading off by 8 dB puts its beacon twice as near or as far, so raw positions scatter
// with a mixture of scales: near the cloud the weight is as before, while one far fix pulls the cloud far
// less than under the normal density.
double particleFilterDistanceWeight(double d, double sigma, double dof) {
    if (!(dof > 0.0)) {
        return ZLV::gaussian(d, 0.0, sigma);
    }
    const double exponent = (dof + 2.0) / 2.0;
    return std::pow(1.0 + d * d / (2.0 * exponent * sigma * sigma), -exponent) /
           (std::sqrt(ZLV::kTwoPi) * sigma);
}

int particleFilterCount(const __ZLVConfigurationSection& section, const char* key, int minimum) {
    const int64_t value = section.getInteger(key);
    if (value < minimum) {
        ZLV_LOG_WARNING("%s %lld is below %d, using %d", key, static_cast<long long>(value), minimum,
                        minimum);
        return minimum;
    }
    return static_cast<int>(std::min<int64_t>(value, std::numeric_limits<int>::max() / 2));
}

} // namespace

__ZLVFusionParticleFilter::__ZLVFusionParticleFilter(std::shared_ptr<__ZLVConfiguration> configuration,
                                                     const BspTrees& bspTrees, const __ZLVPoint& rawPoint,
                                                     const __ZLVPoint& navigatorPoint,
                                                     const __ZLVRandom& random, double heading,
                                                     double navigatorHeading, double headingSpread)
    : _configuration(configuration ? std::move(configuration) : std::make_shared<__ZLVConfiguration>(false)),
      _section(particleFilterSection(_configuration)),
      _distanceSigmaItem(_section->getKey("fusionDistanceSigma", true)),
      _distanceDegreesOfFreedomItem(_section->getKey("fusionDistanceDegreesOfFreedom", true)),
      _outsideDistanceItem(_section->getKey("fusionOutsideCloudDistanceSigmas", true)),
      _obstacleMultiplierItem(_section->getKey("fusionObstacleWeightMultiplier", true)),
      _portalRadiusItem(_section->getKey("portalRegionRadiusInMeters", true)),
      _portalMultiplierItem(_section->getKey("fusionPortalWeightMultiplier", true)),
      _particleCount(particleFilterCount(*_section, "fusionNumberOfParticles", 1)),
      _injectedCount(particleFilterCount(*_section, "fusionNumberOfInjectedParticles", 0)),
      _initialErrors{_section->getFloat("fusionInitialTranslationError"), ZLV::kTwoPi,
                     _section->getFloat("fusionInitialScaleError")},
      _predictionErrors{_section->getFloat("fusionTranslationPredictionError"),
                        _section->getFloat("fusionRotationPredictionError"),
                        _section->getFloat("fusionScalePredictionError")},
      _injectionErrors{_section->getFloat("fusionInjectedParticleTranslationError"),
                       _section->getFloat("fusionInjectedParticleRotationError"),
                       _section->getFloat("fusionInjectedParticleScaleError")},
      _bspTrees(bspTrees), _random(random), _level(ZLV::kUnset), _navigatorPoint(navigatorPoint),
      _navigatorHeading(navigatorHeading),
      _averageParticle(__ZLVTransform2D(0.0, 0.0, 0.0, 1.0), {0.0, 0.0}, 0.0) {
    const auto total = static_cast<size_t>(_particleCount) + static_cast<size_t>(_injectedCount);
    _particles.reserve(total);
    _resampled.reserve(total);
    _cumulativeWeights.reserve(total);
    seed(rawPoint, heading, headingSpread);
}

void __ZLVFusionParticleFilter::reseed(const __ZLVPoint& rawPoint, const __ZLVPoint& navigatorPoint,
                                       double heading, double navigatorHeading, double headingSpread) {
    _navigatorPoint = navigatorPoint;
    _navigatorHeading = navigatorHeading;
    _particles.clear();
    _correctionsWithoutMeasurement = 0;
    _outsideCount = 0;
    _headingAccuracy = 0.0;
    seed(rawPoint, heading, headingSpread);
}

void __ZLVFusionParticleFilter::seed(const __ZLVPoint& rawPoint, double heading, double headingSpread) {
    __ZLVFusionParticleErrors initialErrors = _initialErrors;
    if (heading != ZLV::kUnsetReal && headingSpread != ZLV::kUnsetReal && headingSpread >= 0.0) {
        initialErrors.rotation = headingSpread;
    }
    generateParticles(_particleCount, rawPoint, initialErrors, heading, 1.0);
    calculateAverageParticle();
}

void __ZLVFusionParticleFilter::setRotationPrior(double rotation, double spread) {
    if (!std::isfinite(rotation) || !(spread > 0.0) || !std::isfinite(spread)) {
        clearRotationPrior();
        return;
    }
    _priorRotation = rotation;
    _priorSpread = spread;
}

void __ZLVFusionParticleFilter::clearRotationPrior() {
    _priorRotation = ZLV::kUnsetReal;
    _priorSpread = ZLV::kUnsetReal;
}

double __ZLVFusionParticleFilter::rotationPriorFactor(const __ZLVFusionParticle& particle) const {
    if (_priorSpread == ZLV::kUnsetReal) {
        return 1.0;
    }
    // Within the spread every rotation is as good: the prior keeps the cloud near the heading without
    // pulling it onto a reference that may be some degrees off.
    const double excess =
        std::abs(ZLV::normalizeAngle(particle.getTransform().getRotation() - _priorRotation)) - _priorSpread;
    return excess > 0.0 ? std::exp(-excess * excess / (2.0 * _priorSpread * _priorSpread)) : 1.0;
}

__ZLVFusionParticleFilter::~__ZLVFusionParticleFilter() = default;

void __ZLVFusionParticleFilter::generateParticles(int n, const __ZLVPoint& centre,
                                                  const __ZLVFusionParticleErrors& errors, double heading,
                                                  double scaleCentre) {
    if (n < 1) {
        return;
    }
    const double weight = 1.0 / n;
    // A cloud whose headings cancel out has an infinite spread: such a draw is as good as none.
    const double rotationSpread = std::max(_headingAccuracy, errors.rotation);
    const bool anyRotation = heading == ZLV::kUnsetReal || !std::isfinite(rotationSpread);
    for (int i = 0; i < n; ++i) {
        const double rotation =
            anyRotation
                ? ZLV::normalizeAngle(ZLV::kTwoPi * _random.uniform())
                : ZLV::normalizeAngle(heading - _navigatorHeading + _random.normal() * rotationSpread);
        const double scale = scaleCentre + _random.normal() * errors.scale;
        const __ZLVPoint offset = centre - (_navigatorPoint * scale).rotated(rotation);
        const double translationX = offset.getX() + _random.normal() * errors.translation;
        const double translationY = offset.getY() + _random.normal() * errors.translation;
        const __ZLVTransform2D transform(translationX, translationY, rotation, scale);
        _particles.emplace_back(transform, transform.apply(_navigatorPoint),
                                ZLV::normalizeAngle(_navigatorHeading + rotation));
        _particles.back().setWeight(weight);
    }
}

void __ZLVFusionParticleFilter::predict(double navigatorX, double navigatorY, double navigatorHeading,
                                        double dt) {
    const __ZLVPoint navigatorPoint(navigatorX, navigatorY);
    __ZLVFusionParticleErrors errors = _predictionErrors;
    if (_correctionsWithoutMeasurement > 0 && dt > 0.0) {
        // The particle noise is errors.translation x dt: this adds the drift of the unseen walk.
        const double drift = kFusionUncorrectedDriftRatio * navigatorPoint.distanceTo(_navigatorPoint) *
                             std::sqrt(static_cast<double>(_correctionsWithoutMeasurement));
        errors.translation += drift / dt;
    }
    _navigatorPoint = navigatorPoint;
    _navigatorHeading = navigatorHeading;
    for (__ZLVFusionParticle& particle : _particles) {
        particle.predict(_navigatorPoint, errors, _random, navigatorHeading, dt);
    }
}

void __ZLVFusionParticleFilter::update(int32_t level, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        // One such measurement would turn every weight into NaN for the rest of the filter's life.
        ZLV_LOG_WARNING("Raw position (%f, %f) is not finite, weighting by walls only", x, y);
        updateWithoutMeasurement();
        return;
    }
    _level = level;
    _correctionsWithoutMeasurement = 0;
    const __ZLVBspTree* tree = treeForLevel(level);
    const double sigma = _section->getFloat(_distanceSigmaItem);
    const double dof = _section->getFloat(_distanceDegreesOfFreedomItem);
    const double obstacleMultiplier = _section->getFloat(_obstacleMultiplierItem);
    const double portalRadius = _section->getFloat(_portalRadiusItem);
    const double portalMultiplier = _section->getFloat(_portalMultiplierItem);
    const __ZLVPoint measurement(x, y);
    const bool checkPortals = _portalActive && !_nearbyPortals.empty();

    // Where the predicted cloud says the walker is, before this position weighs in: a position farther
    // from it than the cloud's spread plus what the readings' scatter explains is outside the cloud.
    double sumX = 0.0;
    double sumY = 0.0;
    double sum = 0.0;
    for (const __ZLVFusionParticle& particle : _particles) {
        sumX += particle.getWeight() * particle.getPosition().getX();
        sumY += particle.getWeight() * particle.getPosition().getY();
        sum += particle.getWeight();
    }
    if (sum > 0.0 && __ZLVPoint(sumX / sum, sumY / sum).distanceTo(measurement) >
                         _spread + _section->getFloat(_outsideDistanceItem) * sigma) {
        ++_outsideCount;
        _lastOutsidePoint = measurement;
    } else {
        _outsideCount = 0;
    }

    for (__ZLVFusionParticle& particle : _particles) {
        double weight =
            particle.getWeight() *
            particleFilterDistanceWeight(particle.getPosition().distanceTo(measurement), sigma, dof) *
            rotationPriorFactor(particle);
        if (isLineBlocked(tree, particle.getPreviousPosition(), particle.getPosition())) {
            weight *= obstacleMultiplier;
        }
        if (checkPortals) {
            bool nearVisiblePortal = false;
            for (const __ZLVInternalPosition& portal : _nearbyPortals) {
                if (particle.getPosition().distanceTo(portal.getPoint()) < portalRadius &&
                    !isLineBlocked(tree, particle.getPosition(), portal.getPoint())) {
                    nearVisiblePortal = true;
                    break;
                }
            }
            if (!nearVisiblePortal) {
                weight *= portalMultiplier;
            }
        }
        particle.setWeight(weight + kParticleFilterWeightFloor);
    }
    normalizeWeights();
    if (getEffectiveSampleSize() < _particleCount / 2) {
        calculateAverageParticle();
        resample(x, y);
    }
    calculateAverageParticle();
}

void __ZLVFusionParticleFilter::updateWithoutMeasurement() {
    ++_correctionsWithoutMeasurement;
    const __ZLVBspTree* tree = treeForLevel(_level);
    const double obstacleMultiplier = _section->getFloat(_obstacleMultiplierItem);
    for (__ZLVFusionParticle& particle : _particles) {
        double weight = particle.getWeight() * rotationPriorFactor(particle);
        if (isLineBlocked(tree, particle.getPreviousPosition(), particle.getPosition())) {
            weight *= obstacleMultiplier;
        }
        particle.setWeight(weight + kParticleFilterWeightFloor);
    }
    normalizeWeights();
    if (getEffectiveSampleSize() < _particleCount / 2) {
        calculateAverageParticle();
        resampleWithoutInjection();
    }
    calculateAverageParticle();
}

void __ZLVFusionParticleFilter::normalizeWeights() {
    double sum = 0.0;
    for (const __ZLVFusionParticle& particle : _particles) {
        sum += particle.getWeight();
    }
    for (__ZLVFusionParticle& particle : _particles) {
        particle.setWeight(particle.getWeight() / sum);
    }
}

int __ZLVFusionParticleFilter::getEffectiveSampleSize() const {
    double sumOfSquares = 0.0;
    for (const __ZLVFusionParticle& particle : _particles) {
        sumOfSquares += particle.getWeight() * particle.getWeight();
    }
    const double size = 1.0 / sumOfSquares;
    // An empty or degenerate sum would make the conversion undefined.
    return std::isfinite(size)
               ? static_cast<int>(std::min(size, static_cast<double>(std::numeric_limits<int>::max())))
               : 0;
}

void __ZLVFusionParticleFilter::drawParticles(double weight, int count) {
    // The draw of a discrete distribution over the weights: one canonical variate from the engine,
    // then the first index whose running sum of normalised weights reaches it (the last sum is set to
    // exactly 1). The sums live in a member, so a warmed-up filter draws without allocating.
    double sum = 0.0;
    for (const __ZLVFusionParticle& particle : _particles) {
        sum += particle.getWeight();
    }
    _cumulativeWeights.clear();
    double running = 0.0;
    for (const __ZLVFusionParticle& particle : _particles) {
        running += particle.getWeight() / sum;
        _cumulativeWeights.push_back(running);
    }
    _resampled.clear();
    if (_particles.empty()) {
        return;
    }
    _cumulativeWeights.back() = 1.0;
    const bool single = _particles.size() < 2;
    std::mt19937& engine = _random.engine();
    for (int i = 0; i < count; ++i) {
        size_t index = 0;
        if (!single) {
            const double u = std::generate_canonical<double, std::numeric_limits<double>::digits>(engine);
            index = static_cast<size_t>(
                std::lower_bound(_cumulativeWeights.begin(), _cumulativeWeights.end(), u) -
                _cumulativeWeights.begin());
        }
        _resampled.push_back(_particles[index]);
        _resampled.back().setWeight(weight);
    }
}

void __ZLVFusionParticleFilter::resample(double x, double y) {
    const double weight = 1.0 / (_particleCount + _injectedCount);
    drawParticles(weight, _particleCount);
    _particles.swap(_resampled);
    const size_t drawn = _particles.size();
    generateParticles(_injectedCount, __ZLVPoint(x, y), _injectionErrors, _averageParticle.getHeading(),
                      _averageParticle.getTransform().getScale());
    for (size_t i = drawn; i < _particles.size(); ++i) {
        _particles[i].setWeight(weight);
    }
}

void __ZLVFusionParticleFilter::resampleWithoutInjection() {
    drawParticles(1.0 / _particleCount, _particleCount);
    _particles.swap(_resampled);
}

void __ZLVFusionParticleFilter::calculateAverageParticle() {
    double weightSum = 0.0;
    double sumX = 0.0;
    double sumY = 0.0;
    double sumCos = 0.0;
    double sumSin = 0.0;
    double sumScale = 0.0;
    for (const __ZLVFusionParticle& particle : _particles) {
        const double w = particle.getWeight();
        weightSum += w;
        sumX += w * particle.getPosition().getX();
        sumY += w * particle.getPosition().getY();
        sumCos += w * std::cos(particle.getHeading());
        sumSin += w * std::sin(particle.getHeading());
        sumScale += w * particle.getTransform().getScale();
    }
    if (!(weightSum > 0.0)) {
        // No particle (or no weight) to average: keep the previous summary.
        return;
    }
    const __ZLVPoint mean(sumX / weightSum, sumY / weightSum);
    const double c = sumCos / weightSum;
    const double s = sumSin / weightSum;
    const double meanScale = sumScale / weightSum;
    const double meanHeading = ZLV::normalizeAngle(std::atan2(s, c));

    double spread = 0.0;
    for (const __ZLVFusionParticle& particle : _particles) {
        spread += particle.getWeight() * particle.getPosition().distanceTo(mean);
    }
    _spread = spread / weightSum;
    // While raw positions lie outside the cloud, the walker may be anywhere between the two: the
    // accuracy reaches at least halfway to the latest (the published accuracy is twice this).
    _accuracy = _outsideCount > 0 ? std::max(_spread, 0.5 * mean.distanceTo(_lastOutsidePoint)) : _spread;
    // Rounding can lift the mean resultant length a hair above 1, where the logarithm turns positive
    // and the root NaN.
    const double resultant = std::clamp(c * c + s * s, 0.0, 1.0);
    _headingAccuracy = std::sqrt(-std::log(resultant));

    const double rotation = meanHeading - _navigatorHeading;
    const __ZLVPoint translation = mean - (_navigatorPoint * meanScale).rotated(rotation);
    _averageParticle = __ZLVFusionParticle(
        __ZLVTransform2D(translation.getX(), translation.getY(), rotation, meanScale), mean, meanHeading);
}

const __ZLVBspTree* __ZLVFusionParticleFilter::treeForLevel(int32_t level) const {
    const auto found = _bspTrees.find(level);
    return found == _bspTrees.end() ? nullptr : found->second.get();
}

bool __ZLVFusionParticleFilter::isLineBlocked(const __ZLVBspTree* tree, const __ZLVPoint& from,
                                              const __ZLVPoint& to) {
    return tree != nullptr && tree->intersects(__ZLVLine(from, to));
}
