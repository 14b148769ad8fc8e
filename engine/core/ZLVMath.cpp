#include "engine/core/ZLVMath.h"

#include "engine/input/__ZLVMatrix.h"

namespace ZLV {

namespace {

constexpr double kUprightLimit = 0.7071067812;

struct PathLoss {
    double a;
    double b;
};
constexpr PathLoss kPathLossByPowerLevel[] = {{78, 20}, {74, 20}, {70, 20}, {65, 22}, {63, 22},
                                              {60, 22}, {57, 22}, {54, 22}, {51, 22}};
constexpr PathLoss kPathLossFallback = {65, 22};

} // namespace

double rssiToDistance(int rssi, int powerLevel) {
    const PathLoss p =
        (powerLevel >= 1 && powerLevel <= 9) ? kPathLossByPowerLevel[powerLevel - 1] : kPathLossFallback;
    // In doubles: -rssi must not overflow for the most negative int.
    return std::pow(10.0, (-static_cast<double>(rssi) - p.a) / p.b);
}

__ZLVQuaternion rotationFromGravity(const __ZLVVector3D& gravity) {
    const __ZLVVector3D p = gravity.normalized();
    const __ZLVVector3D q = (p.getY() == 0.0 && p.getZ() == 0.0)
                                ? __ZLVVector3D(0.0, 1.0, 0.0)
                                : __ZLVVector3D(0.0, p.getZ(), -p.getY()).normalized();
    const __ZLVVector3D w =
        __ZLVVector3D(q.getY() * p.getZ() - q.getZ() * p.getY(), q.getZ() * p.getX() - q.getX() * p.getZ(),
                      q.getX() * p.getY() - q.getY() * p.getX())
            .normalized();
    const __ZLVMatrix r(
        3, 3, {w.getX(), w.getY(), w.getZ(), q.getX(), q.getY(), q.getZ(), p.getX(), p.getY(), p.getZ()});
    return __ZLVQuaternion::fromRotationMatrix(r);
}

double headingFromRotation(const __ZLVQuaternion& rotation) {
    const __ZLVMatrix r = rotation.toRotationMatrix();
    if (std::fabs(r(2, 2)) <= kUprightLimit) {
        return std::atan2(-r(1, 2), -r(0, 2));
    }
    const double s = r(2, 2) < 0 ? -1.0 : 1.0;
    return std::atan2(s * r(1, 1), s * r(0, 1));
}

int deviceOrientationFromRotation(const __ZLVMatrix& rotation) {
    const double r20 = rotation(2, 0);
    const double r21 = rotation(2, 1);
    if (std::fabs(r21) - std::fabs(r20) > 0.5) {
        return r21 < 0 ? 2 : 1;
    }
    if (std::fabs(r20) - std::fabs(r21) > 0.5) {
        return r20 < 0 ? 4 : 3;
    }
    return rotation(2, 2) < 0 ? 6 : 5;
}

std::pair<int, double> headingFromRotationForOrientation(int previousOrientation,
                                                         const __ZLVQuaternion& rotation) {
    const __ZLVMatrix r = rotation.toRotationMatrix();
    const int detected = deviceOrientationFromRotation(r);
    int orientation = (detected == 5 || detected == 6) ? previousOrientation : detected;
    if (orientation == 0) {
        orientation = 1;
    }
    if (std::fabs(r(2, 2)) <= kUprightLimit) {
        return {orientation, std::atan2(-r(1, 2), -r(0, 2))};
    }
    const double s = r(2, 2) < 0 ? -1.0 : 1.0;
    switch (orientation) {
    case 2:
        return {2, std::atan2(-s * r(1, 1), -s * r(0, 1))};
    case 3:
        return {3, std::atan2(s * r(1, 0), s * r(0, 0))};
    case 4:
        return {4, std::atan2(-s * r(1, 0), -s * r(0, 0))};
    default:
        return {1, std::atan2(s * r(1, 1), s * r(0, 1))};
    }
}

} // namespace ZLV
