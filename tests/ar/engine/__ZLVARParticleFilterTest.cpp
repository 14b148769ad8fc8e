// The augmented-reality particle filter, seeded: the shape of a new cloud, how motion noise follows the
// elapsed time, how the weights follow the calculated position and the walls, and the fallbacks for
// weights that cannot be normalised.
#include "ar/engine/__ZLVARParticleFilter.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVBspTree.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Settings = std::vector<std::pair<std::string, double>>;

// Starts from the configuration's own defaults and overrides only the given keys, unsaid settings
// keeping their default. The check on the setter's result makes a misspelt key fail the test
// instead of leaving the default in force.
std::shared_ptr<__ZLVConfigurationSection> arSection(const Settings& settings) {
    auto section = std::make_shared<__ZLVConfiguration>(true)->getAugmentingRealityConfiguration();
    for (const auto& [key, value] : settings) {
        // The particle count goes through the integer setter, so the double is truncated towards
        // zero; the counts used below (1000, 0, -5) are whole and pass unchanged.
        const bool set = key == "numParticles" ? section->setInteger(key, static_cast<int32_t>(value), false)
                                               : section->setFloat(key, value, false);
        EXPECT_TRUE(set) << key;
    }
    return section;
}

struct Moments {
    double mean = 0.0;
    double deviation = 0.0;
};

// Takes two passes, mean first, then squared distances from it, and divides by N - 1. It needs at
// least two particles: with one, the deviation is 0 / 0. The mean is a plain one, so it suits
// coordinates but not angles, which wrap at pi.
template <typename Value> Moments moments(const __ZLVARParticleFilter::Particles& particles, Value value) {
    Moments m;
    for (const auto& p : particles) {
        m.mean += value(*p);
    }
    m.mean /= static_cast<double>(particles.size());
    for (const auto& p : particles) {
        const double d = value(*p) - m.mean;
        m.deviation += d * d;
    }
    m.deviation = std::sqrt(m.deviation / static_cast<double>(particles.size() - 1));
    return m;
}

TEST(ARParticleFilterTest, ANewCloudSpreadsAroundThePointAndTheKnownRotation) {
    struct Case {
        const char* name;
        double multiplier;
        // An unset offset asks for rotations over the whole circle instead of a normal spread
        // around a known one.
        double rotationOffset;
        double translationDeviation;
        // Circular standard deviation of the rotations; 0 checks only that it is large.
        double headingSpread;
    };
    // A wrapped normal of deviation s has the circular standard deviation s; uniform rotations have a
    // mean resultant length of about 1 / sqrt(N), a spread of about sqrt(ln N) = 2.83.
    const Case cases[] = {
        {"defaults", 1.0, 0.5, 5.0, ZLV::kPi / 4},
        {"a doubled cloud keeps the rotation spread", 2.0, -3.0, 10.0, ZLV::kPi / 4},
        {"unknown rotation", 1.0, ZLV::kUnsetReal, 5.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        __ZLVARParticleFilter filter(arSection({{"particleCloudSizeMultiplier", c.multiplier}}), {},
                                     __ZLVRandom(11), 10.0, -4.0, c.rotationOffset);
        const auto& particles = filter.getParticles();
        ASSERT_EQ(particles.size(), 3000u);
        for (const auto& p : particles) {
            ASSERT_EQ(p->getWeight(), 1.0);
            ASSERT_EQ(p->getTransform().getScale(), 1.0);
            // The camera's own origin (0, 0) maps to the translation whatever the rotation, so a
            // new particle, which has seen no camera point yet, stands exactly there.
            ASSERT_EQ(p->getPosition(), p->getTransform().getTranslation());
            ASSERT_EQ(p->getPreviousPosition(), p->getPosition());
            // The offset of -3.0 exercises this range: a draw of -3.5 lies below -pi and has to be
            // stored as -3.5 + 2 pi = 2.78.
            ASSERT_GT(p->getTransform().getRotation(), -ZLV::kPi);
            ASSERT_LE(p->getTransform().getRotation(), ZLV::kPi);
        }
        const auto x = moments(particles, [](const __ZLVARParticle& p) { return p.getPosition().getX(); });
        const auto y = moments(particles, [](const __ZLVARParticle& p) { return p.getPosition().getY(); });
        // With 3000 draws the mean has a standard error of 0.018 deviations and the deviation one
        // of 0.013, so the limits of 0.05 and 0.04 leave about three standard errors. Another seed
        // could occasionally miss them.
        EXPECT_NEAR(x.mean, 10.0, 0.05 * c.translationDeviation);
        EXPECT_NEAR(y.mean, -4.0, 0.05 * c.translationDeviation);
        EXPECT_NEAR(x.deviation, c.translationDeviation, 0.04 * c.translationDeviation);
        EXPECT_NEAR(y.deviation, c.translationDeviation, 0.04 * c.translationDeviation);

        // The spread is a by-product of averaging and stays unset until getAverageParticle() has
        // run, so this check must come before that call and the spread checks after it.
        EXPECT_EQ(filter.getHeadingSpread(), ZLV::kUnsetReal);
        const auto average = filter.getAverageParticle();
        if (c.headingSpread > 0.0) {
            EXPECT_NEAR(filter.getHeadingSpread(), c.headingSpread, 0.04);
            EXPECT_NEAR(ZLV::angleDifference(average->getTransform().getRotation(), c.rotationOffset), 0.0,
                        0.05);
        } else {
            // A circular deviation of 2.3 corresponds to a mean resultant length of exp(-2.3 * 2.3
            // / 2) = 0.07, about four times what 3000 uniform rotations typically leave, so the
            // limit has ample room.
            EXPECT_GT(filter.getHeadingSpread(), 2.3);
        }
        EXPECT_NEAR(average->getTransform().getTranslation().getX(), x.mean, 1e-9);
        EXPECT_EQ(average->getPosition(), average->getPreviousPosition());
        EXPECT_EQ(average->getWeight(), 1.0);
    }
}

TEST(ARParticleFilterTest, MotionNoiseGrowsWithTheElapsedTimeAndNoneAtZero) {
    __ZLVARParticleFilter filter(arSection({}), {}, __ZLVRandom(5), 0.0, 0.0, 1.0);
    // Holds copies of the particles, not pointers, so that later motion cannot change the values
    // compared against.
    std::vector<__ZLVARParticle> before;
    for (const auto& p : filter.getParticles()) {
        before.push_back(*p);
    }

    // dt = 0: the hypotheses stay, the positions follow the camera point.
    filter.applyMotion(2.0, 1.0, 0.0);
    const auto& particles = filter.getParticles();
    for (size_t i = 0; i < particles.size(); ++i) {
        const __ZLVTransform2D& t = particles[i]->getTransform();
        const __ZLVTransform2D& old = before[i].getTransform();
        ASSERT_EQ(t.getTranslation(), old.getTranslation());
        ASSERT_NEAR(t.getRotation(), old.getRotation(), 1e-12);
        ASSERT_EQ(t.getScale(), old.getScale());
        ASSERT_EQ(particles[i]->getPreviousPosition(), before[i].getPosition());
        // The scale is left out because it is still 1 here. A particle at translation (3, 0) with
        // rotation pi/2 turns the camera point (2, 1) into (-1, 2) and lands at (2, 2).
        const __ZLVPoint expected = old.getTranslation() + __ZLVPoint(2.0, 1.0).rotated(old.getRotation());
        ASSERT_NEAR(particles[i]->getPosition().getX(), expected.getX(), 1e-9);
        ASSERT_NEAR(particles[i]->getPosition().getY(), expected.getY(), 1e-9);
        // Renewing the snapshot makes the second motion be compared with the state after the
        // first, including the position that must become the previous one.
        before[i] = *particles[i];
    }

    // dt = 2 s: deviations of 2 x the per-second errors (0.5 m, 0.005 rad, 0.0025).
    filter.applyMotion(2.0, 1.0, 2.0);
    std::vector<std::vector<double>> steps(4);
    for (size_t i = 0; i < particles.size(); ++i) {
        const __ZLVTransform2D& t = particles[i]->getTransform();
        const __ZLVTransform2D& old = before[i].getTransform();
        steps[0].push_back(t.getTranslation().getX() - old.getTranslation().getX());
        steps[1].push_back(t.getTranslation().getY() - old.getTranslation().getY());
        // A plain subtraction would turn a small step across pi, say from 3.14 to -3.14, into one
        // of 6.28 and swamp the expected deviation of 0.01.
        steps[2].push_back(ZLV::angleDifference(old.getRotation(), t.getRotation()));
        steps[3].push_back(t.getScale() - old.getScale());
        ASSERT_EQ(particles[i]->getPreviousPosition(), before[i].getPosition());
        const __ZLVPoint expected = t.apply({2.0, 1.0});
        ASSERT_NEAR(particles[i]->getPosition().getX(), expected.getX(), 1e-9);
    }
    // The noise is linear in the elapsed time: 2 s * 0.5 m/s = 1 m. Growth with the square root of
    // time would give 0.71 m and fail the 5 % limit below.
    const double expected[] = {1.0, 1.0, 0.01, 0.005};
    for (size_t k = 0; k < 4; ++k) {
        double sum = 0.0, squares = 0.0;
        for (const double s : steps[k]) {
            sum += s;
            squares += s * s;
        }
        const double n = static_cast<double>(steps[k].size());
        EXPECT_NEAR(sum / n, 0.0, 0.1 * expected[k]) << k;
        EXPECT_NEAR(std::sqrt(squares / n), expected[k], 0.05 * expected[k]) << k;
    }
}

// A wall along x = 5 .. 5.2 for 100 m either way of the x axis, on level 1 only.
__ZLVARParticleFilter::BspTrees wallOnLevel1() {
    const __ZLVMultiPolygon wall{__ZLVPolygon({{5.0, -100.0}, {5.2, -100.0}, {5.2, 100.0}, {5.0, 100.0}})};
    // Level 2 has no entry in the map, so the same steps must go unpenalised when the measurement
    // names that level.
    return {{1, std::make_shared<__ZLVBspTree>(wall, AsGiven)}};
}

TEST(ARParticleFilterTest, AStepThroughAWallOfTheLevelCostsTheObstaclePenalty) {
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        __ZLVARParticleFilter filter(arSection({{"numParticles", 1000}}), wallOnLevel1(), __ZLVRandom(3), 0.0,
                                     0.0, 0.0);
        // Every particle steps 10 m along its rotation (within pi/4 of east) from its translation.
        filter.applyMotion(0.0, 0.0, 0.0);
        filter.applyMotion(10.0, 0.0, 0.0);
        filter.applyMeasurement(level, 3.0, 0.0);

        int crossing = 0, clear = 0;
        for (const auto& p : filter.getParticles()) {
            const double from = p->getPreviousPosition().getX();
            const double to = p->getPosition().getX();
            const double low = std::min(from, to), high = std::max(from, to);
            // Steps that end within a millimetre of a wall face are skipped, since rounding could
            // make the tree and the comparison below disagree about them.
            if (std::abs(low - 5.2) < 1e-3 || std::abs(high - 5.0) < 1e-3) {
                continue;
            }
            // The wall reaches 100 m to both sides, so x alone decides. A step from 1 to 9
            // crosses, one from 4 to 5.1 ends inside and counts too, and one from 6 to 14 starts
            // beyond the wall and is clear.
            const bool crosses = level == 1 && low <= 5.2 && high >= 5.0;
            (crosses ? crossing : clear)++;
            const double likelihood = ZLV::gaussian(p->getPosition().distanceTo({3.0, 0.0}), 0.0, 12.5);
            // The tolerance is relative to the likelihood, because far particles have tiny weights
            // that a fixed tolerance would accept even without the penalty.
            ASSERT_NEAR(p->getWeight(), likelihood * (crosses ? 0.4 : 1.0), 1e-12 * likelihood);
        }
        // Guards against an empty proof: both outcomes must occur often enough among the resampled
        // particles for the loop above to have tested them.
        EXPECT_GT(clear, 100);
        if (level == 1) {
            EXPECT_GT(crossing, 100);
        }
    }
}

TEST(ARParticleFilterTest, AMeasurementPullsTheAverageAsTheDoublyWeightedPosteriorPredicts) {
    // Prior N(0, 5^2) per axis; after resampling the average weighs by the likelihood once more, so the
    // mean is that of a normal likelihood of variance 12.5^2 / 2 around the measurement:
    // 25 / (25 + 78.125) of the way to it. The cloud-size multiplier widens the prior and the likelihood
    // alike, which keeps the share (a likelihood left at 12.5 m would pull 100 / 178.125 of the way).
    struct Case {
        double multiplier;
        double measuredX;
        double expectedX;
    };
    // In numbers, 10 * 25 / 103.125 = 2.42 m. With the doubled cloud the prior variance is 100 and
    // the halved likelihood variance 25 * 25 / 2 = 312.5, and 100 / 412.5 is the same share.
    for (const Case c : {Case{1.0, 0.0, 0.0}, Case{1.0, 10.0, 10.0 * 25.0 / 103.125},
                         Case{2.0, 10.0, 10.0 * 25.0 / 103.125}}) {
        SCOPED_TRACE(testing::Message() << "multiplier " << c.multiplier << ", measured " << c.measuredX);
        __ZLVARParticleFilter filter(arSection({{"particleCloudSizeMultiplier", c.multiplier}}), {},
                                     __ZLVRandom(17), 0.0, 0.0, 0.0);
        // Called only for its side effect of computing the heading spread, which is read on the
        // next line.
        filter.getAverageParticle();
        const double spreadBefore = filter.getHeadingSpread();
        filter.applyMeasurement(0, c.measuredX, 0.0);
        ASSERT_EQ(filter.getParticles().size(), 3000u);
        const auto average = filter.getAverageParticle();
        EXPECT_NEAR(average->getTransform().getTranslation().getX(), c.expectedX, 0.25 * c.multiplier);
        EXPECT_NEAR(average->getTransform().getTranslation().getY(), 0.0, 0.25 * c.multiplier);
        EXPECT_NEAR(average->getTransform().getScale(), 1.0, 1e-12);
        // No camera motion has been applied, so positions equal translations and the measurement
        // says nothing about rotation. The spread may therefore shift only by the chance of
        // resampling.
        EXPECT_LT(filter.getHeadingSpread(), spreadBefore + 0.03);
    }
}

TEST(ARParticleFilterTest, WeightsThatCannotBeNormalisedKeepTheCloudWithEqualWeights) {
    struct Case {
        const char* name;
        Settings settings;
        double measuredX;
    };
    // At 1e5 m the exponent is about -(8000 * 8000) / 2, which underflows to zero; the zero
    // penalty multiplies the weight of a step inside the block by zero.
    const Case cases[] = {
        {"every particle beyond the likelihood's range", {}, 1e5},
        {"a zero position error", {{"zelvorPositionError", 0.0}}, 1.0},
        {"a zero wall penalty on every step", {{"obstacleWeightPenaltyMultiplier", 0.0}}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A solid block around the whole cloud: every step lies in it.
        const __ZLVMultiPolygon block{__ZLVPolygon({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}})};
        __ZLVARParticleFilter filter(arSection(c.settings),
                                     {{0, std::make_shared<__ZLVBspTree>(block, AsGiven)}}, __ZLVRandom(2),
                                     0.0, 0.0, 0.0);
        filter.applyMotion(1.0, 0.0, 0.0);
        // Copies the list of pointers, so the later equality check means the very same particles
        // in the same order: the fallback must not resample.
        const auto before = filter.getParticles();
        LogCapture log;
        filter.applyMeasurement(0, c.measuredX, 0.0);
        EXPECT_TRUE(log.contains("keeping the particles with equal weights"));
        ASSERT_EQ(filter.getParticles(), before);
        for (const auto& p : filter.getParticles()) {
            ASSERT_EQ(p->getWeight(), 1.0);
        }
        const auto average = filter.getAverageParticle();
        // Averaging with a weight sum of zero would give NaN, so finite results show that the
        // equal weights really reach the average.
        EXPECT_TRUE(std::isfinite(average->getTransform().getTranslation().getX()));
        EXPECT_TRUE(std::isfinite(filter.getHeadingSpread()));
    }
}

TEST(ARParticleFilterTest, ANonPositiveParticleCountMeansOneParticle) {
    for (const double count : {0.0, -5.0}) {
        LogCapture log;
        __ZLVARParticleFilter filter(arSection({{"numParticles", count}}), {}, __ZLVRandom(1), 4.0, 2.0, 0.3);
        EXPECT_TRUE(log.contains("numParticles"));
        ASSERT_EQ(filter.getParticles().size(), 1u);
        // A full motion and measurement must also work on a cloud of one, where resampling can
        // only pick the same particle again.
        filter.applyMotion(1.0, 1.0, 0.5);
        filter.applyMeasurement(0, 4.0, 2.0);
        ASSERT_EQ(filter.getParticles().size(), 1u);
        const auto average = filter.getAverageParticle();
        EXPECT_EQ(average->getTransform().getRotation(),
                  filter.getParticles()[0]->getTransform().getRotation());
        // The spread comes from the logarithm of a resultant length near 1, and its square root
        // magnifies rounding: an error of 1e-16 becomes about 1.5e-8, hence a tolerance instead of
        // exact zero.
        EXPECT_NEAR(filter.getHeadingSpread(), 0.0, 1e-6);
    }
}

} // namespace
