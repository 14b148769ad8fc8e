#include "engine/input/__ZLVInertialNavigator.h"

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/ZLVMath.h"
#include "engine/input/__ZLVInertialData.h"
#include "support/LogCapture.h"
#include "support/PhoneWalks.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kStandardGravity = 9.80665;
constexpr int64_t kStartMicroseconds = 1'700'000'000'000'000;

__ZLVTime::TimePoint navigatorTime(int64_t microseconds) {
    return __ZLVTime::TimePoint(__ZLVTime::Duration(kStartMicroseconds + microseconds));
}

std::shared_ptr<const __ZLVQuaternion> turnedAboutVertical(double angle) {
    return std::make_shared<const __ZLVQuaternion>(std::cos(angle / 2), 0.0, 0.0, std::sin(angle / 2));
}

std::shared_ptr<const __ZLVVector3D> vertical(double acceleration) {
    return std::make_shared<const __ZLVVector3D>(0.0, 0.0, kStandardGravity + acceleration);
}

__ZLVInertialData sample(int64_t microseconds, std::shared_ptr<const __ZLVQuaternion> orientation,
                         std::shared_ptr<const __ZLVVector3D> gyroscope = nullptr,
                         std::shared_ptr<const __ZLVVector3D> accelerometer = vertical(0.0),
                         int32_t type = 0) {
    return __ZLVInertialData(type, std::move(accelerometer), nullptr, std::move(gyroscope),
                             std::move(orientation), navigatorTime(microseconds));
}

TEST(InertialNavigatorTest, TheSecondSampleGivesTheFirstHeading) {
    __ZLVInertialNavigator navigator(nullptr);
    EXPECT_FALSE(navigator.isInitialized());
    EXPECT_EQ(navigator.getHeading(), -999999.0);
    navigator.onSensorDataUpdated(sample(0, turnedAboutVertical(0.3)));
    EXPECT_FALSE(navigator.isInitialized());
    EXPECT_EQ(navigator.getHeading(), -999999.0);
    navigator.onSensorDataUpdated(sample(20000, turnedAboutVertical(0.3)));
    EXPECT_TRUE(navigator.isInitialized());
    EXPECT_DOUBLE_EQ(navigator.getHeading(), ZLV::headingFromRotation(*turnedAboutVertical(0.3)));
    EXPECT_EQ(navigator.getX(), 0.0);
    EXPECT_EQ(navigator.getY(), 0.0);
}

// Ten time steps of 0.02 s add up to 0.19999999999999998, just short of the 0.2 s period: the first
// correction comes with the eleventh. Samples that are refused in between do not count.
TEST(InertialNavigatorTest, TheFirstSpeedCorrectionComesAtTheEleventhTwentyMillisecondStep) {
    __ZLVInertialNavigator navigator(nullptr);
    const auto orientation = turnedAboutVertical(0.0);
    LogCapture log;
    navigator.onSensorDataUpdated(sample(0, orientation));
    for (int step = 1; step <= 11; ++step) {
        EXPECT_FALSE(navigator.isSpeedFilterActive()) << "before step " << step;
        navigator.onSensorDataUpdated(sample(step * 20000, orientation));
        // Refused: the same time again, a time in the past, no accelerometer, no orientation sensor.
        navigator.onSensorDataUpdated(sample(step * 20000, orientation));
        navigator.onSensorDataUpdated(sample(step * 20000 - 10000, orientation));
        navigator.onSensorDataUpdated(sample(step * 20000 + 5000, orientation, nullptr, nullptr));
        navigator.onSensorDataUpdated(sample(step * 20000 + 5000, nullptr));
    }
    EXPECT_TRUE(navigator.isSpeedFilterActive());
    EXPECT_EQ(log.count("Device does not have accelerometer, inertial navigator won't work"), 11u);
    EXPECT_EQ(log.count("Critical orientation sensors are missing, inertial navigator won't work"), 11u);
}

TEST(InertialNavigatorTest, WhereTheAttitudeComesFrom) {
    const auto gyroscope = std::make_shared<const __ZLVVector3D>(0.0, 0.0, 0.0);
    const auto zero = std::make_shared<const __ZLVQuaternion>(0.0, 0.0, 0.0, 0.0);
    const auto tilted = std::make_shared<const __ZLVVector3D>(1.0, 3.0, 9.2);
    const auto platform = turnedAboutVertical(1.1);
    // What the attitude estimator's first update gives: the attitude from gravity alone.
    const double fromGravity = ZLV::headingFromRotation(ZLV::rotationFromGravity(*tilted));
    struct Case {
        const char* what;
        std::vector<__ZLVInertialData> samples;
        double expected;
    };
    const Case cases[] = {
        {"the platform's orientation",
         {sample(0, platform, gyroscope), sample(20000, platform, gyroscope)},
         ZLV::headingFromRotation(*platform)},
        {"the estimator without an orientation",
         {sample(0, nullptr, gyroscope, tilted), sample(20000, nullptr, gyroscope, tilted)},
         fromGravity},
        {"the estimator for a zero orientation",
         {sample(0, zero, gyroscope, tilted), sample(20000, zero, gyroscope, tilted)},
         fromGravity},
        {"the estimator for an orientation of another sample type",
         {sample(0, platform, gyroscope, tilted, 1), sample(20000, platform, gyroscope, tilted, 1)},
         fromGravity},
        {"the last orientation, once one came",
         {sample(0, platform, gyroscope, tilted), sample(20000, nullptr, gyroscope, tilted),
          sample(40000, zero, gyroscope, tilted)},
         ZLV::headingFromRotation(*platform)},
    };
    for (const Case& c : cases) {
        __ZLVInertialNavigator navigator(nullptr);
        for (const auto& s : c.samples) {
            navigator.onSensorDataUpdated(s);
        }
        EXPECT_TRUE(navigator.isInitialized()) << c.what;
        EXPECT_DOUBLE_EQ(navigator.getHeading(), c.expected) << c.what;
    }

    // A zero orientation without a gyroscope is no orientation sensor at all.
    __ZLVInertialNavigator navigator(nullptr);
    LogCapture log;
    navigator.onSensorDataUpdated(sample(0, zero));
    navigator.onSensorDataUpdated(sample(20000, zero));
    EXPECT_FALSE(navigator.isInitialized());
    EXPECT_EQ(log.count("Critical orientation sensors are missing, inertial navigator won't work"), 2u);
}

TEST(InertialNavigatorTest, LandscapeAwareHeadingWhenConfigured) {
    auto configuration = std::make_shared<__ZLVConfiguration>(true);
    ASSERT_TRUE(configuration->getPositionManagerConfiguration()->setBoolean(
        "shouldAllowLandscapeDeviceOrientations", true, false));
    // Upright on its side (x axis up), turned 0.4 rad about the vertical.
    const Eigen::Quaterniond landscape = Eigen::AngleAxisd(0.4, Eigen::Vector3d::UnitZ()) *
                                         Eigen::AngleAxisd(ZLV::kPi / 2, Eigen::Vector3d::UnitY()) *
                                         Eigen::AngleAxisd(0.3, Eigen::Vector3d::UnitZ());
    const auto orientation =
        std::make_shared<const __ZLVQuaternion>(landscape.w(), landscape.x(), landscape.y(), landscape.z());
    __ZLVInertialNavigator navigator(configuration);
    navigator.onSensorDataUpdated(sample(0, orientation));
    navigator.onSensorDataUpdated(sample(20000, orientation));
    EXPECT_DOUBLE_EQ(navigator.getHeading(), ZLV::headingFromRotationForOrientation(0, *orientation).second);
}

struct SyntheticWalk {
    double distance = 0.0;
    int steps = 0;
    double x = 0.0;
    double y = 0.0;
    double heading = 0.0;
};

// The phone lies flat, turned `angle` about the vertical: 1 s standing, 10 s of walking at 2 steps per
// second with a vertical acceleration of -1.5 cos(4 pi t) m/s^2 (21 valleys from 0 s to 10 s; the wave
// runs on to the next crest so that the last valley is whole), then standing; 50 Hz.
SyntheticWalk walkSynthetically(double angle) {
    __ZLVInertialNavigator navigator(nullptr);
    const auto orientation = turnedAboutVertical(angle);
    SyntheticWalk result;
    for (int i = 0; i <= 600; ++i) {
        const double t = (i - 50) * 0.02;
        const double acceleration = (t >= 0.0 && t <= 10.25) ? -1.5 * std::cos(4.0 * ZLV::kPi * t) : 0.0;
        const double before = navigator.getDistance();
        navigator.onSensorDataUpdated(
            sample(int64_t{i} * 20000, orientation, nullptr, vertical(acceleration)));
        if (navigator.getDistance() > before) {
            ++result.steps;
        }
    }
    result.distance = navigator.getDistance();
    result.x = navigator.getX();
    result.y = navigator.getY();
    result.heading = navigator.getHeading();
    return result;
}

TEST(InertialNavigatorTest, ASyntheticWalkOfTwentySteps) {
    // The 0.2 s average of ten 50 Hz samples keeps sin(0.4 pi) / (10 sin(0.04 pi)) of a 2 Hz wave and
    // lags it by 0.09 s: its crests fall on samples, its troughs 0.01 s from one (cos(0.04 pi) of them).
    const double kept = std::sin(0.4 * ZLV::kPi) / (10.0 * std::sin(0.04 * ZLV::kPi));
    const double swing = 1.5 * kept * (1.0 + std::cos(0.04 * ZLV::kPi));
    const double expected = 20 * 0.51 * std::pow(swing, 0.25);

    const SyntheticWalk walk = walkSynthetically(0.5);
    EXPECT_EQ(walk.steps, 20);
    EXPECT_NEAR(walk.distance, expected, 1e-9);
    // Flat and turned 0.5 rad, the phone's top edge points 0.5 + pi / 2 from the frame's x axis.
    EXPECT_NEAR(walk.heading, 0.5 + ZLV::kPi / 2, 1e-12);
    EXPECT_NEAR(std::atan2(walk.y, walk.x), walk.heading, 1e-9);
    // The speed filter lags the steps, so the displacement falls somewhat short of the walked distance.
    const double displacement = std::hypot(walk.x, walk.y);
    EXPECT_GT(displacement, 0.7 * expected);
    EXPECT_LT(displacement, 1.05 * expected);

    // Turning the phone turns the displacement with it; the length stays.
    const SyntheticWalk turned = walkSynthetically(0.5 + 2.0);
    EXPECT_NEAR(ZLV::angleDifference(std::atan2(walk.y, walk.x), std::atan2(turned.y, turned.x)), 2.0, 1e-9);
    EXPECT_NEAR(std::hypot(turned.x, turned.y), displacement, 1e-9);
}

// The three real walks, run with the catalogue defaults, once with the phone's own orientation and once
// with the attitude estimated from accelerometer and gyroscope. The figures themselves (distance ratio
// and heading error per walk) are reported by bench/motion_bench; this checks that they are plausible.
TEST(InertialNavigatorTest, RealPhoneWalksArePlausible) {
    double walked = 0.0;
    double detected = 0.0;
    for (const char* name : phone_walks::kNames) {
        const phone_walks::Walk walk = phone_walks::load(ZELVOR_FIXTURES_DIR "/walks", name);
        ASSERT_EQ(walk.name, name) << "cannot read the walk";
        const phone_walks::Run withOrientation = phone_walks::run(walk.withOrientation, walk.waypoints);
        const phone_walks::Run estimated = phone_walks::run(walk.withoutOrientation, walk.waypoints);
        walked += walk.walkedMetres;
        detected += withOrientation.stepDistance;

        for (const phone_walks::Run* run : {&withOrientation, &estimated}) {
            const double ratio = run->stepDistance / walk.walkedMetres;
            EXPECT_GT(ratio, 0.5) << name;
            EXPECT_LT(ratio, 2.0) << name;
            EXPECT_NEAR(run->trackLength, run->stepDistance, 0.05 * run->stepDistance) << name;
            ASSERT_GE(run->legBearings.size(), 5u) << name;
        }
        // With the phone's orientation the heading is in East-North-Up (magnetic north): every leg's mean
        // heading lies within 45 degrees of its surveyed bearing, so it turns where the walk turns.
        for (size_t i = 0; i < withOrientation.legBearings.size(); ++i) {
            EXPECT_LT(std::fabs(ZLV::angleDifference(withOrientation.legBearings[i],
                                                     withOrientation.legHeadings[i])),
                      ZLV::toRadians(45.0))
                << name << " leg " << i;
        }
        EXPECT_LT(phone_walks::meanHeadingError(withOrientation, 0.0), ZLV::toRadians(25.0)) << name;
        // The estimator's heading starts at an arbitrary angle: once that is turned out, it follows the legs.
        EXPECT_LT(phone_walks::meanHeadingError(estimated, phone_walks::bestHeadingOffset(estimated)),
                  ZLV::toRadians(20.0))
            << name;
    }
    EXPECT_NEAR(detected / walked, 1.0, 0.3);
}

// The simulated mall walk that the positioning benchmark runs, fed to a navigator as the platform would
// feed it: with the platform's attitude (whose yaw zero is arbitrary and drifts under the residual bias),
// and with the rotation rate alone, which the navigator integrates itself. On every straight stretch the
// heading must lie at one fixed offset from the walker's bearing (a mirrored or wrongly signed attitude
// would turn it the other way at each corner), and the track must be about as long as the walk.
TEST(InertialNavigatorTest, FollowsASimulatedMallWalk) {
    const walk_simulator::Mall mall;
    struct Case {
        const char* name;
        walk_simulator::Sensors sensors;
    };
    const Case cases[] = {{"platform attitude", {}}, {"rotation rate alone, no bias", {false, 0.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const walk_simulator::Walk walk = mall.walk(5, 60.0, 1, c.sensors);
        __ZLVInertialNavigator navigator(nullptr);
        double offset = ZLV::kUnsetReal;
        double largestDeviation = 0.0;
        double trackLength = 0.0;
        for (const walk_simulator::InertialSample& s : walk.inertial) {
            const double x = navigator.getX();
            const double y = navigator.getY();
            navigator.onSensorDataUpdated(__ZLVInertialData(
                0, std::make_shared<const __ZLVVector3D>(s.ax, s.ay, s.az), nullptr,
                std::make_shared<const __ZLVVector3D>(s.gx, s.gy, s.gz),
                s.hasAttitude ? std::make_shared<const __ZLVQuaternion>(s.qw, s.qx, s.qy, s.qz) : nullptr,
                navigatorTime(static_cast<int64_t>(std::llround(s.seconds * 1e6)))));
            trackLength += std::hypot(navigator.getX() - x, navigator.getY() - y);
            // Two seconds after a corner the phone has finished turning.
            if (!navigator.isInitialized() || walk.bearingAt(s.seconds - 2.0) != walk.bearingAt(s.seconds)) {
                continue;
            }
            const double difference = ZLV::angleDifference(walk.bearingAt(s.seconds), navigator.getHeading());
            if (offset == ZLV::kUnsetReal) {
                offset = difference;
            }
            largestDeviation =
                std::max(largestDeviation, std::fabs(ZLV::angleDifference(offset, difference)));
        }
        ASSERT_NE(offset, ZLV::kUnsetReal);
        // A residual bias of at most 0.002 rad/s turns the yaw by 0.12 rad in a minute, plus the noise.
        EXPECT_LT(largestDeviation, 0.2);
        const double walked = walk_simulator::kWalkingSpeed * walk.seconds;
        EXPECT_GT(trackLength, 0.85 * walked);
        EXPECT_LT(trackLength, 1.15 * walked);
    }
}

} // namespace
