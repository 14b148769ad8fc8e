#include "engine/input/__ZLVMahonyAttitudeEstimator.h"

#include "engine/core/ZLVMath.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

constexpr double kGravity = 9.80665;

Eigen::Quaterniond toEigen(const __ZLVQuaternion& q) {
    return {q.getW(), q.getX(), q.getY(), q.getZ()};
}

double norm(const __ZLVQuaternion& q) {
    return std::sqrt(q.getW() * q.getW() + q.getX() * q.getX() + q.getY() * q.getY() + q.getZ() * q.getZ());
}

// The up direction, in the device's axes, that an attitude (device to z-up frame) implies.
Eigen::Vector3d upInDevice(const __ZLVQuaternion& q) {
    return toEigen(q).conjugate() * Eigen::Vector3d::UnitZ();
}

// The angle (radians) between two attitudes, whatever the sign of the quaternions.
double angleBetween(const Eigen::Quaterniond& a, const Eigen::Quaterniond& b) {
    return a.angularDistance(b);
}

TEST(MahonyAttitudeEstimatorTest, FirstUpdateTakesTheAttitudeFromGravityAlone) {
    __ZLVMahonyAttitudeEstimator estimator(1.0, 0.0);
    const __ZLVVector3D tilted(2.0, -3.0, 9.0);
    const __ZLVQuaternion first = estimator.update(tilted, {5.0, -4.0, 3.0}, 0.5);
    const __ZLVQuaternion fromGravity = ZLV::rotationFromGravity(tilted);
    EXPECT_EQ(first.getW(), fromGravity.getW());
    EXPECT_EQ(first.getX(), fromGravity.getX());
    EXPECT_EQ(first.getY(), fromGravity.getY());
    EXPECT_EQ(first.getZ(), fromGravity.getZ());
    EXPECT_TRUE(upInDevice(first).isApprox(Eigen::Vector3d(2.0, -3.0, 9.0).normalized(), 1e-12));

    // At rest along the estimated vertical nothing moves.
    const __ZLVQuaternion second = estimator.update(tilted, {0.0, 0.0, 0.0}, 0.02);
    EXPECT_LT(angleBetween(toEigen(first), toEigen(second)), 1e-12);
}

// Held still, an estimate tilted away from the measured vertical turns back to it; the rotation about the
// vertical is left alone.
TEST(MahonyAttitudeEstimatorTest, HeldStillItConvergesToTheMeasuredVertical) {
    __ZLVMahonyAttitudeEstimator estimator(1.0, 0.0);
    estimator.update({0.0, 0.0, kGravity}, {0.0, 0.0, 0.0}, 0.02);
    const Eigen::Vector3d measuredUp = Eigen::Vector3d(0.3, -0.5, 0.8).normalized();
    const __ZLVVector3D accelerometer(measuredUp.x() * kGravity, measuredUp.y() * kGravity,
                                      measuredUp.z() * kGravity);
    double previousError = std::acos(measuredUp.z());
    __ZLVQuaternion estimate;
    for (int second = 1; second <= 20; ++second) {
        for (int i = 0; i < 50; ++i) {
            estimate = estimator.update(accelerometer, {0.0, 0.0, 0.0}, 0.02);
        }
        const double error = std::acos(std::clamp(upInDevice(estimate).dot(measuredUp), -1.0, 1.0));
        EXPECT_LT(error, previousError) << "after " << second << " s";
        previousError = error;
    }
    // The correction works on half the vertical, so with gain 1 the tilt decays about as exp(-t / 2):
    // 20 s bring 0.64 rad down to about 3e-5 rad.
    EXPECT_LT(previousError, 1e-4);
}

// A constant rate about the vertical integrates to rate x time; Eigen's angle-axis rotation is the oracle.
TEST(MahonyAttitudeEstimatorTest, AConstantRateIntegratesToTheExpectedAngle) {
    struct Case {
        const char* what;
        Eigen::Vector3d rate; // rad/s, device axes
        double proportionalGain;
    };
    const Case cases[] = {
        {"yaw with the gravity correction on", {0.0, 0.0, 0.7}, 1.0},
        {"roll without correction", {0.9, 0.0, 0.0}, 0.0},
        {"tumbling without correction", {0.2, -0.4, 0.3}, 0.0},
    };
    for (const Case& c : cases) {
        __ZLVMahonyAttitudeEstimator estimator(c.proportionalGain, 0.0);
        const __ZLVQuaternion start = estimator.update({0.0, 0.0, kGravity}, {0.0, 0.0, 0.0}, 0.0);
        const __ZLVVector3D gyroscope(c.rate.x(), c.rate.y(), c.rate.z());
        const double dt = 0.001;
        __ZLVQuaternion estimate;
        Eigen::Quaterniond expected = toEigen(start);
        for (int i = 1; i <= 2000; ++i) {
            // The accelerometer keeps reading the true vertical of the turned device.
            expected = toEigen(start) *
                       Eigen::Quaterniond(Eigen::AngleAxisd(c.rate.norm() * i * dt, c.rate.normalized()));
            const Eigen::Vector3d up = expected.conjugate() * Eigen::Vector3d::UnitZ() * kGravity;
            estimate = estimator.update({up.x(), up.y(), up.z()}, gyroscope, dt);
        }
        EXPECT_LT(angleBetween(toEigen(estimate), expected), 1e-3) << c.what;
    }
}

TEST(MahonyAttitudeEstimatorTest, TheEstimateStaysAUnitQuaternion) {
    __ZLVMahonyAttitudeEstimator estimator(1.0, 0.0);
    std::mt19937 random(114);
    std::normal_distribution<double> rate(0.0, 2.0);
    std::normal_distribution<double> acceleration(0.0, 4.0);
    estimator.update({0.1, 0.2, kGravity}, {0.0, 0.0, 0.0}, 0.02);
    for (int i = 0; i < 20000; ++i) {
        const __ZLVQuaternion q =
            estimator.update({acceleration(random), acceleration(random), kGravity + acceleration(random)},
                             {rate(random), rate(random), rate(random)}, 0.02);
        ASSERT_NEAR(norm(q), 1.0, 1e-12) << "update " << i;
    }
}

// Without an acceleration reading the gyroscope is integrated alone: the same as with the gain at 0.
TEST(MahonyAttitudeEstimatorTest, AZeroAccelerometerSkipsTheGravityCorrection) {
    __ZLVMahonyAttitudeEstimator corrected(1.0, 0.0);
    __ZLVMahonyAttitudeEstimator uncorrected(0.0, 0.0);
    const __ZLVVector3D tilted(1.0, 2.0, 9.0);
    corrected.update(tilted, {}, 0.0);
    uncorrected.update(tilted, {}, 0.0);
    const __ZLVVector3D gyroscope(0.3, -0.2, 0.1);
    const __ZLVQuaternion a = corrected.update({0.0, 0.0, 0.0}, gyroscope, 0.02);
    const __ZLVQuaternion b = uncorrected.update({0.0, 0.0, 9.0}, gyroscope, 0.02);
    EXPECT_DOUBLE_EQ(a.getW(), b.getW());
    EXPECT_DOUBLE_EQ(a.getX(), b.getX());
    EXPECT_DOUBLE_EQ(a.getY(), b.getY());
    EXPECT_DOUBLE_EQ(a.getZ(), b.getZ());
}

// The four-argument update of the base ignores the magnetometer.
TEST(MahonyAttitudeEstimatorTest, TheMagnetometerUpdateIgnoresTheMagnetometer) {
    __ZLVMahonyAttitudeEstimator withField(1.0, 0.0);
    __ZLVMahonyAttitudeEstimator without(1.0, 0.0);
    __ZLVAttitudeEstimator& base = withField;
    for (int i = 0; i < 3; ++i) {
        const __ZLVQuaternion a = base.update({0.5, 0.1, 9.7}, {0.1, 0.2, 0.3}, {20.0, -5.0, 40.0}, 0.02);
        const __ZLVQuaternion b = without.update({0.5, 0.1, 9.7}, {0.1, 0.2, 0.3}, 0.02);
        EXPECT_EQ(a.getW(), b.getW());
        EXPECT_EQ(a.getZ(), b.getZ());
    }
}

// A device turned by a known attitude (device to East-North-Up) reads gravity and a northward,
// downward-dipping field in its own axes; the accelerometer-and-magnetometer orientation recovers the
// attitude.
TEST(AttitudeEstimatorTest, AccelerometerAndMagnetometerGiveTheAttitudeInEastNorthUp) {
    const Eigen::Quaterniond attitude =
        Eigen::Quaterniond(Eigen::AngleAxisd(0.8, Eigen::Vector3d(0.2, -0.3, 1.0).normalized()));
    const Eigen::Vector3d up = attitude.conjugate() * Eigen::Vector3d(0.0, 0.0, kGravity);
    const Eigen::Vector3d field = attitude.conjugate() * Eigen::Vector3d(0.0, 25.0, -40.0);
    __ZLVMahonyAttitudeEstimator estimator(1.0, 0.0);
    const __ZLVQuaternion q = estimator.orientationFromAccelerometerAndMagnetometer(
        {up.x(), up.y(), up.z()}, {field.x(), field.y(), field.z()});
    EXPECT_LT(angleBetween(toEigen(q), attitude), 1e-9);

    // Later readings move the held estimate 2 % of the way, component by component.
    const Eigen::Quaterniond turned =
        Eigen::Quaterniond(Eigen::AngleAxisd(0.3, Eigen::Vector3d::UnitZ())) * attitude;
    const Eigen::Vector3d turnedField = turned.conjugate() * Eigen::Vector3d(0.0, 25.0, -40.0);
    const Eigen::Vector3d turnedUp = turned.conjugate() * Eigen::Vector3d(0.0, 0.0, kGravity);
    const __ZLVQuaternion smoothed = estimator.orientationFromAccelerometerAndMagnetometer(
        {turnedUp.x(), turnedUp.y(), turnedUp.z()}, {turnedField.x(), turnedField.y(), turnedField.z()});
    __ZLVMahonyAttitudeEstimator fresh(1.0, 0.0);
    const __ZLVQuaternion target = fresh.orientationFromAccelerometerAndMagnetometer(
        {turnedUp.x(), turnedUp.y(), turnedUp.z()}, {turnedField.x(), turnedField.y(), turnedField.z()});
    const __ZLVQuaternion expected = __ZLVQuaternion::lerp(q, target, 0.02);
    EXPECT_DOUBLE_EQ(smoothed.getW(), expected.getW());
    EXPECT_DOUBLE_EQ(smoothed.getX(), expected.getX());
    EXPECT_DOUBLE_EQ(smoothed.getY(), expected.getY());
    EXPECT_DOUBLE_EQ(smoothed.getZ(), expected.getZ());
}

// A refused reading gives the identity and leaves the held estimate unset: the next good reading is then
// taken as it is, not smoothed towards.
TEST(AttitudeEstimatorTest, ReadingsThatCannotGiveAnOrientationGiveTheIdentityAndChangeNothing) {
    struct Case {
        const char* what;
        __ZLVVector3D accelerometer;
        __ZLVVector3D magnetometer;
        bool accepted;
    };
    // Lying flat with its y axis to magnetic north: an accepted reading is the identity as well.
    const Case cases[] = {
        {"accelerometer of length 0.98", {0.0, 0.0, 0.98}, {0.0, 30.0, -20.0}, false},
        {"accelerometer of length 0.99", {0.0, 0.0, 0.99}, {0.0, 30.0, -20.0}, true},
        {"field parallel to gravity", {0.0, 0.0, kGravity}, {0.0, 0.0, -45.0}, false},
    };
    const __ZLVVector3D uprightUp(0.0, kGravity, 0.0);
    const __ZLVVector3D uprightField(0.0, -20.0, -30.0);
    __ZLVMahonyAttitudeEstimator fresh(1.0, 0.0);
    const __ZLVQuaternion upright =
        fresh.orientationFromAccelerometerAndMagnetometer(uprightUp, uprightField);
    for (const Case& c : cases) {
        __ZLVMahonyAttitudeEstimator estimator(1.0, 0.0);
        const __ZLVQuaternion q =
            estimator.orientationFromAccelerometerAndMagnetometer(c.accelerometer, c.magnetometer);
        EXPECT_TRUE(q.getW() == 1.0 && q.getX() == 0.0 && q.getY() == 0.0 && q.getZ() == 0.0) << c.what;
        const __ZLVQuaternion next =
            estimator.orientationFromAccelerometerAndMagnetometer(uprightUp, uprightField);
        const __ZLVQuaternion expected = c.accepted ? __ZLVQuaternion::lerp(q, upright, 0.02) : upright;
        EXPECT_DOUBLE_EQ(next.getW(), expected.getW()) << c.what;
        EXPECT_DOUBLE_EQ(next.getX(), expected.getX()) << c.what;
        EXPECT_DOUBLE_EQ(next.getY(), expected.getY()) << c.what;
        EXPECT_DOUBLE_EQ(next.getZ(), expected.getZ()) << c.what;
    }
}

} // namespace
