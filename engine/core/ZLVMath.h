#pragma once

#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVVector3D.h"

#include <cmath>
#include <utility>

class __ZLVMatrix;

// Numeric helpers shared by the engines. Angles are radians unless a name says otherwise; planar
// distances are metres. All pure and reentrant.
namespace ZLV {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

inline double toRadians(double degrees) {
    return degrees / 180.0 * kPi;
}
inline double toDegrees(double radians) {
    return radians / kPi * 180.0;
}

// The same angle in (-pi, pi]; both -pi and pi map to pi. fmod keeps the sign of its first argument,
// hence the branch.
inline double normalizeAngle(double angle) {
    const double r = std::fmod(angle + kPi, kTwoPi);
    return r > 0 ? r - kPi : r + kPi;
}

// b - a wrapped into (-pi, pi]: the short way from a to b.
inline double angleDifference(double a, double b) {
    return normalizeAngle(b - a);
}

// Normal density; sigma 0 gives a non-finite value.
inline double gaussian(double x, double mean, double sigma) {
    const double z = (x - mean) / sigma;
    return std::exp(-(z * z) / 2.0) / 2.5066282746310002 / sigma;
}

inline double logistic(double x, double k, double x0, double maximum) {
    return maximum / (std::exp(-k * (x - x0)) + 1.0);
}

// Strict: true only when |a - b| is below the tolerance.
inline bool isAlmostEqual(double a, double b, double tolerance) {
    return tolerance > std::fabs(a - b);
}

inline double distance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

inline double scaledDistance(double x1, double y1, double x2, double y2, double sx, double sy) {
    const double dx = sx * (x2 - x1);
    const double dy = sy * (y2 - y1);
    return std::sqrt(dx * dx + dy * dy);
}

// Path loss: a beacon's received signal strength (dBm) at transmit power level 1..9 -> distance in
// metres, 10^((-rssi - A) / B). Any other level uses A = 65, B = 22.
double rssiToDistance(int rssi, int powerLevel);

// The rotation whose third row is the normalised gravity vector (the attitude estimator's start).
// A zero vector gives non-finite components.
__ZLVQuaternion rotationFromGravity(const __ZLVVector3D& gravity);

// Heading (radians) of an attitude: from the device's y axis when it is upright enough
// (|R22| <= 0.7071067812), else from the x axis.
double headingFromRotation(const __ZLVQuaternion& rotation);

// Device orientation code from the last row of a 3 x 3 rotation matrix: 1/2 y axis up/down,
// 3/4 x axis up/down, 5/6 flat with z up/down.
int deviceOrientationFromRotation(const __ZLVMatrix& rotation);

// (orientation code, heading in radians). A device laid flat (5 or 6) keeps `previousOrientation`,
// so the caller passes the code it got from the previous call; 0 means none and becomes 1.
std::pair<int, double> headingFromRotationForOrientation(int previousOrientation,
                                                         const __ZLVQuaternion& rotation);

} // namespace ZLV
