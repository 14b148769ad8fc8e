// The fusion particle filter, seeded: where new particles go, how the weights follow raw positions,
// walls and portals, when and how the cloud is resampled, and that the cloud learns the rotation between
// the navigator's frame and the site's.
#include "engine/positioning/__ZLVFusionParticleFilter.h"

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

std::shared_ptr<__ZLVConfiguration> filterConfiguration(const Settings& settings) {
    auto configuration = std::make_shared<__ZLVConfiguration>(true);
    auto section = configuration->getPositionManagerConfiguration();
    for (const auto& [key, value] : settings) {
        const bool integer = key == "fusionNumberOfParticles" || key == "fusionNumberOfInjectedParticles";
        const bool set = integer ? section->setInteger(key, static_cast<int32_t>(value), false)
                                 : section->setFloat(key, value, false);
        EXPECT_TRUE(set) << key;
    }
    return configuration;
}

__ZLVMultiPolygon rectangles(const std::vector<std::vector<double>>& boxes) {
    __ZLVMultiPolygon polygons;
    for (const auto& b : boxes) {
        polygons.emplace_back(
            std::vector<__ZLVPoint>{{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}});
    }
    return polygons;
}

// A bar east of the origin: a move of 2 m from the origin crosses it when |tan(angle)| <= 0.8.
const __ZLVMultiPolygon kEastBar = rectangles({{1.0, -0.8, 1.2, 0.8}});
// The same bar on all four sides, with gaps on the diagonals.
const __ZLVMultiPolygon kFourBars = rectangles(
    {{1.0, -0.8, 1.2, 0.8}, {-1.2, -0.8, -1.0, 0.8}, {-0.8, 1.0, 0.8, 1.2}, {-0.8, -1.2, 0.8, -1.0}});

__ZLVFusionParticleFilter::BspTrees treesOnLevel0(const __ZLVMultiPolygon& polygons) {
    return {{0, std::make_shared<__ZLVBspTree>(polygons, AsGiven)}};
}

// -1 near the bar's edges (left out of the checks), 1 when a 2 m move along `angle` from the origin
// crosses the east bar, 0 when it does not.
int crossesEastBar(double angle) {
    if (std::cos(angle) <= 0.0) {
        return 0;
    }
    const double slope = std::abs(std::tan(angle));
    return slope < 0.75 ? 1 : (slope > 0.85 ? 0 : -1);
}

int crossesFourBars(double angle) {
    const int results[] = {crossesEastBar(angle), crossesEastBar(angle + ZLV::kPi / 2),
                           crossesEastBar(angle + ZLV::kPi), crossesEastBar(angle - ZLV::kPi / 2)};
    for (const int r : results) {
        if (r != 0) {
            return r;
        }
    }
    return 0;
}

// Every particle starts on the origin (no translation or scale noise) with a rotation anywhere, then
// walks 2 m along the navigator's x axis without noise: the particles end on a circle of radius 2,
// each at the angle of its rotation. A first update on the origin, before the walk, sets level 0 (the
// level whose walls the update without a measurement looks at) and changes no weight.
std::unique_ptr<__ZLVFusionParticleFilter>
circleOfParticles(Settings settings, const __ZLVFusionParticleFilter::BspTrees& trees, uint32_t seed = 7) {
    settings.emplace_back("fusionInitialTranslationError", 0.0);
    settings.emplace_back("fusionInitialScaleError", 0.0);
    auto filter = std::make_unique<__ZLVFusionParticleFilter>(filterConfiguration(settings), trees,
                                                              __ZLVPoint(0, 0), __ZLVPoint(0, 0),
                                                              __ZLVRandom(seed), ZLV::kUnsetReal, 0.0);
    filter->update(0, 0.0, 0.0);
    filter->predict(2.0, 0.0, 0.0, 0.0);
    return filter;
}

double weightSum(const std::vector<__ZLVFusionParticle>& particles) {
    double sum = 0.0;
    for (const auto& p : particles) {
        sum += p.getWeight();
    }
    return sum;
}

TEST(FusionParticleFilterTest, NewParticlesMapTheNavigatorPointOntoTheRawPoint) {
    const auto configuration =
        filterConfiguration({{"fusionInitialTranslationError", 0.0}, {"fusionNumberOfParticles", 500}});
    __ZLVFusionParticleFilter filter(configuration, {}, __ZLVPoint(12.0, -4.0), __ZLVPoint(3.0, 1.0),
                                     __ZLVRandom(3u), ZLV::kUnsetReal, 0.4);
    ASSERT_EQ(filter.getParticles().size(), 500u);
    int quadrants[4] = {};
    for (const auto& p : filter.getParticles()) {
        EXPECT_NEAR(p.getPosition().distanceTo({12.0, -4.0}), 0.0, 1e-9);
        EXPECT_EQ(p.getPosition(), p.getPreviousPosition());
        EXPECT_DOUBLE_EQ(p.getWeight(), 1.0 / 500);
        EXPECT_NEAR(ZLV::angleDifference(p.getHeading(), 0.4 + p.getTransform().getRotation()), 0.0, 1e-12);
        EXPECT_NEAR(p.getTransform().getScale(), 1.0, 0.03); // scale error 0.005
        ++quadrants[static_cast<int>((p.getTransform().getRotation() + ZLV::kPi) / (ZLV::kPi / 2)) % 4];
    }
    // Without a heading the rotations cover the whole circle.
    for (const int q : quadrants) {
        EXPECT_GT(q, 90);
    }
    EXPECT_GT(filter.getHeadingAccuracy(), 1.5);
    EXPECT_NEAR(filter.getAverageParticle().getPosition().distanceTo({12.0, -4.0}), 0.0, 1e-9);
    EXPECT_NEAR(filter.getAccuracy(), 0.0, 1e-9);
}

// A cloud that has walked a ring around its start (rotations anywhere) and been resampled toward raw
// positions, with particles injected around them: drawn anew it is the constructor's cloud around the
// new raw position, its rotations spread by the given spread alone, its weights equal.
TEST(FusionParticleFilterTest, AReseededCloudIsDrawnAsANewOneWould) {
    __ZLVFusionParticleFilter filter(
        filterConfiguration({{"fusionInitialTranslationError", 0.0}, {"fusionNumberOfParticles", 500}}), {},
        __ZLVPoint(0.0, 0.0), __ZLVPoint(0.0, 0.0), __ZLVRandom(5u), ZLV::kUnsetReal, 0.0);
    for (int k = 1; k <= 3; ++k) {
        filter.predict(10.0 * k, 0.0, 0.0, 1.0);
        filter.update(0, 40.0, 0.0);
    }
    ASSERT_GT(filter.getParticles().size(), 500u) << "injected particles";
    ASSERT_GT(filter.getAccuracy(), 5.0);
    ASSERT_GT(filter.getHeadingAccuracy(), 0.3);

    filter.reseed(__ZLVPoint(12.0, -4.0), __ZLVPoint(3.0, 1.0), 0.5, 0.2, 0.1);
    ASSERT_EQ(filter.getParticles().size(), 500u);
    for (const auto& p : filter.getParticles()) {
        EXPECT_NEAR(p.getPosition().distanceTo({12.0, -4.0}), 0.0, 1e-9);
        EXPECT_EQ(p.getPosition(), p.getPreviousPosition());
        EXPECT_DOUBLE_EQ(p.getWeight(), 1.0 / 500);
        EXPECT_NEAR(ZLV::angleDifference(p.getHeading(), 0.2 + p.getTransform().getRotation()), 0.0, 1e-12);
        EXPECT_LT(std::abs(ZLV::angleDifference(p.getHeading(), 0.5)), 0.5); // five spreads
    }
    EXPECT_NEAR(filter.getHeadingAccuracy(), 0.1, 0.02);
    EXPECT_NEAR(filter.getAccuracy(), 0.0, 1e-9);
    // The navigator point given is the one the next prediction moves from.
    filter.predict(3.0, 1.0, 0.2, 0.0);
    EXPECT_NEAR(filter.getAverageParticle().getPosition().distanceTo({12.0, -4.0}), 0.0, 1e-9);
}

TEST(FusionParticleFilterTest, TheSameSeedGivesTheSameCloud) {
    auto run = [](uint32_t seed) {
        __ZLVFusionParticleFilter filter(filterConfiguration({{"fusionNumberOfParticles", 300}}), {},
                                         __ZLVPoint(0, 0), __ZLVPoint(0, 0), __ZLVRandom(seed),
                                         ZLV::kUnsetReal, 0.0);
        filter.predict(5.0, 1.0, 0.1, 1.0);
        filter.update(0, 4.0, 2.0);
        return filter.getAverageParticle().getPosition();
    };
    EXPECT_EQ(run(11u), run(11u));
    EXPECT_NE(run(11u), run(12u));
}

// The navigator walks 20 m straight along its x axis while the raw positions follow the same walk turned
// by 30 degrees: ten corrections find the turn.
TEST(FusionParticleFilterTest, TenCorrectionsLearnTheRotationOfTheNavigatorFrame) {
    const double turn = ZLV::toRadians(30.0);
    for (const uint32_t seed : {1u, 2u, 3u}) {
        __ZLVFusionParticleFilter filter(filterConfiguration({}), {}, __ZLVPoint(0, 0), __ZLVPoint(0, 0),
                                         __ZLVRandom(seed), ZLV::kUnsetReal, 0.0);
        for (int k = 1; k <= 10; ++k) {
            const __ZLVPoint walked(2.0 * k, 0.0);
            const __ZLVPoint raw = walked.rotated(turn);
            filter.predict(walked.getX(), walked.getY(), 0.0, 1.0);
            filter.update(0, raw.getX(), raw.getY());
        }
        const double rotation = ZLV::normalizeAngle(filter.getAverageParticle().getTransform().getRotation());
        EXPECT_NEAR(ZLV::toDegrees(rotation), 30.0, 5.0) << "seed " << seed;
        EXPECT_LT(filter.getHeadingAccuracy(), 0.5) << "seed " << seed;
        EXPECT_NEAR(filter.getAverageParticle().getPosition().distanceTo(__ZLVPoint(20.0, 0.0).rotated(turn)),
                    0.0, 3.0)
            << "seed " << seed;
    }
}

// The weight of each particle relative to the heaviest one after one update with the raw position at the
// origin (every particle is 2 m from it): `expected(angle)` gives the factor for the particle's angle.
void expectRelativeWeights(const __ZLVFusionParticleFilter& filter, int (*classify)(double),
                           double blockedFactor, const std::string& label) {
    double heaviest = 0.0;
    for (const auto& p : filter.getParticles()) {
        heaviest = std::max(heaviest, p.getWeight());
    }
    int blocked = 0;
    int free = 0;
    for (const auto& p : filter.getParticles()) {
        const int kind = classify(std::atan2(p.getPosition().getY(), p.getPosition().getX()));
        if (kind < 0) {
            continue;
        }
        const double expected = kind == 1 ? blockedFactor : 1.0;
        EXPECT_NEAR(p.getWeight() / heaviest, expected, 1e-3 * expected) << label;
        ++(kind == 1 ? blocked : free);
    }
    if (blockedFactor != 1.0) {
        EXPECT_GT(blocked, 10) << label;
    }
    EXPECT_GT(free, 10) << label;
}

TEST(FusionParticleFilterTest, AParticleWhoseLastMoveCrossesAWallWeighsATenth) {
    auto filter = circleOfParticles({{"fusionNumberOfParticles", 200}}, treesOnLevel0(kEastBar));
    filter->update(0, 0.0, 0.0);
    ASSERT_EQ(filter->getParticles().size(), 200u); // no resampling: about a fifth is blocked
    EXPECT_NEAR(weightSum(filter->getParticles()), 1.0, 1e-12);
    expectRelativeWeights(*filter, crossesEastBar, 0.1, "raw position on level 0");

    // The update without a measurement weighs by the walls of the same level, and the weights carry on.
    filter->predict(2.0, 0.0, 0.0, 0.0); // stays put: no move crosses anything
    filter->updateWithoutMeasurement();
    expectRelativeWeights(*filter, crossesEastBar, 0.1, "no measurement");

    // On a level without a tree nothing is blocked.
    auto other = circleOfParticles({{"fusionNumberOfParticles", 200}}, treesOnLevel0(kEastBar));
    other->update(1, 0.0, 0.0);
    expectRelativeWeights(
        *other, [](double angle) { return crossesEastBar(angle) < 0 ? -1 : 0; }, 1.0, "level 1");
}

TEST(FusionParticleFilterTest, PortalPenaltySparesOnlyParticlesNearAVisiblePortal) {
    const __ZLVInternalPosition portalAtOrigin(__ZLVPoint(0, 0), 0, 1, 2);
    struct Case {
        const char* label;
        bool active;
        std::vector<__ZLVInternalPosition> portals;
        double radius;
        double blockedFactor; // the wall's 0.1, times the portal's 0.1 when the portal is hidden
    } cases[] = {
        {"inactive", false, {portalAtOrigin}, 3.0, 0.1},
        {"active, portal behind the wall for the blocked ones", true, {portalAtOrigin}, 3.0, 0.01},
        {"active, no portals listed", true, {}, 3.0, 0.1},
        // Every particle is 2 m from the portal: with a radius of 1.5 none is near, all take the factor.
        {"active, portal out of reach", true, {portalAtOrigin}, 1.5, 0.1},
    };
    for (const Case& c : cases) {
        auto filter =
            circleOfParticles({{"fusionNumberOfParticles", 200}, {"portalRegionRadiusInMeters", c.radius}},
                              treesOnLevel0(kEastBar));
        if (c.active) {
            filter->onPortalUsageStarted();
        }
        filter->onNearbyPortalsUpdated(c.portals);
        filter->update(0, 0.0, 0.0);
        expectRelativeWeights(*filter, crossesEastBar, c.blockedFactor, c.label);
    }
    // Ending the usage lifts the penalty.
    auto filter = circleOfParticles({{"fusionNumberOfParticles", 200}}, treesOnLevel0(kEastBar));
    filter->onPortalUsageStarted();
    filter->onNearbyPortalsUpdated({portalAtOrigin});
    filter->onPortalUsageEnded();
    EXPECT_FALSE(filter->isPortalActive());
    filter->update(0, 0.0, 0.0);
    expectRelativeWeights(*filter, crossesEastBar, 0.1, "ended");
}

TEST(FusionParticleFilterTest, EffectiveSampleSizeIsOneOverTheSumOfSquaredWeights) {
    auto filter = circleOfParticles({{"fusionNumberOfParticles", 200}}, treesOnLevel0(kEastBar));
    EXPECT_NEAR(filter->getEffectiveSampleSize(), 200, 1);
    filter->update(0, 0.0, 0.0);
    double squares = 0.0;
    for (const auto& p : filter->getParticles()) {
        squares += p.getWeight() * p.getWeight();
    }
    EXPECT_EQ(filter->getEffectiveSampleSize(), static_cast<int>(1.0 / squares));
    EXPECT_LT(filter->getEffectiveSampleSize(), 200);
    EXPECT_GE(filter->getEffectiveSampleSize(), 100);
}

TEST(FusionParticleFilterTest, ResamplingHoldsNWithoutInjectionAndNPlusIWith) {
    // Walls on four sides block four of every five moves: the effective size falls below half, and
    // the update without a measurement resamples without injection.
    auto filter =
        circleOfParticles({{"fusionNumberOfParticles", 400}, {"fusionNumberOfInjectedParticles", 25}},
                          treesOnLevel0(kFourBars));
    filter->updateWithoutMeasurement();
    ASSERT_EQ(filter->getParticles().size(), 400u);
    int survivorsOfBlockedMoves = 0;
    for (const auto& p : filter->getParticles()) {
        EXPECT_DOUBLE_EQ(p.getWeight(), 1.0 / 400);
        survivorsOfBlockedMoves +=
            crossesFourBars(std::atan2(p.getPosition().getY(), p.getPosition().getX())) == 1;
    }
    // Four fifths of the moves are blocked, yet they held only about 30% of the weight before the draw.
    EXPECT_LT(survivorsOfBlockedMoves, 200);
    EXPECT_NEAR(filter->getEffectiveSampleSize(), 400, 1);

    // A sharp measurement at (2, 0) leaves few particles with weight: resampling with injection. The
    // injected rotations spread by at least their own error, here wider than the cloud's headings.
    auto sharp = circleOfParticles({{"fusionNumberOfParticles", 400},
                                    {"fusionNumberOfInjectedParticles", 100},
                                    {"fusionDistanceSigma", 0.5},
                                    {"fusionInjectedParticleTranslationError", 0.0},
                                    {"fusionInjectedParticleRotationError", 1.0},
                                    {"fusionInjectedParticleScaleError", 0.0}},
                                   {});
    // The average the injection starts from: the weights of this update, before the draw.
    double sum = 0.0;
    double sumScale = 0.0;
    double sumCos = 0.0;
    double sumSin = 0.0;
    for (const auto& p : sharp->getParticles()) {
        const double w =
            p.getWeight() * ZLV::gaussian(p.getPosition().distanceTo({2.0, 0.0}), 0.0, 0.5) + 1e-9;
        sum += w;
        sumScale += w * p.getTransform().getScale();
        sumCos += w * std::cos(p.getHeading());
        sumSin += w * std::sin(p.getHeading());
    }
    sharp->update(0, 2.0, 0.0);
    const auto& particles = sharp->getParticles();
    ASSERT_EQ(particles.size(), 500u);
    EXPECT_NEAR(weightSum(particles), 1.0, 1e-12);
    for (size_t i = 0; i < particles.size(); ++i) {
        EXPECT_DOUBLE_EQ(particles[i].getWeight(), 1.0 / 500);
    }
    const double averageHeading = std::atan2(sumSin, sumCos);
    const double cloudSpread = std::sqrt(-2.0 * std::log(std::hypot(sumCos, sumSin) / sum));
    ASSERT_LT(cloudSpread, 0.5);
    double injectedCos = 0.0;
    double injectedSin = 0.0;
    for (size_t i = 400; i < particles.size(); ++i) {
        EXPECT_NEAR(particles[i].getPosition().distanceTo({2.0, 0.0}), 0.0, 1e-9);
        EXPECT_NEAR(particles[i].getTransform().getScale(), sumScale / sum, 1e-12);
        injectedCos += std::cos(particles[i].getHeading());
        injectedSin += std::sin(particles[i].getHeading());
    }
    // Rotation noise of the injection: the larger of the injection's rotation error and the cloud's
    // heading spread, about the cloud's mean heading (circular standard deviation of 100 draws).
    EXPECT_NEAR(ZLV::angleDifference(std::atan2(injectedSin, injectedCos), averageHeading), 0.0, 0.25);
    const double injectedSpread = std::sqrt(-2.0 * std::log(std::hypot(injectedCos, injectedSin) / 100.0));
    EXPECT_NEAR(injectedSpread, 1.0, 0.2);
}

// The circular mean and standard deviation (sqrt(-2 ln R)) of the headings of particles[from, to).
std::pair<double, double> headingMeanAndSpread(const std::vector<__ZLVFusionParticle>& particles, size_t from,
                                               size_t to) {
    double c = 0.0;
    double s = 0.0;
    for (size_t i = from; i < to; ++i) {
        c += std::cos(particles[i].getHeading());
        s += std::sin(particles[i].getHeading());
    }
    const double n = static_cast<double>(to - from);
    return {std::atan2(s, c), std::sqrt(-2.0 * std::log(std::hypot(c, s) / n))};
}

// Injected particles take the cloud's heading spread when it is wider than their own rotation error: a
// cloud unsure of its heading must not inject particles that pretend to know it.
TEST(FusionParticleFilterTest, InjectedRotationsSpreadByTheCloudsHeadingSpreadWhenItIsWider) {
    // Headings spread by 0.8 rad around 0.5, positions by 3 m around the origin, independently: a sharp
    // fix at the origin keeps the particles near it whatever their heading, and resamples.
    __ZLVFusionParticleFilter filter(filterConfiguration({{"fusionNumberOfParticles", 3000},
                                                          {"fusionNumberOfInjectedParticles", 400},
                                                          {"fusionInitialTranslationError", 3.0},
                                                          {"fusionDistanceSigma", 1.0},
                                                          {"fusionInjectedParticleTranslationError", 0.0},
                                                          {"fusionInjectedParticleRotationError", 0.05}}),
                                     {}, __ZLVPoint(0, 0), __ZLVPoint(0, 0), __ZLVRandom(21u), 0.5, 0.0, 0.8);
    filter.update(0, 0.0, 0.0);
    const auto& particles = filter.getParticles();
    ASSERT_EQ(particles.size(), 3400u); // resampled with injection
    const auto [cloudHeading, cloudSpread] = headingMeanAndSpread(particles, 0, 3000);
    ASSERT_GT(cloudSpread, 0.6);
    const auto [injectedHeading, injectedSpread] = headingMeanAndSpread(particles, 3000, 3400);
    EXPECT_NEAR(ZLV::angleDifference(injectedHeading, cloudHeading), 0.0, 0.15);
    // Drawn with the injection's own 0.05 rad, the spread of 400 draws would be below 0.06.
    EXPECT_NEAR(injectedSpread, cloudSpread, 0.15);
}

// The mean position of a cloud of 2000 particles spread by 3 m around the origin, after one raw position
// 40 m east, weighted with `dof` degrees of freedom (0: the normal density).
double shiftByOneFarFix(double dof, double fixDistance) {
    __ZLVFusionParticleFilter filter(filterConfiguration({{"fusionNumberOfParticles", 2000},
                                                          {"fusionInitialTranslationError", 3.0},
                                                          {"fusionDistanceDegreesOfFreedom", dof}}),
                                     {}, __ZLVPoint(0, 0), __ZLVPoint(0, 0), __ZLVRandom(4u), 0.0, 0.0, 0.1);
    const double before = filter.getAverageParticle().getPosition().getX();
    filter.update(0, fixDistance, 0.0);
    return filter.getAverageParticle().getPosition().getX() - before;
}

// A reading 8 dB off puts a raw position twice as far as it should be: one fix 40 m from a cloud of 3 m
// moves the heavy-tailed cloud by a fraction of what the normal density of the same sigma does (about
// 9 / 100 x 40 = 3.6 m), while a fix near the cloud pulls it about as much.
TEST(FusionParticleFilterTest, OneFarRawPositionMovesTheCloudLessThanANormalWeightWould) {
    const double normal = shiftByOneFarFix(0.0, 40.0);
    const double heavy = shiftByOneFarFix(3.0, 40.0);
    EXPECT_NEAR(normal, 3.6, 0.8);
    EXPECT_GT(heavy, 0.0);
    EXPECT_LT(heavy, 0.4 * normal);
    // Many degrees of freedom give the normal density back.
    EXPECT_NEAR(shiftByOneFarFix(1e6, 40.0), normal, 0.05);
    // Near the cloud the two weights agree.
    EXPECT_NEAR(shiftByOneFarFix(3.0, 4.0), shiftByOneFarFix(0.0, 4.0), 0.1);
}

// Raw positions 30 m from a cloud of a few metres, one a correction: while they lie outside it, the
// accuracy reaches halfway to them, even before the cloud has moved; the particles injected around them
// at each resampling bring the cloud there, and the accuracy falls back to its spread. Without injected
// particles the cloud stays where it was, but its accuracy still says how far the evidence is.
TEST(FusionParticleFilterTest, RawPositionsOutsideTheCloudRaiseTheAccuracyUntilItFollowsThem) {
    const __ZLVPoint far(30.0, 0.0);
    const auto correct = [&far](__ZLVFusionParticleFilter& filter) {
        filter.predict(0.0, 0.0, 0.0, 1.0);
        filter.update(0, far.getX(), far.getY());
        return filter.getAverageParticle().getPosition().distanceTo(far);
    };
    __ZLVFusionParticleFilter filter(
        filterConfiguration({{"fusionNumberOfParticles", 1000}, {"fusionInitialTranslationError", 2.0}}), {},
        __ZLVPoint(0, 0), __ZLVPoint(0, 0), __ZLVRandom(8u), 0.0, 0.0, 0.1);
    const double first = correct(filter);
    ASSERT_GT(first, 20.0);
    EXPECT_GE(filter.getAccuracy(), 0.5 * first - 1e-9);
    double distance = first;
    for (int k = 2; k <= 8; ++k) {
        distance = correct(filter);
        EXPECT_GE(filter.getAccuracy(), std::min(0.5 * distance, 0.5 * first) - 1e-9) << k;
    }
    EXPECT_LT(distance, 5.0);
    EXPECT_LT(filter.getAccuracy(), 10.0);

    __ZLVFusionParticleFilter stuck(filterConfiguration({{"fusionNumberOfParticles", 1000},
                                                         {"fusionInitialTranslationError", 2.0},
                                                         {"fusionNumberOfInjectedParticles", 0}}),
                                    {}, __ZLVPoint(0, 0), __ZLVPoint(0, 0), __ZLVRandom(8u), 0.0, 0.0, 0.1);
    for (int k = 1; k <= 8; ++k) {
        distance = correct(stuck);
    }
    EXPECT_GT(distance, 20.0);
    EXPECT_GE(stuck.getAccuracy(), 0.5 * distance - 1e-9);
}

TEST(FusionParticleFilterTest, ATimeStepOfZeroOnlyFollowsTheNavigator) {
    __ZLVFusionParticleFilter filter(filterConfiguration({{"fusionNumberOfParticles", 50}}), {},
                                     __ZLVPoint(1, 1), __ZLVPoint(0, 0), __ZLVRandom(5u), ZLV::kUnsetReal,
                                     0.0);
    const std::vector<__ZLVFusionParticle> before = filter.getParticles();
    filter.predict(3.0, 4.0, 0.7, 0.0);
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& p = filter.getParticles()[i];
        EXPECT_EQ(p.getTransform().getTranslation(), before[i].getTransform().getTranslation());
        EXPECT_EQ(p.getTransform().getRotation(), before[i].getTransform().getRotation());
        EXPECT_EQ(p.getTransform().getScale(), before[i].getTransform().getScale());
        EXPECT_EQ(p.getPreviousPosition(), before[i].getPosition());
        EXPECT_EQ(p.getPosition(), before[i].getTransform().apply({3.0, 4.0}));
        EXPECT_NEAR(ZLV::angleDifference(p.getHeading(), 0.7 + before[i].getTransform().getRotation()), 0.0,
                    1e-12);
    }
}

// A prediction pivots the change of rotation and scale about the particle's own position: with
// translation noise 0 the position stays where the navigator's point maps.
TEST(FusionParticleFilterTest, PredictionNoisePivotsAboutTheParticle) {
    __ZLVFusionParticleFilter filter(filterConfiguration({{"fusionNumberOfParticles", 50},
                                                          {"fusionTranslationPredictionError", 0.0},
                                                          {"fusionRotationPredictionError", 0.3},
                                                          {"fusionScalePredictionError", 0.1}}),
                                     {}, __ZLVPoint(10, 0), __ZLVPoint(5, 5), __ZLVRandom(9u),
                                     ZLV::kUnsetReal, 0.0);
    const std::vector<__ZLVFusionParticle> before = filter.getParticles();
    filter.predict(5.0, 5.0, 0.0, 1.0); // the navigator stands still
    double rotationChange = 0.0;
    for (size_t i = 0; i < before.size(); ++i) {
        const auto& p = filter.getParticles()[i];
        EXPECT_NEAR(p.getPosition().distanceTo(before[i].getPosition()), 0.0, 1e-9);
        rotationChange += std::abs(
            ZLV::angleDifference(before[i].getTransform().getRotation(), p.getTransform().getRotation()));
    }
    EXPECT_GT(rotationChange / before.size(), 0.1);
}

TEST(FusionParticleFilterTest, ACloudOfOneHeadingHasAHeadingAccuracyNearZeroNeverNaN) {
    // One particle: the mean resultant length is cos^2 + sin^2 of its heading, which rounds a hair above
    // or below 1 for many headings (below, the spread comes out near 1e-8 rad).
    for (uint32_t seed = 0; seed < 200; ++seed) {
        __ZLVFusionParticleFilter filter(filterConfiguration({{"fusionNumberOfParticles", 1}}), {},
                                         __ZLVPoint(0, 0), __ZLVPoint(0, 0), __ZLVRandom(seed),
                                         ZLV::kUnsetReal, 0.0);
        ASSERT_LT(filter.getHeadingAccuracy(), 1e-7) << "seed " << seed;
        ASSERT_FALSE(std::isnan(filter.getHeadingAccuracy())) << "seed " << seed;
        filter.predict(1.0, 0.0, 0.0, 1.0);
        filter.update(0, 1.0, 0.0);
        ASSERT_FALSE(std::isnan(filter.getHeadingAccuracy())) << "seed " << seed;
        for (const auto& p : filter.getParticles()) {
            ASSERT_FALSE(std::isnan(p.getWeight()));
            ASSERT_FALSE(std::isnan(p.getHeading()));
        }
    }
}

TEST(FusionParticleFilterTest, ParticleCountsBelowTheirMinimumAreRaisedWithAWarning) {
    LogCapture log;
    __ZLVFusionParticleFilter filter(
        filterConfiguration({{"fusionNumberOfParticles", 0}, {"fusionNumberOfInjectedParticles", -3}}), {},
        __ZLVPoint(2, 2), __ZLVPoint(0, 0), __ZLVRandom(1u), ZLV::kUnsetReal, 0.0);
    EXPECT_TRUE(log.contains("fusionNumberOfParticles 0 is below 1, using 1"));
    EXPECT_TRUE(log.contains("fusionNumberOfInjectedParticles -3 is below 0, using 0"));
    ASSERT_EQ(filter.getParticles().size(), 1u);
    filter.predict(1.0, 0.0, 0.0, 1.0);
    filter.update(0, 3.0, 2.0);
    filter.updateWithoutMeasurement();
    EXPECT_EQ(filter.getParticles().size(), 1u);
    EXPECT_TRUE(std::isfinite(filter.getAccuracy()));
    EXPECT_TRUE(std::isfinite(filter.getAverageParticle().getPosition().getX()));
}

TEST(FusionParticleFilterTest, ANonFiniteRawPositionWeighsByWallsOnly) {
    LogCapture log;
    auto filter = circleOfParticles({{"fusionNumberOfParticles", 200}}, treesOnLevel0(kEastBar));
    filter->update(0, 0.0, 0.0); // stores level 0
    filter->predict(2.0, 0.0, 0.0, 0.0);
    filter->update(0, std::nan(""), 0.0);
    EXPECT_TRUE(log.contains("is not finite"));
    for (const auto& p : filter->getParticles()) {
        ASSERT_TRUE(std::isfinite(p.getWeight()));
    }
    expectRelativeWeights(*filter, crossesEastBar, 0.1, "after a NaN position");
}

} // namespace
